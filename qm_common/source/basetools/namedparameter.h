// Typed values with names, the carrier of open-ended settings between separately
// built pieces (plug-ins, input devices, codecs), and lists of them kept in name
// order.
//
// A parameter holds one value of one kind, named by its value-type tag. Kinds
// never convert into each other: an int is neither an unsigned nor a double, a
// bool is not an int. A typed getter is meant for a parameter of its own kind;
// on another kind the debug build fails a check, and every build returns the
// zero value of the requested kind (null, false, 0, 0.0, empty). Callers holding
// a single parameter test GetValueType before they read it. Lists never read a
// value of the wrong kind: such a parameter counts as absent.
//
// A pointer value is carried as given, neither owned nor copied. Names compare
// case-sensitively, byte by byte. Neither class locks.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quillomard
{

class NamedParameter
{
public:
    enum eValueType : int
    {
        e_vt_none = 0,
        e_vt_pointer = 1,
        e_vt_bool = 2,
        e_vt_int = 3,
        e_vt_uint = 4,
        e_vt_double = 5,
        e_vt_string = 6,
    };

    NamedParameter() = default;
    NamedParameter(const std::string& name, void* const& value);
    NamedParameter(const std::string& name, const bool& value);
    NamedParameter(const std::string& name, const int& value);
    NamedParameter(const std::string& name, const unsigned int& value);
    NamedParameter(const std::string& name, const double& value);
    NamedParameter(const std::string& name, const std::string& value);
    // A literal is a string value, not a bool one (null gives the empty string);
    // nullptr is a pointer value.
    NamedParameter(const std::string& name, const char* value);
    NamedParameter(const std::string& name, std::nullptr_t);

    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetName() const { return m_name; }
    eValueType GetValueType() const { return m_valueType; }

    // Setting a scalar keeps the string value, setting a string keeps the
    // scalar: only the tag says which one counts.
    void SetValuePointer(void* value);
    void SetValueBool(bool value);
    void SetValueInteger(int value);
    void SetValueUInteger(unsigned int value);
    void SetValueDouble(double value);
    void SetValueString(const std::string& value);

    void* GetValuePointer() const;
    bool GetValueBool() const;
    int GetValueInteger() const;
    unsigned int GetValueUInteger() const;
    double GetValueDouble() const;
    std::string GetValueString() const;

    void SetValue(void* const& value) { SetValuePointer(value); }
    void SetValue(const bool& value) { SetValueBool(value); }
    void SetValue(const int& value) { SetValueInteger(value); }
    void SetValue(const unsigned int& value) { SetValueUInteger(value); }
    void SetValue(const double& value) { SetValueDouble(value); }
    void SetValue(const std::string& value) { SetValueString(value); }
    void SetValue(const char* value);
    void SetValue(std::nullptr_t) { SetValuePointer(nullptr); }

    void GetValue(void*& value) const { value = GetValuePointer(); }
    void GetValue(bool& value) const { value = GetValueBool(); }
    void GetValue(int& value) const { value = GetValueInteger(); }
    void GetValue(unsigned int& value) const { value = GetValueUInteger(); }
    void GetValue(double& value) const { value = GetValueDouble(); }
    void GetValue(std::string& value) const { value = GetValueString(); }

private:
    // False (after the debug check) when the tag is not the requested kind.
    bool IsOfType(eValueType requested) const;

    std::string m_name;
    eValueType m_valueType = e_vt_none;
    // One slot shared by the scalar kinds; copying copies all of it.
    union
    {
        void* pointer;
        bool boolean;
        int integer;
        unsigned int uinteger;
        double real;
    } m_value{};
    std::string m_stringValue;
};

// Parameters with unique names in ascending order of name (std::string
// comparison: a proper prefix first, the empty name first of all). Index order
// is name order. Room for 10 parameters is reserved up front.
class NamedParameterList
{
public:
    NamedParameterList();

    // Stores a copy under the parameter's name. A name already present is kept
    // as it is and false returned, unless replace is set.
    bool Insert(const NamedParameter& parameter, bool replace);
    // No effect when the name is absent.
    void Remove(const std::string& name);
    // Empties the list and keeps room for at least 10 parameters.
    void Clear();

    unsigned int GetNumParameters() const { return static_cast<unsigned int>(m_parameters.size()); }
    // The index must be below GetNumParameters; it is not tested.
    const NamedParameter& GetParameter(unsigned int index) const { return m_parameters[index]; }
    // Null when no parameter has exactly that name.
    const NamedParameter* GetParameter(const std::string& name) const { return Find(name); }

    // True and value set when the name exists with exactly that kind; false
    // with value untouched otherwise.
    bool GetValue(const std::string& name, void*& value) const;
    bool GetValue(const std::string& name, bool& value) const;
    bool GetValue(const std::string& name, int& value) const;
    bool GetValue(const std::string& name, unsigned int& value) const;
    bool GetValue(const std::string& name, double& value) const;
    bool GetValue(const std::string& name, std::string& value) const;

    // The value when GetValue of that kind succeeds, else the default.
    void* GetValuePointer(const std::string& name, void* defaultValue) const;
    bool GetValueBool(const std::string& name, bool defaultValue) const;
    int GetValueInteger(const std::string& name, int defaultValue) const;
    unsigned int GetValueUInteger(const std::string& name, unsigned int defaultValue) const;
    double GetValueDouble(const std::string& name, double defaultValue) const;
    std::string GetValueString(const std::string& name, std::string defaultValue) const;

private:
    const NamedParameter* Find(const std::string& name) const;

    std::vector<NamedParameter> m_parameters;
};

} // namespace quillomard
