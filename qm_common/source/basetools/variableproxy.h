// Named, described handles on program variables, bound by address, through
// which a console reads a variable as text, sets it from text and learns its
// type, restrictions and location, and through which observers learn of every
// change.
//
// A proxy owns neither its variable nor its observer: both must outlive the
// proxy and every clone of it. An unbound proxy (null target) reads "Unknown",
// names its target "NA" and ignores every attempt to set it. Text that does not
// parse leaves the variable as it was, yet the change is still reported (and a
// range-checked variable re-clamped), so observers see every attempt.
//
// Each change is reported to exactly one observer: the proxy's own when it has
// one, else the process-wide global observer when one is set. A proxy whose own
// observer is s_nullObserver is never reported. Notification runs on the thread
// that made the change; nothing here locks.
//
// The templates exist for void*, bool, int, unsigned int, float, double and
// std::string; the range-checked ones for int, unsigned int, float and double.
#pragma once

#include <string>

namespace quillomard
{

class VariableProxy
{
public:
    // Not abstract: a plain instance is a do-nothing observer.
    struct Observer
    {
        Observer() = default;
        Observer(const Observer&) = default;
        Observer& operator=(const Observer&) = default;
        virtual ~Observer();
        // proxy is the one the change went through (for a registered variable,
        // the registry's copy).
        virtual void OnValueChanged(const VariableProxy& proxy);
    };

    static Observer s_nullObserver;

    VariableProxy() = default;
    VariableProxy(const VariableProxy&) = default;
    VariableProxy& operator=(const VariableProxy&) = default;
    virtual ~VariableProxy();

    virtual void SetValueFromString(const std::string& text) = 0;
    virtual std::string GetValueString() const = 0;
    // A new proxy on the same variable with the same name, description, flag
    // and observer; the caller owns it.
    virtual VariableProxy* Clone() const = 0;
    // The readable name of the variable's type, bound or not.
    virtual std::string GetTypeName() const = 0;
    // What the variable may hold, as text; empty when unrestricted.
    virtual std::string GetTargetRestrictions() const;
    // Type name, "@0x" and the variable's address; "NA" when unbound.
    virtual std::string GetTargetName() const = 0;

    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetName() const { return m_name; }
    void SetVarDescription(const std::string& description) { m_description = description; }
    const std::string& GetVarDescription() const { return m_description; }
    // Consoles may change such a variable only in developer mode; the proxy
    // itself never tests the flag.
    void SetDeveloperModeOnly(bool developerModeOnly) { m_developerModeOnly = developerModeOnly; }
    bool IsDeveloperModeOnly() const { return m_developerModeOnly; }
    // Null hands the reports to the global observer.
    void SetObserver(Observer* observer) { m_observer = observer; }
    Observer* GetObserver() const { return m_observer; }

    void NotifyObserverAboutValueChange();

    // Null switches global reporting off; clear it before the observer dies.
    static void SetGlobalObserver(Observer* observer) { s_pGlobalObserver = observer; }
    static Observer* GetGlobalObserver() { return s_pGlobalObserver; }

private:
    static Observer* s_pGlobalObserver;

    Observer* m_observer = nullptr;
    bool m_developerModeOnly = false;
    std::string m_name;
    std::string m_description;
};

// Reads text into value with ToValue (strings: the whole text, always); when
// the text does not parse, value becomes fallback. value and fallback may be
// the same variable, which then keeps its value on bad text.
template <typename T>
void FromString(const std::string& text, T& value, const T& fallback);

template <typename T>
class TVariableProxy : public VariableProxy
{
public:
    explicit TVariableProxy(T* target = nullptr, const std::string& name = std::string(),
                            const std::string& description = std::string(),
                            bool developerModeOnly = false, Observer* observer = nullptr);
    TVariableProxy(const TVariableProxy&) = default;
    TVariableProxy& operator=(const TVariableProxy&) = default;
    ~TVariableProxy() override;

    // Writes the value and reports the change; nothing when unbound.
    void SetValue(const T& value);

    // Text forms: bool "true"/"false" (reads 1/true/on/yes and 0/false/off/no in
    // any case); integers decimal; float and double in general notation with at
    // most 6 significant digits; pointers "0x" and hexadecimal; strings as they
    // are.
    void SetValueFromString(const std::string& text) override;
    std::string GetValueString() const override;
    VariableProxy* Clone() const override;
    std::string GetTypeName() const override;
    std::string GetTargetName() const override;

protected:
    T* GetTarget() const { return m_target; }

private:
    T* m_target;
};

// Keeps its variable within [min, max] whenever it is set through the proxy.
// min never exceeds max: raising min past max raises max with it, lowering max
// below min lowers min with it. A value that compares neither <= min nor >= max
// (not a number) is kept as it is.
template <typename T>
class TVariableProxyRangeChecked : public TVariableProxy<T>
{
public:
    using Observer = VariableProxy::Observer;

    // The range is what SetMin(min) then SetMax(max) leave: max, and the smaller
    // of min and max.
    explicit TVariableProxyRangeChecked(T* target = nullptr, T min = T(), T max = T(),
                                        const std::string& name = std::string(),
                                        const std::string& description = std::string(),
                                        bool developerModeOnly = false,
                                        Observer* observer = nullptr);
    TVariableProxyRangeChecked(const TVariableProxyRangeChecked&) = default;
    TVariableProxyRangeChecked& operator=(const TVariableProxyRangeChecked&) = default;
    ~TVariableProxyRangeChecked() override;

    void SetMin(T min);
    void SetMax(T max);
    T GetMin() const { return m_min; }
    T GetMax() const { return m_max; }

    // Writes the value clamped into the range and reports the change; nothing
    // when unbound.
    void SetValue(const T& value);

    void SetValueFromString(const std::string& text) override;
    VariableProxy* Clone() const override;
    // "range=[min, max]" with the numbers in the value text form.
    std::string GetTargetRestrictions() const override;

private:
    T m_min;
    T m_max;
};

extern template class TVariableProxy<void*>;
extern template class TVariableProxy<bool>;
extern template class TVariableProxy<int>;
extern template class TVariableProxy<unsigned int>;
extern template class TVariableProxy<float>;
extern template class TVariableProxy<double>;
extern template class TVariableProxy<std::string>;
extern template class TVariableProxyRangeChecked<int>;
extern template class TVariableProxyRangeChecked<unsigned int>;
extern template class TVariableProxyRangeChecked<float>;
extern template class TVariableProxyRangeChecked<double>;

// The named classes add nothing but a class of their own, whose key function
// lives in the library.
#define QM_DECLARE_VARIABLE_PROXY(Name, Type)                                                      \
    class Name : public TVariableProxy<Type>                                                       \
    {                                                                                              \
    public:                                                                                        \
        explicit Name(Type* target = nullptr, const std::string& name = std::string(),             \
                      const std::string& description = std::string(),                              \
                      bool developerModeOnly = false, Observer* observer = nullptr)                \
            : TVariableProxy<Type>(target, name, description, developerModeOnly, observer)         \
        {                                                                                          \
        }                                                                                          \
        Name(const Name&) = default;                                                               \
        Name& operator=(const Name&) = default;                                                    \
        ~Name() override;                                                                          \
    }

#define QM_DECLARE_RANGE_CHECKED_VARIABLE_PROXY(Name, Type)                                        \
    class Name : public TVariableProxyRangeChecked<Type>                                           \
    {                                                                                              \
    public:                                                                                        \
        explicit Name(Type* target = nullptr, Type min = 0, Type max = 0,                          \
                      const std::string& name = std::string(),                                     \
                      const std::string& description = std::string(),                              \
                      bool developerModeOnly = false, Observer* observer = nullptr)                \
            : TVariableProxyRangeChecked<Type>(target, min, max, name, description,                \
                                               developerModeOnly, observer)                        \
        {                                                                                          \
        }                                                                                          \
        Name(const Name&) = default;                                                               \
        Name& operator=(const Name&) = default;                                                    \
        ~Name() override;                                                                          \
    }

QM_DECLARE_VARIABLE_PROXY(VariableProxyVoidPointer, void*);
QM_DECLARE_VARIABLE_PROXY(VariableProxyBool, bool);
QM_DECLARE_VARIABLE_PROXY(VariableProxyInt, int);
QM_DECLARE_VARIABLE_PROXY(VariableProxyUInt, unsigned int);
QM_DECLARE_VARIABLE_PROXY(VariableProxyFloat, float);
QM_DECLARE_VARIABLE_PROXY(VariableProxyDouble, double);
QM_DECLARE_VARIABLE_PROXY(VariableProxyString, std::string);
QM_DECLARE_RANGE_CHECKED_VARIABLE_PROXY(VariableProxyRangeCheckedInt, int);
QM_DECLARE_RANGE_CHECKED_VARIABLE_PROXY(VariableProxyRangeCheckedUInt, unsigned int);
QM_DECLARE_RANGE_CHECKED_VARIABLE_PROXY(VariableProxyRangeCheckedFloat, float);
QM_DECLARE_RANGE_CHECKED_VARIABLE_PROXY(VariableProxyRangeCheckedDouble, double);

#undef QM_DECLARE_VARIABLE_PROXY
#undef QM_DECLARE_RANGE_CHECKED_VARIABLE_PROXY

} // namespace quillomard
