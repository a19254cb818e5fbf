/*
 * Stores named values of several kinds and looks them up by name. A NamedParameter pairs a type
 * tag with a value; its setters write both, and its getters check the tag before reading.
 * NamedParameterList keeps its parameters sorted by name without duplicates, so Insert, Remove and
 * Find share one binary search. The list's typed lookups go through Find and GetTyped, and the
 * variants with a default build on those.
 */
#include "basetools/namedparameter.h"

#include "basetools/assertion.h"

#include <algorithm>

namespace quillomard
{

// ---- NamedParameter ----------------------------------------------------------------

NamedParameter::NamedParameter(const std::string& name, void* const& value) : m_name(name)
{
    SetValuePointer(value);
}

NamedParameter::NamedParameter(const std::string& name, const bool& value) : m_name(name)
{
    SetValueBool(value);
}

NamedParameter::NamedParameter(const std::string& name, const int& value) : m_name(name)
{
    SetValueInteger(value);
}

NamedParameter::NamedParameter(const std::string& name, const unsigned int& value) : m_name(name)
{
    SetValueUInteger(value);
}

NamedParameter::NamedParameter(const std::string& name, const double& value) : m_name(name)
{
    SetValueDouble(value);
}

NamedParameter::NamedParameter(const std::string& name, const std::string& value) : m_name(name)
{
    SetValueString(value);
}

// Without this overload a string literal would pick the bool constructor, because pointer to bool
// is a standard conversion and beats the user-defined one to std::string.
NamedParameter::NamedParameter(const std::string& name, const char* value) : m_name(name)
{
    SetValue(value);
}

// A bare nullptr would otherwise fit the void* and const char* overloads equally well and be
// ambiguous; here it becomes a null value of pointer type.
NamedParameter::NamedParameter(const std::string& name, std::nullptr_t) : m_name(name)
{
    SetValuePointer(nullptr);
}

void NamedParameter::SetValuePointer(void* value)
{
    // Tag and slot change together in every setter, because the getters decide from the tag alone
    // which member may be read.
    m_valueType = e_vt_pointer;
    m_value.pointer = value;
}

void NamedParameter::SetValueBool(bool value)
{
    m_valueType = e_vt_bool;
    m_value.boolean = value;
}

void NamedParameter::SetValueInteger(int value)
{
    m_valueType = e_vt_int;
    m_value.integer = value;
}

void NamedParameter::SetValueUInteger(unsigned int value)
{
    m_valueType = e_vt_uint;
    m_value.uinteger = value;
}

void NamedParameter::SetValueDouble(double value)
{
    m_valueType = e_vt_double;
    m_value.real = value;
}

void NamedParameter::SetValueString(const std::string& value)
{
    // Text is held outside m_value. Setting another kind later leaves the old text in place, but
    // the tag keeps GetValueString from returning it.
    m_valueType = e_vt_string;
    m_stringValue = value;
}

void NamedParameter::SetValue(const char* value)
{
    // Constructing a std::string from null is undefined, so null is stored as an empty string,
    // still of string type.
    SetValueString(value != nullptr ? std::string(value) : std::string());
}

bool NamedParameter::IsOfType(eValueType requested) const
{
    ASSERT(m_valueType == requested, "Extracting wrong value-type from NamedParameter: " + m_name);
    // The comparison is repeated as the result so that callers can fall back to a zero value where
    // the assertion does not stop the program.
    return m_valueType == requested;
}

// A mismatched read gives the zero value of the requested kind rather than
// reinterpreting the slot, which could make an invalid bool or read bytes that
// were never written.
void* NamedParameter::GetValuePointer() const
{
    return IsOfType(e_vt_pointer) ? m_value.pointer : nullptr;
}

bool NamedParameter::GetValueBool() const
{
    return IsOfType(e_vt_bool) ? m_value.boolean : false;
}

int NamedParameter::GetValueInteger() const
{
    return IsOfType(e_vt_int) ? m_value.integer : 0;
}

unsigned int NamedParameter::GetValueUInteger() const
{
    return IsOfType(e_vt_uint) ? m_value.uinteger : 0u;
}

double NamedParameter::GetValueDouble() const
{
    return IsOfType(e_vt_double) ? m_value.real : 0.0;
}

std::string NamedParameter::GetValueString() const
{
    return IsOfType(e_vt_string) ? m_stringValue : std::string();
}

// ---- NamedParameterList ------------------------------------------------------------

namespace
{

constexpr std::size_t c_reservedParameters = 10;

// Finds the first parameter whose name is not less than the key, which is either the match or the
// place to insert it; callers must therefore still compare names. It relies on the list being
// sorted. As a template it serves both const and non-const lists.
template <typename Parameters>
auto LowerBound(Parameters& parameters, const std::string& name)
{
    return std::lower_bound(parameters.begin(), parameters.end(), name,
                            [](const NamedParameter& parameter, const std::string& key)
                            { return parameter.GetName() < key; });
}

// The list's lookups test the tag first, so the parameter's own check never fires.
template <typename T>
bool GetTyped(const NamedParameter* parameter, NamedParameter::eValueType type, T& value)
{
    // A missing name and a different type look the same to the caller: false, with value
    // untouched. Nothing is converted, so an int 5 requested as unsigned int is not found.
    if (parameter == nullptr || parameter->GetValueType() != type)
        return false;
    parameter->GetValue(value);
    return true;
}

} // namespace

NamedParameterList::NamedParameterList()
{
    m_parameters.reserve(c_reservedParameters);
}

// Inserting at the place the name sorts to keeps the order without re-sorting.
bool NamedParameterList::Insert(const NamedParameter& parameter, bool replace)
{
    // With "alpha" and "gamma" stored, "beta" yields the position of "gamma" and is inserted
    // before it.
    const auto at = LowerBound(m_parameters, parameter.GetName());
    if (at != m_parameters.end() && at->GetName() == parameter.GetName())
    {
        // Without replace the existing entry wins. With it the whole parameter is overwritten, so
        // the type may change too; the name is equal, so the order holds.
        if (!replace)
            return false;
        *at = parameter;
        return true;
    }
    m_parameters.insert(at, parameter);
    return true;
}

void NamedParameterList::Remove(const std::string& name)
{
    const auto at = LowerBound(m_parameters, name);
    // An unknown name is ignored; erasing the neighbour that the search returned would remove the
    // wrong parameter.
    if (at != m_parameters.end() && at->GetName() == name)
        m_parameters.erase(at);
}

void NamedParameterList::Clear()
{
    m_parameters.clear();
    m_parameters.reserve(c_reservedParameters);
}

const NamedParameter* NamedParameterList::Find(const std::string& name) const
{
    const auto at = LowerBound(m_parameters, name);
    // The pointer refers to an element inside the list, so use it before the next Insert, Remove
    // or Clear.
    return at != m_parameters.end() && at->GetName() == name ? &*at : nullptr;
}

bool NamedParameterList::GetValue(const std::string& name, void*& value) const
{
    return GetTyped(Find(name), NamedParameter::e_vt_pointer, value);
}

bool NamedParameterList::GetValue(const std::string& name, bool& value) const
{
    return GetTyped(Find(name), NamedParameter::e_vt_bool, value);
}

bool NamedParameterList::GetValue(const std::string& name, int& value) const
{
    return GetTyped(Find(name), NamedParameter::e_vt_int, value);
}

bool NamedParameterList::GetValue(const std::string& name, unsigned int& value) const
{
    return GetTyped(Find(name), NamedParameter::e_vt_uint, value);
}

bool NamedParameterList::GetValue(const std::string& name, double& value) const
{
    return GetTyped(Find(name), NamedParameter::e_vt_double, value);
}

bool NamedParameterList::GetValue(const std::string& name, std::string& value) const
{
    return GetTyped(Find(name), NamedParameter::e_vt_string, value);
}

void* NamedParameterList::GetValuePointer(const std::string& name, void* defaultValue) const
{
    // The by-value default doubles as the output: a failed lookup leaves it alone, so the result
    // of GetValue can be ignored. For example, a default of 3 comes back as 3 when the name is
    // missing or holds another type. The other getters with a default work the same way.
    GetValue(name, defaultValue);
    return defaultValue;
}

bool NamedParameterList::GetValueBool(const std::string& name, bool defaultValue) const
{
    GetValue(name, defaultValue);
    return defaultValue;
}

int NamedParameterList::GetValueInteger(const std::string& name, int defaultValue) const
{
    GetValue(name, defaultValue);
    return defaultValue;
}

unsigned int NamedParameterList::GetValueUInteger(const std::string& name,
                                                  unsigned int defaultValue) const
{
    GetValue(name, defaultValue);
    return defaultValue;
}

double NamedParameterList::GetValueDouble(const std::string& name, double defaultValue) const
{
    GetValue(name, defaultValue);
    return defaultValue;
}

std::string NamedParameterList::GetValueString(const std::string& name,
                                               std::string defaultValue) const
{
    GetValue(name, defaultValue);
    return defaultValue;
}

} // namespace quillomard
