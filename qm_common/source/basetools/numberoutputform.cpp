/*
 * Prints an array of numbers as rows of text with a chosen width, notation and surrounding texts.
 * The bound form pairs the values with their form, and its subclasses widen each element to one of
 * the types the inserter can print. The inserter asks once for the value type, then fetches the
 * numbers by index through the matching getter and hands them to PutNumber, which does the
 * padding. Nothing is copied when a form is bound, so values and form are read at the moment of
 * printing.
 */
#include "basetools/numberoutputform.h"

#include "basetools/assertion.h"
#include "basetools/streamsentries.h"
#include "basetools/stringutils.h"

#include <algorithm>
#include <ostream>
#include <sstream>

namespace quillomard
{
namespace
{

// Where the stream's internal adjustment puts the fill: after a sign, or else
// after a "0x" base prefix, as the standard library does.
std::size_t InternalFillPosition(const std::string& number)
{
    // With fill '0' and width 6, "-5" gets its fill at position 1 and becomes "-00005".
    if (!number.empty() && (number[0] == '+' || number[0] == '-'))
        return 1;
    // "0x1f" in a field of 8 with fill '0' becomes "0x00001f"; filling at 0 would put the zeros
    // before the prefix.
    if (number.size() > 1 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X'))
        return 2;
    // Without a sign or prefix, internal adjustment looks the same as right adjustment.
    return 0;
}

// Writes one number in a field of the given width. The standard library pads
// in a stack buffer as wide as the field, which a wide field overflows, so the
// number is formatted without the field (with the stream's flags, precision
// and locale) and the fill is put where the stream's adjustment says.
template <typename T>
void PutNumber(std::ostream& out, T value, int width)
{
    if (width <= 0)
    {
        // Set even when it is 0, so that a width left on the stream by the caller does not pad
        // this number.
        out.width(width);
        out << value;
        return;
    }
    std::ostringstream text;
    text.flags(out.flags());
    text.precision(out.precision());
    text.imbue(out.getloc());
    text << value;
    std::string number = text.str();
    const auto size = static_cast<std::size_t>(width);
    if (number.size() < size)
    {
        const std::ios_base::fmtflags adjust = out.flags() & std::ios_base::adjustfield;
        // Only left and internal need their own position; right adjustment and no adjustment at
        // all both put the fill in front. A number as wide as the field or wider is never cut.
        const std::size_t at = adjust == std::ios_base::left       ? number.size()
                               : adjust == std::ios_base::internal ? InternalFillPosition(number)
                                                                   : 0;
        number.insert(at, size - number.size(), out.fill());
    }
    // The text already has its full width, and a width still pending on the stream would pad it a
    // second time.
    out.width(0);
    out << number;
}

} // namespace

NumberSequenceOutputForm::~NumberSequenceOutputForm() = default;

bool NumberSequenceOutputForm::GetNumberProlog(unsigned int, std::string&) const
{
    return false;
}

bool NumberSequenceOutputForm::GetNumberEpilog(unsigned int, std::string&) const
{
    return false;
}

// A row length of 0 becomes 1 because the inserter decrements its row counter after each number;
// starting from 0, the unsigned counter would wrap and the row would not close.
NumberSequenceBoundOutputForm::NumberSequenceBoundOutputForm(const NumberSequenceOutputForm& form,
                                                             unsigned int valueCount,
                                                             unsigned int rowLength)
    : m_form(&form), m_valueCount(valueCount), m_rowLength(rowLength == 0 ? 1 : rowLength)
{
}

NumberSequenceBoundOutputForm::~NumberSequenceBoundOutputForm() = default;

// The base getters return zero so that a subclass overrides just the one matching its
// GetValueType. A subclass whose type and getter disagree prints zeros.
int NumberSequenceBoundOutputForm::GetValueInt(unsigned int) const
{
    return 0;
}

unsigned int NumberSequenceBoundOutputForm::GetValueUInt(unsigned int) const
{
    return 0;
}

double NumberSequenceBoundOutputForm::GetValueDouble(unsigned int) const
{
    return 0.0;
}

void NumberSequenceBoundOutputForm::CheckIndex([[maybe_unused]] unsigned int index) const
{
    ASSERT(index < m_valueCount, "Index out of range.");
}

NumberSequenceBoundOutputForm_float::NumberSequenceBoundOutputForm_float(
    const NumberSequenceOutputForm& form, const float* values, unsigned int valueCount,
    unsigned int rowLength)
    : NumberSequenceBoundOutputForm(form, valueCount, rowLength), m_values(values)
{
    // A null array is accepted for an empty sequence, since the inserter then never asks for a
    // value.
    ASSERT(values != nullptr || valueCount == 0, "Invalid argument.");
}

NumberSequenceBoundOutputForm::eValueType NumberSequenceBoundOutputForm_float::GetValueType() const
{
    return e_floatingPoint;
}

double NumberSequenceBoundOutputForm_float::GetValueDouble(unsigned int index) const
{
    return GetValue(index);
}

NumberSequenceBoundOutputForm_ubyte::NumberSequenceBoundOutputForm_ubyte(
    const NumberSequenceOutputForm& form, const unsigned char* values, unsigned int valueCount,
    unsigned int rowLength)
    : NumberSequenceBoundOutputForm(form, valueCount, rowLength), m_values(values)
{
    ASSERT(values != nullptr || valueCount == 0, "Invalid argument.");
}

NumberSequenceBoundOutputForm::eValueType NumberSequenceBoundOutputForm_ubyte::GetValueType() const
{
    return e_unsignedInteger;
}

// Widening to unsigned int makes the stream print a number: the byte 65 appears as 65, whereas an
// unsigned char would be inserted as the character 'A'.
unsigned int NumberSequenceBoundOutputForm_ubyte::GetValueUInt(unsigned int index) const
{
    return GetValue(index);
}

std::ostream& operator<<(std::ostream& out, const NumberSequenceBoundOutputForm& bound)
{
    const NumberSequenceOutputForm& form = bound.GetForm();
    StreamFormatFlagsSentry flags(out);
    // A larger precision adds only zeros, and the standard library would
    // format them on the stack.
    out.precision(std::min(form.FPNumberPrecision(), static_cast<int>(kMaxFloatingPrecision)));
    // The mask clears the old notation first, so e_general, which is 0, really removes a fixed or
    // scientific setting the caller had.
    out.setf(static_cast<std::ios_base::fmtflags>(form.FPNumberFormat()),
             std::ios_base::floatfield);

    const NumberSequenceBoundOutputForm::eValueType type = bound.GetValueType();
    const unsigned int count = bound.GetValueCount();
    const bool multiline = form.Multiline();
    std::string text;
    // Numbers still to come in the open row; 0 means that the next number must open a new one.
    // Three values in rows of 2 give "[1, 2][3": the third opens a row and leaves the counter at
    // 1, so no epilog follows, and being last it gets no separator.
    unsigned int leftInRow = 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        const bool last = i + 1 == count;
        if (leftInRow == 0)
        {
            out << form.SequenceProlog();
            leftInRow = bound.GetRowLength();
        }
        // The result must be tested, because on false the string still holds whatever an earlier
        // call put there.
        if (form.GetNumberProlog(i, text))
            out << text;
        const int width = form.NumberWidth();
        switch (type)
        {
        case NumberSequenceBoundOutputForm::e_signedInteger:
            PutNumber(out, bound.GetValueInt(i), width);
            break;
        case NumberSequenceBoundOutputForm::e_unsignedInteger:
            PutNumber(out, bound.GetValueUInt(i), width);
            break;
        case NumberSequenceBoundOutputForm::e_floatingPoint:
            PutNumber(out, bound.GetValueDouble(i), width);
            break;
        default:
            // Reached when a subclass returns a type outside the enumeration; the field width
            // still applies to the replacement text.
            out.width(width);
            out << "BadValueType";
            break;
        }
        if (form.GetNumberEpilog(i, text))
            out << text;
        --leftInRow;
        if (leftInRow != 0 && !last)
            out << form.NumberSeparator();
        if (leftInRow == 0)
        {
            out << form.SequenceEpilog();
            if (multiline && !last)
                out << '\n';
        }
    }
    return out;
}

} // namespace quillomard
