/*
 * Runs LogFileStream against real files and reads them back to check the framing, closing,
 * replacing and failure rules. The fixture gives each test its own directory and removes it
 * afterwards. The exact time in a header cannot be known, so tests format the time before and
 * after an open or a close and ExpectBlock accepts either text. A log is closed or destroyed
 * before its file is read, which is why logs live in inner blocks or are reset first.
 */
#include "basetools/effectors.h"
#include "basetools/logfilestream.h"
#include "basetools/platforminfo.h"
#include "support/watchedpipe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace quillomard
{
namespace
{

namespace fs = std::filesystem;

class LogFileStreamTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable string;
        // afterwards it holds the real path.
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qm_logfile_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Reached only when mkdtemp succeeded. After a failure m_dir stays empty and TearDown
        // removes nothing.
        m_dir = pattern;
    }
    void TearDown() override
    {
        if (!m_dir.empty())
            fs::remove_all(m_dir);
    }

    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    static std::vector<std::string> ReadLines(const std::string& path)
    {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. "Журнал"
    // has 12 bytes, of which 6 are lead bytes, so it counts as 6.
    static std::size_t CountCharacters(const std::string& text)
    {
        std::size_t count = 0;
        for (const char c : text)
            count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return count;
    }

    static std::string Now()
    {
        std::string text;
        time::GetFormattedSystemDateTime(text, false, true, false, time::DateTimeSeparators());
        return text;
    }

    // Checks one block starting at `at`: rule, header, rule, with the header
    // "<name><verb><date-time>/<machine>/<user>" and a date-time in [from, to].
    static void ExpectBlock(const std::vector<std::string>& lines, std::size_t at,
                            const std::string& name, const std::string& verb,
                            const std::string& from, const std::string& to)
    {
        // A failed ASSERT here returns from this helper only; the calling test goes on with its
        // next statement.
        ASSERT_GE(lines.size(), at + 3);
        const std::string& header = lines[at + 1];
        const std::string prefix = name + verb;
        ASSERT_EQ(header.substr(0, prefix.size()), prefix);
        // The date-time is cut out by the length of `from`, so both samples must use the same
        // format as the header under test.
        const std::string dateTime = header.substr(prefix.size(), from.size());
        // One clock change between the two samples is tolerated, because the header may match
        // either end.
        EXPECT_TRUE(dateTime == from || dateTime == to) << dateTime;
        std::string names(1, '/');
        names += platform_info::GetMachineName();
        names += '/';
        names += platform_info::GetUserName();
        EXPECT_EQ(header.substr(prefix.size() + from.size()), names);
        // The rule is as long as the header in characters, not bytes, so a non-ASCII name does not
        // make it too long.
        const std::string rule(CountCharacters(header), '-');
        EXPECT_EQ(lines[at], rule);
        EXPECT_EQ(lines[at + 2], rule);
    }

    fs::path m_dir;
};

TEST_F(LogFileStreamTest, FramesItsTextWithOpeningAndClosingBlocks)
{
    const std::string path = PathOf("kernel.log");
    const std::string beforeOpen = Now();
    auto log = std::make_unique<LogFileStream>("Kernel", path);
    const std::string afterOpen = Now();
    ASSERT_TRUE(log->good());
    *log << "first line" << std::endl << "second " << 2 << std::endl;
    const std::string beforeClose = Now();
    log.reset();
    const std::string afterClose = Now();

    const std::vector<std::string> lines = ReadLines(path);
    // Three lines of opening block, a blank, two lines of text, a blank and three lines of closing
    // block make ten.
    ASSERT_EQ(lines.size(), 10u);
    ExpectBlock(lines, 0, "Kernel", " log opened @ ", beforeOpen, afterOpen);
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "first line");
    EXPECT_EQ(lines[5], "second 2");
    EXPECT_EQ(lines[6], "");
    ExpectBlock(lines, 7, "Kernel", " log closed @ ", beforeClose, afterClose);
    // getline drops line ends, so only the raw text can show that the last rule is terminated.
    EXPECT_EQ(ReadAll(path).back(), '\n');
}

TEST_F(LogFileStreamTest, NamesAreWrittenAsGivenAndRulesCountCharacters)
{
    // The first name contains the header's own verb, and the second has more bytes than
    // characters. Both passes use the same path, so the second log also replaces the first.
    for (const char* name : {"Tricky log opened @ here", "Журнал"})
    {
        const std::string path = PathOf("named.log");
        const std::string before = Now();
        {
            LogFileStream log(name, path);
        }
        const std::string after = Now();
        const std::vector<std::string> lines = ReadLines(path);
        ASSERT_EQ(lines.size(), 8u) << name;
        ExpectBlock(lines, 0, name, " log opened @ ", before, after);
        ExpectBlock(lines, 5, name, " log closed @ ", before, after);
    }
}

TEST_F(LogFileStreamTest, CloseWritesTheClosingBlockOnce)
{
    const std::string path = PathOf("once.log");
    {
        LogFileStream log("Once", path);
        log << "text" << std::endl;
        log.Close();
        // Closing does not put the stream into a failed state; text written afterwards is dropped
        // silently.
        EXPECT_TRUE(log.good());
        log.Close();
        log << "after close" << std::endl;
    }
    const std::string all = ReadAll(path);
    // Eight lines of framing plus "text" give nine. A second closing block or the late line would
    // raise the count.
    EXPECT_EQ(ReadLines(path).size(), 9u);
    EXPECT_NE(all.find(" log closed @ "), std::string::npos);
    // The first and the last match at the same position mean that there is exactly one.
    EXPECT_EQ(all.find(" log closed @ "), all.rfind(" log closed @ "));
    EXPECT_EQ(all.find("after close"), std::string::npos);
}

TEST_F(LogFileStreamTest, ReplacesAnExistingFile)
{
    const std::string path = PathOf("old.log");
    // The temporary ofstream is destroyed at the end of this statement, so the old content is on
    // disk before the log opens.
    std::ofstream(path) << "old content that is longer than the new log ever gets........";
    {
        LogFileStream log("New", path);
        EXPECT_EQ(log.GetOpenFailure(), "");
    }
    EXPECT_EQ(ReadAll(path).find("old content"), std::string::npos);
    EXPECT_EQ(ReadLines(path).size(), 8u);
}

// Only a regular file is a log: a pipe (which would keep the open waiting
// for a reader) or a device is refused at once, and the stream says why it
// is failed.
TEST_F(LogFileStreamTest, UnopenableFileLeavesAFailedSilentStream)
{
    const testing_support::WatchedPipe pipe(PathOf("pipe"));
    const struct
    {
        std::string path;
        const char* failure;
    } cases[] = {
        {std::string(), "no file name"},     {PathOf("missing/dir/x.log"), "no such file"},
        {m_dir.string(), "a directory"},     {pipe.Path(), "not a regular file"},
        {"/dev/null", "not a regular file"},
    };
    for (const auto& entry : cases)
    {
        {
            LogFileStream log("Broken", entry.path);
            EXPECT_TRUE(log.fail()) << entry.path;
            EXPECT_EQ(log.GetOpenFailure(), entry.failure) << entry.path;
            // Writing to and closing a failed stream must both be harmless and leave nothing on
            // disk.
            log << "ignored" << std::endl;
            log.Close();
        }
        // Applies to the missing/dir case only: a failed open must not create the file.
        if (!entry.path.empty() && entry.path.find(m_dir.string() + "/missing") == 0)
        {
            EXPECT_FALSE(fs::exists(entry.path)) << entry.path;
        }
    }
    EXPECT_FALSE(pipe.Waited());
    // The pipe is the sole entry left in the directory, so no case created a file or folder beside
    // it.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(m_dir), fs::directory_iterator()),
              std::vector<fs::path>{pipe.Path()});
}

// A log that closes with its own separators and whose open hook the
// constructor must not run.
class DottedLog : public LogFileStream
{
public:
    explicit DottedLog(const std::string& path) : LogFileStream("Dotted", path) {}
    // Close has to run here: once the base destructor runs, virtual calls no longer reach this
    // class's OnClose.
    ~DottedLog() override { Close(); }

    std::string Names() const { return GetLogName() + "|" + GetFileName(); }

protected:
    // Were this text written, it would add lines and break the count of seven in SubclassHooks.
    void OnOpen() override { *this << "not from the constructor" << newline; }
    void OnClose() override { OutputBlockPE(false, time::DateTimeSeparators('.', '.', ' ')); }
};

TEST_F(LogFileStreamTest, SubclassHooks)
{
    const std::string path = PathOf("dotted.log");
    std::string before, after;
    {
        DottedLog log(path);
        EXPECT_EQ(log.Names(), "Dotted|" + path);
        // Uses the separators of OnClose, because ExpectBlock compares the date-time as text.
        time::GetFormattedSystemDateTime(before, false, true, false,
                                         time::DateTimeSeparators('.', '.', ' '));
    }
    time::GetFormattedSystemDateTime(after, false, true, false,
                                     time::DateTimeSeparators('.', '.', ' '));
    const std::vector<std::string> lines = ReadLines(path);
    // This OnClose writes the block alone, with no blank line before it: 3 + 1 + 3 = 7 lines, and
    // the closing block starts at index 4.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1].substr(0, 20), "Dotted log opened @ ");
    EXPECT_EQ(lines[3], "");
    ExpectBlock(lines, 4, "Dotted", " log closed @ ", before, after);
}

} // namespace
} // namespace quillomard
