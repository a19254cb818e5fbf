/*
 * Reads and writes program variables through typed pointers, as values or as text, and reports
 * each set to an observer. Setting from text parses straight into the variable, then passes it
 * through SetValue, which stores it, clamps it in the range-checked form, and notifies. Reading
 * goes the other way, through one ValueText overload per supported type. The templates are defined
 * and instantiated here, so the supported types are fixed by the lists in this file.
 */
#include "basetools/variableproxy.h"

#include "basetools/exception.h"
#include "basetools/stringutils.h"
#include "platform/typename.h"

#include <type_traits>
#include <typeinfo>

namespace quillomard
{

// ---- VariableProxy -----------------------------------------------------------------

VariableProxy::Observer VariableProxy::s_nullObserver;
VariableProxy::Observer* VariableProxy::s_pGlobalObserver = nullptr;

VariableProxy::Observer::~Observer() = default;

void VariableProxy::Observer::OnValueChanged(const VariableProxy&) {}

VariableProxy::~VariableProxy() = default;

std::string VariableProxy::GetTargetRestrictions() const
{
    return std::string();
}

void VariableProxy::NotifyObserverAboutValueChange()
{
    // s_nullObserver is a real object with an empty handler, so it takes this first branch and
    // keeps the report from reaching the global observer.
    if (m_observer != nullptr)
        m_observer->OnValueChanged(*this);
    else if (s_pGlobalObserver != nullptr)
        s_pGlobalObserver->OnValueChanged(*this);
}

// ---- Text forms --------------------------------------------------------------------

namespace
{

std::string ValueText(void* value)
{
    return ToString(static_cast<const void*>(value));
}
std::string ValueText(bool value)
{
    return ToString(value);
}
std::string ValueText(int value)
{
    return ToString(value);
}
std::string ValueText(unsigned int value)
{
    return ToString(value);
}
std::string ValueText(float value)
{
    // Widened so that float and double share one format; the limit of 6 significant digits also
    // hides the widening noise, so 0.1f does not read as 0.100000001.
    return ToString(static_cast<double>(value), 0, 6);
}
std::string ValueText(double value)
{
    return ToString(value, 0, 6);
}
std::string ValueText(const std::string& value)
{
    return value;
}

// The demangled name, except that the standard string reads as it is written in
// code rather than as its full template form.
template <typename T>
std::string ReadableTypeName()
{
    if constexpr (std::is_same_v<T, std::string>)
        return "std::string";
    else
        return FormatClassName(typeid(T));
}

} // namespace

template <typename T>
void FromString(const std::string& text, T& value, const T& fallback)
{
    // Strings skip parsing, so they cannot fail and fallback goes unused; even empty text is
    // stored.
    if constexpr (std::is_same_v<T, std::string>)
        value = text;
    else if (!ToValue(text, value))
        value = fallback;
}

// One line per type a proxy can hold: the body is visible only here, so a call from another source
// file with an unlisted type would not link.
template void FromString(const std::string&, void*&, void* const&);
template void FromString(const std::string&, bool&, const bool&);
template void FromString(const std::string&, int&, const int&);
template void FromString(const std::string&, unsigned int&, const unsigned int&);
template void FromString(const std::string&, float&, const float&);
template void FromString(const std::string&, double&, const double&);
template void FromString(const std::string&, std::string&, const std::string&);

// ---- TVariableProxy ----------------------------------------------------------------

template <typename T>
TVariableProxy<T>::TVariableProxy(T* target, const std::string& name,
                                  const std::string& description, bool developerModeOnly,
                                  Observer* observer)
    : m_target(target)
{
    SetDeveloperModeOnly(developerModeOnly);
    SetName(name);
    SetVarDescription(description);
    SetObserver(observer);
}

template <typename T>
TVariableProxy<T>::~TVariableProxy() = default;

template <typename T>
void TVariableProxy<T>::SetValue(const T& value)
{
    if (m_target == nullptr)
        return;
    *m_target = value;
    // Comes after the store, so an observer that reads the proxy sees the new value. The old value
    // is not compared, so setting an equal value is reported too.
    NotifyObserverAboutValueChange();
}

template <typename T>
void TVariableProxy<T>::SetValueFromString(const std::string& text)
{
    if (m_target == nullptr)
        return;
    // The variable is both destination and fallback, so text that does not parse assigns it to
    // itself.
    FromString(text, *m_target, *m_target);
    // Stores the variable onto itself, which changes nothing but sends the report. SetValue is not
    // virtual, so this is always the unclamped version; the range-checked class therefore
    // overrides this whole method.
    SetValue(*m_target);
}

template <typename T>
std::string TVariableProxy<T>::GetValueString() const
{
    return m_target != nullptr ? ValueText(*m_target) : std::string("Unknown");
}

template <typename T>
VariableProxy* TVariableProxy<T>::Clone() const
{
    // The clone shares the target address and observer pointer; only the name and description are
    // copied. Cloning one of the named classes, such as VariableProxyInt, yields a plain
    // TVariableProxy<T>.
    return new TVariableProxy<T>(m_target, GetName(), GetVarDescription(), IsDeveloperModeOnly(),
                                 GetObserver());
}

template <typename T>
std::string TVariableProxy<T>::GetTypeName() const
{
    return ReadableTypeName<T>();
}

template <typename T>
std::string TVariableProxy<T>::GetTargetName() const
{
    return m_target != nullptr ? FormatObjectName(ReadableTypeName<T>(), m_target)
                               : std::string("NA");
}

// ---- TVariableProxyRangeChecked ----------------------------------------------------

template <typename T>
TVariableProxyRangeChecked<T>::TVariableProxyRangeChecked(T* target, T min, T max,
                                                          const std::string& name,
                                                          const std::string& description,
                                                          bool developerModeOnly,
                                                          Observer* observer)
    : TVariableProxy<T>(target, name, description, developerModeOnly, observer), m_min(min),
      m_max(min)
{
    // Both bounds start at min, then SetMax settles the order. With min 10 and max 5 the range
    // goes from [10, 10] to [5, 5]; with 0 and 10 it becomes [0, 10].
    SetMax(max);
}

template <typename T>
TVariableProxyRangeChecked<T>::~TVariableProxyRangeChecked() = default;

template <typename T>
void TVariableProxyRangeChecked<T>::SetMin(T min)
{
    // Only the bounds move: the variable is not clamped again until the next set. On [0, 10],
    // SetMin(20) gives [20, 20].
    m_min = min;
    if (m_max < min)
        m_max = min;
}

template <typename T>
void TVariableProxyRangeChecked<T>::SetMax(T max)
{
    m_max = max;
    if (max < m_min)
        m_min = max;
}

template <typename T>
void TVariableProxyRangeChecked<T>::SetValue(const T& value)
{
    T* const target = this->GetTarget();
    if (target == nullptr)
        return;
    // value may be the variable itself: decide on the value as it came in.
    const T requested = value;
    *target = requested;
    // With the range [0, 10], a request of -3 stores 0 and 15 stores 10. Both tests use the saved
    // request, not the variable, which the first one may already have changed.
    if (requested <= m_min)
        *target = m_min;
    if (requested >= m_max)
        *target = m_max;
    // Sent once, after clamping, so observers read the final value and not the requested one.
    this->NotifyObserverAboutValueChange();
}

template <typename T>
void TVariableProxyRangeChecked<T>::SetValueFromString(const std::string& text)
{
    T* const target = this->GetTarget();
    if (target == nullptr)
        return;
    // The parsed number lands in the variable unclamped, so it may be out of range until SetValue
    // returns: on [0, 10], "15" is briefly 15, then 10.
    FromString(text, *target, *target);
    // Calls this class's SetValue, which hides the base version, and passes the variable itself as
    // the value.
    SetValue(*target);
}

template <typename T>
VariableProxy* TVariableProxyRangeChecked<T>::Clone() const
{
    // m_min never exceeds m_max here, so the constructor reproduces the range unchanged.
    return new TVariableProxyRangeChecked<T>(this->GetTarget(), m_min, m_max, this->GetName(),
                                             this->GetVarDescription(), this->IsDeveloperModeOnly(),
                                             this->GetObserver());
}

template <typename T>
std::string TVariableProxyRangeChecked<T>::GetTargetRestrictions() const
{
    return "range=[" + ValueText(m_min) + ", " + ValueText(m_max) + "]";
}

// These lists must match the extern template declarations in the header: a type declared there but
// not instantiated here would fail to link.
template class TVariableProxy<void*>;
template class TVariableProxy<bool>;
template class TVariableProxy<int>;
template class TVariableProxy<unsigned int>;
template class TVariableProxy<float>;
template class TVariableProxy<double>;
template class TVariableProxy<std::string>;
template class TVariableProxyRangeChecked<int>;
template class TVariableProxyRangeChecked<unsigned int>;
template class TVariableProxyRangeChecked<float>;
template class TVariableProxyRangeChecked<double>;

// A class added with the header's macros needs its destructor defined here as well.
VariableProxyVoidPointer::~VariableProxyVoidPointer() = default;
VariableProxyBool::~VariableProxyBool() = default;
VariableProxyInt::~VariableProxyInt() = default;
VariableProxyUInt::~VariableProxyUInt() = default;
VariableProxyFloat::~VariableProxyFloat() = default;
VariableProxyDouble::~VariableProxyDouble() = default;
VariableProxyString::~VariableProxyString() = default;
VariableProxyRangeCheckedInt::~VariableProxyRangeCheckedInt() = default;
VariableProxyRangeCheckedUInt::~VariableProxyRangeCheckedUInt() = default;
VariableProxyRangeCheckedFloat::~VariableProxyRangeCheckedFloat() = default;
VariableProxyRangeCheckedDouble::~VariableProxyRangeCheckedDouble() = default;

} // namespace quillomard
