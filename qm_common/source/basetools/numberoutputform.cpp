#include "basetools/numberoutputform.h"

#include "basetools/assertion.h"
#include "basetools/streamsentries.h"

#include <ostream>

namespace quillomard
{

NumberSequenceOutputForm::~NumberSequenceOutputForm() = default;

bool NumberSequenceOutputForm::GetNumberProlog(unsigned int, std::string&) const
{
    return false;
}

bool NumberSequenceOutputForm::GetNumberEpilog(unsigned int, std::string&) const
{
    return false;
}

NumberSequenceBoundOutputForm::NumberSequenceBoundOutputForm(const NumberSequenceOutputForm& form,
                                                             unsigned int valueCount,
                                                             unsigned int rowLength)
    : m_form(&form), m_valueCount(valueCount), m_rowLength(rowLength == 0 ? 1 : rowLength)
{
}

NumberSequenceBoundOutputForm::~NumberSequenceBoundOutputForm() = default;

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

unsigned int NumberSequenceBoundOutputForm_ubyte::GetValueUInt(unsigned int index) const
{
    return GetValue(index);
}

std::ostream& operator<<(std::ostream& out, const NumberSequenceBoundOutputForm& bound)
{
    const NumberSequenceOutputForm& form = bound.GetForm();
    StreamFormatFlagsSentry flags(out);
    out.precision(form.FPNumberPrecision());
    out.setf(static_cast<std::ios_base::fmtflags>(form.FPNumberFormat()),
             std::ios_base::floatfield);

    const NumberSequenceBoundOutputForm::eValueType type = bound.GetValueType();
    const unsigned int count = bound.GetValueCount();
    const bool multiline = form.Multiline();
    std::string text;
    unsigned int leftInRow = 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        const bool last = i + 1 == count;
        if (leftInRow == 0)
        {
            out << form.SequenceProlog();
            leftInRow = bound.GetRowLength();
        }
        if (form.GetNumberProlog(i, text))
            out << text;
        out.width(form.NumberWidth());
        switch (type)
        {
        case NumberSequenceBoundOutputForm::e_signedInteger:
            out << bound.GetValueInt(i);
            break;
        case NumberSequenceBoundOutputForm::e_unsignedInteger:
            out << bound.GetValueUInt(i);
            break;
        case NumberSequenceBoundOutputForm::e_floatingPoint:
            out << bound.GetValueDouble(i);
            break;
        default:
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
