// Numbers appended to a text in the forms of the base tools' ToString and
// ToStringFix, without allocating once the text has grown to hold them:
// panes that show live readings build their lines every frame. A number that
// is not finite reads as those write it: "nan", "inf", "-inf", with the sign
// and padding rules of the finite ones ("+      inf"); a NaN reads "nan"
// whatever its sign bit.
#pragma once

#include <string>

namespace quillomard::gui_cs0
{

// Fixed notation with precision decimals in a field of width characters; a
// '+' before a value that is not negative when asked, the padding between
// the sign and the digits when asked.
void AppendFixed(std::string& text, double value, unsigned int width, unsigned int precision,
                 bool showPositiveSign, bool padAfterSign);
// General notation with at most precision significant digits, no padding.
void AppendGeneral(std::string& text, double value, unsigned int precision);
void AppendDecimal(std::string& text, int value);
void AppendDecimal(std::string& text, unsigned int value);
// "true" or "false".
void AppendBool(std::string& text, bool value);

} // namespace quillomard::gui_cs0
