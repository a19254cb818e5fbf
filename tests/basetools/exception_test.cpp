/*
 * Checks the description text that exceptions build from their class, position and message, and
 * that these survive a throw and a copy. The remaining tests cover the formatting of class names,
 * object names, source positions and kernel object names. Most of them are tables of inputs and
 * expected texts.
 */
#include "basetools/exception.h"
#include "basetools/syncprimitives.h"

#include <gtest/gtest.h>

namespace quillomard
{
namespace
{

TEST(Exception, DescriptionDropsMissingPartsWithTheirPrefixes)
{
    NoMemoryException full;
    full.SetMessage("M");
    full.SetFileLine("F.cpp", 57);

    NoMemoryException messageOnly;
    messageOnly.SetMessage("M");

    NoMemoryException fileOnly;
    fileOnly.SetFileLine("F.cpp", 0);

    NoMemoryException emptyMessage;
    // An empty message is not the same as none: it still writes its "! " prefix.
    emptyMessage.SetMessage("");

    struct Case
    {
        // A temporary bound to this reference in the braced initialiser lives as long as the
        // array, so a row may create its exception in place.
        const Exception& e;
        // These switch the three parts on. The "@ " and "! " prefixes with their line breaks are
        // written only after an earlier part: without the class name the text starts with
        // "F.cpp(57)", and a message alone is just "M".
        bool cls, file, msg;
        const char* expected;
    } cases[] = {
        {full, true, true, true, "quillomard::NoMemoryException\n@ F.cpp(57)\n! M"},
        {full, false, true, true, "F.cpp(57)\n! M"},
        {full, true, false, true, "quillomard::NoMemoryException\n! M"},
        {full, false, false, true, "M"},
        {full, false, true, false, "F.cpp(57)"},
        {full, false, false, false, ""},
        {NoMemoryException(), true, true, true, "quillomard::NoMemoryException"},
        {messageOnly, true, true, true, "quillomard::NoMemoryException\n! M"},
        {fileOnly, true, true, true, "quillomard::NoMemoryException\n@ F.cpp(0)"},
        {emptyMessage, true, true, true, "quillomard::NoMemoryException\n! "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.e.MakeDescription(c.cls, c.file, c.msg), c.expected);
}

TEST(Exception, ThrownObjectKeepsItsOwnClassAndPosition)
{
    try
    {
        QM_THROW(SystemResourceException, "CreateEvent() failed.");
    }
    catch (const Exception& e)
    {
        // The name is that of the thrown class, although the object is caught as its base.
        EXPECT_EQ(e.GetClassName(), "quillomard::SystemResourceException");
        EXPECT_TRUE(e.ContainsMessage());
        EXPECT_EQ(e.GetMessage(), "CreateEvent() failed.");
        EXPECT_TRUE(e.ContainsFileLine());
        // Only the end of the path is known here, since the directory depends on how the test was
        // compiled.
        EXPECT_NE(e.GetFile().find("exception_test.cpp"), std::string::npos);
        EXPECT_GT(e.GetLine(), 0u);
        return;
    }
    FAIL() << "nothing thrown";
}

TEST(Exception, CopiesKeepEveryField)
{
    GUIException original;
    original.SetMessage("m");
    original.SetFileLine("f", 3);
    GUIException copy(original);
    GUIException assigned;
    assigned = original;
    // The casts give both list elements one type. The description still names GUIException,
    // because the class comes from the object and not from the pointer.
    for (const Exception* e : {static_cast<Exception*>(&copy), static_cast<Exception*>(&assigned)})
        EXPECT_EQ(e->MakeDescription(true, true, true), "quillomard::GUIException\n@ f(3)\n! m");
}

TEST(FormatClassName, RemovesOneLeadingPrefixOnly)
{
    // A prefix goes only if a name is left after it, so "class " stays as it is. Just one is
    // removed, which turns "class struct X" into "struct X".
    const std::pair<const char*, const char*> cases[] = {
        {"class quillomard::gui::Manager", "quillomard::gui::Manager"},
        {"struct quillomard::vec3", "quillomard::vec3"},
        {"class ", "class "},
        {"struct ", "struct "},
        {"quillomard::UID", "quillomard::UID"},
        {"my class Foo", "my class Foo"},
        {"class struct X", "struct X"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FormatClassName(in), out) << in;
    // A run-time type by its demangled name.
    EXPECT_EQ(FormatClassName(typeid(Exception)), "quillomard::Exception");
}

TEST(FormatObjectName, NamesClassAndAddress)
{
    // The address is only printed, never followed: 16 upper-case hex digits with leading zeros.
    const void* address = reinterpret_cast<const void*>(std::uintptr_t{0xBEEF});
    EXPECT_EQ(FormatObjectName("class quillomard::gui::Manager", address),
              "quillomard::gui::Manager@0x000000000000BEEF");
}

TEST(FormatSourceCodeLocation, BecomesAnObjectNameOnRequest)
{
    EXPECT_EQ(FormatSourceCodeLocation("src\\win.cpp", 12, false), "src\\win.cpp(12)");
    EXPECT_EQ(FormatSourceCodeLocation("src\\win.cpp", 12, true), "src/win.cpp(12)");
}

TEST(ForceWinKernelName, KeepsNamespacePrefixAndTurnsOtherBackslashes)
{
    // Only the backslash that ends a known prefix is kept, and the prefix is case-sensitive:
    // "global" is none, so its backslash is turned as well.
    const std::pair<std::string, std::string> cases[] = {
        {"Global\\a\\b", "Global\\a/b"},
        {"global\\a", "global/a"},
        {"Session\\1\\x", "Session\\1/x"},
        {"Local\\d:\\profile\\kernel", "Local\\d:/profile/kernel"},
        {"plain/name", "plain/name"},
    };
    // Copies each pair, as the function changes the name in place.
    for (auto [in, out] : cases)
    {
        ForceWinKernelName(in);
        EXPECT_EQ(in, out);
    }
    // Names are cut to 260 characters, so 40 of the 300 are dropped.
    std::string longName(300, '\\');
    ForceWinKernelName(longName);
    EXPECT_EQ(longName, std::string(260, '/'));
}

} // namespace
} // namespace quillomard
