#include "gui_cs0/numbertext.h"

#include "basetools/stringutils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>

namespace quillomard::gui_cs0
{

namespace
{

// Holds the fixed notation of every double up to a few hundred decimals; a
// longer one is left to the base tools.
constexpr std::size_t kNumberCapacity = 512;

template <typename T>
void AppendInteger(std::string& text, T value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

// A NaN's sign bit says nothing about it, and depends on how it was made.
double Unsigned(double value)
{
    return std::isnan(value) ? std::numeric_limits<double>::quiet_NaN() : value;
}

// As the base tools bound it; beyond it every digit would be a zero.
int Precision(unsigned int precision)
{
    return static_cast<int>(std::min(precision, kMaxFloatingPrecision));
}

} // namespace

void AppendFixed(std::string& text, double value, unsigned int width, unsigned int precision,
                 bool showPositiveSign, bool padAfterSign)
{
    char number[kNumberCapacity + 1];
    char* const digits = number + 1;
    value = Unsigned(value);
    const auto [end, error] = std::to_chars(digits, number + sizeof number, value,
                                            std::chars_format::fixed, Precision(precision));
    if (error != std::errc())
    {
        text += ToStringFix(value, width, precision, showPositiveSign, padAfterSign);
        return;
    }
    char* begin = digits;
    if (showPositiveSign && *digits != '-')
        *--begin = '+';
    const auto length = static_cast<std::size_t>(end - begin);
    const std::size_t padding = width > length ? width - length : 0;
    const bool signFirst = *begin == '+' || *begin == '-';
    if (padAfterSign && signFirst)
    {
        text += *begin++;
        text.append(padding, ' ');
    }
    else
        text.append(padding, ' ');
    text.append(begin, end);
}

void AppendGeneral(std::string& text, double value, unsigned int precision)
{
    value = Unsigned(value);
    char number[kNumberCapacity];
    const auto [end, error] = std::to_chars(number, number + sizeof number, value,
                                            std::chars_format::general, Precision(precision));
    if (error != std::errc())
        text += ToString(value, 0, precision);
    else
        text.append(number, end);
}

void AppendDecimal(std::string& text, int value)
{
    AppendInteger(text, value);
}

void AppendDecimal(std::string& text, unsigned int value)
{
    AppendInteger(text, value);
}

void AppendBool(std::string& text, bool value)
{
    text += value ? "true" : "false";
}

} // namespace quillomard::gui_cs0
