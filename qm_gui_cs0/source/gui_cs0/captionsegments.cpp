/*
 * Measures a caption and splits a line around it; MeasureText has to come first, since
 * PlaceSegments reads the stored textWidth.
 */
#include "gui_cs0/captionsegments.h"

#include "gui/baseshader.h"
#include "gui/font.h"

namespace quillomard::gui_cs0
{

bool CaptionSegments::MeasureText(const gui::BaseShader* look, float textHeight,
                                  const std::string& text)
{
    if (look == nullptr || look->GetFont() == nullptr)
        return false;
    textWidth = look->GetFont()->CalcTextWidth(look->GetTextMetricsL(textHeight, 1.0f), text);
    return true;
}

void CaptionSegments::PlaceSegments(float textX, float textGap, float width)
{
    // With textX 10, textWidth 40, textGap 4 and width 100, the left part ends at 6 and the right
    // starts at 54, 46 long.
    leftLineEnd = textX - textGap;
    rightLineStart = textX + textWidth + textGap;
    rightLineLength = width - rightLineStart;
}

} // namespace quillomard::gui_cs0
