// How numbers are printed as text: field width, floating-point precision and
// notation, and for sequences the texts around and between the numbers, with an
// optional break into rows. A form is bound to an array of values and the bound
// form is inserted into a stream:
//     out << NumberSequenceBoundOutputForm_float(form, values, 4, 2);  // [a, b][c, d]
// A bound form refers to its form and its values; both must outlive it.
#pragma once

#include <ios>
#include <iosfwd>
#include <string>

namespace quillomard
{

class NumberOutputForm
{
public:
    // Values of the stream library's floating-point field.
    enum eFPNumberFormat : unsigned int
    {
        e_general = 0,
        e_fixed = static_cast<unsigned int>(std::ios_base::fixed),
        e_scientific = static_cast<unsigned int>(std::ios_base::scientific),
    };

    NumberOutputForm() = default;

    int NumberWidth() const { return m_numberWidth; }
    void NumberWidth(int width) { m_numberWidth = width; }
    int FPNumberPrecision() const { return m_fpNumberPrecision; }
    void FPNumberPrecision(int precision) { m_fpNumberPrecision = precision; }
    eFPNumberFormat FPNumberFormat() const { return m_fpNumberFormat; }
    void FPNumberFormat(eFPNumberFormat format) { m_fpNumberFormat = format; }

private:
    int m_numberWidth = 0;
    int m_fpNumberPrecision = 6;
    eFPNumberFormat m_fpNumberFormat = e_general;
};

class NumberSequenceOutputForm : public NumberOutputForm
{
public:
    NumberSequenceOutputForm() = default;
    NumberSequenceOutputForm(const NumberSequenceOutputForm&) = default;
    NumberSequenceOutputForm& operator=(const NumberSequenceOutputForm&) = default;
    virtual ~NumberSequenceOutputForm();

    // Texts printed immediately before / after the number of that index; false
    // (text untouched) when there is none, as in this class.
    virtual bool GetNumberProlog(unsigned int index, std::string& text) const;
    virtual bool GetNumberEpilog(unsigned int index, std::string& text) const;

    bool Multiline() const { return m_multiline; }
    void Multiline(bool multiline) { m_multiline = multiline; }
    const std::string& SequenceProlog() const { return m_sequenceProlog; }
    void SequenceProlog(const std::string& text) { m_sequenceProlog = text; }
    const std::string& NumberSeparator() const { return m_numberSeparator; }
    void NumberSeparator(const std::string& text) { m_numberSeparator = text; }
    const std::string& SequenceEpilog() const { return m_sequenceEpilog; }
    void SequenceEpilog(const std::string& text) { m_sequenceEpilog = text; }

private:
    bool m_multiline = false;
    std::string m_sequenceProlog = "[";
    std::string m_numberSeparator = ", ";
    std::string m_sequenceEpilog = "]";
};

// A form paired with valueCount values printed in rows of rowLength (0 counts as 1).
class NumberSequenceBoundOutputForm
{
public:
    enum eValueType : unsigned int
    {
        e_signedInteger = 0,
        e_unsignedInteger = 1,
        e_floatingPoint = 2,
    };

    NumberSequenceBoundOutputForm(const NumberSequenceOutputForm& form, unsigned int valueCount,
                                  unsigned int rowLength);
    virtual ~NumberSequenceBoundOutputForm();

    virtual eValueType GetValueType() const = 0;
    virtual int GetValueInt(unsigned int index) const;
    virtual unsigned int GetValueUInt(unsigned int index) const;
    virtual double GetValueDouble(unsigned int index) const;

    const NumberSequenceOutputForm& GetForm() const { return *m_form; }
    unsigned int GetValueCount() const { return m_valueCount; }
    unsigned int GetRowLength() const { return m_rowLength; }

protected:
    void CheckIndex(unsigned int index) const;

private:
    const NumberSequenceOutputForm* m_form;
    unsigned int m_valueCount;
    unsigned int m_rowLength;
};

class NumberSequenceBoundOutputForm_float : public NumberSequenceBoundOutputForm
{
public:
    NumberSequenceBoundOutputForm_float(const NumberSequenceOutputForm& form, const float* values,
                                        unsigned int valueCount, unsigned int rowLength);

    float GetValue(unsigned int index) const
    {
        CheckIndex(index);
        return m_values[index];
    }

    eValueType GetValueType() const override;
    double GetValueDouble(unsigned int index) const override;

private:
    const float* m_values;
};

class NumberSequenceBoundOutputForm_ubyte : public NumberSequenceBoundOutputForm
{
public:
    NumberSequenceBoundOutputForm_ubyte(const NumberSequenceOutputForm& form,
                                        const unsigned char* values, unsigned int valueCount,
                                        unsigned int rowLength);

    unsigned char GetValue(unsigned int index) const
    {
        CheckIndex(index);
        return m_values[index];
    }

    eValueType GetValueType() const override;
    unsigned int GetValueUInt(unsigned int index) const override;

private:
    const unsigned char* m_values;
};

// Prints every row as prolog, numbers joined by the separator, epilog; rows on
// separate lines when the form is multiline, without a final line feed. A last
// incomplete row has no epilog; zero values print nothing. The stream keeps the
// form's precision afterwards; its format flags are restored. Precisions above
// kMaxFloatingPrecision are taken as it, as in ToStringFix, and any field width
// is padded without the stack, so absurd values cost memory, never a crash.
std::ostream& operator<<(std::ostream& out, const NumberSequenceBoundOutputForm& bound);

} // namespace quillomard
