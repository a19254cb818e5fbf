/*
 * Tests proxies that read and write a program variable through a pointer, as a typed value or as
 * text. A set on a bound proxy falls back on the current value if the text does not parse, is
 * clamped in the range-checked kinds, and is reported to one observer: the proxy's own or, without
 * one, the process-wide one. Proxies without a variable ignore sets and report nothing. The
 * process-wide observer is shared between tests, so those that replace it do so through a sentry
 * that puts the old one back.
 */
#include "basetools/variableproxy.h"

#include "basetools/exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

// Remembers the proxy by address, so a test can tell whether a clone or its original made the
// report.
struct CountingObserver : VariableProxy::Observer
{
    void OnValueChanged(const VariableProxy& proxy) override
    {
        ++count;
        last = &proxy;
    }
    int count = 0;
    const VariableProxy* last = nullptr;
};

// Leaves the process-wide observer as it found it.
class GlobalObserverSentry
{
public:
    // The old observer is read in the initializer list, before the body replaces it. Nested
    // sentries therefore unwind in the right order.
    explicit GlobalObserverSentry(VariableProxy::Observer* observer)
        : m_previous(VariableProxy::GetGlobalObserver())
    {
        VariableProxy::SetGlobalObserver(observer);
    }
    ~GlobalObserverSentry() { VariableProxy::SetGlobalObserver(m_previous); }

private:
    VariableProxy::Observer* m_previous;
};

TEST(VariableProxy, TextFormsReadAndWrite)
{
    // The observer and the variables are declared before the proxies that point to them, so they
    // are destroyed after them.
    CountingObserver observer;
    void* pointer = nullptr;
    bool flag = false;
    int integer = 3;
    unsigned int uinteger = 4;
    float single = 0.5f;
    double real = 3.14159265;
    std::string text = "old";
    VariableProxyVoidPointer pointerProxy(&pointer, "pointer", "", false, &observer);
    VariableProxyBool boolProxy(&flag, "bool", "", false, &observer);
    VariableProxyInt intProxy(&integer, "int", "", false, &observer);
    VariableProxyUInt uintProxy(&uinteger, "uint", "", false, &observer);
    VariableProxyFloat floatProxy(&single, "float", "", false, &observer);
    VariableProxyDouble doubleProxy(&real, "double", "", false, &observer);
    VariableProxyString stringProxy(&text, "string", "", false, &observer);

    // Text shows six significant digits, so 3.14159265 is cut to 3.14159.
    EXPECT_EQ(doubleProxy.GetValueString(), "3.14159");
    EXPECT_EQ(floatProxy.GetValueString(), "0.5");
    EXPECT_EQ(boolProxy.GetValueString(), "false");
    // A bound pointer that is null has a text of its own; "Unknown" is kept for proxies that have
    // no variable.
    EXPECT_EQ(pointerProxy.GetValueString(), "0x0");

    // Every set is reported once, whether or not the text parsed.
    const struct
    {
        VariableProxy& proxy;
        const char* text;
        const char* shown;
    } cases[] = {
        {intProxy, "abc", "3"},
        {intProxy, " -12 ", "-12"},
        {intProxy, "2147483648", "-12"},
        {uintProxy, "-1", "4"},
        {uintProxy, "4294967295", "4294967295"},
        {boolProxy, "YES", "true"},
        {boolProxy, "Off", "false"},
        {boolProxy, "1", "true"},
        {boolProxy, "maybe", "true"},
        {floatProxy, "1e-3", "0.001"},
        {floatProxy, "0.1.2", "0.001"},
        {doubleProxy, "2.718281828", "2.71828"},
        {doubleProxy, "123456789", "1.23457e+08"},
        {stringProxy, "  with  blanks ", "  with  blanks "},
        {stringProxy, "", ""},
        {pointerProxy, "0x1234abcd", "0x1234abcd"},
        {pointerProxy, "nowhere", "0x1234abcd"},
    };
    // The rows run in order on the same variables, so a rejected text must show what an earlier
    // row left. 2147483648 is one above the largest int and leaves -12; -1 is refused for the
    // unsigned variable instead of wrapping round; 0.1.2 is refused as a whole although it starts
    // with a number.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.proxy.GetName() + " <- '" + c.text + "'");
        observer.count = 0;
        c.proxy.SetValueFromString(c.text);
        EXPECT_EQ(c.proxy.GetValueString(), c.shown);
        EXPECT_EQ(observer.count, 1);
        EXPECT_EQ(observer.last, &c.proxy);
    }
    EXPECT_EQ(integer, -12);
    EXPECT_EQ(pointer, reinterpret_cast<void*>(0x1234abcd));
    EXPECT_EQ(text, "");
    EXPECT_FLOAT_EQ(single, 0.001f);
    // Only the shown text is rounded, to 1.23457e+08; the variable holds all the digits that were
    // parsed.
    EXPECT_DOUBLE_EQ(real, 123456789.0);
}

TEST(VariableProxy, TypeAndTargetNames)
{
    void* pointer = nullptr;
    bool flag = false;
    int integer = 0;
    unsigned int uinteger = 0;
    float single = 0;
    double real = 0;
    std::string text;
    const std::unique_ptr<VariableProxy> bound[] = {
        std::make_unique<VariableProxyVoidPointer>(&pointer),
        std::make_unique<VariableProxyBool>(&flag),
        std::make_unique<VariableProxyInt>(&integer),
        std::make_unique<VariableProxyUInt>(&uinteger),
        std::make_unique<VariableProxyFloat>(&single),
        std::make_unique<VariableProxyDouble>(&real),
        std::make_unique<VariableProxyString>(&text),
        std::make_unique<VariableProxyRangeCheckedInt>(&integer, 0, 1),
    };
    const struct
    {
        const char* typeName;
        const void* target;
    } expected[] = {
        {"void*", &pointer}, {"bool", &flag},   {"int", &integer},      {"unsigned int", &uinteger},
        {"float", &single},  {"double", &real}, {"std::string", &text}, {"int", &integer},
    };
    // This compares only the lengths. The two tables are matched by index, so their entries must
    // also stay in the same order.
    static_assert(std::size(bound) == std::size(expected));
    for (std::size_t i = 0; i < std::size(bound); ++i)
    {
        SCOPED_TRACE(expected[i].typeName);
        EXPECT_EQ(bound[i]->GetTypeName(), expected[i].typeName);
        // The name is built from the type and the variable's address, so the proxy's own name has
        // no part in it. The range-checked proxy gives the same result as the plain one for the
        // same int.
        EXPECT_EQ(bound[i]->GetTargetName(),
                  FormatObjectName(expected[i].typeName, expected[i].target));
    }
    // A find result of 0 means that the name begins with this text.
    EXPECT_EQ(VariableProxyInt(&integer).GetTargetName().find("int@0x"), 0u);
}

TEST(VariableProxy, UnboundProxiesIgnoreEverySet)
{
    CountingObserver observer;
    // These proxies have no observer of their own, so a report would go to the global one;
    // installing the counter there catches any that slips out.
    GlobalObserverSentry global(&observer);
    const std::unique_ptr<VariableProxy> unbound[] = {
        std::make_unique<VariableProxyVoidPointer>(),
        std::make_unique<VariableProxyBool>(),
        std::make_unique<VariableProxyInt>(),
        std::make_unique<VariableProxyUInt>(),
        std::make_unique<VariableProxyFloat>(),
        std::make_unique<VariableProxyDouble>(),
        std::make_unique<VariableProxyString>(),
        std::make_unique<VariableProxyRangeCheckedInt>(nullptr, 0, 10),
        std::make_unique<VariableProxyRangeCheckedUInt>(),
        std::make_unique<VariableProxyRangeCheckedFloat>(),
        std::make_unique<VariableProxyRangeCheckedDouble>(),
    };
    for (const auto& proxy : unbound)
    {
        SCOPED_TRACE(proxy->GetTypeName());
        EXPECT_FALSE(proxy->GetTypeName().empty());
        EXPECT_EQ(proxy->GetName(), "");
        EXPECT_EQ(proxy->GetVarDescription(), "");
        EXPECT_FALSE(proxy->IsDeveloperModeOnly());
        EXPECT_EQ(proxy->GetObserver(), nullptr);
        EXPECT_EQ(proxy->GetValueString(), "Unknown");
        EXPECT_EQ(proxy->GetTargetName(), "NA");
        proxy->SetValueFromString("5");
        EXPECT_EQ(proxy->GetValueString(), "Unknown");
    }
    EXPECT_EQ(VariableProxyInt().GetTargetRestrictions(), "");
    VariableProxyInt proxy;
    // The typed setter is a second way in beside the text one, and must be ignored as well.
    proxy.SetValue(5);
    VariableProxyRangeCheckedInt ranged(nullptr, 0, 10);
    ranged.SetValue(5);
    EXPECT_EQ(observer.count, 0);
}

TEST(VariableProxy, EachChangeReportsToExactlyOneObserver)
{
    CountingObserver own;
    CountingObserver global;
    int value = 0;

    const struct
    {
        const char* what;
        // Null means the proxy has no observer and the global one is asked. The address of
        // s_nullObserver is different: it counts as the proxy's own observer, swallows the report
        // and so keeps the global one out.
        VariableProxy::Observer* proxyObserver;
        VariableProxy::Observer* globalObserver;
        int ownCount;
        int globalCount;
    } cases[] = {
        {"own observer only", &own, nullptr, 1, 0},
        {"own observer wins over the global one", &own, &global, 1, 0},
        {"global observer stands in", nullptr, &global, 0, 1},
        {"nobody", nullptr, nullptr, 0, 0},
        {"null observer silences", &VariableProxy::s_nullObserver, &global, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        own.count = global.count = 0;
        // The sentry lives for one pass, so the previous observer is back before the next row
        // installs its own.
        GlobalObserverSentry sentry(c.globalObserver);
        VariableProxyInt proxy(&value, "v", "", false, c.proxyObserver);
        // This returns only what the proxy was given: it stays null even in the row where the
        // global observer receives the report.
        EXPECT_EQ(proxy.GetObserver(), c.proxyObserver);
        EXPECT_EQ(VariableProxy::GetGlobalObserver(), c.globalObserver);
        proxy.SetValue(1);
        EXPECT_EQ(own.count, c.ownCount);
        EXPECT_EQ(global.count, c.globalCount);
    }
    // Null is expected because the sentries restore what they found, which relies on no observer
    // having been installed before this test.
    EXPECT_EQ(VariableProxy::GetGlobalObserver(), nullptr);

    // A plain observer does nothing, so it can stand in for any other.
    VariableProxy::Observer plain;
    VariableProxyInt proxy(&value, "v", "", false, &plain);
    proxy.SetValue(2);
    EXPECT_EQ(value, 2);
}

TEST(VariableProxyRangeChecked, ClampsEverySetAndReportsOnce)
{
    CountingObserver observer;
    int value = 5;
    VariableProxyRangeCheckedInt proxy(&value, 0, 10, "level", "", false, &observer);
    const struct
    {
        const char* text;
        int stored;
    } cases[] = {
        {"15", 10}, {"-3", 0}, {"7", 7}, {"10", 10}, {"0", 0}, {"not a number", 0},
    };
    // The rows share one variable, so the last text, which does not parse, keeps the 0 stored by
    // the row before it. It is still reported once.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        observer.count = 0;
        proxy.SetValueFromString(c.text);
        EXPECT_EQ(value, c.stored);
        EXPECT_EQ(observer.count, 1);
    }

    // A variable changed behind the proxy's back is clamped again even by bad text.
    value = 42;
    // The bad text falls back on the current 42, which then passes through the clamp and becomes
    // 10.
    proxy.SetValueFromString("junk");
    EXPECT_EQ(value, 10);
    observer.count = 0;
    proxy.SetValue(-100);
    EXPECT_EQ(value, 0);
    proxy.SetValue(3);
    EXPECT_EQ(value, 3);
    // Both typed sets count, the clamped one and the one that was in range.
    EXPECT_EQ(observer.count, 2);

    unsigned int count = 5;
    // The maximum lies above the largest int, so clamping by way of a signed value would go wrong
    // here.
    VariableProxyRangeCheckedUInt unsignedProxy(&count, 2, 4000000000u);
    unsignedProxy.SetValueFromString("4294967295");
    EXPECT_EQ(count, 4000000000u);
    unsignedProxy.SetValue(1);
    EXPECT_EQ(count, 2u);

    double real = 1.0;
    VariableProxyRangeCheckedDouble doubleProxy(&real, -1.0, 1.0);
    doubleProxy.SetValueFromString("2.5");
    EXPECT_EQ(real, 1.0);
    // Comparisons of NaN with either bound are false, so neither bound replaces it and it is
    // stored as it is. Code that reads a range-checked floating-point variable cannot rely on the
    // range alone to rule NaN out.
    doubleProxy.SetValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(real));

    int fixed = 0;
    // A range of a single value is allowed, and each request then ends up as 4.
    VariableProxyRangeCheckedInt single(&fixed, 4, 4);
    for (const int requested : {-1, 4, 9})
    {
        single.SetValue(requested);
        EXPECT_EQ(fixed, 4);
    }
}

TEST(VariableProxyRangeChecked, MinNeverExceedsMax)
{
    using Proxy = VariableProxyRangeCheckedInt;
    const struct
    {
        const char* what;
        int min;
        int max;
        // Lambdas without captures convert to a plain function pointer, which lets each row carry
        // its own change.
        void (*change)(Proxy&);
        int expectedMin;
        int expectedMax;
        const char* restrictions;
    } cases[] = {
        {"as constructed", 0, 10, [](Proxy&) {}, 0, 10, "range=[0, 10]"},
        {"min above max", 10, 5, [](Proxy&) {}, 5, 5, "range=[5, 5]"},
        {"SetMin past max", 0, 10, [](Proxy& p) { p.SetMin(20); }, 20, 20, "range=[20, 20]"},
        {"SetMax below min", 0, 10, [](Proxy& p) { p.SetMax(-5); }, -5, -5, "range=[-5, -5]"},
        {"SetMin inside", 0, 10, [](Proxy& p) { p.SetMin(3); }, 3, 10, "range=[3, 10]"},
        {"SetMax inside", 0, 10, [](Proxy& p) { p.SetMax(3); }, 0, 3, "range=[0, 3]"},
    };
    // When the bounds cross, the one being set wins and drags the other along: SetMin(20) on [0,
    // 10] gives [20, 20], and SetMax(-5) gives [-5, -5]. In the constructor the maximum wins, so
    // (10, 5) becomes [5, 5].
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The range belongs to the proxy, so it can be tested without a variable.
        Proxy proxy(nullptr, c.min, c.max);
        c.change(proxy);
        EXPECT_EQ(proxy.GetMin(), c.expectedMin);
        EXPECT_EQ(proxy.GetMax(), c.expectedMax);
        EXPECT_EQ(proxy.GetTargetRestrictions(), c.restrictions);
    }

    // Floating-point bounds are written with six significant digits, so -1/3 appears as -0.333333
    // and 1e9 as 1e+09, while integer bounds are written in full.
    EXPECT_EQ(VariableProxyRangeCheckedFloat(nullptr, 0.5f, 2.0f).GetTargetRestrictions(),
              "range=[0.5, 2]");
    EXPECT_EQ(VariableProxyRangeCheckedDouble(nullptr, -1.0 / 3, 1e9).GetTargetRestrictions(),
              "range=[-0.333333, 1e+09]");
    EXPECT_EQ(VariableProxyRangeCheckedUInt(nullptr, 1, 4294967295u).GetTargetRestrictions(),
              "range=[1, 4294967295]");
}

TEST(VariableProxy, ClonesAndCopiesShareVariableAndObserver)
{
    CountingObserver observer;
    int value = 0;
    VariableProxyRangeCheckedInt original(&value, 0, 10, "level", "how loud", true, &observer);
    // Clone returns a raw pointer that the caller must delete, hence the unique_ptr. Renaming the
    // original afterwards shows that the clone holds its own name.
    const std::unique_ptr<VariableProxy> clone(original.Clone());
    original.SetName("renamed later");

    // The clone must keep the range-checked type; a plain int proxy would store the 99 below
    // unclamped.
    ASSERT_NE(dynamic_cast<TVariableProxyRangeChecked<int>*>(clone.get()), nullptr);
    EXPECT_EQ(clone->GetName(), "level");
    EXPECT_EQ(clone->GetVarDescription(), "how loud");
    EXPECT_TRUE(clone->IsDeveloperModeOnly());
    EXPECT_EQ(clone->GetObserver(), &observer);
    EXPECT_EQ(clone->GetTargetName(), original.GetTargetName());
    EXPECT_EQ(clone->GetTargetRestrictions(), "range=[0, 10]");

    clone->SetValueFromString("99");
    EXPECT_EQ(value, 10);
    EXPECT_EQ(observer.count, 1);
    // The clone reports itself to the shared observer, not the proxy it was made from.
    EXPECT_EQ(observer.last, clone.get());

    std::string text;
    const VariableProxyString plain(&text, "s", "text", false, &observer);
    const std::unique_ptr<VariableProxy> plainClone(plain.Clone());
    EXPECT_EQ(plainClone->GetTargetRestrictions(), "");
    plainClone->SetValueFromString("through the clone");
    EXPECT_EQ(text, "through the clone");

    // Copies and assignments carry the target along.
    int other = 0;
    VariableProxyRangeCheckedInt copy(original);
    copy.SetValue(4);
    EXPECT_EQ(value, 4);
    VariableProxyRangeCheckedInt assigned(&other, 0, 1);
    // Assignment rebinds the proxy and takes over range, name and target; it does not copy a value
    // between the variables. Under the old range [0, 1] the 6 below would have been stored as 1,
    // and in the other variable.
    assigned = original;
    EXPECT_EQ(assigned.GetMax(), 10);
    assigned.SetValue(6);
    EXPECT_EQ(value, 6);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(assigned.GetName(), "renamed later");
}

TEST(FromString, FallsBackOnTextThatDoesNotParse)
{
    int value = 1;
    FromString("x", value, 7);
    EXPECT_EQ(value, 7);
    FromString("12", value, 7);
    EXPECT_EQ(value, 12);
    // The variable serves as its own fallback, so a failed parse must leave the 12 in place.
    FromString("y", value, value);
    EXPECT_EQ(value, 12);

    bool flag = false;
    FromString("ON", flag, false);
    EXPECT_TRUE(flag);
    std::string text = "kept?";
    // Text parses into a string as it stands, blanks included, so the fallback is not used.
    FromString(" anything at all ", text, std::string("never"));
    EXPECT_EQ(text, " anything at all ");
}

} // namespace
} // namespace quillomard
