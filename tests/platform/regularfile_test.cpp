// Opening a file a user or a folder names: only regular files, without
// waiting for a pipe's or a device's peer, with the reason for a refusal; and
// what the open file is handed on as.
#include "platform/regularfile.h"

#include "dataobjects/scratchdirectory.h"
#include "support/watchedpipe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <istream>
#include <iterator>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quillomard::platform
{
namespace
{

using testing_support::ReadFileBytes;
using testing_support::ScratchDirectory;
using testing_support::WatchedPipe;
using testing_support::WriteFileBytes;

TEST(RegularFile, OnlyRegularFilesOpenAndEachRefusalSaysWhy)
{
    ScratchDirectory scratch;
    // The test never opens the other end, so an open that blocks would hang here; the pipe also
    // reports at the end whether anything waited on it.
    const WatchedPipe pipe(scratch.Path("pipe"));
    WriteFileBytes(scratch.Path("locked"), "x");
    // Mode 0 takes away every permission, so an ordinary user can neither read nor write the file.
    ASSERT_EQ(::chmod(scratch.Path("locked").c_str(), 0), 0);
    // Root passes over permission bits, so under root the locked file is expected to open both
    // ways.
    const bool privileged = ::geteuid() == 0;
    // A missing file is refused for reading but created for writing, while a missing folder
    // refuses both. The explicit length of 8 keeps the embedded null in the last path; without it
    // the string would end after "nul".
    struct
    {
        std::string path;
        FileRefusal reading;
        FileRefusal writing;
        const char* text;
    } const cases[] = {
        {scratch.Path("missing"), FileRefusal::missing, FileRefusal::none, "no such file"},
        {scratch.Path("no/file"), FileRefusal::missing, FileRefusal::missing, "no such file"},
        {scratch.Path(""), FileRefusal::directory, FileRefusal::directory, "a directory"},
        {pipe.Path(), FileRefusal::notRegular, FileRefusal::notRegular, "not a regular file"},
        {"/dev/null", FileRefusal::notRegular, FileRefusal::notRegular, "not a regular file"},
        {scratch.Path("locked"), privileged ? FileRefusal::none : FileRefusal::denied,
         privileged ? FileRefusal::none : FileRefusal::denied, "permission denied"},
        {std::string("nul\0name", 8), FileRefusal::failed, FileRefusal::failed, "cannot be opened"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.path);
        RegularFile file;
        // Reading goes first: opening for writing creates the missing file, and a later read would
        // then find it. Both opens use one object, so the second result has to replace the first
        // refusal.
        EXPECT_EQ(file.OpenForReading(entry.path), entry.reading == FileRefusal::none);
        EXPECT_EQ(file.GetRefusal(), entry.reading);
        EXPECT_EQ(file.OpenForWriting(entry.path), entry.writing == FileRefusal::none);
        EXPECT_EQ(file.GetRefusal(), entry.writing);
        // Under root the locked file has no refusal, and its text in the table does not apply.
        if (entry.reading != FileRefusal::none)
        {
            EXPECT_STREQ(DescribeFileRefusal(entry.reading), entry.text);
        }
    }
    EXPECT_FALSE(pipe.Waited());
    EXPECT_STREQ(DescribeFileRefusal(FileRefusal::none), "");
}

TEST(RegularFile, TheOpenFileIsHandedOnInItsDirection)
{
    ScratchDirectory scratch;
    const std::string path = scratch.Path("file");
    // The old text is longer than the ten characters written below, so a file that was not emptied
    // would show leftover text at its end.
    WriteFileBytes(path, "an old and longer text");

    RegularFile writing;
    ASSERT_TRUE(writing.OpenForWriting(path));
    // Emptied once it is known to be a regular file.
    EXPECT_EQ(ReadFileBytes(path), "");
    {
        const auto buffer = writing.ReleaseStreamBuffer();
        ASSERT_NE(buffer, nullptr);
        EXPECT_FALSE(writing.IsOpen());
        // The temporary stream does not own the buffer and leaves the characters in it; the close
        // below writes them out and returns null if that fails.
        std::ostream(buffer.get()) << "0123456789";
        EXPECT_NE(buffer->close(), nullptr);
    }
    EXPECT_EQ(ReadFileBytes(path), "0123456789");

    RegularFile reading;
    ASSERT_TRUE(reading.OpenForReading(path));
    EXPECT_EQ(reading.GetSize(), 10u);
    char bytes[8] = {};
    // Eight bytes are asked for from offset 7 of a 10-byte file, so just the last three arrive.
    EXPECT_EQ(reading.ReadAt(7, bytes, sizeof bytes), 3u);
    EXPECT_EQ(std::string(bytes, 3), "789");
    // The stream now owns the descriptor, so the test closes it with fclose.
    std::FILE* const stream = reading.ReleaseStdio();
    ASSERT_NE(stream, nullptr);
    // ReadAt left the position at the start.
    EXPECT_EQ(std::fread(bytes, 1, 4, stream), 4u);
    EXPECT_EQ(std::string(bytes, 4), "0123");
    std::fclose(stream);
    // After a release the object holds nothing, and each way of handing on gives its empty value:
    // null, null and -1.
    EXPECT_EQ(reading.ReleaseStdio(), nullptr);
    EXPECT_EQ(reading.ReleaseStreamBuffer(), nullptr);
    EXPECT_EQ(reading.ReleaseDescriptor(), -1);

    RegularFile moved;
    // A released object can be opened again.
    ASSERT_TRUE(reading.OpenForReading(path));
    moved = std::move(reading);
    EXPECT_FALSE(reading.IsOpen());
    const auto buffer = moved.ReleaseStreamBuffer();
    ASSERT_NE(buffer, nullptr);
    std::istream in(buffer.get());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "0123456789");
}

} // namespace
} // namespace quillomard::platform
