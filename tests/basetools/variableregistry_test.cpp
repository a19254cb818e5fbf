/*
 * Tests a registry that files variable proxies by name. Registering stores a clone of the caller's
 * proxy under the name it has at that moment, and lookup by name or index hands out that clone.
 * Setting text on an entry writes the application's variable and tells the observer the caller's
 * proxy was given. The registry deletes its clones when they are unregistered or when it dies,
 * while the caller keeps its own proxies. Entries only point to their variables and observers, so
 * these must outlive any use through the registry.
 */
#include "basetools/variableregistry.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

// Keeps the reports in order and by address, so tests can check both the sequence and which object
// made each report.
struct CountingObserver : VariableProxy::Observer
{
    void OnValueChanged(const VariableProxy& proxy) override { told.push_back(&proxy); }
    std::vector<const VariableProxy*> told;
};

// An int proxy that counts its living instances, so deletions can be seen.
class CountedProxy : public TVariableProxy<int>
{
public:
    explicit CountedProxy(int* target, const std::string& name) : TVariableProxy<int>(target, name)
    {
        ++s_living;
    }
    // Clone goes through this constructor. An implicit one would not count the copy, yet the
    // destructor would still subtract it.
    CountedProxy(const CountedProxy& other) : TVariableProxy<int>(other) { ++s_living; }
    ~CountedProxy() override { --s_living; }
    VariableProxy* Clone() const override { return new CountedProxy(*this); }

    static inline int s_living = 0;
};

// A proxy that cannot make a copy of itself.
class UnclonableProxy : public VariableProxyInt
{
public:
    using VariableProxyInt::VariableProxyInt;
    // Returning null makes registration fail, which lets a test check that no empty entry is left
    // behind.
    VariableProxy* Clone() const override { return nullptr; }
};

// Walks by index, so the result shows the registry's order. It reads each entry's current name,
// which differs from the registered one after a rename.
std::vector<std::string> NamesOf(VariableRegistry& registry)
{
    std::vector<std::string> names;
    for (unsigned int i = 0; i < registry.GetNumVariables(); ++i)
        names.push_back(registry.GetVariable(i).GetName());
    return names;
}

TEST(VariableRegistry, KeepsOneCopyPerNameInNameOrder)
{
    int a = 0;
    int b = 0;
    VariableRegistry registry("Global");
    EXPECT_EQ(registry.GetRegistryName(), "Global");
    registry.SetRegistryName("Local");
    EXPECT_EQ(registry.GetRegistryName(), "Local");
    EXPECT_EQ(VariableRegistry().GetRegistryName(), "");

    // The proxy is a temporary that is gone after this line, so the later lookups work on the
    // registry's own copy.
    EXPECT_TRUE(registry.RegisterVariable(VariableProxyInt(&a, "x", "first")));
    EXPECT_FALSE(registry.RegisterVariable(VariableProxyInt(&b, "x", "second")));
    EXPECT_FALSE(registry.RegisterVariable(UnclonableProxy(&b, "y")));
    ASSERT_EQ(registry.GetNumVariables(), 1u);
    // The description tells which of the two proxies named x was kept: the first, as a duplicate
    // is refused and replaces nothing.
    EXPECT_EQ(registry.GetVariable("x")->GetVarDescription(), "first");
    EXPECT_EQ(registry.GetVariable("y"), nullptr);

    for (const char* name : {"b", "a", "c", "X", "xy", ""})
        EXPECT_TRUE(registry.RegisterVariable(VariableProxyInt(&a, name)));
    // The order is that of plain string comparison: the empty name first, capitals before small
    // letters, and x before the longer xy.
    EXPECT_EQ(NamesOf(registry), (std::vector<std::string>{"", "X", "a", "b", "c", "x", "xy"}));

    // Lookup is exact: case and trailing blanks matter, and the empty string is a name like any
    // other.
    const struct
    {
        const char* name;
        bool found;
    } lookups[] = {{"x", true}, {"X", true}, {"B", false}, {"x ", false}, {"", true}, {"d", false}};
    for (const auto& lookup : lookups)
    {
        SCOPED_TRACE(lookup.name);
        VariableProxy* const found = registry.GetVariable(lookup.name);
        EXPECT_EQ(found != nullptr, lookup.found);
        if (found != nullptr)
        {
            EXPECT_EQ(found->GetName(), lookup.name);
        }
    }
}

TEST(VariableRegistry, OwnsItsClonesAndNeverTheCallersProxies)
{
    int values[3] = {1, 2, 3};
    CountedProxy first(&values[0], "first");
    CountedProxy second(&values[1], "second");
    CountedProxy third(&values[2], "third");
    ASSERT_EQ(CountedProxy::s_living, 3);
    {
        VariableRegistry registry;
        // The loop uses pointers because a list of the proxies themselves would hold copies and
        // disturb the count.
        for (const CountedProxy* proxy : {&first, &second, &third})
            EXPECT_TRUE(registry.RegisterVariable(*proxy));
        EXPECT_EQ(CountedProxy::s_living, 6);
        EXPECT_NE(registry.GetVariable("first"), &first);

        // Later changes to the caller's proxy do not reach the copy.
        first.SetName("renamed");
        first.SetVarDescription("changed");
        EXPECT_EQ(registry.GetVariable("first")->GetVarDescription(), "");
        EXPECT_EQ(registry.GetVariable("renamed"), nullptr);

        registry.UnregisterVariable("second");
        EXPECT_EQ(CountedProxy::s_living, 5);
        EXPECT_EQ(registry.GetNumVariables(), 2u);
        EXPECT_EQ(registry.GetVariable("second"), nullptr);
        // Removing a name twice, or one that was never there, does nothing.
        registry.UnregisterVariable("second");
        registry.UnregisterVariable("absent");
        EXPECT_EQ(registry.GetNumVariables(), 2u);

        // The caller's proxy still works on its variable.
        second.SetValueFromString("22");
        EXPECT_EQ(values[1], 22);
    }
    // The registry's destructor deleted its two remaining clones, which brings five living proxies
    // back to the caller's three.
    EXPECT_EQ(CountedProxy::s_living, 3);
    third.SetValue(33);
    EXPECT_EQ(values[2], 33);
    EXPECT_EQ(first.GetName(), "renamed");

    VariableRegistry cleared;
    cleared.RegisterVariable(first);
    cleared.RegisterVariable(second);
    cleared.UnregisterAllVariables();
    EXPECT_EQ(cleared.GetNumVariables(), 0u);
    EXPECT_EQ(CountedProxy::s_living, 3);
    // After clearing, the registry can be used again and the old names are free.
    EXPECT_TRUE(cleared.RegisterVariable(first));
}

TEST(VariableRegistry, SettingThroughAnEntryReachesTheApplication)
{
    CountingObserver observer;
    int level = 0;
    const VariableProxyRangeCheckedInt proxy(&level, 0, 10, "level", "loudness", false, &observer);
    VariableRegistry registry;
    registry.RegisterVariable(proxy);

    VariableProxy* const entry = registry.GetVariable("level");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(&registry.GetVariable(0u), entry);
    entry->SetValueFromString("7");
    EXPECT_EQ(level, 7);
    entry->SetValueFromString("seven");
    EXPECT_EQ(level, 7);
    entry->SetValueFromString("70");
    EXPECT_EQ(level, 10);
    // Three sets give three reports, the unparsable "seven" included, and each names the
    // registry's entry instead of the caller's proxy.
    EXPECT_EQ(observer.told, (std::vector<const VariableProxy*>(3, entry)));

    // A renamed entry stays where it was registered, under its registered name.
    entry->SetName("zzz");
    EXPECT_EQ(registry.GetVariable("level"), entry);
    EXPECT_EQ(registry.GetVariable("zzz"), nullptr);
    // The caller's proxy is still called level, and that key stays taken although the entry now
    // bears another name.
    EXPECT_FALSE(registry.RegisterVariable(proxy));
    EXPECT_TRUE(registry.RegisterVariable(VariableProxyInt(&level, "zzz")));
    EXPECT_EQ(registry.GetNumVariables(), 2u);
}

TEST(VariableRegistry, ForceValueRangesWritesEveryVariableThroughItsText)
{
    CountingObserver observer;
    int level = 5;
    double real = 2.718281828;
    float single = 1.23456789f;
    std::string text = " as is ";
    unsigned int plain = 4000000000u;
    VariableRegistry registry;
    registry.RegisterVariable(
        VariableProxyRangeCheckedInt(&level, 0, 10, "level", "", false, &observer));
    registry.RegisterVariable(VariableProxyDouble(&real, "real", "", false, &observer));
    registry.RegisterVariable(VariableProxyFloat(&single, "single", "", false, &observer));
    registry.RegisterVariable(VariableProxyString(&text, "text", "", false, &observer));
    registry.RegisterVariable(VariableProxyUInt(&plain, "plain", "", false, &observer));
    registry.RegisterVariable(VariableProxyInt(nullptr, "unbound", "", false, &observer));

    level = 42;
    // Each value is turned into text and set again from it, which is what clamps the 42 to 10. The
    // same trip rounds floating-point variables to six significant digits even if they have no
    // range: 2.718281828 becomes 2.71828.
    registry.ForceValueRanges();
    EXPECT_EQ(level, 10);
    EXPECT_EQ(real, 2.71828);
    EXPECT_EQ(single, 1.23457f);
    EXPECT_EQ(text, " as is ");
    EXPECT_EQ(plain, 4000000000u);
    // Every bound variable told once, in name order; the unbound one not at all.
    const std::vector<const VariableProxy*> expected = {
        registry.GetVariable("level"), registry.GetVariable("plain"), registry.GetVariable("real"),
        registry.GetVariable("single"), registry.GetVariable("text")};
    EXPECT_EQ(observer.told, expected);

    level = -1;
    registry.ForceValueRanges();
    EXPECT_EQ(level, 0);
    EXPECT_EQ(registry.GetVariable("unbound")->GetValueString(), "Unknown");
}

#if defined(QM_DEBUG)
TEST(VariableRegistry, IndexOutOfRangeFailsTheCheck)
{
    // Set in the parent process so that the child started by the death test inherits it. Nothing
    // here unsets it, so it stays in place for later tests in the same run.
    setenv("QM_DIALOG_ANSWER", "abort", 1);
    int value = 0;
    VariableRegistry registry;
    // With one entry the only valid index is 0, so 1 is the first one out of range.
    registry.RegisterVariable(VariableProxyInt(&value, "only"));
    // The call runs in a child process, so the trap ends the child and not the test run. The child
    // must die from SIGTRAP, and its error output must match the pattern, which allows other lines
    // between the two phrases.
    EXPECT_EXIT(static_cast<void>(registry.GetVariable(1u)), testing::KilledBySignal(SIGTRAP),
                "Assert Failed(.|\n)*Variable-index out of range\\.");
}
#endif

} // namespace
} // namespace quillomard
