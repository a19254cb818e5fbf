/*
 * Checks the text that a sequence of numbers leaves on a stream once an output form is bound to an
 * array and a row length. PrintFloats binds a float vector and passes the bound object to Print,
 * which streams it into a new string stream, so no stream state carries over from case to case.
 * AxisForm and IntegerBound override the virtual hooks to reach texts around single numbers and
 * the choice of value type. The padding test prints one value through a form and once more
 * directly through a stream with equal flags and fill, and expects the same characters from both.
 */
#include "basetools/numberoutputform.h"

#include "basetools/stringutils.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

// Takes the base class by reference, so array bounds and IntegerBound go through the same stream
// operator.
std::string Print(const NumberSequenceBoundOutputForm& bound)
{
    std::ostringstream out;
    out << bound;
    return out.str();
}

// The bound object is a temporary that lives until Print returns, and the vector has to outlive
// it. For an empty vector data() may be null, so a count of 0 must keep the printing from reading
// through it.
std::string PrintFloats(const NumberSequenceOutputForm& form, const std::vector<float>& values,
                        unsigned int rowLength)
{
    return Print(NumberSequenceBoundOutputForm_float(
        form, values.data(), static_cast<unsigned int>(values.size()), rowLength));
}

TEST(NumberOutputForm, DefaultsAndAccessors)
{
    NumberSequenceOutputForm form;
    EXPECT_EQ(form.NumberWidth(), 0);
    EXPECT_EQ(form.FPNumberPrecision(), 6);
    EXPECT_EQ(form.FPNumberFormat(), NumberOutputForm::e_general);
    EXPECT_FALSE(form.Multiline());
    EXPECT_EQ(form.SequenceProlog(), "[");
    EXPECT_EQ(form.NumberSeparator(), ", ");
    EXPECT_EQ(form.SequenceEpilog(), "]");
    // The seed text shows that a hook which returns false leaves the caller's string alone.
    std::string text = "kept";
    EXPECT_FALSE(form.GetNumberProlog(0, text));
    EXPECT_FALSE(form.GetNumberEpilog(0, text));
    EXPECT_EQ(text, "kept");

    form.NumberWidth(3);
    form.FPNumberFormat(NumberOutputForm::e_scientific);
    form.SequenceProlog("<");
    // Both copies are made after three settings have left their defaults, so one that fell back to
    // them would show, for example a width of 0 instead of 3.
    NumberSequenceOutputForm copy(form);
    NumberSequenceOutputForm assigned;
    assigned = form;
    for (const NumberSequenceOutputForm* f : {&copy, &assigned})
    {
        EXPECT_EQ(f->NumberWidth(), 3);
        EXPECT_EQ(f->FPNumberFormat(), NumberOutputForm::e_scientific);
        EXPECT_EQ(f->SequenceProlog(), "<");
    }
}

TEST(NumberOutputForm, RowsSeparatorsAndLineBreaks)
{
    NumberSequenceOutputForm form;
    NumberSequenceOutputForm multiline;
    multiline.Multiline(true);
    // Five values in rows of 2 leave a third row with one number, and a row that is not full gets
    // no closing text: "[5". A row length of 0 prints like 1, the multiline form puts line feeds
    // between rows but not after the last one, and no values print nothing, not even a bracket.
    struct Case
    {
        // A reference, so the forms must be declared before the table and outlive it.
        const NumberSequenceOutputForm& form;
        std::vector<float> values;
        unsigned int rowLength;
        const char* expected;
    } cases[] = {
        {form, {1.0f, 2.5f, -3.0f}, 3, "[1, 2.5, -3]"},
        {form, {1, 2, 3, 4}, 2, "[1, 2][3, 4]"},
        {multiline, {1, 2, 3, 4}, 2, "[1, 2]\n[3, 4]"},
        {form, {1, 2, 3}, 0, "[1][2][3]"},
        {form, {1, 2, 3, 4, 5}, 2, "[1, 2][3, 4][5"},
        {multiline, {1, 2, 3, 4, 5}, 2, "[1, 2]\n[3, 4]\n[5"},
        {form, {7}, 1, "[7]"},
        {form, {}, 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintFloats(c.form, c.values, c.rowLength), c.expected);
}

TEST(NumberOutputForm, WidthPadsNumbersOnlyNeverTheTextsAround)
{
    NumberSequenceOutputForm form;
    form.NumberWidth(8);
    // In a field of 8, "1" gets seven blanks and "2.5" gets five. A width set before the bracket
    // or the separator was written would be used up by that text instead of the number.
    EXPECT_EQ(PrintFloats(form, {1, 2.5f}, 2), "[       1,      2.5]");
}

TEST(NumberOutputForm, NotationAndPrecisionStayButFlagsComeBack)
{
    NumberSequenceOutputForm fixed;
    fixed.FPNumberFormat(NumberOutputForm::e_fixed);
    fixed.FPNumberPrecision(2);

    std::ostringstream out;
    // The stream starts out scientific, so the fixed notation of the form has to replace the float
    // field while showpos survives and gives the plus sign.
    out.setf(std::ios_base::scientific, std::ios_base::floatfield);
    out.setf(std::ios_base::showpos);
    const std::ios_base::fmtflags before = out.flags();
    const float one = 1.0f;
    out << NumberSequenceBoundOutputForm_float(fixed, &one, 1, 1);
    EXPECT_EQ(out.str(), "[+1.00]") << "the other flags stay in force";
    EXPECT_EQ(out.flags(), before);
    // Unlike the flags, the precision is not put back: later numbers on this stream print with the
    // form's 2.
    EXPECT_EQ(out.precision(), 2);

    NumberSequenceOutputForm scientific;
    scientific.FPNumberFormat(NumberOutputForm::e_scientific);
    scientific.FPNumberPrecision(3);
    EXPECT_EQ(PrintFloats(scientific, {1500.0f}, 1), "[1.500e+03]");
}

TEST(NumberOutputForm, BytesPrintAsNumbers)
{
    // Streamed as a character, 65 would appear as the letter A, so the bytes have to be read as
    // unsigned integers.
    const unsigned char bytes[] = {0, 65, 255};
    NumberSequenceOutputForm form;
    NumberSequenceBoundOutputForm_ubyte bound(form, bytes, 3, 3);
    EXPECT_EQ(bound.GetValueType(), NumberSequenceBoundOutputForm::e_unsignedInteger);
    EXPECT_EQ(bound.GetValue(1), 65);
    EXPECT_EQ(Print(bound), "[0, 65, 255]");
}

// A form with texts around single numbers, as the quaternion form has. (assign:
// assigning a literal trips a false -Wrestrict of GCC 12 in release builds.)
class AxisForm : public NumberSequenceOutputForm
{
public:
    // The index counts through the whole sequence, not within a row. With four numbers the
    // brackets enclose the first three and leave the last outside; with rows of 2, index 2 is the
    // first number of the second row.
    bool GetNumberProlog(unsigned int index, std::string& text) const override
    {
        if (index != 0)
            return false;
        text.assign(1, '(');
        return true;
    }
    bool GetNumberEpilog(unsigned int index, std::string& text) const override
    {
        if (index != 2)
            return false;
        text.assign(1, ')');
        return true;
    }
};

TEST(NumberOutputForm, NumberPrologsAndEpilogsAreUnpadded)
{
    AxisForm form;
    EXPECT_EQ(PrintFloats(form, {0, 0, 0, 1}, 4), "[(0, 0, 0), 1]");
    form.NumberWidth(2);
    // The prolog stands before the padding, so the blank falls between "(" and the 0.
    EXPECT_EQ(PrintFloats(form, {0, 0, 0, 1}, 4), "[( 0,  0,  0),  1]");
}

class IntegerBound : public NumberSequenceBoundOutputForm
{
public:
    // The count is fixed at three numbers, while type and row length vary by case.
    IntegerBound(const NumberSequenceOutputForm& form, eValueType type, unsigned int rowLength)
        : NumberSequenceBoundOutputForm(form, 3, rowLength), m_type(type)
    {
    }
    eValueType GetValueType() const override { return m_type; }
    int GetValueInt(unsigned int index) const override { return -static_cast<int>(index); }
    // Lies above 2147483647, the largest 32-bit signed value, so a reading through int could not
    // give the expected digits. GetValueInt returns 0, -1, -2, which tells the two readings apart.
    unsigned int GetValueUInt(unsigned int index) const override { return 4000000000u + index; }

private:
    eValueType m_type;
};

TEST(NumberOutputForm, ValueTypeChoosesTheReading)
{
    AxisForm form;
    // Matches none of the three types used in the table. Each number is then replaced by the text
    // BadValueType, while brackets, separators and row breaks go on as usual.
    const auto bad = static_cast<NumberSequenceBoundOutputForm::eValueType>(3);
    struct Case
    {
        NumberSequenceBoundOutputForm::eValueType type;
        unsigned int rowLength;
        const char* expected;
    } cases[] = {
        {NumberSequenceBoundOutputForm::e_signedInteger, 3, "[(0, -1, -2)]"},
        {NumberSequenceBoundOutputForm::e_unsignedInteger, 3,
         "[(4000000000, 4000000001, 4000000002)]"},
        {NumberSequenceBoundOutputForm::e_floatingPoint, 3, "[(0, 0, 0)]"},
        {bad, 2, "[(BadValueType, BadValueType][BadValueType)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Print(IntegerBound(form, c.type, c.rowLength)), c.expected);
}

// A sequence of one number as the default form prints it. (Appended: "[" +
// text trips the same false -Wrestrict of GCC 12.)
std::string Sequence(const std::string& number)
{
    std::string text(1, '[');
    text.append(number).push_back(']');
    return text;
}

// What the caller's stream would print for one value in a field.
template <typename T>
std::string StreamPrint(T value, std::ios_base::fmtflags flags, int width, int precision)
{
    std::ostringstream out;
    out.flags(flags);
    // A visible fill character shows where the padding goes, which blanks would make hard to see
    // in a failure message.
    out.fill('*');
    out.precision(precision);
    out << std::setw(width) << value;
    return out.str();
}

template <typename Bound, typename T>
std::string FormPrint(const NumberSequenceOutputForm& form, T value, std::ios_base::fmtflags flags)
{
    // Only flags and fill are set here; width and precision must come from the form. The bound
    // points at the by-value parameter, which lives until the function returns.
    std::ostringstream out;
    out.flags(flags);
    out.fill('*');
    out << Bound(form, &value, 1, 1);
    return out.str();
}

TEST(NumberOutputForm, FieldsArePaddedAsTheCallersStreamPadsThem)
{
    using std::ios_base;
    // The empty set also clears the dec flag that a new stream has. Internal adjustment puts the
    // fill after a sign or base prefix: in a field of 9, -1.5 becomes "-*****1.5" and 171 in hex
    // with its base becomes "0x*****ab".
    const ios_base::fmtflags flagSets[] = {
        {},
        ios_base::left,
        ios_base::right | ios_base::showpos,
        ios_base::internal,
        ios_base::internal | ios_base::showpos,
        ios_base::internal | ios_base::hex | ios_base::showbase,
        ios_base::left | ios_base::hex | ios_base::showbase | ios_base::uppercase,
    };
    NumberSequenceOutputForm form;
    form.NumberWidth(9);
    form.FPNumberPrecision(3);
    for (const ios_base::fmtflags flags : flagSets)
    {
        SCOPED_TRACE(flags);
        EXPECT_EQ(FormPrint<NumberSequenceBoundOutputForm_float>(form, -1.5f, flags),
                  Sequence(StreamPrint(-1.5, flags, 9, 3)));
        const unsigned char byte = 171;
        // The reference prints 171u because an unsigned char would go out as a character.
        EXPECT_EQ(FormPrint<NumberSequenceBoundOutputForm_ubyte>(form, byte, flags),
                  Sequence(StreamPrint(171u, flags, 9, 3)));
    }
}

// Precisions and widths no stream could format on its stack: the precision is
// bounded as ToStringFix bounds it, losing no digit, and the field is filled.
TEST(NumberOutputForm, AbsurdPrecisionsAndWidthsAreBoundedAndPrinted)
{
    NumberSequenceOutputForm absurd;
    absurd.FPNumberFormat(NumberOutputForm::e_fixed);
    absurd.FPNumberPrecision(std::numeric_limits<int>::max());
    const float tiny = 0x1p-149f; // the smallest float, 149 digits after the point
    std::ostringstream out;
    out << NumberSequenceBoundOutputForm_float(absurd, &tiny, 1, 1);
    EXPECT_EQ(out.str(), Sequence(ToStringFix(tiny, 0, kMaxFloatingPrecision, false, false)));
    // The precision left on the stream is the bounded one, not the huge value given to the form.
    EXPECT_EQ(out.precision(), std::streamsize{kMaxFloatingPrecision});

    constexpr std::size_t wide = 1 << 24; // more than the stack holds
    absurd.NumberWidth(static_cast<int>(wide));
    const std::string text =
        FormPrint<NumberSequenceBoundOutputForm_float>(absurd, -0.5f, std::ios_base::internal);
    // The two extra characters are the brackets. Asserted, because the positions used below rely
    // on this length.
    ASSERT_EQ(text.size(), wide + 2);
    EXPECT_EQ(text.substr(0, 3), "[-*");
    const std::size_t numberLength = 3 + kMaxFloatingPrecision; // "-0." and the digits
    // Position 0 holds "[", 1 holds the sign, and the fill starts at 2. It takes wide -
    // numberLength characters, so the first digit stands right after them.
    EXPECT_EQ(text.find_first_not_of('*', 2), 2 + wide - numberLength);
    EXPECT_EQ(text.substr(2 + wide - numberLength, 6), "0.5000");
    EXPECT_EQ(text.back(), ']');
}

} // namespace
} // namespace quillomard
