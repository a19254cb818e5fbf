/*
 * Measures text lines with the font and metrics of a look, if it has them.
 */
#include "gui_cs0/textmeasuring.h"

#include "gui/baseshader.h"
#include "gui/textlines.h"

namespace quillomard::gui_cs0
{

bool MeasureTextLines(const gui::BaseShader* look, float textHeight, float lineSpacing,
                      const std::vector<std::string>& lines, vec2& size,
                      std::vector<float>& lineWidths)
{
    // On false neither size nor lineWidths has been written, so a caller keeps its earlier
    // measures.
    if (look == nullptr || look->GetFont() == nullptr)
        return false;
    gui::CalcTextSize(*look->GetFont(), look->GetTextMetricsL(textHeight, lineSpacing), lines, size,
                      &lineWidths);
    return true;
}

} // namespace quillomard::gui_cs0
