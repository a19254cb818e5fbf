/*
 * Connects the math types to the number-sequence forms. Each value is passed on as a pointer to
 * its first component, a count and a row length, and the resulting bound form does the printing
 * when it is inserted into a stream. A form object's call operator binds the value to that object,
 * while the insertion operators at the end bind it to the current form of the value's class. The
 * four classes follow one pattern but have separate current forms, so changing the one for vectors
 * leaves matrices, quaternions and colours as they were.
 */
#include "mathtools/mathoutputforms.h"

#include <ostream>

namespace quillomard
{

namespace
{

// The count is the total of numbers and rowLength how many go into one sequence, so a mat3 passes
// 9 and 3 for three rows of three. The values must lie one after another in memory.
NumberSequenceBoundOutputForm_float Bind(const NumberSequenceOutputForm& form, const float* values,
                                         unsigned int count, unsigned int rowLength)
{
    return NumberSequenceBoundOutputForm_float(form, values, count, rowLength);
}

} // namespace

const VectorOutputForm VectorOutputForm::s_defaultOutputForm;
// Starts at the default form, and the setter puts that back in place of null; the getter
// dereferences the pointer unchecked, so code that assigns this public member directly must not
// store null.
const NumberSequenceOutputForm* VectorOutputForm::s_pCurrentOutputForm =
    &VectorOutputForm::s_defaultOutputForm;

VectorOutputForm::~VectorOutputForm() = default;

VectorOutputForm& VectorOutputForm::operator=(const NumberSequenceOutputForm& form)
{
    // The base operator is named in full because "*this = form" would pick this same overload
    // again and recurse without end.
    NumberSequenceOutputForm::operator=(form);
    return *this;
}

NumberSequenceBoundOutputForm_float VectorOutputForm::operator()(const vec2& v) const
{
    return Bind(*this, v.ToPtr(), 2, 2);
}

NumberSequenceBoundOutputForm_float VectorOutputForm::operator()(const vec3& v) const
{
    return Bind(*this, v.ToPtr(), 3, 3);
}

NumberSequenceBoundOutputForm_float VectorOutputForm::operator()(const vec4& v) const
{
    return Bind(*this, v.ToPtr(), 4, 4);
}

void VectorOutputForm::SetCurrentOutputForm(const NumberSequenceOutputForm* form)
{
    // Only the address is kept, so the form must outlive its time as the current one.
    s_pCurrentOutputForm = form ? form : &s_defaultOutputForm;
}

const NumberSequenceOutputForm& VectorOutputForm::GetCurrentOutputForm()
{
    return *s_pCurrentOutputForm;
}

const MatrixOutputForm MatrixOutputForm::s_defaultOutputForm;
const NumberSequenceOutputForm* MatrixOutputForm::s_pCurrentOutputForm =
    &MatrixOutputForm::s_defaultOutputForm;

MatrixOutputForm::~MatrixOutputForm() = default;

MatrixOutputForm& MatrixOutputForm::operator=(const NumberSequenceOutputForm& form)
{
    NumberSequenceOutputForm::operator=(form);
    return *this;
}

NumberSequenceBoundOutputForm_float MatrixOutputForm::operator()(const mat2& m) const
{
    // Four numbers in rows of two, printed as two sequences.
    return Bind(*this, m.ToPtr(), 4, 2);
}

NumberSequenceBoundOutputForm_float MatrixOutputForm::operator()(const mat3& m) const
{
    return Bind(*this, m.ToPtr(), 9, 3);
}

NumberSequenceBoundOutputForm_float MatrixOutputForm::operator()(const mat4& m) const
{
    return Bind(*this, m.ToPtr(), 16, 4);
}

void MatrixOutputForm::SetCurrentOutputForm(const NumberSequenceOutputForm* form)
{
    s_pCurrentOutputForm = form ? form : &s_defaultOutputForm;
}

const NumberSequenceOutputForm& MatrixOutputForm::GetCurrentOutputForm()
{
    return *s_pCurrentOutputForm;
}

const QuaternionOutputForm QuaternionOutputForm::s_defaultOutputForm;
const NumberSequenceOutputForm* QuaternionOutputForm::s_pCurrentOutputForm =
    &QuaternionOutputForm::s_defaultOutputForm;

QuaternionOutputForm::~QuaternionOutputForm() = default;

QuaternionOutputForm& QuaternionOutputForm::operator=(const NumberSequenceOutputForm& form)
{
    NumberSequenceOutputForm::operator=(form);
    return *this;
}

bool QuaternionOutputForm::GetNumberProlog(unsigned int index, std::string& text) const
{
    // Index 0 is x, the first number of the vector part. For the other indexes the text is left as
    // it was.
    if (index != 0)
        return false;
    text = m_axisProlog;
    return true;
}

bool QuaternionOutputForm::GetNumberEpilog(unsigned int index, std::string& text) const
{
    // Index 2 is z, the last number of the vector part, so the closing text lands before w: 1, 2,
    // 3, 4 print as [(1, 2, 3), 4] with the default texts.
    if (index != 2)
        return false;
    text = m_axisEpilog;
    return true;
}

NumberSequenceBoundOutputForm_float QuaternionOutputForm::operator()(const quat& q) const
{
    return Bind(*this, q.ToPtr(), 4, 4);
}

void QuaternionOutputForm::SetCurrentOutputForm(const NumberSequenceOutputForm* form)
{
    s_pCurrentOutputForm = form ? form : &s_defaultOutputForm;
}

const NumberSequenceOutputForm& QuaternionOutputForm::GetCurrentOutputForm()
{
    return *s_pCurrentOutputForm;
}

const ColorOutputForm ColorOutputForm::s_defaultOutputForm;
const NumberSequenceOutputForm* ColorOutputForm::s_pCurrentOutputForm =
    &ColorOutputForm::s_defaultOutputForm;

ColorOutputForm::~ColorOutputForm() = default;

ColorOutputForm& ColorOutputForm::operator=(const NumberSequenceOutputForm& form)
{
    NumberSequenceOutputForm::operator=(form);
    return *this;
}

NumberSequenceBoundOutputForm_float ColorOutputForm::operator()(const color4f& c) const
{
    return Bind(*this, c.ToPtr(), 4, 4);
}

NumberSequenceBoundOutputForm_ubyte ColorOutputForm::operator()(const color4b& c) const
{
    // Bytes need their own bound type, so this does not go through Bind. The numbers start at
    // blue: color4b::RED is handed over as 0, 0, 255, 255.
    return NumberSequenceBoundOutputForm_ubyte(*this, c.ToPtr(), 4, 4);
}

void ColorOutputForm::SetCurrentOutputForm(const NumberSequenceOutputForm* form)
{
    s_pCurrentOutputForm = form ? form : &s_defaultOutputForm;
}

const NumberSequenceOutputForm& ColorOutputForm::GetCurrentOutputForm()
{
    return *s_pCurrentOutputForm;
}

std::ostream& operator<<(std::ostream& out, const vec2& v)
{
    // The current form is looked up at each insertion, so a change shows from the next value on;
    // vec2, vec3 and vec4 share it.
    return out << Bind(VectorOutputForm::GetCurrentOutputForm(), v.ToPtr(), 2, 2);
}

std::ostream& operator<<(std::ostream& out, const vec3& v)
{
    return out << Bind(VectorOutputForm::GetCurrentOutputForm(), v.ToPtr(), 3, 3);
}

std::ostream& operator<<(std::ostream& out, const vec4& v)
{
    return out << Bind(VectorOutputForm::GetCurrentOutputForm(), v.ToPtr(), 4, 4);
}

std::ostream& operator<<(std::ostream& out, const mat2& m)
{
    return out << Bind(MatrixOutputForm::GetCurrentOutputForm(), m.ToPtr(), 4, 2);
}

std::ostream& operator<<(std::ostream& out, const mat3& m)
{
    return out << Bind(MatrixOutputForm::GetCurrentOutputForm(), m.ToPtr(), 9, 3);
}

std::ostream& operator<<(std::ostream& out, const mat4& m)
{
    return out << Bind(MatrixOutputForm::GetCurrentOutputForm(), m.ToPtr(), 16, 4);
}

std::ostream& operator<<(std::ostream& out, const quat& q)
{
    // The parentheses round x, y, z come from the overrides in QuaternionOutputForm; a current
    // form of another class brings its own prologs and epilogs instead.
    return out << Bind(QuaternionOutputForm::GetCurrentOutputForm(), q.ToPtr(), 4, 4);
}

std::ostream& operator<<(std::ostream& out, const color4f& c)
{
    return out << Bind(ColorOutputForm::GetCurrentOutputForm(), c.ToPtr(), 4, 4);
}

std::ostream& operator<<(std::ostream& out, const color4b& c)
{
    // Shares the current form with color4f but not the order: color4f::RED goes out as 1, 0, 0, 1,
    // red first, whereas the bytes go out blue first.
    return out << NumberSequenceBoundOutputForm_ubyte(ColorOutputForm::GetCurrentOutputForm(),
                                                      c.ToPtr(), 4, 4);
}

} // namespace quillomard
