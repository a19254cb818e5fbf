// Text forms of the math types: number-sequence forms preset for vectors,
// matrices, quaternions and colours. A form binds a value to itself and the
// bound form is inserted into a stream:
//     out << VectorOutputForm()(v);               // [1, 2.5, -3]
//     out << MatrixOutputForm()(mat2::IDENTITY);  // [1, 0][0, 1]
// Matrices print one row per sequence, quaternions as [(x, y, z), w], byte
// colours in their stored order blue, green, red, alpha. The bound form refers
// to the value, which must outlive the insertion.
//
// Each class keeps a process-wide current form (any number-sequence form, not
// owned; null restores the default), through which the insertion operators
// below print. The current forms are unlocked: set them while nothing prints.
#pragma once

#include "basetools/numberoutputform.h"
#include "mathtools/color.h"
#include "mathtools/quaternion.h"

#include <iosfwd>
#include <string>

namespace quillomard
{

class VectorOutputForm : public NumberSequenceOutputForm
{
public:
    static const VectorOutputForm s_defaultOutputForm;
    static const NumberSequenceOutputForm* s_pCurrentOutputForm;

    VectorOutputForm() = default;
    VectorOutputForm(const VectorOutputForm&) = default;
    VectorOutputForm& operator=(const VectorOutputForm&) = default;
    ~VectorOutputForm() override;
    // Takes the base settings only.
    VectorOutputForm& operator=(const NumberSequenceOutputForm& form);

    NumberSequenceBoundOutputForm_float operator()(const vec2& v) const;
    NumberSequenceBoundOutputForm_float operator()(const vec3& v) const;
    NumberSequenceBoundOutputForm_float operator()(const vec4& v) const;

    static void SetCurrentOutputForm(const NumberSequenceOutputForm* form);
    static const NumberSequenceOutputForm& GetCurrentOutputForm();
};

// Rows of the matrix's size, in storage order.
class MatrixOutputForm : public NumberSequenceOutputForm
{
public:
    static const MatrixOutputForm s_defaultOutputForm;
    static const NumberSequenceOutputForm* s_pCurrentOutputForm;

    MatrixOutputForm() = default;
    MatrixOutputForm(const MatrixOutputForm&) = default;
    MatrixOutputForm& operator=(const MatrixOutputForm&) = default;
    ~MatrixOutputForm() override;
    // Takes the base settings only.
    MatrixOutputForm& operator=(const NumberSequenceOutputForm& form);

    NumberSequenceBoundOutputForm_float operator()(const mat2& m) const;
    NumberSequenceBoundOutputForm_float operator()(const mat3& m) const;
    NumberSequenceBoundOutputForm_float operator()(const mat4& m) const;

    static void SetCurrentOutputForm(const NumberSequenceOutputForm* form);
    static const NumberSequenceOutputForm& GetCurrentOutputForm();
};

// The vector part between the axis prolog and epilog: [(x, y, z), w].
class QuaternionOutputForm : public NumberSequenceOutputForm
{
public:
    static const QuaternionOutputForm s_defaultOutputForm;
    static const NumberSequenceOutputForm* s_pCurrentOutputForm;

    QuaternionOutputForm() = default;
    QuaternionOutputForm(const QuaternionOutputForm&) = default;
    QuaternionOutputForm& operator=(const QuaternionOutputForm&) = default;
    ~QuaternionOutputForm() override;
    // Takes the base settings only; the axis texts stay.
    QuaternionOutputForm& operator=(const NumberSequenceOutputForm& form);

    bool GetNumberProlog(unsigned int index, std::string& text) const override;
    bool GetNumberEpilog(unsigned int index, std::string& text) const override;

    const std::string& AxisProlog() const { return m_axisProlog; }
    void AxisProlog(const std::string& text) { m_axisProlog = text; }
    const std::string& AxisEpilog() const { return m_axisEpilog; }
    void AxisEpilog(const std::string& text) { m_axisEpilog = text; }

    NumberSequenceBoundOutputForm_float operator()(const quat& q) const;

    static void SetCurrentOutputForm(const NumberSequenceOutputForm* form);
    static const NumberSequenceOutputForm& GetCurrentOutputForm();

private:
    std::string m_axisProlog = "(";
    std::string m_axisEpilog = ")";
};

class ColorOutputForm : public NumberSequenceOutputForm
{
public:
    static const ColorOutputForm s_defaultOutputForm;
    static const NumberSequenceOutputForm* s_pCurrentOutputForm;

    ColorOutputForm() = default;
    ColorOutputForm(const ColorOutputForm&) = default;
    ColorOutputForm& operator=(const ColorOutputForm&) = default;
    ~ColorOutputForm() override;
    // Takes the base settings only.
    ColorOutputForm& operator=(const NumberSequenceOutputForm& form);

    NumberSequenceBoundOutputForm_float operator()(const color4f& c) const;
    // The stored bytes: blue, green, red, alpha.
    NumberSequenceBoundOutputForm_ubyte operator()(const color4b& c) const;

    static void SetCurrentOutputForm(const NumberSequenceOutputForm* form);
    static const NumberSequenceOutputForm& GetCurrentOutputForm();
};

// Print through the current form of the value's class.
std::ostream& operator<<(std::ostream& out, const vec2& v);
std::ostream& operator<<(std::ostream& out, const vec3& v);
std::ostream& operator<<(std::ostream& out, const vec4& v);
std::ostream& operator<<(std::ostream& out, const mat2& m);
std::ostream& operator<<(std::ostream& out, const mat3& m);
std::ostream& operator<<(std::ostream& out, const mat4& m);
std::ostream& operator<<(std::ostream& out, const quat& q);
std::ostream& operator<<(std::ostream& out, const color4f& c);
std::ostream& operator<<(std::ostream& out, const color4b& c);

} // namespace quillomard
