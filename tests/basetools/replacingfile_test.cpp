/*
 * Exercises ReplacingFile on real files in a scratch folder and judges each save by what is left
 * on disk: contents, links, permission bits, owner, inode. Save carries the usual path: open,
 * write to the temporary path, commit. The tests then read the result back through StatOf or the
 * scratch folder's own listing.
 */
#include "basetools/replacingfile.h"

#include "dataobjects/scratchdirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quillomard
{
namespace
{

using testing_support::ReadFileBytes;
using testing_support::ScratchDirectory;
using testing_support::WriteFileBytes;
namespace fs = std::filesystem;

// Saves text over target as the data package and the picture encoders do.
bool Save(const std::string& target, const std::string& text)
{
    ReplacingFile file(target);
    if (!file.IsOpen())
        return false;
    WriteFileBytes(file.GetTemporaryPath(), text);
    return file.Commit(true);
}

// Uses stat, not lstat, so a link reports on the file it names. A failed stat is recorded without
// ending the test, and the caller then compares zeros rather than indeterminate memory.
struct stat StatOf(const std::string& path)
{
    struct stat status
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
}

TEST(ReplacingFile, ThroughASymbolicLinkTheFileItNamesIsReplacedAndTheLinkStays)
{
    struct Case
    {
        const char* name;
        // Links made in order, each (link name, text); the first is saved to.
        std::vector<std::pair<const char*, std::string>> links;
        const char* replaced;
    };
    ScratchDirectory scratch;
    fs::create_directory(scratch.Path("sub"));
    // Relative link text counts from the folder holding the link. In the chain, first leads to
    // sub/second, whose "data.bin" therefore means sub/data.bin. Both folders have a data.bin, so
    // resolving from the wrong one changes the wrong file.
    const Case cases[] = {
        {"relative", {{"link", "data.bin"}}, "data.bin"},
        {"relative to the link's folder", {{"sub/link", "../data.bin"}}, "data.bin"},
        {"absolute", {{"link", scratch.Path("sub/data.bin")}}, "sub/data.bin"},
        {"a chain", {{"first", "sub/second"}, {"sub/second", "data.bin"}}, "sub/data.bin"},
        {"dangling: the named file is made", {{"link", "sub/new.bin"}}, "sub/new.bin"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFileBytes(scratch.Path("data.bin"), "old");
        WriteFileBytes(scratch.Path("sub/data.bin"), "old");
        for (const auto& [name, text] : c.links)
            fs::create_symlink(text, scratch.Path(name));

        EXPECT_TRUE(Save(scratch.Path(c.links.front().first), "new"));
        EXPECT_EQ(ReadFileBytes(scratch.Path(c.replaced)), "new");
        for (const auto& [name, text] : c.links)
        {
            EXPECT_TRUE(fs::is_symlink(scratch.Path(name))) << name;
            EXPECT_EQ(fs::read_symlink(scratch.Path(name)), text) << name;
            fs::remove(scratch.Path(name));
        }
        // Only the dangling case makes this file; in the others remove just returns false.
        fs::remove(scratch.Path("sub/new.bin"));
        EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"data.bin", "sub"}))
            << "no temporary file is left";
        // Only sub/data.bin may remain; a temporary file left beside it would make the count 2.
        EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Path("sub")), {}), 1);
    }

    // Links in a loop name no file: nothing can be saved through them.
    fs::create_symlink("loop-b", scratch.Path("loop-a"));
    fs::create_symlink("loop-a", scratch.Path("loop-b"));
    EXPECT_FALSE(ReplacingFile(scratch.Path("loop-a")).IsOpen());
}

TEST(ReplacingFile, TheNewFileHasTheOldFilesPermissionBitsAndOwner)
{
    ScratchDirectory scratch;
    const std::string target = scratch.Path("data.bin");
    // 0444 and 0000 deny writing even to an ordinary owner, yet the save must succeed. The trace
    // prints modes in decimal, so 0640 shows as 416.
    for (const mode_t mode : {0600, 0640, 0755, 0444, 0000})
    {
        SCOPED_TRACE(mode);
        WriteFileBytes(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        EXPECT_TRUE(Save(target, "new"));
        EXPECT_EQ(StatOf(target).st_mode & 07777, mode);
        // Without this, mode 0000 would stop an ordinary user from reading the result or rewriting
        // the file next round.
        ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
        EXPECT_EQ(ReadFileBytes(target), "new");
    }

    // A process that may give files away gives the new one to the old owner.
    const uid_t owner = ::geteuid() == 0 ? 65534 : ::geteuid();
    const gid_t group = ::geteuid() == 0 ? 65534 : ::getegid();
    ASSERT_EQ(::chown(target.c_str(), owner, group), 0);
    EXPECT_TRUE(Save(target, "newer"));
    EXPECT_EQ(StatOf(target).st_uid, owner);
    EXPECT_EQ(StatOf(target).st_gid, group);

    // A new file gets what any new file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // umask can be read only by setting it, hence the pair of calls above. A mask of 022 makes the
    // expected mode 0644.
    const std::string fresh = scratch.Path("fresh.bin");
    EXPECT_TRUE(Save(fresh, "new"));
    EXPECT_EQ(StatOf(fresh).st_mode & 0777, 0666 & ~mask);
}

TEST(ReplacingFile, AHardLinkedTargetIsReplacedByANewFileAndTheOtherNameKeepsTheOld)
{
    ScratchDirectory scratch;
    const std::string target = scratch.Path("data.bin");
    const std::string other = scratch.Path("other.bin");
    WriteFileBytes(target, "old");
    fs::create_hard_link(target, other);
    const ino_t before = StatOf(target).st_ino;

    EXPECT_TRUE(Save(target, "new"));
    EXPECT_EQ(ReadFileBytes(target), "new");
    EXPECT_EQ(ReadFileBytes(other), "old");
    // The other name still holds the old inode, so its number cannot have been reused for the new
    // file.
    EXPECT_NE(StatOf(target).st_ino, before);
    EXPECT_EQ(StatOf(other).st_nlink, 1u);
}

} // namespace
} // namespace quillomard
