/*
 * Loads, queries, imports from and unloads a real shared object, and checks the results together
 * with the hooks that are called on the way. FixtureLibrary counts those hooks and names two
 * variables for the import, one of which can be resolved. The usual path is Load, then
 * GetSymbolAddress or ImportSymbols, then Unload, which sets the imported variables back to null.
 * Files that must be refused are written to a temporary folder, and the reason for a refusal is
 * read from platform::GetLastLibraryError.
 */
#include "basetools/dynamiclinklibrary.h"
#include "support/testpaths.h"
#include "support/watchedpipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quillomard
{
namespace
{

const std::string kFixture =
    std::string(quillomard::testing_support::kTestFixtureDir) + "/dll_fixture.so";

using AnswerFunction = int (*)();

// Records its hooks' calls and imports one symbol the fixture has and one it lacks.
class FixtureLibrary : public DynamicLinkLibrary
{
public:
    explicit FixtureLibrary(const std::string& fileName = kFixture) : DynamicLinkLibrary(fileName)
    {
    }
    // Copies the counters and imported addresses along with the base part.
    FixtureLibrary(const FixtureLibrary&) = default;
    // Unloads here, while the object is still a FixtureLibrary: a virtual call made from the base
    // destructor would no longer reach this class's PreUnload.
    ~FixtureLibrary() override { Unload(); }

    AnswerFunction m_answer = nullptr;
    void* m_missing = nullptr;
    int m_postLoads = 0;
    int m_preUnloads = 0;
    int m_fills = 0;
    int m_postImports = 0;
    // Starts as the opposite of what the imports below report, so a hook that never ran would
    // show.
    bool m_allImported = true;
    // No import here gives 99, so the value also tells whether the hook wrote it.
    unsigned int m_importedCount = 99;

protected:
    void PostLoad() override { ++m_postLoads; }
    void PreUnload() override { ++m_preUnloads; }
    // The table is given the addresses of the members, not their values, so the object has to
    // outlive each use of the table. Both ways to add an entry are used: a name with an address,
    // and a ready entry.
    void FillImportTable(DLLImportTable& table) override
    {
        ++m_fills;
        table.Add("qm_fixture_answer", &m_answer);
        table.Add(DLLImportEntry("qm_fixture_missing", &m_missing));
    }
    void PostImport(bool allImported, unsigned int importedCount) override
    {
        ++m_postImports;
        m_allImported = allImported;
        m_importedCount = importedCount;
    }
};

// A library object with an empty file name.
class UnnamedLibrary : public DynamicLinkLibrary
{
};

// A folder of its own for files the test makes.
class TempFolder
{
public:
    TempFolder()
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/qm-dll-test-XXXXXX";
        if (mkdtemp(folder))
            m_path = folder;
    }
    // Also runs when a failed ASSERT leaves the test early, and takes the files in the folder
    // along.
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

TEST(DynamicLinkLibrary, SplitsItsFileName)
{
    // The last dot splits off the extension only if something stands on both sides of it:
    // ".profile" and "name." stay whole, and a dot in the directory part does not count. The
    // formatted name with extension adds its dot even to an empty extension, so "name." becomes
    // "[name..]".
    struct Case
    {
        const char* fileName;
        const char* path;
        const char* base;
        const char* extension;
        const char* formatted;
        const char* formattedWithExtension;
    } cases[] = {
        {"/plugins/render.so", "/plugins/", "render", "so", "[render]", "[render.so]"},
        {"archive.tar.gz", "", "archive.tar", "gz", "[archive.tar]", "[archive.tar.gz]"},
        {"/home/.profile", "/home/", ".profile", "", "[.profile]", "[.profile.]"},
        {"name.", "", "name.", "", "[name.]", "[name..]"},
        {"/dir.d/", "/dir.d/", "", "", "[]", "[.]"},
    };
    for (const Case& c : cases)
    {
        // Construction alone loads nothing, so the names in the table need not exist on disk.
        const DynamicLinkLibrary library(c.fileName);
        EXPECT_EQ(library.GetFileName(), c.fileName);
        EXPECT_EQ(library.GetPathName(), c.path) << c.fileName;
        EXPECT_EQ(library.GetBaseName(), c.base) << c.fileName;
        EXPECT_EQ(library.GetExtension(), c.extension) << c.fileName;
        EXPECT_EQ(library.GetFormattedName(false), c.formatted) << c.fileName;
        EXPECT_EQ(library.GetFormattedName(true), c.formattedWithExtension) << c.fileName;
        EXPECT_FALSE(library.IsLoaded());
    }
}

TEST(DynamicLinkLibrary, FilesThatAreMissingOrNoLibrariesDoNotLoad)
{
    TempFolder folder;
    const std::string text = folder.File("text.so");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load is tried.
    std::ofstream(text) << "not a shared object\n";
    for (const std::string& fileName : {folder.File("missing.so"), text})
    {
        FixtureLibrary library(fileName);
        EXPECT_FALSE(library.Load()) << fileName;
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_EQ(library.GetHandle(), nullptr);
        EXPECT_EQ(library.m_postLoads, 0);
        // Asking a library that is not loaded gives null and needs no check by the caller.
        EXPECT_EQ(library.GetSymbolAddress("qm_fixture_answer"), nullptr);
    }
    UnnamedLibrary unnamed;
    EXPECT_FALSE(unnamed.Load());
}

// The system loader would wait for a writer on a pipe, and die of a bus
// error on a shared object cut short of its segments (an interrupted copy):
// both are refused before it sees them, with the reason.
TEST(DynamicLinkLibrary, PipesAndCutCopiesAreRefusedWithTheirReason)
{
    TempFolder folder;
    const std::string pipe = folder.File("pipe.so");
    {
        const testing_support::WatchedPipe watched(pipe);
        FixtureLibrary piped(pipe);
        EXPECT_FALSE(piped.Load());
    }
    EXPECT_EQ(platform::GetLastLibraryError(), pipe + ": not a regular file");

    // Reads the fixture into memory, so that pieces of any length can be written out below.
    std::ostringstream whole;
    whole << std::ifstream(kFixture, std::ios::binary).rdbuf();
    const std::string bytes = whole.str();
    // Cuts inside the headers and inside the segments; what follows the last
    // segment (section headers) the loader never reads.
    Elf64_Ehdr header;
    // The copy that follows reads a whole header, so there must be at least that many bytes.
    ASSERT_GT(bytes.size(), sizeof header);
    std::memcpy(&header, bytes.data(), sizeof header);
    std::size_t segmentsEnd = 0;
    for (unsigned int i = 0; i < header.e_phnum; ++i)
    {
        Elf64_Phdr segment;
        // Entry i of the program header table starts at e_phoff + i * sizeof segment. It is copied
        // out because the string's buffer promises no alignment for a cast.
        std::memcpy(&segment, bytes.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        // Loadable segments are the ones mapped from the file. One at offset 0x1000 with 0x200
        // bytes in the file ends at 0x1200; the largest such end is the least length the loader
        // needs.
        if (segment.p_type == PT_LOAD)
            segmentsEnd = std::max<std::size_t>(segmentsEnd, segment.p_offset + segment.p_filesz);
    }
    // Keeps the cuts inside the needed part: with an end above 200, half of it is at least 100 and
    // end - 1 at least 200.
    ASSERT_GT(segmentsEnd, 200u);
    // 64 bytes hold just the ELF header, and the last length is a single byte short of the end of
    // the segments, which makes it the tightest case.
    for (const std::size_t length :
         {std::size_t{64}, std::size_t{100}, segmentsEnd / 2, segmentsEnd - 1})
    {
        const std::string cut = folder.File("cut" + std::to_string(length) + ".so");
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, length);
        FixtureLibrary library(cut);
        EXPECT_FALSE(library.Load()) << length;
        // rfind with position 0 looks only at the start, so this checks the beginning of the
        // message and leaves open what follows it.
        EXPECT_EQ(platform::GetLastLibraryError().rfind(cut + ": file is cut short", 0), 0u)
            << length << ": " << platform::GetLastLibraryError();
    }
}

// The system reads names only up to a NUL byte; such a name must not load the
// file or find the symbol that its first part names.
TEST(DynamicLinkLibrary, NamesHoldingANulByteNameNothing)
{
    // Built by count, because a literal "\0" would be read as an empty string.
    const std::string nul(1, '\0');
    // As a C string this name ends after kFixture, which does exist, so passing it on unchecked
    // would load the fixture.
    FixtureLibrary cut(kFixture + nul + "other.so");
    EXPECT_FALSE(cut.Load());
    EXPECT_FALSE(cut.IsLoaded());
    EXPECT_NE(platform::GetLastLibraryError(), "");

    FixtureLibrary library;
    ASSERT_TRUE(library.Load()) << platform::GetLastLibraryError();
    EXPECT_EQ(library.GetSymbolAddress("qm_fixture_answer" + nul + "x"), nullptr);
    // One NUL at the very end is enough to refuse the name, although the text before it is a
    // symbol the library has.
    EXPECT_EQ(library.GetSymbolAddress("qm_fixture_answer" + nul), nullptr);
    EXPECT_NE(platform::GetLastLibraryError(), "");
    // The refused lookups leave the library usable.
    EXPECT_NE(library.GetSymbolAddress("qm_fixture_answer"), nullptr);
}

TEST(DynamicLinkLibrary, LoadsResolvesAndUnloadsWithItsHooks)
{
    FixtureLibrary library;
    ASSERT_TRUE(library.Load()) << platform::GetLastLibraryError();
    // A second Load succeeds without loading again, so the PostLoad count stays at 1.
    EXPECT_TRUE(library.Load());
    EXPECT_EQ(library.m_postLoads, 1);
    EXPECT_TRUE(library.IsLoaded());

    // The lookup returns an untyped address; the cast must match the signature the fixture gives
    // the function.
    auto answer = reinterpret_cast<AnswerFunction>(library.GetSymbolAddress("qm_fixture_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(library.GetSymbolAddress("qm_fixture_missing"), nullptr);

    EXPECT_TRUE(library.Unload());
    EXPECT_EQ(library.m_preUnloads, 1);
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.GetSymbolAddress("qm_fixture_answer"), nullptr);
    // Unloading what is not loaded counts as success.
    EXPECT_TRUE(library.Unload());
    EXPECT_EQ(library.m_preUnloads, 1) << "nothing to unload, no hook";
}

TEST(DynamicLinkLibrary, ImportsWhatItFindsAndNullsTheHooksOnUnload)
{
    FixtureLibrary library;
    ASSERT_TRUE(library.Load());
    // Neither 0 nor 1, so the check below proves that the import wrote the count.
    unsigned int imported = 99;
    // One missing symbol makes the result false, yet the other one is still imported. The variable
    // and the PostImport hook are given the same count, 1.
    EXPECT_FALSE(library.ImportSymbols(&imported));
    EXPECT_EQ(imported, 1u);
    ASSERT_NE(library.m_answer, nullptr);
    EXPECT_EQ(library.m_answer(), 42);
    EXPECT_EQ(library.m_missing, nullptr);
    EXPECT_EQ(library.m_postImports, 1);
    EXPECT_FALSE(library.m_allImported);
    EXPECT_EQ(library.m_importedCount, 1u);

    // The count is optional, and the table from the first import is used again.
    EXPECT_FALSE(library.ImportSymbols(nullptr));
    EXPECT_EQ(library.m_fills, 1) << "the table is filled once";

    // Sets the variable that the import could not fill, to show that Unload nulls the variables of
    // the whole table and not just the ones that were found.
    library.m_missing = &imported;
    EXPECT_TRUE(library.Unload());
    EXPECT_EQ(library.m_answer, nullptr);
    EXPECT_EQ(library.m_missing, nullptr);

    // An emptied table makes the next import call FillImportTable again.
    library.ClearImportTable();
    ASSERT_TRUE(library.Load());
    EXPECT_FALSE(library.ImportSymbols(&imported));
    EXPECT_EQ(library.m_fills, 2) << "cleared tables are filled anew";
}

TEST(DynamicLinkLibrary, EmptyTableImportsEverything)
{
    // The base class on its own names no symbols, and importing none of none is a success with a
    // count of 0.
    DynamicLinkLibrary library(kFixture);
    ASSERT_TRUE(library.Load());
    unsigned int imported = 99;
    EXPECT_TRUE(library.ImportSymbols(&imported));
    EXPECT_EQ(imported, 0u);
}

TEST(DynamicLinkLibrary, ImportingFromAnUnloadedLibraryFindsNothing)
{
    FixtureLibrary library;
    // Starts with a function in place, so the null expected afterwards must come from the failed
    // import.
    library.m_answer = []
    {
        return 1;
    };
    // Captures what the import reports on stderr; the text is checked only in builds with
    // QM_DEBUG.
    testing::internal::CaptureStderr();
    unsigned int imported = 99;
    EXPECT_FALSE(library.ImportSymbols(&imported));
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(imported, 0u);
    EXPECT_EQ(library.m_answer, nullptr);
#if defined(QM_DEBUG)
    EXPECT_NE(report.find("DLL is not loaded."), std::string::npos);
#endif
}

TEST(DynamicLinkLibrary, DumpListsEveryEntryAndTheCount)
{
    FixtureLibrary library;
    ASSERT_TRUE(library.Load());
    library.ImportSymbols(nullptr);
    std::ostringstream dump;
    library.DumpImportTable(dump);

    // The load address differs from run to run, so the expected text is built from the imported
    // one. The entry that was not found leaves the address column blank.
    std::ostringstream pointer;
    pointer << "0x" << std::hex << reinterpret_cast<std::uintptr_t>(library.m_answer);
    EXPECT_EQ(dump.str(), pointer.str() + "  |  qm_fixture_answer\n" +
                              "            |  qm_fixture_missing\n"
                              "Imported 1 of 2 symbols.\n");

    DLLImportTable empty;
    std::ostringstream emptyDump;
    empty.Dump(emptyDump);
    EXPECT_EQ(emptyDump.str(), "Imported 0 of 0 symbols.\n");
}

TEST(DynamicLinkLibrary, TableCopiesFillTheSameVariables)
{
    void* hook = nullptr;
    DLLImportTable table;
    table.Add("qm_fixture_answer", &hook);
    // A copied entry keeps the address of the same variable. The import below goes through a copy
    // of this copy and still fills hook, and the original table can null it again.
    const DLLImportTable copy = table;
    DynamicLinkLibrary library(kFixture);
    ASSERT_TRUE(library.Load());
    DLLImportTable imported = copy;
    unsigned int count = 0;
    EXPECT_TRUE(imported.ImportSymbolsFrom(library, &count));
    EXPECT_EQ(count, 1u);
    EXPECT_NE(hook, nullptr);
    table.InvalidateSymbolHooks();
    EXPECT_EQ(hook, nullptr);
    // The entries themselves are separate: clearing one table leaves the count of its copy at 1.
    table.Clear();
    EXPECT_EQ(table.GetNumEntries(), 0u);
    EXPECT_EQ(copy.GetNumEntries(), 1u);
}

TEST(DynamicLinkLibrary, CopyHoldsAReferenceOfItsOwn)
{
    // Held by pointer so that the source can be destroyed before its copies are used.
    auto source = std::make_unique<FixtureLibrary>();
    ASSERT_TRUE(source->Load());
    FixtureLibrary copy(*source);
    // Starts with another file name and not loaded, so the assignment has to bring over both the
    // name and the loaded state.
    FixtureLibrary assigned("/elsewhere/other.so");
    assigned = *source;
    for (FixtureLibrary* library : {&copy, &assigned})
    {
        EXPECT_TRUE(library->IsLoaded());
        // The system loader counts references and gives the same handle for a module that is
        // already loaded.
        EXPECT_EQ(library->GetHandle(), source->GetHandle()) << "the same module";
        EXPECT_EQ(library->GetFormattedName(true), "[dll_fixture.so]");
    }
    // Drops the source's reference. Two remain, one for each copy, and the module stays mapped
    // until both are freed.
    EXPECT_TRUE(source->Unload());
    source.reset();

    auto answer = reinterpret_cast<AnswerFunction>(copy.GetSymbolAddress("qm_fixture_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42) << "still mapped for the copies";
    EXPECT_TRUE(copy.Unload());
    EXPECT_TRUE(assigned.Unload()) << "each reference is freed once";

    FixtureLibrary unloaded;
    // Copying must not load what the source had not loaded.
    FixtureLibrary copyOfUnloaded(unloaded);
    EXPECT_FALSE(copyOfUnloaded.IsLoaded());
}

TEST(DynamicLinkLibrary, SelfAssignmentKeepsTheLibraryLoaded)
{
    FixtureLibrary library;
    ASSERT_TRUE(library.Load());
    FixtureLibrary& same = library;
    // An assignment that first unloaded the target would lose the library here, and the PreUnload
    // count would show it.
    library = same;
    EXPECT_TRUE(library.IsLoaded());
    EXPECT_EQ(library.m_preUnloads, 0);
}

// The copy's own load fails when the module went away behind the source's
// back and its file is gone: the copy must then read as not loaded rather
// than share (and later free) the source's handle.
TEST(DynamicLinkLibrary, CopyWhoseOwnLoadFailsIsNotLoaded)
{
    TempFolder folder;
    const std::string file = folder.File("vanishing.so");
    // A file of its own, as it gets deleted below and its module must have no other references.
    std::filesystem::copy_file(kFixture, file);
    DynamicLinkLibrary source(file);
    source.SetAutoUnload(false); // its handle is stale once the module is gone
    ASSERT_TRUE(source.Load());

    // Frees the one reference without telling the source, which still believes itself loaded.
    ASSERT_TRUE(platform::FreeLibrary(source.GetHandle()));
    // RTLD_NOLOAD returns a handle only for a module already in memory, so null proves that it is
    // gone.
    ASSERT_EQ(dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "module still mapped";
    std::filesystem::remove(file);

    // The source claims to be loaded, so the copy tries to load the file itself and fails. It
    // keeps the file name but takes no handle.
    const DynamicLinkLibrary copy(source);
    EXPECT_FALSE(copy.IsLoaded());
    EXPECT_EQ(copy.GetHandle(), nullptr);
    EXPECT_EQ(copy.GetFileName(), file);
}

} // namespace
} // namespace quillomard
