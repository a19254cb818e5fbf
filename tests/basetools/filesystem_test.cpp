/*
 * Checks the file system functions in three groups. The path tests work on text and need no files,
 * apart from asking for the process directory. The disk tests run in a fresh temporary directory
 * per test, made by the fixture FileSystemDisk, which also puts the process directory and
 * environment variables back. The walker tests add a small tree of files, links and a pipe, and
 * compare the recorded callbacks with the expected order.
 */
#include "basetools/filesystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillomard::file_system
{
namespace
{

namespace fs = std::filesystem;

// --- Path strings ---

TEST(FileSystemPaths, SeparatorsOfThisSystem)
{
    EXPECT_EQ(GetPathSeparator(), '/');
    EXPECT_EQ(GetVolumeSeparator(), ':');
    EXPECT_EQ(GetExtensionSeparator(), '.');
}

TEST(FileSystemPaths, SplitFileNameAndExtension)
{
    // The split comes after the last slash and then at the last dot of the name, unless that dot
    // is its first or last character. So "archive.tar.gz" gives "archive.tar" and "gz", while
    // ".profile" has no extension.
    struct Case
    {
        const char* name;
        const char* path;
        const char* base;
        const char* extension;
    } cases[] = {
        {"/dir/file.txt", "/dir/", "file", "txt"},
        {"/dir/", "/dir/", "", ""},
        {"archive.tar.gz", "", "archive.tar", "gz"},
        {".profile", "", ".profile", ""},
        {"name.", "", "name.", ""},
        {"C:file.txt", "", "C:file", "txt"}, // ':' is no split point
        {"/dir.d/file", "/dir.d/", "file", ""},
        {"/dir/.profile", "/dir/", ".profile", ""},
        {"a/b/c.d.e", "a/b/", "c.d", "e"},
        {"/", "/", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases)
    {
        // Filled beforehand, to show that parts which are empty are also written.
        std::string path = "x", base = "x", extension = "x";
        SplitFileName(c.name, path, base, extension);
        EXPECT_EQ(path, c.path) << c.name;
        EXPECT_EQ(base, c.base) << c.name;
        EXPECT_EQ(extension, c.extension) << c.name;
        EXPECT_EQ(GetFileNameExtension(c.name), c.extension) << c.name;
    }

    // Input and output are the same string here, so the name has to be read in full before the
    // path overwrites it.
    std::string same = "/dir/file.txt", base, extension;
    SplitFileName(same, same, base, extension);
    EXPECT_EQ(same, "/dir/");
    EXPECT_EQ(base, "file");
}

TEST(FileSystemPaths, TrailingSeparators)
{
    // Exactly one separator is added or removed: "/dir//" loses only its last slash. An empty text
    // stays empty, because a slash would turn it into the root.
    struct Case
    {
        const char* in;
        const char* forced;
        const char* removed;
    } cases[] = {
        {"", "", ""},
        {"/dir", "/dir/", "/dir"},
        {"/dir/", "/dir/", "/dir"},
        {"/dir//", "/dir//", "/dir/"},
        {"/", "/", ""},
        {"a", "a/", "a"},
    };
    for (const Case& c : cases)
    {
        std::string forced = c.in, removed = c.in;
        ForceTrailingPathSeparator(forced);
        RemoveTrailingPathSeparator(removed);
        EXPECT_EQ(forced, c.forced) << c.in;
        EXPECT_EQ(removed, c.removed) << c.in;
    }
}

TEST(FileSystemPaths, AbsolutePathsStartAtTheRoot)
{
    // Only a leading slash counts. Drive letters, backslashes and "~" are ordinary characters of a
    // relative name.
    for (const char* path : {"/", "/x", "//x", "/x/../y"})
        EXPECT_TRUE(IsAbsolutePathName(path)) << path;
    for (const char* path : {"", "x", "x/y", "./x", "~/x", "C:x", "C:/x", "\\x"})
        EXPECT_FALSE(IsAbsolutePathName(path)) << path;
}

TEST(FileSystemPaths, FullPathPutsTheProcessDirectoryInFront)
{
    std::string cwd;
    // The expected values below are put together from this text and rely on its trailing slash.
    ASSERT_TRUE(GetProcessDirectory(cwd, true));
    ASSERT_EQ(cwd.back(), '/');

    // The texts are joined and nothing more: dot segments stay, and so does a slash already at the
    // end. An empty input gives the process directory with its slash, even without asking for one.
    struct Case
    {
        std::string in;
        bool trailing;
        std::string expected;
    } cases[] = {
        {"/a/b", false, "/a/b"},
        {"/a/b", true, "/a/b/"},
        {"/a/../b/", false, "/a/../b/"}, // no normalisation
        {"a/./b", false, cwd + "a/./b"},
        {"a", true, cwd + "a/"},
        {"", false, cwd},
    };
    for (const Case& c : cases)
    {
        std::string path = c.in;
        ForceFullPathName(path, c.trailing);
        EXPECT_EQ(path, c.expected) << c.in;
        EXPECT_EQ(GetFullPathName(c.in, c.trailing), c.expected) << c.in;
    }
}

TEST(FileSystemPaths, SplitPathNameKeepsNonEmptySegments)
{
    using Segments = std::vector<std::string>;
    struct Case
    {
        const char* path;
        Segments segments;
    } cases[] = {
        {"//server/share/", {"server", "share"}},
        {"a//b", {"a", "b"}},
        {"/a/./../b", {"a", ".", "..", "b"}},
        {"/", {}},
        {"", {}},
        {"name", {"name"}},
    };
    for (const Case& c : cases)
    {
        // The old entry must vanish, as the result replaces the contents instead of adding to
        // them.
        Segments segments{"old"};
        SplitPathName(c.path, segments);
        EXPECT_EQ(segments, c.segments) << c.path;
    }
}

TEST(FileSystemPaths, ExpandPathNameResolvesDotSegments)
{
    // Segments are collected from left to right and ".." takes the last one back: "/a/./b/../c"
    // goes from a to a, b, back to a, then a, c. A ".." with nothing left to take back makes the
    // expansion fail, so "a/.." is empty but "a/../.." is an error.
    struct Case
    {
        const char* in;
        bool trailing;
        std::optional<std::string> expected; // nullopt: the expansion fails
    } cases[] = {
        {"/a/./b/../c", false, "/a/c"},
        {"/a/./b/../c", true, "/a/c/"},
        {"a/../b", false, "b"},
        {"/a/b", false, "/a/b"}, // the root is kept
        {"//a///b//", false, "/a/b"},
        {"/a/..", false, "/"},
        {"/a/..", true, "/"},
        {"/", false, "/"},
        {"a/..", false, ""},
        {"a/..", true, ""},
        {"./a/./", true, "a/"},
        {"", false, ""},
        {"a/../..", false, std::nullopt},
        {"/a/../..", false, std::nullopt},
        {"/..", false, std::nullopt},
        {"../a", false, std::nullopt},
    };
    for (const Case& c : cases)
    {
        // A failed expansion must empty the output, not leave the old text in it.
        std::string out = "stale";
        EXPECT_EQ(ExpandPathName(c.in, out, c.trailing), c.expected.has_value()) << c.in;
        EXPECT_EQ(out, c.expected.value_or("")) << c.in;
    }

    // Input and output may be the same string.
    std::string same = "/x/y/../z";
    EXPECT_TRUE(ExpandPathName(same, same, true));
    EXPECT_EQ(same, "/x/z/");
}

TEST(FileSystemPaths, ConvertPathNameBetweenUtf8AndUtf16)
{
    // Holds UTF-8 sequences of one to four bytes. The last character lies above U+FFFF, so it
    // becomes a surrogate pair in UTF-16.
    const std::string narrow = "/tmp/\xC3\xA4\xE2\x82\xAC/\xF0\x9F\x98\x80.txt"; // ä € 😀
    const std::u16string wide = u"/tmp/\u00E4\u20AC/\U0001F600.txt";
    std::u16string toWide;
    ASSERT_TRUE(ConvertPathName(narrow, toWide));
    EXPECT_EQ(toWide, wide);
    std::string toNarrow;
    ASSERT_TRUE(ConvertPathName(wide, toNarrow));
    EXPECT_EQ(toNarrow, narrow);

    // No long-path prefix exists here: such a text is an ordinary name.
    ASSERT_TRUE(ConvertPathName(std::u16string(u"\\\\?\\x"), toNarrow));
    EXPECT_EQ(toNarrow, "\\\\?\\x");

    // In turn: a lead byte without its follower, a follower on its own, "/" in overlong forms of
    // two and three bytes, an encoded surrogate, a value above U+10FFFF, and a byte that UTF-8
    // does not use.
    for (const char* invalid :
         {"\xC3", "a\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"})
    {
        std::u16string out = u"stale";
        EXPECT_FALSE(ConvertPathName(std::string(invalid), out)) << invalid;
        EXPECT_TRUE(out.empty());
    }
    // A high surrogate alone, a low one alone, and a high one at the end of the text: none of them
    // forms a character.
    for (const std::u16string& invalid :
         {std::u16string(1, u'\xD800'), std::u16string(1, u'\xDC00'), std::u16string(u"a\xD83D")})
    {
        std::string out = "stale";
        EXPECT_FALSE(ConvertPathName(invalid, out));
        EXPECT_TRUE(out.empty());
    }
}

// --- Disk ---

// A fresh directory per test; the process directory and the environment
// variables a test changes are restored afterwards.
class FileSystemDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "qm_fs_XXXXXX").string();
        // mkdtemp writes the chosen name into the string itself, so pattern holds the real path
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern + "/";
        // Remembered before the test body runs, since TearDown needs it to go back.
        ASSERT_TRUE(GetProcessDirectory(m_cwd, false));
    }

    // Leaves the temporary directory before deleting it, as a test may have made it the process
    // directory. Also runs after a failed ASSERT.
    void TearDown() override
    {
        ::chdir(m_cwd.c_str());
        for (const auto& [name, value] : m_savedEnvironment)
        {
            // A variable that was unset before is unset again, which is not the same as giving it
            // an empty value.
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        std::error_code ignored;
        // With an error code the removal reports problems without throwing, so clearing up cannot
        // raise an exception here.
        fs::remove_all(m_dir, ignored);
    }

    std::string Path(const std::string& name) const { return m_dir + name; }

    // Replaces the contents of an existing file; the directory it goes into must be there already.
    // The temporary stream is closed when the statement ends, so the text can be read at once.
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    std::string Read(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Makes the missing parents too. A directory that already exists counts as a failure, since
    // create_directories then returns false.
    void MakeDir(const std::string& name) { ASSERT_TRUE(fs::create_directories(Path(name))); }

    // The target is stored as given, without the test directory in front. A relative one is
    // resolved from the directory of the link, and it need not exist.
    void Link(const std::string& target, const std::string& name)
    {
        ASSERT_EQ(::symlink(target.c_str(), Path(name).c_str()), 0);
    }

    // Sets (or with nullopt unsets) a variable until the end of the test.
    void SetEnv(const std::string& name, const std::optional<std::string>& value)
    {
        // Only the first change of a variable saves its value; later ones in the same test would
        // otherwise save a value the test itself had set.
        if (m_savedEnvironment.find(name) == m_savedEnvironment.end())
        {
            const char* old = std::getenv(name.c_str());
            m_savedEnvironment[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

    // Names in one directory, sorted, because the iterator gives them in no fixed order. Links and
    // subdirectories are listed as well, so a test can prove that nothing was left over.
    std::vector<std::string> Entries(const std::string& name = "") const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Path(name)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_dir; // with a trailing separator
    std::string m_cwd;
    std::map<std::string, std::optional<std::string>> m_savedEnvironment;
};

TEST_F(FileSystemDisk, ExistenceTellsFilesFromDirectories)
{
    Write("file", "x");
    MakeDir("dir");
    Link("dir", "dirlink");
    Link("file", "filelink");
    Link("missing", "dangling");
    Write("wild*card?", "x"); // ordinary name characters here

    // Links are followed, so a link to a directory counts as a directory, but a dangling one still
    // counts as a file: its name is taken. A slash after a file names nothing, and neither does a
    // name with a NUL, though its first part exists.
    struct Case
    {
        std::string path;
        bool file;
        bool directory;
    } cases[] = {
        {Path("file"), true, false},
        {Path("dir"), false, true},
        {Path("dir/"), false, true},
        {Path("dirlink"), false, true},
        {Path("filelink"), true, false},
        {Path("dangling"), true, false},
        {Path("wild*card?"), true, false},
        {Path("wild*"), false, false},
        {Path("missing"), false, false},
        {Path("file/"), false, false},
        {"/", false, true},
        {"", false, false},
        {Path("file") + std::string(1, '\0') + "x", false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FileExists(c.path), c.file) << c.path;
        EXPECT_EQ(DirectoryExists(c.path), c.directory) << c.path;
    }
}

TEST_F(FileSystemDisk, DeleteFileLeavesDirectoriesAlone)
{
    Write("file", "x");
    MakeDir("dir");
    Link("dir", "dirlink");
    EXPECT_TRUE(DeleteFile(Path("file")));
    EXPECT_FALSE(FileExists(Path("file")));
    EXPECT_FALSE(DeleteFile(Path("file")));
    // The function refuses a real directory, even an empty one.
    EXPECT_FALSE(DeleteFile(Path("dir")));
    EXPECT_TRUE(DeleteFile(Path("dirlink"))); // the link, not what it names
    EXPECT_TRUE(DirectoryExists(Path("dir")));
}

TEST_F(FileSystemDisk, IfFileExistsDeleteOnOverwrite)
{
    // True means that the name is free for writing. Asking about a free name must not create
    // anything.
    EXPECT_TRUE(IfFileExistsDeleteOnOverwrite(Path("free"), false));
    EXPECT_TRUE(IfFileExistsDeleteOnOverwrite(Path("free"), true));
    EXPECT_TRUE(Entries().empty());

    Write("kept", "data");
    EXPECT_FALSE(IfFileExistsDeleteOnOverwrite(Path("kept"), false));
    EXPECT_EQ(Read("kept"), "data");
    EXPECT_TRUE(IfFileExistsDeleteOnOverwrite(Path("kept"), true));
    EXPECT_FALSE(FileExists(Path("kept")));

    MakeDir("dir");
    // A directory is in the way with either flag and is never deleted.
    EXPECT_FALSE(IfFileExistsDeleteOnOverwrite(Path("dir"), false));
    EXPECT_FALSE(IfFileExistsDeleteOnOverwrite(Path("dir"), true));
    EXPECT_TRUE(DirectoryExists(Path("dir")));

    // The system would stop reading at the NUL and name the existing file.
    Write("short", "data");
    const std::string withNul = Path("short") + std::string(1, '\0') + ".png";
    EXPECT_FALSE(IfFileExistsDeleteOnOverwrite(withNul, false));
    EXPECT_FALSE(IfFileExistsDeleteOnOverwrite(withNul, true));
    EXPECT_EQ(Read("short"), "data");
}

TEST_F(FileSystemDisk, CopyFileKeepsContentsModeAndTime)
{
    // Long enough to take more than one step with a buffer of usual size, and the different ending
    // shows a copy that stops short.
    Write("source", std::string(300000, 'q') + "end");
    // Unlike the 0644 that new files commonly get, so a copy with default permissions would be
    // noticed.
    ASSERT_EQ(::chmod(Path("source").c_str(), 0640), 0);
    // Two days back, so the time of the copying itself cannot match by chance.
    const auto time = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(Path("source"), time);

    ASSERT_TRUE(CopyFile(Path("source"), Path("copy"), false));
    EXPECT_EQ(Read("copy"), Read("source"));
    EXPECT_EQ(fs::status(Path("copy")).permissions(), fs::status(Path("source")).permissions());
    EXPECT_EQ(fs::last_write_time(Path("copy")), time);

    // With no bytes to copy, the target still has to be created.
    Write("empty", "");
    ASSERT_TRUE(CopyFile(Path("empty"), Path("empty copy"), false));
    EXPECT_TRUE(FileExists(Path("empty copy")));
    EXPECT_EQ(Read("empty copy"), "");
}

TEST_F(FileSystemDisk, CopyFileReplacesOnlyWhenAllowed)
{
    Write("source", "new");
    Write("target", "old");
    EXPECT_FALSE(CopyFile(Path("source"), Path("target"), false));
    EXPECT_EQ(Read("target"), "old");
    EXPECT_TRUE(CopyFile(Path("source"), Path("target"), true));
    EXPECT_EQ(Read("target"), "new");

    // A link at the target stays; the file it names is replaced.
    Write("linked", "old");
    Link("linked", "link");
    EXPECT_FALSE(CopyFile(Path("source"), Path("link"), false));
    EXPECT_TRUE(CopyFile(Path("source"), Path("link"), true));
    EXPECT_TRUE(fs::is_symlink(Path("link")));
    EXPECT_EQ(Read("linked"), "new");

    // Also proves that the link was not replaced by a file of its own.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"link", "linked", "source", "target"}))
        << "no temporary file is left behind";
}

TEST_F(FileSystemDisk, CopyFileFailures)
{
    Write("source", "data");
    MakeDir("dir");
    // A second name for the same file. Comparing the path texts would not find this out, and
    // emptying the target would destroy the source.
    ASSERT_EQ(::link(Path("source").c_str(), Path("hardlink").c_str()), 0);
    Link("source", "symlink");
    // The name is taken even though it leads nowhere, so a copy without overwriting has to fail on
    // it.
    Link("missing", "dangling");

    struct Case
    {
        std::string from;
        std::string to;
        bool overwrite;
    } cases[] = {
        {Path("source"), Path("source"), true}, // never onto itself
        {Path("source"), Path("hardlink"), true},
        {Path("source"), Path("symlink"), true},
        {Path("source"), Path("./source"), true},
        {Path("missing"), Path("new"), true},
        {Path("dir"), Path("new"), true},
        {Path("source"), Path("dir"), true},
        {Path("source"), Path("dir"), false},
        {Path("source"), Path("dangling"), false},
        {Path("source"), Path("no/such/dir/new"), true},
        {Path("source"), Path("no/such/dir/new"), false},
        {Path("source"), "", false},
        {Path("source"), Path("new") + std::string(1, '\0') + "x", false},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(CopyFile(c.from, c.to, c.overwrite)) << c.from << " -> " << c.to;

    // The failures must change nothing: the source keeps its text, no "new" appears, and no
    // partial or temporary file stays behind.
    EXPECT_EQ(Read("source"), "data");
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"dangling", "dir", "hardlink", "source", "symlink"}));
    EXPECT_TRUE(Entries("dir").empty());
}

// A pipe or a device has no contents to copy: the copy fails at once rather
// than waiting in the open for a writer.
TEST_F(FileSystemDisk, CopyFileRefusesPipesAndDevicesAtOnce)
{
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    for (const std::string& from : {Path("pipe"), std::string("/dev/null")})
        for (bool overwrite : {false, true})
        {
            SCOPED_TRACE(testing::Message() << from << ", overwrite " << overwrite);
            // Runs in a thread of its own, so that a copy stuck in its open can be noticed after
            // ten seconds. The future waits for that thread, so a stuck copy has to be released
            // before the test can go on.
            auto copy = std::async(std::launch::async,
                                   [&] { return CopyFile(from, Path("copy"), overwrite); });
            if (copy.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
            {
                ADD_FAILURE() << "the copy waits";
                // A writer lets the waiting open return.
                ::close(::open(from.c_str(), O_WRONLY | O_CLOEXEC));
            }
            EXPECT_FALSE(copy.get());
        }
    // The refused copy has not created its target either.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"pipe"}));
}

TEST_F(FileSystemDisk, MoveFileRenamesAndReplacesOnlyWhenAllowed)
{
    Write("a", "A");
    ASSERT_TRUE(MoveFile(Path("a"), Path("b"), false));
    EXPECT_FALSE(FileExists(Path("a")));
    EXPECT_EQ(Read("b"), "A");

    // Without permission to replace, both files stay as they were.
    Write("c", "C");
    EXPECT_FALSE(MoveFile(Path("c"), Path("b"), false));
    EXPECT_EQ(Read("b"), "A");
    EXPECT_EQ(Read("c"), "C");
    EXPECT_TRUE(MoveFile(Path("c"), Path("b"), true));
    EXPECT_EQ(Read("b"), "C");
    EXPECT_FALSE(FileExists(Path("c")));

    // A directory moves with everything in it, in one step.
    MakeDir("dir/sub");
    Write("dir/sub/f", "F");
    ASSERT_TRUE(MoveFile(Path("dir"), Path("moved"), false));
    EXPECT_EQ(Read("moved/sub/f"), "F");

    // A directory is never replaced, and nothing moves onto itself.
    MakeDir("empty");
    EXPECT_FALSE(MoveFile(Path("b"), Path("empty"), true));
    // The system's rename would accept an empty directory as the target of another directory, so
    // this refusal has to come from MoveFile.
    EXPECT_FALSE(MoveFile(Path("moved"), Path("empty"), true));
    // Renaming between two names of one file does nothing and reports success under POSIX, so a
    // false result needs a check of its own.
    ASSERT_EQ(::link(Path("b").c_str(), Path("b2").c_str()), 0);
    EXPECT_FALSE(MoveFile(Path("b"), Path("b2"), true));
    EXPECT_FALSE(MoveFile(Path("b"), Path("b"), true));
    EXPECT_FALSE(MoveFile(Path("missing"), Path("x"), true));
    EXPECT_FALSE(MoveFile(Path("b"), Path("no/such/x"), true));
    // Both names of the file are still there, and no failed move has left anything behind.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"b", "b2", "empty", "moved"}));
    EXPECT_EQ(Read("b"), "C");
}

// Across file systems a file is copied and its source removed.
TEST_F(FileSystemDisk, MoveFileAcrossFileSystems)
{
    struct stat here
    {
    }, there{};
    const std::string other = "/dev/shm/";
    // The test needs a directory on another device that can be written to. Equal device numbers
    // would mean a plain rename, which is not the case meant here.
    if (::stat(m_dir.c_str(), &here) != 0 || ::stat(other.c_str(), &there) != 0 ||
        here.st_dev == there.st_dev || ::access(other.c_str(), W_OK) != 0)
        GTEST_SKIP() << "no second writable file system at " << other;

    std::string pattern = other + "qm_fs_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string away = pattern + "/";
    // The fixture only removes its own directory. This one goes through a destructor, so it is
    // also removed when an ASSERT ends the test early.
    struct Cleanup
    {
        std::string dir;
        ~Cleanup()
        {
            std::error_code ignored;
            fs::remove_all(dir, ignored);
        }
    } cleanup{away};

    Write("file", std::string(200000, 'm'));
    // An unusual mode, to show that the copy behind the move carries the permissions over.
    ASSERT_EQ(::chmod(Path("file").c_str(), 0604), 0);
    ASSERT_TRUE(MoveFile(Path("file"), away + "file", false));
    EXPECT_FALSE(FileExists(Path("file")));
    EXPECT_EQ(fs::file_size(away + "file"), 200000u);
    EXPECT_EQ(fs::status(away + "file").permissions(), fs::perms(0604));

    Write("second", "new");
    std::ofstream(away + "second") << "old";
    // The source may be removed only after a successful copy, so it must still be there after the
    // refusal.
    EXPECT_FALSE(MoveFile(Path("second"), away + "second", false));
    EXPECT_TRUE(FileExists(Path("second")));
    EXPECT_TRUE(MoveFile(Path("second"), away + "second", true));
    EXPECT_FALSE(FileExists(Path("second")));
    std::ifstream moved(away + "second");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), "new");

    // The link leads nowhere, so the move has to create the same link anew; following it would
    // find no file to copy.
    Link("somewhere", "link");
    EXPECT_TRUE(MoveFile(Path("link"), away + "link", false));
    EXPECT_EQ(fs::read_symlink(away + "link"), "somewhere");

    MakeDir("dir");
    EXPECT_FALSE(MoveFile(Path("dir"), away + "dir", false)); // directories cannot cross
    EXPECT_TRUE(DirectoryExists(Path("dir")));
    // Only "dir" is left: the moved sources are gone and the refused directory is not.
    EXPECT_TRUE(Entries().size() == 1);
}

TEST_F(FileSystemDisk, CreateAndDeleteDirectories)
{
    // Makes one level only: an existing name and a missing parent both fail.
    EXPECT_TRUE(CreateDirectory(Path("one")));
    EXPECT_FALSE(CreateDirectory(Path("one")));
    EXPECT_FALSE(CreateDirectory(Path("two/three")));
    EXPECT_FALSE(CreateDirectory(""));

    Write("one/file", "x");
    // Only an empty directory can be deleted, so the file inside has to go first.
    EXPECT_FALSE(DeleteDirectory(Path("one")));
    EXPECT_FALSE(DeleteDirectory(Path("one/file")));
    EXPECT_TRUE(DeleteFile(Path("one/file")));
    EXPECT_TRUE(DeleteDirectory(Path("one/")));
    EXPECT_FALSE(DirectoryExists(Path("one")));
    EXPECT_FALSE(DeleteDirectory(Path("one")));
}

TEST_F(FileSystemDisk, CreateDirectoryPathMakesEveryMissingLevel)
{
    EXPECT_TRUE(CreateDirectoryPath(Path("a/b/c/")));
    EXPECT_TRUE(DirectoryExists(Path("a/b/c")));
    EXPECT_TRUE(CreateDirectoryPath(Path("a/b/c"))) << "existing levels are fine";
    // The path is cleaned up before the levels are made: "a//./b/../d" comes down to "a/d".
    EXPECT_TRUE(CreateDirectoryPath(Path("a//./b/../d")));
    EXPECT_TRUE(DirectoryExists(Path("a/d")));

    // A relative path starts at the process directory, so that is moved into the test directory
    // first. TearDown moves it back.
    ASSERT_TRUE(SetProcessDirectory(m_dir));
    EXPECT_TRUE(CreateDirectoryPath("rel/x"));
    EXPECT_TRUE(DirectoryExists(Path("rel/x")));

    Write("a/file", "x");
    // A file stands where a directory is needed, so the levels behind it cannot be made.
    EXPECT_FALSE(CreateDirectoryPath(Path("a/file/deeper")));
    EXPECT_FALSE(CreateDirectoryPath(""));
    // The root has no level to create and counts as existing, unlike the empty path above.
    EXPECT_TRUE(CreateDirectoryPath("/"));
}

TEST_F(FileSystemDisk, CreateTempFileMakesNewEmptyFiles)
{
    // A name consists of the directory, at most three characters of the prefix, eight upper-case
    // hex digits and ".tmp". For "qmkernel" that is "qmk" and twelve more characters. A failed
    // ASSERT leaves only this lambda, so the later checks still run.
    const auto check = [this](const std::string& directory, const std::string& prefix,
                              const std::string& namePrefix)
    {
        std::string out;
        ASSERT_TRUE(CreateTempFile(out, directory, prefix)) << prefix;
        ASSERT_EQ(out.rfind(m_dir + namePrefix, 0), 0u) << out;
        const std::string unique = out.substr(m_dir.size() + namePrefix.size());
        ASSERT_EQ(unique.size(), 12u) << out;
        // The first character that is no hex digit is the dot at position 8, so the eight before
        // it are digits.
        EXPECT_EQ(unique.find_first_not_of("0123456789ABCDEF"), 8u) << out;
        EXPECT_EQ(unique.substr(8), ".tmp");
        EXPECT_TRUE(FileExists(out));
        EXPECT_EQ(fs::file_size(out), 0u);
    };
    check(m_dir, "qmk", "qmk");
    check(m_dir, "qmkernel", "qmk");
    check(Path(""), "a", "a");
    // The separator is added when the directory comes without one; otherwise the file would land
    // beside the directory.
    std::string noTrailing = m_dir;
    noTrailing.pop_back();
    check(noTrailing, "", "");
    // Three characters are kept, not three bytes: the result has six bytes, and no character is
    // cut in half.
    check(m_dir, "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "\xC3\xA4\xC3\xB6\xC3\xBC"); // äöüß
    // Each of the five calls above has left a file of its own.
    EXPECT_EQ(Entries().size(), 5u);

    std::string first, second;
    // The first file already exists when the second name is chosen, so the two must differ.
    ASSERT_TRUE(CreateTempFile(first, m_dir, "dup"));
    ASSERT_TRUE(CreateTempFile(second, m_dir, "dup"));
    EXPECT_NE(first, second);

    // A missing directory, no directory, a prefix with a separator, and a prefix that is not valid
    // UTF-8. Each failure empties the output.
    for (const auto& [directory, prefix] : std::vector<std::pair<std::string, std::string>>{
             {Path("missing"), "qmk"}, {"", "qmk"}, {m_dir, "a/b"}, {m_dir, "\xC3"}})
    {
        std::string out = "stale";
        EXPECT_FALSE(CreateTempFile(out, directory, prefix)) << directory << prefix;
        EXPECT_TRUE(out.empty());
    }
}

TEST_F(FileSystemDisk, ProcessDirectoryFollowsSetProcessDirectory)
{
    MakeDir("sub/inner");
    Write("file", "x");

    ASSERT_TRUE(SetProcessDirectory(m_dir));
    std::string cwd = "stale";
    ASSERT_TRUE(GetProcessDirectory(cwd, false));
    // The system reports the process directory without links, while the temporary directory may be
    // reached through one, so the expected text has its links resolved.
    const std::string real = fs::canonical(m_dir).string();
    EXPECT_EQ(cwd, real);
    ASSERT_TRUE(GetProcessDirectory(cwd, true));
    EXPECT_EQ(cwd, real + "/");

    EXPECT_TRUE(SetProcessDirectory("sub/")); // relative to the current one
    ASSERT_TRUE(GetProcessDirectory(cwd, false));
    EXPECT_EQ(cwd, real + "/sub");

    // A failed change must leave the process directory where it was.
    for (const std::string& bad : {Path("missing"), Path("file"), std::string("missing")})
    {
        EXPECT_FALSE(SetProcessDirectory(bad)) << bad;
        ASSERT_TRUE(GetProcessDirectory(cwd, false));
        EXPECT_EQ(cwd, real + "/sub");
    }
    // The root already ends in a separator, and a second one must not be added.
    EXPECT_TRUE(SetProcessDirectory("/"));
    ASSERT_TRUE(GetProcessDirectory(cwd, true));
    EXPECT_EQ(cwd, "/");
}

TEST_F(FileSystemDisk, WellKnownDirectoriesComeFromTheEnvironment)
{
    MakeDir("tmp");
    using Text = std::optional<std::string>; // nullopt: unset, or a failure
    const Text none;
    // The expected results are written without the trailing separator, so it is taken off here.
    const std::string dir = m_dir.substr(0, m_dir.size() - 1);
    // XDG_CONFIG_HOME counts only as an absolute path; if it is unset, empty or relative, the
    // profile is ".config" below HOME. An empty HOME is like an unset one. TMPDIR falls back to
    // "/tmp" when unset or empty, but a set one that does not exist is a failure.
    struct Case
    {
        Text home, config, tmp;            // the environment
        Text homeDir, profileDir, tempDir; // the results, without trailing separator
    } cases[] = {
        {"/home/u", "/cfg", none, "/home/u", "/cfg", "/tmp"},
        {"/home/u/", none, "", "/home/u", "/home/u/.config", "/tmp"},
        {"/home/u", "", m_dir, "/home/u", "/home/u/.config", dir},
        {"/home/u", "relative/cfg", Path("tmp/"), "/home/u", "/home/u/.config", Path("tmp")},
        {"/", "/cfg//", Path("missing"), "/", "/cfg", none},
        {none, "/cfg", none, none, "/cfg", "/tmp"},
        {"", none, none, none, none, "/tmp"},
    };
    for (const Case& c : cases)
    {
        SetEnv("HOME", c.home);
        SetEnv("XDG_CONFIG_HOME", c.config);
        SetEnv("TMPDIR", c.tmp);
        SCOPED_TRACE("HOME=" + c.home.value_or("(unset)"));
        // The three getters have the same signature, so one check takes them by pointer and tries
        // each with and without the trailing separator.
        const auto check = [](bool (*get)(std::string&, bool),
                              const std::optional<std::string>& expected, const char* what)
        {
            for (bool trailing : {false, true})
            {
                std::string out = "stale";
                ASSERT_EQ(get(out, trailing), expected.has_value()) << what;
                // A failure has to empty the output. The separator is not added to an empty text,
                // so the expected value stays empty in both rounds.
                std::string wanted = expected.value_or("");
                if (trailing)
                    ForceTrailingPathSeparator(wanted);
                EXPECT_EQ(out, wanted) << what;
            }
        };
        check(GetUserHomeDirectory, c.homeDir, "home");
        check(GetUserProfileDirectory, c.profileDir, "profile");
        check(GetTempDirectory, c.tempDir, "temp");
    }
}

TEST_F(FileSystemDisk, ConvertShortPathNameToLongPathNameNeedsAnEntry)
{
    // There are no short names to expand here: an existing entry comes back unchanged and a
    // missing one fails.
    Write("file", "x");
    std::string out = "stale";
    EXPECT_TRUE(ConvertShortPathNameToLongPathName(Path("file"), out));
    EXPECT_EQ(out, Path("file"));
    EXPECT_FALSE(ConvertShortPathNameToLongPathName(Path("missing"), out));
    EXPECT_TRUE(out.empty());
}

// --- Walker ---

// Records every callback as a line; descends, or cancels, as configured.
class RecordingWalker : public FileSystemWalker
{
public:
    std::vector<std::string> events;
    bool descend = true;
    std::string cancelAt; // the name whose callback cancels the walk

    void OnBeginWalk(const std::string& root) override { events.push_back("begin " + root); }
    void OnEndWalk() override { events.push_back("end"); }
    void OnFile(unsigned int depth, unsigned int flags, const std::string& name,
                const std::string& path) override
    {
        Record("file", depth, flags, name, path);
    }
    bool OnDirectory(unsigned int depth, unsigned int flags, const std::string& name,
                     const std::string& path) override
    {
        // Recording may cancel the walk, and the function still answers with descend. So a test
        // can cancel and ask to enter the directory at once.
        Record("dir", depth, flags, name, path);
        return descend;
    }

private:
    void Record(const char* kind, unsigned int depth, unsigned int flags, const std::string& name,
                const std::string& path)
    {
        // The path is the walk's directory followed by the name; recorded below the root.
        EXPECT_TRUE(path.ends_with("/" + name)) << path;
        // A line holds the kind, depth, flags and the path below the root, such as "file 2 0
        // A/deep/x". The min keeps substr from throwing if the path is shorter than the root
        // length.
        events.push_back(std::string(kind) + " " + std::to_string(depth) + " " +
                         std::to_string(flags) + " " +
                         path.substr(std::min(rootLength, path.size())));
        if (name == cancelAt)
            CancelWalk();
    }

public:
    // Length of the root with its trailing separator. It has to fit the root that is walked next,
    // or the recorded paths are cut in the wrong place.
    std::size_t rootLength = 0;
};

// Builds one tree for the walks: nested directories, names that differ only in case, a hidden and
// a read-only file, links, and a pipe.
class FileSystemWalk : public FileSystemDisk
{
protected:
    void SetUp() override
    {
        FileSystemDisk::SetUp();
        MakeDir("root/A/deep");
        MakeDir("root/Z");
        // "AB" and "ab" are equal when case is ignored, so the walk needs a second rule to put
        // them in a fixed order.
        for (const char* name : {"b.txt", "a.txt", "AB", "ab", "_under", ".hidden", "ro.txt",
                                 "A/inner.txt", "A/deep/x", "Z/z"})
            Write(std::string("root/") + name, "x");
        // Without write permission for anyone, so that the walk reports the file as read-only.
        ASSERT_EQ(::chmod(Path("root/ro.txt").c_str(), 0444), 0);
        Link("A", "root/C");           // a directory link is never followed
        Link("ro.txt", "root/rolink"); // a link describes the file it names
        Link("nowhere", "root/dangling");
        ASSERT_EQ(::mkfifo(Path("root/pipe").c_str(), 0644), 0);
        m_root = Path("root/");
        walker.rootLength = m_root.size();
    }

    std::string m_root;
    RecordingWalker walker;
};

TEST_F(FileSystemWalk, DepthFirstInCaseBlindNameOrder)
{
    // Files and directories share one order, and a directory's contents follow it at once. "_"
    // lies between "Z" and "a" in ASCII, so its place at the end shows that names compare in upper
    // case. The flags are 2 for the hidden name, 4 for the read-only file and the link to it, and
    // 8 for the pipe.
    ASSERT_TRUE(walker.Walk(Path("root")));
    const std::vector<std::string> expected = {
        "begin " + m_root,
        "file 0 2 .hidden",
        "dir 0 0 A",
        "dir 1 0 A/deep",
        "file 2 0 A/deep/x",
        "file 1 0 A/inner.txt",
        "file 0 0 a.txt",
        "file 0 0 AB",
        "file 0 0 ab",
        "file 0 0 b.txt",
        "file 0 0 C",
        "file 0 0 dangling",
        "file 0 8 pipe",
        "file 0 4 ro.txt",
        "file 0 4 rolink",
        "dir 0 0 Z",
        "file 1 0 Z/z",
        "file 0 0 _under",
        "end",
    };
    EXPECT_EQ(walker.events, expected);
}

TEST_F(FileSystemWalk, DirectoriesAreEnteredOnlyWhenAsked)
{
    walker.descend = false;
    ASSERT_TRUE(walker.Walk(m_root));
    // The 13 entries directly in the root, with the begin and end lines.
    EXPECT_EQ(walker.events.size(), 15u);
    // Depth 1 would show as " 1 " in a line, so its absence proves that no directory was entered.
    for (const std::string& event : walker.events)
        EXPECT_EQ(event.find(" 1 "), std::string::npos) << event;
    EXPECT_EQ(walker.events.front(), "begin " + m_root) << "one trailing separator";

    // The default OnDirectory does not descend either.
    struct Files : FileSystemWalker
    {
        std::vector<std::string> names;
        void OnFile(unsigned int depth, unsigned int, const std::string& name,
                    const std::string&) override
        {
            names.push_back(std::to_string(depth) + name);
        }
    } files;
    ASSERT_TRUE(files.Walk(m_root));
    // The 13 root entries without the directories A and Z. The link C counts as a file, although
    // it names a directory.
    EXPECT_EQ(files.names.size(), 11u);
    EXPECT_EQ(files.names.front(), "0.hidden");
}

TEST_F(FileSystemWalk, CancelEndsTheWalkAfterTheCallback)
{
    walker.cancelAt = "x"; // deep inside A
    // Cancelling is not an error: the walk returns true and still sends its end callback, even
    // from two levels down.
    ASSERT_TRUE(walker.Walk(m_root));
    EXPECT_EQ(walker.events,
              (std::vector<std::string>{"begin " + m_root, "file 0 2 .hidden", "dir 0 0 A",
                                        "dir 1 0 A/deep", "file 2 0 A/deep/x", "end"}));

    // Cancelled from OnDirectory, which still asks to descend: nothing more.
    walker.events.clear();
    // The callback cancels and returns true. The cancelling wins, so the contents of A do not
    // appear.
    walker.cancelAt = "A";
    ASSERT_TRUE(walker.Walk(m_root));
    EXPECT_EQ(walker.events, (std::vector<std::string>{"begin " + m_root, "file 0 2 .hidden",
                                                       "dir 0 0 A", "end"}));

    // A walker walks again in full.
    walker.events.clear();
    walker.cancelAt.clear();
    ASSERT_TRUE(walker.Walk(m_root));
    // The full list again, so neither the cancelled state nor a position is carried over from the
    // walks before.
    EXPECT_EQ(walker.events.size(), 19u);
}

TEST_F(FileSystemWalk, RootThatCannotBeListed)
{
    // A missing path, a file and an empty path. The walk fails, but begin and end are still
    // called, so a walker can rely on them as a pair.
    for (const std::string& root : {Path("missing"), Path("root/a.txt"), std::string()})
    {
        walker.events.clear();
        EXPECT_FALSE(walker.Walk(root)) << root;
        std::string shown = root;
        ForceTrailingPathSeparator(shown);
        EXPECT_EQ(walker.events, (std::vector<std::string>{"begin " + shown, "end"}));
    }

    walker.events.clear();
    // Refused before the begin callback, unlike the roots above.
    EXPECT_FALSE(walker.Walk(m_root + std::string(1, '\0')));
    EXPECT_TRUE(walker.events.empty()) << "a root with a NUL names nothing";

    // A link given as the root is the user's choice and is walked.
    walker.events.clear();
    // The recorded paths now start below the link, so the length has to be set to match.
    walker.rootLength = Path("root/C/").size();
    EXPECT_TRUE(walker.Walk(Path("root/C")));
    EXPECT_EQ(walker.events,
              (std::vector<std::string>{"begin " + Path("root/C/"), "dir 0 0 deep",
                                        "file 1 0 deep/x", "file 0 0 inner.txt", "end"}));
}

} // namespace
} // namespace quillomard::file_system
