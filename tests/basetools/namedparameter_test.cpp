/*
 * Checks the tagged value NamedParameter and the name-ordered NamedParameterList. The two treat a
 * read of the wrong kind differently: a single parameter fails a check in debug builds and gives a
 * zero value, while the list stays silent and gives the caller's default or leaves the output
 * untouched. ChecksOf makes that difference visible by capturing what a read prints to stderr.
 */
#include "basetools/namedparameter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

// The message goes on with the name of the parameter, which the tests append.
const std::string c_wrongType = "Extracting wrong value-type from NamedParameter: ";

// Walks the list by index, so the result shows the order in which the list keeps its entries.
std::vector<std::string> NamesOf(const NamedParameterList& list)
{
    std::vector<std::string> names;
    for (unsigned int i = 0; i < list.GetNumParameters(); ++i)
        names.push_back(list.GetParameter(i).GetName());
    return names;
}

// Runs a read and returns what the checks printed.
template <typename Read>
std::string ChecksOf(Read read)
{
    // Only one stderr capture can be active at a time in gtest, so calls of this helper must not
    // be nested.
    testing::internal::CaptureStderr();
    read();
    return testing::internal::GetCapturedStderr();
}

TEST(NamedParameter, ConstructorsAndSettersPickTheKind)
{
    int target = 0;
    const NamedParameter p(std::string("p"), static_cast<void*>(&target));
    const NamedParameter b("b", true);
    const NamedParameter i("i", -7);
    const NamedParameter u("u", 7u);
    const NamedParameter d("d", 2.5);
    const NamedParameter s("s", std::string("text"));
    const NamedParameter literal("l", "literal");
    // A bare nullptr makes a pointer parameter. The typed null const char* further down makes a
    // string instead, with an empty value.
    const NamedParameter null("n", nullptr);

    EXPECT_EQ(NamedParameter().GetValueType(), NamedParameter::e_vt_none);
    EXPECT_EQ(NamedParameter().GetName(), "");
    EXPECT_EQ(p.GetValueType(), NamedParameter::e_vt_pointer);
    EXPECT_EQ(p.GetValuePointer(), &target);
    EXPECT_EQ(b.GetValueType(), NamedParameter::e_vt_bool);
    EXPECT_TRUE(b.GetValueBool());
    EXPECT_EQ(i.GetValueType(), NamedParameter::e_vt_int);
    EXPECT_EQ(i.GetValueInteger(), -7);
    EXPECT_EQ(u.GetValueType(), NamedParameter::e_vt_uint);
    EXPECT_EQ(u.GetValueUInteger(), 7u);
    EXPECT_EQ(d.GetValueType(), NamedParameter::e_vt_double);
    EXPECT_EQ(d.GetValueDouble(), 2.5);
    EXPECT_EQ(s.GetValueType(), NamedParameter::e_vt_string);
    EXPECT_EQ(s.GetValueString(), "text");
    // A literal must not decay into a bool.
    EXPECT_EQ(literal.GetValueType(), NamedParameter::e_vt_string);
    EXPECT_EQ(literal.GetValueString(), "literal");
    EXPECT_EQ(null.GetValueType(), NamedParameter::e_vt_pointer);
    EXPECT_EQ(null.GetValuePointer(), nullptr);
    EXPECT_EQ(NamedParameter("e", static_cast<const char*>(nullptr)).GetValueString(), "");

    // Goes from int to string to uint and back to string, so each setter has to change the kind
    // along with the value. GetValue picks the kind to read from the type of its argument.
    NamedParameter changing("x", 1);
    changing.SetValue(std::string("now text"));
    changing.SetValue(3u);
    EXPECT_EQ(changing.GetValueType(), NamedParameter::e_vt_uint);
    unsigned int uValue = 0;
    changing.GetValue(uValue);
    EXPECT_EQ(uValue, 3u);
    // The string stays behind the scalar; switching back to string shows it.
    changing.SetValue("again");
    std::string sValue;
    changing.GetValue(sValue);
    EXPECT_EQ(sValue, "again");
    changing.SetName("y");
    EXPECT_EQ(changing.GetName(), "y");
}

TEST(NamedParameter, CopiesAreDeepAndIndependent)
{
    NamedParameter original("name", std::string("value"));
    // Both the name and the string are changed in the copy, so sharing either one would show up in
    // the original.
    NamedParameter copy(original);
    copy.SetName("other");
    copy.SetValueString("changed");
    EXPECT_EQ(original.GetName(), "name");
    EXPECT_EQ(original.GetValueString(), "value");

    NamedParameter assigned;
    // The target had no value before, so assignment must carry over the kind as well as the
    // number.
    assigned = NamedParameter("d", 0.25);
    EXPECT_EQ(assigned.GetValueType(), NamedParameter::e_vt_double);
    EXPECT_EQ(assigned.GetValueDouble(), 0.25);
}

TEST(NamedParameter, ReadingAnotherKindFailsTheCheckAndGivesZero)
{
    // The text set first must not come back through GetValueString once the kind is int; the
    // "string of int" case expects an empty result.
    NamedParameter stringThenInt("p", std::string("text"));
    stringThenInt.SetValueInteger(5);
    const NamedParameter none;
    const NamedParameter boolean("flag", true);

    const struct
    {
        const char* what;
        // Refers to the locals above, which outlive the table.
        const NamedParameter& parameter;
        // Takes plain functions, which works because the lambdas below capture nothing. Each
        // returns true if the read gave the zero value of the type it asked for.
        bool (*readIsZero)(const NamedParameter&);
    } cases[] = {
        {"string of int", stringThenInt,
         [](const NamedParameter& p)
         {
             return p.GetValueString().empty();
         }},
        {"double of int", stringThenInt,
         [](const NamedParameter& p)
         {
             return p.GetValueDouble() == 0.0;
         }},
        {"uint of int", stringThenInt,
         [](const NamedParameter& p)
         {
             return p.GetValueUInteger() == 0u;
         }},
        {"int of none", none,
         [](const NamedParameter& p)
         {
             return p.GetValueInteger() == 0;
         }},
        {"int of bool", boolean,
         [](const NamedParameter& p)
         {
             return p.GetValueInteger() == 0;
         }},
        {"pointer of bool", boolean,
         [](const NamedParameter& p)
         {
             return p.GetValuePointer() == nullptr;
         }},
        {"bool via GetValue of int", stringThenInt,
         [](const NamedParameter& p)
         {
             // Starts as true, so a false result proves that GetValue wrote to it despite the
             // wrong kind.
             bool value = true;
             p.GetValue(value);
             return !value;
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        bool zero = false;
        // The result leaves through the captured flag, because ChecksOf returns only the printed
        // text.
        const std::string printed = ChecksOf([&] { zero = c.readIsZero(c.parameter); });
        EXPECT_TRUE(zero);
#if defined(QM_DEBUG)
        // The check prints only in debug builds, but the zero result above is required in both.
        EXPECT_NE(printed.find(c_wrongType + c.parameter.GetName()), std::string::npos) << printed;
#else
        EXPECT_EQ(printed, "");
#endif
    }
}

TEST(NamedParameterList, KeepsNameOrder)
{
    const struct
    {
        // Order is by character value: "Ab" precedes "ab" since 'A' is 65 and 'a' is 97, a prefix
        // precedes the longer name, and the empty name comes first. Repeated names leave one
        // entry.
        std::vector<std::string> inserted;
        std::vector<std::string> ordered;
    } cases[] = {
        {{"b", "a", "c"}, {"a", "b", "c"}},
        {{"abc", "ab", "Ab"}, {"Ab", "ab", "abc"}},
        {{"z", "", "a"}, {"", "a", "z"}},
        {{"b", "a", "b", "a"}, {"a", "b"}},
    };
    for (const auto& c : cases)
    {
        NamedParameterList list;
        for (const std::string& name : c.inserted)
            list.Insert(NamedParameter(name, 1), false);
        EXPECT_EQ(NamesOf(list), c.ordered);
    }
}

TEST(NamedParameterList, InsertKeepsOrReplacesAPresentName)
{
    NamedParameterList list;
    EXPECT_TRUE(list.Insert(NamedParameter("n", 5), false));
    EXPECT_TRUE(list.Insert(NamedParameter("m", 1), false));

    // A refused insert changes neither the value nor the kind, even though the new parameter is a
    // string.
    EXPECT_FALSE(list.Insert(NamedParameter("n", std::string("new")), false));
    EXPECT_EQ(list.GetNumParameters(), 2u);
    EXPECT_EQ(list.GetParameter("n")->GetValueType(), NamedParameter::e_vt_int);
    EXPECT_EQ(list.GetValueInteger("n", 0), 5);

    // Replacing swaps the kind from int to string but keeps the count and the place in the order.
    EXPECT_TRUE(list.Insert(NamedParameter("n", std::string("new")), true));
    EXPECT_EQ(list.GetNumParameters(), 2u);
    EXPECT_EQ(list.GetValueString("n", "default"), "new");
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"m", "n"}));

    // The list holds copies.
    NamedParameter outside("o", 1);
    list.Insert(outside, false);
    // Changes only the local object; the entry in the list must keep the value 1.
    outside.SetValueInteger(2);
    EXPECT_EQ(list.GetValueInteger("o", 0), 1);
}

TEST(NamedParameterList, TypedLookupsTreatOtherKindsAsAbsentWithoutChecks)
{
    int target = 0;
    NamedParameterList list;
    list.Insert(NamedParameter("n", 5), false);
    list.Insert(NamedParameter("p", static_cast<void*>(&target)), false);
    list.Insert(NamedParameter("b", false), false);
    list.Insert(NamedParameter("u", 9u), false);
    list.Insert(NamedParameter("d", 0.5), false);
    list.Insert(NamedParameter("empty", std::string()), false);
    // Inserted as a string first and then replaced by a parameter without a value, so the text
    // lookup below also shows that nothing of the old string is found.
    list.Insert(NamedParameter("none", std::string()), false);
    NamedParameter none;
    none.SetName("none");
    list.Insert(none, true);

    // All lookups run under one capture, so the single comparison at the end covers them all. A
    // failed ASSERT inside leaves just the lambda.
    const std::string printed = ChecksOf(
        [&]
        {
            // Right kind: the value, also when it equals a zero or empty value.
            EXPECT_EQ(list.GetValueInteger("n", 1), 5);
            EXPECT_EQ(list.GetValuePointer("p", nullptr), &target);
            // The default is the opposite of the stored value, so getting false proves that the
            // entry was found.
            EXPECT_FALSE(list.GetValueBool("b", true));
            EXPECT_EQ(list.GetValueUInteger("u", 0), 9u);
            EXPECT_EQ(list.GetValueDouble("d", 0.0), 0.5);
            EXPECT_EQ(list.GetValueString("empty", "default"), "");

            // Wrong kind or absent: the default.
            EXPECT_EQ(list.GetValueUInteger("n", 7), 7u);
            EXPECT_EQ(list.GetValueDouble("n", 2.5), 2.5);
            EXPECT_EQ(list.GetValueBool("n", true), true);
            // No conversion takes place between int and uint, even where the number would fit: "u"
            // holds 9, yet the int lookup gives the default.
            EXPECT_EQ(list.GetValueInteger("u", -1), -1);
            EXPECT_EQ(list.GetValueString("n", "default"), "default");
            EXPECT_EQ(list.GetValuePointer("b", &target), &target);
            EXPECT_EQ(list.GetValueBool("absent", true), true);
            // Names are case-sensitive, so "N" does not find "n" and the default 3 comes back.
            EXPECT_EQ(list.GetValueInteger("N", 3), 3);

            unsigned int untouched = 42;
            // Unlike GetValue on a single parameter, the list's version reports false and does not
            // overwrite the output.
            EXPECT_FALSE(list.GetValue("n", untouched));
            EXPECT_EQ(untouched, 42u);
            int value = 0;
            EXPECT_TRUE(list.GetValue("n", value));
            EXPECT_EQ(value, 5);

            // A parameter with no value is found but has no value of any kind.
            ASSERT_NE(list.GetParameter("none"), nullptr);
            EXPECT_EQ(list.GetParameter("none")->GetValueType(), NamedParameter::e_vt_none);
            // The outputs start with non-zero values, so an overwrite with zero or empty text
            // would be noticed in those compared below.
            void* pointer = &target;
            bool boolean = true;
            double real = 1.0;
            std::string text = "kept";
            value = 1;
            untouched = 1;
            EXPECT_FALSE(list.GetValue("none", pointer));
            EXPECT_FALSE(list.GetValue("none", boolean));
            EXPECT_FALSE(list.GetValue("none", value));
            EXPECT_FALSE(list.GetValue("none", untouched));
            EXPECT_FALSE(list.GetValue("none", real));
            EXPECT_FALSE(list.GetValue("none", text));
            EXPECT_EQ(pointer, &target);
            EXPECT_EQ(text, "kept");
        });
    EXPECT_EQ(printed, "");
}

TEST(NamedParameterList, RemoveClearAndCopies)
{
    NamedParameterList list;
    // Inserts p100 down to p81. Text order differs from number order: "p100" comes before "p81"
    // because '1' sorts before '8'.
    for (int i = 0; i < 20; ++i)
    {
        std::string name = "p";
        name += std::to_string(100 - i);
        list.Insert(NamedParameter(name, i), false);
    }
    EXPECT_EQ(list.GetNumParameters(), 20u);

    // Removing an unknown name has no effect.
    list.Remove("absent");
    EXPECT_EQ(list.GetNumParameters(), 20u);
    // Takes out an entry from the middle, after which the remaining 19 must still be in order.
    list.Remove("p90");
    EXPECT_EQ(list.GetNumParameters(), 19u);
    EXPECT_EQ(list.GetParameter("p90"), nullptr);
    const std::vector<std::string> names = NamesOf(list);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

    // One entry added and one removed leave the copy at 19 as well, so the name lookups, not the
    // counts, show that the original is unaffected.
    NamedParameterList copy(list);
    copy.Insert(NamedParameter("extra", 1), false);
    copy.Remove("p100");
    EXPECT_EQ(list.GetNumParameters(), 19u);
    EXPECT_NE(list.GetParameter("p100"), nullptr);
    EXPECT_EQ(list.GetParameter("extra"), nullptr);

    NamedParameterList assigned;
    assigned = copy;
    EXPECT_EQ(NamesOf(assigned), NamesOf(copy));

    list.Clear();
    EXPECT_EQ(list.GetNumParameters(), 0u);
    EXPECT_EQ(list.GetParameter("p100"), nullptr);
    // A cleared list is usable again: none of these names counts as present, and the order is kept
    // from the start.
    for (const char* name : {"c", "a", "b"})
        EXPECT_TRUE(list.Insert(NamedParameter(name, 1), false));
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"a", "b", "c"}));
    // Clearing the original must not empty a copy made earlier.
    EXPECT_EQ(copy.GetNumParameters(), 19u);
}

} // namespace
} // namespace quillomard
