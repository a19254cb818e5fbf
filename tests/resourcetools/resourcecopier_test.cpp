// The recursive copier as a process: its fixed texts on the console and in the
// log, the argument errors in their order, a tree copied with its warnings
// and summary, refusals of destinations that are the source or lie inside it
// and of a log it cannot open, failed copies that keep the existing target,
// directories that cannot be read, and an aborted walk.
#include "toolrun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

using namespace resource_tools_test;

// BannerLines adds an empty line, two separators and the title to these four usage lines, so the
// banner is 8 lines long, and index 8 of a run's output is the first line after it.
const std::vector<std::string> kBanner =
    BannerLines("recursive-copy v1.0",
                {"arguments: -src='source directory'", "           -dst='destination directory'",
                 "           -log='log file'", "           -overwrite"});
// Has to stay equal to the row of 70 dashes that BannerLines builds for itself.
const std::string kSeparator(70, '-');

// Each test gets a fresh fixture and so an empty sandbox, while several runs inside one test share
// its files, which lets a later run meet what an earlier one left behind.
class ResourceCopier : public testing::Test
{
protected:
    ToolRun Run(const std::vector<std::string>& arguments) const
    {
        return m_sandbox.Run("resource_copier", arguments);
    }

    // The runs pass names relative to the sandbox, but the tool reports absolute paths. The root
    // is canonical, so a symbolic link in the temporary directory's path cannot make the two
    // differ.
    fs::path Path(const std::string& name) const { return m_sandbox.Root() / name; }
    // The slash is appended as text and the path is not normalized, since the messages end every
    // directory this way, even "tree/a.txt/" for a file, and keep a ".." as it was given.
    std::string Dir(const std::string& name) const { return Path(name).string() + "/"; }

    // The log name is expected exactly as passed, unlike the two directories, which are expected
    // as absolute paths.
    std::vector<std::string> Echo(const std::string& source, const std::string& destination,
                                  const std::string& log, bool overwrite) const
    {
        return {"echoing arguments...",
                "source directory: " + Dir(source),
                "destination directory: " + Dir(destination),
                "log file: " + log,
                std::string("overwrite: ") + (overwrite ? "true" : "false"),
                kSeparator};
    }

    // Always three lines, which the tests rely on when they cut or insert at end() - 3. The words
    // stay plural for a count of one: "1 warnings."
    static std::vector<std::string> Summary(unsigned int warnings, unsigned int errors)
    {
        return {kSeparator, std::to_string(warnings) + " warnings.",
                std::to_string(errors) + " errors."};
    }

    // The lines of the log between its opening and closing blocks.
    std::vector<std::string> LogBody(const std::string& name) const
    {
        std::vector<std::string> lines = Lines(ReadFile(Path(name)));
        EXPECT_GE(lines.size(), 8u) << name;
        // The check above does not stop the function, so this return keeps the indexing and the
        // iterator arithmetic below within bounds. Exactly 8 lines give an empty body: four
        // opening and four closing.
        if (lines.size() < 8)
            return {};
        // rfind with position 0 is a prefix test, so whatever follows the "@" is not compared.
        EXPECT_EQ(lines[1].rfind(name + " log opened @ ", 0), 0u) << lines[1];
        EXPECT_EQ(lines[lines.size() - 2].rfind(name + " log closed @ ", 0), 0u);
        return std::vector<std::string>(lines.begin() + 4, lines.end() - 4);
    }

    // a.txt, sub/b.txt, sub/deeper/c.txt and "linked", a link to sub.
    void MakeTree()
    {
        fs::create_directories(Path("tree/sub/deeper"));
        WriteFile(Path("tree/a.txt"), "new a");
        WriteFile(Path("tree/sub/b.txt"), "new b");
        WriteFile(Path("tree/sub/deeper/c.txt"), "new c");
        // The link's target is resolved from the directory that holds the link, so "sub" means
        // tree/sub.
        fs::create_directory_symlink("sub", Path("tree/linked"));
    }

    ToolSandbox m_sandbox;
};

TEST_F(ResourceCopier, WithoutArgumentsTheLogAndConsoleShowTheBannerAndError)
{
    const ToolRun run = Run({});
    const std::vector<std::string> expected = Concat(kBanner, {"ERROR: missing argument <src>."});
    EXPECT_EQ(run.lines, expected);
    EXPECT_EQ(run.status, 1);
    // With no -log argument the log gets its default name in the working directory, and even a run
    // that fails on its arguments writes it.
    EXPECT_EQ(LogBody("recursive-copy.log"), expected);
}

TEST_F(ResourceCopier, ArgumentErrorsComeInTheirOrderAndFail)
{
    MakeTree();
    struct
    {
        std::vector<std::string> arguments;
        std::string error;
    } const cases[] = {
        // The source is looked at before a missing destination.
        {{"-src=missing"}, "ERROR: source directory '" + Dir("missing") + "' does not exist."},
        {{"-src=tree/a.txt"},
         "ERROR: source directory '" + Dir("tree/a.txt") + "' does not exist."},
        {{"-src=tree"}, "ERROR: missing argument <dst>."},
        {{"-src=tree", "-dst=no/parent"},
         "ERROR: cannot create destination directory '" + Dir("no/parent") + "'."},
    };
    for (const auto& entry : cases)
    {
        const ToolRun run = Run(entry.arguments);
        // The error follows the banner directly: no argument is echoed until all of them have been
        // accepted.
        EXPECT_EQ(run.lines, Concat(kBanner, {entry.error}));
        EXPECT_EQ(run.status, 1) << entry.error;
    }
    EXPECT_FALSE(fs::exists(Path("no")));
}

TEST_F(ResourceCopier, CopiesATreeWithItsWarningsAndSummary)
{
    MakeTree();
    // copy/sub exists but copy/sub/deeper does not, so one run covers two kept files and one that
    // is new in a directory still to be made.
    fs::create_directories(Path("copy/sub"));
    WriteFile(Path("copy/a.txt"), "old a");
    WriteFile(Path("copy/sub/b.txt"), "old b");

    const ToolRun kept = Run({"-src=tree", "-dst=copy", "-log=my copy.log"});
    // Entries are expected in name order, "a.txt", "linked", "sub", with a directory's contents at
    // its place. The two kept files and the link make the 3 warnings of the summary.
    const std::vector<std::string> walk = {
        "Warning: skipping overwrite of existing file '" + Path("copy/a.txt").string() + "'.'",
        "Warning: skipping linked directory '" + Path("tree/linked").string() + "'.",
        "Warning: skipping overwrite of existing file '" + Path("copy/sub/b.txt").string() + "'.'",
    };
    const std::string copyingC = "copying '" + Path("tree/sub/deeper/c.txt").string() + "'.";
    const std::vector<std::string> logged = Concat(
        Concat(Concat(kBanner, Echo("tree", "copy", "my copy.log", false)), walk), Summary(3, 0));
    std::vector<std::string> console = logged;
    // c.txt is the last file of the walk, so its line belongs just before the three summary lines.
    console.insert(console.end() - 3, copyingC); // the copying lines reach the console only
    EXPECT_EQ(kept.lines, console);
    EXPECT_EQ(kept.status, 0);
    EXPECT_EQ(LogBody("my copy.log"), logged);
    EXPECT_EQ(ReadFile(Path("copy/a.txt")), "old a");
    EXPECT_EQ(ReadFile(Path("copy/sub/b.txt")), "old b");
    EXPECT_EQ(ReadFile(Path("copy/sub/deeper/c.txt")), "new c");
    // symlink_status looks at the link itself, so even a copied link that leads nowhere would be
    // found.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path("copy/linked"))));

    const ToolRun replaced = Run({"-src=tree", "-dst=fresh", "-overwrite"});
    EXPECT_EQ(replaced.lines[kBanner.size()],
              "created destination directory '" + Dir("fresh") + "'.");
    // With -overwrite or an empty destination no file is skipped, which leaves the linked
    // directory as the one warning.
    EXPECT_EQ(std::vector<std::string>(replaced.lines.end() - 3, replaced.lines.end()),
              Summary(1, 0));
    EXPECT_EQ(replaced.status, 0);
    const ToolRun over = Run({"-src=tree", "-dst=copy", "-overwrite"});
    EXPECT_EQ(std::vector<std::string>(over.lines.end() - 3, over.lines.end()), Summary(1, 0));
    EXPECT_EQ(over.status, 0);
    for (const char* name : {"a.txt", "sub/b.txt", "sub/deeper/c.txt"})
    {
        EXPECT_EQ(ReadFile(Path(std::string("copy/") + name)),
                  ReadFile(Path(std::string("tree/") + name)));
        EXPECT_EQ(ReadFile(Path(std::string("fresh/") + name)),
                  ReadFile(Path(std::string("tree/") + name)));
    }
}

TEST_F(ResourceCopier, RefusesTheSourceOrAPlaceInsideItAsDestination)
{
    MakeTree();
    fs::create_directory_symlink("tree", Path("alias"));
    // The source itself under three spellings, then a new and an existing place inside it, the
    // latter reached through the link. Comparing the path texts alone would miss "tree/sub/..",
    // "alias" and "alias/sub".
    for (const std::string destination :
         {"tree", "tree/sub/..", "alias", "tree/inside", "alias/sub"})
        for (const bool overwrite : {false, true})
        {
            std::vector<std::string> arguments{"-src=tree", "-dst=" + destination};
            if (overwrite)
                arguments.push_back("-overwrite");
            const ToolRun run = Run(arguments);
            EXPECT_EQ(run.lines,
                      Concat(kBanner, {"ERROR: destination directory '" + Dir(destination) +
                                       "' is the source directory or lies inside it."}));
            EXPECT_EQ(run.status, 1) << destination;
        }
    // The refusal has to come before the destination directory is created.
    EXPECT_FALSE(fs::exists(Path("tree/inside")));
    EXPECT_EQ(ReadFile(Path("tree/a.txt")), "new a");
    EXPECT_EQ(ReadFile(Path("tree/sub/deeper/c.txt")), "new c");

    // A sibling whose name starts like the source's is no place inside it.
    const ToolRun sibling = Run({"-src=tree", "-dst=tree2"});
    EXPECT_EQ(sibling.status, 0);
    EXPECT_EQ(ReadFile(Path("tree2/a.txt")), "new a");
}

TEST_F(ResourceCopier, AFailedCopyKeepsTheExistingTarget)
{
    fs::create_directories(Path("tree"));
    fs::create_directories(Path("copy"));
    // A pipe cannot be copied, and a hard link is the same file as its source.
    ASSERT_EQ(mkfifo(Path("tree/pipe").c_str(), 0600), 0);
    WriteFile(Path("copy/pipe"), "keep");
    WriteFile(Path("tree/same"), "same");
    fs::create_hard_link(Path("tree/same"), Path("copy/same"));

    // Without -overwrite both names would be skipped with a warning, and no copy would be tried.
    const ToolRun run = Run({"-src=tree", "-dst=copy", "-overwrite"});
    std::vector<std::string> walk;
    for (const char* name : {"pipe", "same"})
    {
        const std::string source = Path(std::string("tree/") + name).string();
        walk.push_back("copying '" + source + "'.");
        walk.push_back("Error: failed to copy file '" + source + "'.");
    }
    EXPECT_EQ(
        run.lines,
        Concat(Concat(Concat(kBanner, Echo("tree", "copy", "recursive-copy.log", true)), walk),
               Summary(0, 2)));
    // A failed file does not end the walk, as "same" is still tried after "pipe", but one error is
    // enough for status 1.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadFile(Path("copy/pipe")), "keep");
    EXPECT_EQ(ReadFile(Path("tree/same")), "same");
    // No temporary file is left beside the targets.
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("copy")), fs::directory_iterator()), 2);
}

TEST_F(ResourceCopier, ADirectoryThatCannotBeCreatedEndsTheWalk)
{
    fs::create_directories(Path("tree/b"));
    WriteFile(Path("tree/b/inner.txt"), "inner");
    WriteFile(Path("tree/c.txt"), "c");
    fs::create_directories(Path("copy"));
    WriteFile(Path("copy/b"), "a file in the way");

    const ToolRun run = Run({"-src=tree", "-dst=copy"});
    // "b" comes before "c.txt", so the abort leaves c.txt uncopied. The summary is still printed.
    EXPECT_EQ(run.lines,
              Concat(Concat(Concat(kBanner, Echo("tree", "copy", "recursive-copy.log", false)),
                            {"Error: failed to create directory '" + Path("copy/b").string() + "'",
                             "Cannot continue. Aborting."}),
                     Summary(0, 1)));
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(Path("copy/c.txt")));
}

// Nothing is copied without a log: a log that cannot be opened is an error
// before anything else is looked at.
TEST_F(ResourceCopier, ALogThatCannotBeOpenedIsAnErrorBeforeAnyCopy)
{
    MakeTree();
    fs::create_directories(Path("logs"));
    // One log lies in a directory that does not exist, the other name is itself a directory.
    for (const std::string log : {"missing/copy.log", "logs"})
    {
        const ToolRun run = Run({"-src=tree", "-dst=copy", "-log=" + log});
        EXPECT_EQ(run.lines, Concat(kBanner, {"ERROR: cannot open log file '" + log + "'."}))
            << log;
        EXPECT_EQ(run.status, 1) << log;
        EXPECT_FALSE(fs::exists(Path("copy"))) << log;
    }
}

// A directory of the tree that cannot be listed is an error of the run; the
// rest of the tree is still copied.
TEST_F(ResourceCopier, ADirectoryThatCannotBeReadIsAnError)
{
    fs::create_directories(Path("tree/locked"));
    WriteFile(Path("tree/locked/inside.txt"), "inside");
    WriteFile(Path("tree/open.txt"), "open");
    fs::permissions(Path("tree/locked"), fs::perms::none);

    // Root passes over permission bits, so the last argument makes the tool run as an ordinary
    // user when the tests run as root.
    const ToolRun run = m_sandbox.Run("resource_copier", {"-src=tree", "-dst=copy"}, true);
    // Given back before the checks, because the sandbox restores only its root's permissions and
    // an ordinary user could not delete a locked directory that has contents.
    fs::permissions(Path("tree/locked"), fs::perms::owner_all);
    EXPECT_EQ(
        run.lines,
        Concat(Concat(Concat(kBanner, {"created destination directory '" + Dir("copy") + "'."}),
                      Echo("tree", "copy", "recursive-copy.log", false)),
               Concat({"Error: failed to read directory '" + Path("tree/locked").string() + "'.",
                       "copying '" + Path("tree/open.txt").string() + "'."},
                      Summary(0, 1))));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadFile(Path("copy/open.txt")), "open");
    EXPECT_FALSE(fs::exists(Path("copy/locked/inside.txt")));
}

} // namespace
