#include "mathtools/mathoutputforms.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace quillomard
{
namespace
{

template <typename Bound>
std::string Print(const Bound& bound)
{
    std::ostringstream out;
    out << bound;
    return out.str();
}

TEST(MathOutputForms, DefaultFormsPrintOneLine)
{
    const VectorOutputForm vector;
    const MatrixOutputForm matrix;
    const QuaternionOutputForm quaternion;
    const ColorOutputForm color;
    struct Case
    {
        std::string printed, expected;
    } cases[] = {
        {Print(vector(vec2(1, 2.5f))), "[1, 2.5]"},
        {Print(vector(vec3(1, 2.5f, -3))), "[1, 2.5, -3]"},
        {Print(vector(vec4(1, 2, 3, 0.125f))), "[1, 2, 3, 0.125]"},
        {Print(matrix(mat2::IDENTITY)), "[1, 0][0, 1]"},
        {Print(matrix(mat3(1, 2, 3, 4, 5, 6, 7, 8, 9))), "[1, 2, 3][4, 5, 6][7, 8, 9]"},
        {Print(matrix(mat4::IDENTITY)), "[1, 0, 0, 0][0, 1, 0, 0][0, 0, 1, 0][0, 0, 0, 1]"},
        {Print(quaternion(quat::IDENTITY)), "[(0, 0, 0), 1]"},
        {Print(quaternion(quat(0.5f, -1, 2, 0.25f))), "[(0.5, -1, 2), 0.25]"},
        {Print(color(color4f::RED)), "[1, 0, 0, 1]"},
        {Print(color(color4b::RED)), "[0, 0, 255, 255]"}, // stored order: blue first
        {Print(color(color4b(1, 2, 3, 4))), "[3, 2, 1, 4]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.printed, c.expected);
}

TEST(MathOutputForms, MultilineMatricesEndWithoutLineFeed)
{
    MatrixOutputForm matrix;
    matrix.Multiline(true);
    EXPECT_EQ(Print(matrix(mat2::IDENTITY)), "[1, 0]\n[0, 1]");
    EXPECT_EQ(Print(matrix(mat4::IDENTITY)),
              "[1, 0, 0, 0]\n[0, 1, 0, 0]\n[0, 0, 1, 0]\n[0, 0, 0, 1]");

    matrix.NumberWidth(4);
    matrix.FPNumberPrecision(2);
    matrix.FPNumberFormat(NumberOutputForm::e_fixed);
    EXPECT_EQ(Print(matrix(mat2(1, -2, 0.5f, 10))), "[1.00, -2.00]\n[0.50, 10.00]");

    VectorOutputForm vector;
    vector.Multiline(true); // one row: nothing to break
    EXPECT_EQ(Print(vector(vec3(1, 2, 3))), "[1, 2, 3]");
}

TEST(MathOutputForms, QuaternionAxisTextsAndAssignment)
{
    QuaternionOutputForm form;
    form.AxisProlog("");
    form.AxisEpilog("");
    EXPECT_EQ(Print(form(quat::IDENTITY)), "[0, 0, 0, 1]");

    QuaternionOutputForm braces;
    braces.AxisProlog("<");
    braces.AxisEpilog(">");
    NumberSequenceOutputForm plain;
    plain.SequenceProlog("{");
    plain.NumberSeparator(" ");
    plain.SequenceEpilog("}");
    braces = plain; // base settings only: the axis texts stay
    EXPECT_EQ(braces.AxisProlog(), "<");
    EXPECT_EQ(Print(braces(quat::IDENTITY)), "{<0 0 0> 1}");

    const QuaternionOutputForm copy(braces);
    EXPECT_EQ(copy.AxisEpilog(), ">");
    EXPECT_EQ(Print(copy(quat::IDENTITY)), "{<0 0 0> 1}");
    QuaternionOutputForm assigned;
    assigned = copy;
    EXPECT_EQ(Print(assigned(quat::IDENTITY)), "{<0 0 0> 1}");

    VectorOutputForm vector;
    vector = plain;
    EXPECT_EQ(Print(vector(vec2(1, 2))), "{1 2}");
}

TEST(MathOutputForms, CurrentFormsCanBeReplacedAndRestored)
{
    EXPECT_EQ(&VectorOutputForm::GetCurrentOutputForm(), &VectorOutputForm::s_defaultOutputForm);
    EXPECT_EQ(&MatrixOutputForm::GetCurrentOutputForm(), &MatrixOutputForm::s_defaultOutputForm);
    EXPECT_EQ(&QuaternionOutputForm::GetCurrentOutputForm(),
              &QuaternionOutputForm::s_defaultOutputForm);
    EXPECT_EQ(&ColorOutputForm::GetCurrentOutputForm(), &ColorOutputForm::s_defaultOutputForm);

    std::ostringstream out;
    out << vec3(1, 2, 3) << ' ' << mat2::IDENTITY << ' ' << quat::IDENTITY << ' ' << color4b::RED
        << ' ' << color4f::BLUE;
    EXPECT_EQ(out.str(), "[1, 2, 3] [1, 0][0, 1] [(0, 0, 0), 1] [0, 0, 255, 255] [0, 0, 1, 1]");

    NumberSequenceOutputForm plain; // any number-sequence form may be current
    plain.SequenceProlog("<");
    plain.SequenceEpilog(">");
    QuaternionOutputForm::SetCurrentOutputForm(&plain);
    MatrixOutputForm::SetCurrentOutputForm(&plain);
    EXPECT_EQ(&QuaternionOutputForm::GetCurrentOutputForm(), &plain);
    out.str("");
    out << quat::IDENTITY << ' ' << mat2::IDENTITY << ' ' << vec2(1, 2);
    EXPECT_EQ(out.str(), "<0, 0, 0, 1> <1, 0><0, 1> [1, 2]"); // no axis parentheses

    QuaternionOutputForm::SetCurrentOutputForm(nullptr);
    MatrixOutputForm::SetCurrentOutputForm(nullptr);
    EXPECT_EQ(&QuaternionOutputForm::GetCurrentOutputForm(),
              &QuaternionOutputForm::s_defaultOutputForm);
    out.str("");
    out << quat::IDENTITY;
    EXPECT_EQ(out.str(), "[(0, 0, 0), 1]");
}

} // namespace
} // namespace quillomard
