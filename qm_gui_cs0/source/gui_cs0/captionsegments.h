// A caption set into a horizontal line, as separators and group frames show
// it: the caption's measured width and the two segments of the line beside
// it, a gap away from it on each side. The left segment runs from 0 to
// leftLineEnd, the right one from rightLineStart for rightLineLength, which
// is zero or negative when the caption reaches past the line's end.
#pragma once

#include <string>

namespace quillomard::gui
{
class BaseShader;
} // namespace quillomard::gui

namespace quillomard::gui_cs0
{

struct CaptionSegments
{
    float textWidth = 0.0f;
    float leftLineEnd = 0.0f;
    float rightLineStart = 0.0f;
    float rightLineLength = 0.0f;

    // The width with the look's font at the text height and line spacing 1;
    // false, and the width as it was, without a look or its font.
    bool MeasureText(const gui::BaseShader* look, float textHeight, const std::string& text);
    // The segments of a line width long, the caption starting at textX.
    void PlaceSegments(float textX, float textGap, float width);
    void GetSegments(float& leftEnd, float& rightStart, float& rightLength) const
    {
        leftEnd = leftLineEnd;
        rightStart = rightLineStart;
        rightLength = rightLineLength;
    }
};

} // namespace quillomard::gui_cs0
