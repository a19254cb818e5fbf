// The writers that put a new file in place of an old one by renaming it over
// the old one: the kernel's copy of its log into the profile folder, the
// copier, the converter and the data package's save. Each replaces only a
// regular file, through a symbolic link too; a destination link to a pipe, a
// directory or a device leaves the node and the link as they were, and the
// writer says why it failed.
#include "toolrun.h"

#include "dataobjects/referencepictures.h"

#include "basetools/exception.h"
#include "dataobjects/imagebase.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/signalio.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace quillomard
{
namespace
{

using namespace resource_tools_test;
using kernel_test::Contains;
using kernel_test::KernelRun;
using kernel_test::KernelSandbox;

enum class Node
{
    pipe,
    directory,
    device,
    regular
};

// What the destination link names: made in the test's own folder (the device
// is one with the numbers of the null device, which nothing is written to).
// False when the system does not let the test make it.
bool MakeNode(Node node, const fs::path& path)
{
    switch (node)
    {
    case Node::pipe:
        return mkfifo(path.c_str(), 0600) == 0;
    case Node::directory:
        return fs::create_directory(path);
    case Node::device:
        return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    case Node::regular:
        WriteFile(path, "old content");
        return true;
    }
    return false;
}

// Type, identity and device numbers of what is at a path, the link itself
// when it is one; and the text of a link.
struct Entry
{
    mode_t type = 0;
    ino_t inode = 0;
    dev_t device = 0;
    std::string linkText;

    bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& entry, std::ostream* out)
{
    *out << "type " << std::oct << entry.type << std::dec << ", inode " << entry.inode
         << ", device " << entry.device << ", link '" << entry.linkText << "'";
}

Entry Look(const fs::path& path)
{
    Entry entry;
    struct stat status
    {
    };
    if (lstat(path.c_str(), &status) != 0)
        return entry;
    entry.type = status.st_mode & S_IFMT;
    entry.inode = status.st_ino;
    entry.device = status.st_rdev;
    if (S_ISLNK(status.st_mode))
        entry.linkText = fs::read_symlink(path).string();
    return entry;
}

// What a writer reported: whether it succeeded, and what it printed or threw.
struct Outcome
{
    bool succeeded = false;
    std::string report;
};

struct Writer
{
    const char* name;
    // The folder its destination's node is made in.
    fs::path folder;
    // Where the destination link goes.
    fs::path destination;
    // Runs the writer onto the destination.
    std::function<Outcome()> write;
    // The part of the report that names the refusal and its reason.
    std::function<std::string(const std::string& reason)> refusal;
    // What the file the link names holds once the writer replaced it.
    const char* written;
};

// The reason each destination is refused with; none for a regular file.
const char* ReasonFor(Node node)
{
    switch (node)
    {
    case Node::directory:
        return "a directory";
    case Node::regular:
        return "";
    default:
        return "not a regular file";
    }
}

class ReplacingWriters : public testing::TestWithParam<Node>
{
};

TEST_P(ReplacingWriters, ReplaceOnlyARegularFileThroughALink)
{
    const Node node = GetParam();
    KernelSandbox kernel;
    ToolSandbox tools;
    if (node == Node::device && !MakeNode(node, tools.Root() / "probe"))
        GTEST_SKIP() << "only root makes a device node";
    const fs::path source = tools.Root() / "source" / "a.log";
    const fs::path profileLog = kernel.Config() / "kplug_app_alpha" / "kplug_app_alpha.log";
    const fs::path copied = tools.Root() / "copy" / "a.log";
    const fs::path converted = tools.Root() / "out.qmdp";
    const fs::path saved = tools.Root() / "saved.qmdp";

    const Writer writers[] = {
        {"kernel", kernel.Root(), profileLog,
         [&]
         {
             kernel.AddPlugin("kplug_app_alpha");
             kernel.AddVideoPlugins();
             const KernelRun run = kernel.Run("");
             // A clean run whose log was not copied still exits 0.
             return Outcome{run.status == 0 && !Contains(run.errors, "qm_kernel: "), run.output};
         },
         [&](const std::string& reason)
         {
             return "qm_kernel: the log could not be copied to " + profileLog.string() + " (" +
                    reason + "); it is kept in ";
         },
         "Clean exit.\n"},
        {"copier", tools.Root(), copied,
         [&]
         {
             fs::create_directories(source.parent_path());
             WriteFile(source, "new content");
             const ToolRun run =
                 tools.Run("resource_copier", {"-src=source", "-dst=copy", "-overwrite"});
             return Outcome{run.status == 0, run.output};
         },
         [&](const std::string& reason)
         {
             return "Error: failed to copy file '" + source.string() + "' (target '" +
                    copied.string() + "': " + reason + ").\n";
         },
         "new content"},
        {"converter", tools.Root(), converted,
         [&]
         {
             EXPECT_TRUE(testing_support::WriteGreyJpeg((tools.Root() / "in.jpg").string(), 4, 4));
             const ToolRun run =
                 tools.Run("resource_converter", {"-src=in.jpg", "-dst=out.qmdp", "-overwrite"});
             return Outcome{run.status == 0, run.output};
         },
         [](const std::string& reason)
         { return "ERROR: destination file cannot be replaced (" + reason + ").\n"; },
         "<QuilloMardDataPackage//"},
        {"package", tools.Root(), saved,
         [&]
         {
             const std::unique_ptr<ImageBase> image(ManufactureImage(e_sf_L8, 2, 2));
             DataPackageImage package;
             package.SetPayload(image.get());
             try
             {
                 package.SaveToFile(saved.string(), true);
                 return Outcome{true, ""};
             }
             catch (const SerializationException& e)
             {
                 return Outcome{false, e.GetMessage()};
             }
         },
         [&](const std::string& reason)
         { return "Cannot write file: " + saved.string() + " (" + reason + ")"; },
         "<QuilloMardDataPackage//"},
    };

    for (const Writer& writer : writers)
    {
        SCOPED_TRACE(writer.name);
        const fs::path target = writer.folder / (std::string("node-") + writer.name);
        ASSERT_TRUE(MakeNode(node, target)) << target;
        const Entry before = Look(target);
        fs::create_directories(writer.destination.parent_path());
        fs::create_symlink(target, writer.destination);
        const Entry link = Look(writer.destination);

        const Outcome outcome = writer.write();
        // The link stays as it was: a link to the node.
        EXPECT_EQ(Look(writer.destination), link);
        EXPECT_EQ(link.linkText, target.string());
        if (node == Node::regular)
        {
            // Followed: the file the link names is replaced.
            EXPECT_TRUE(outcome.succeeded) << outcome.report;
            EXPECT_EQ(Look(target).type, S_IFREG);
            EXPECT_TRUE(Contains(ReadFile(target), writer.written)) << ReadFile(target);
            continue;
        }
        EXPECT_FALSE(outcome.succeeded) << outcome.report;
        EXPECT_TRUE(Contains(outcome.report, writer.refusal(ReasonFor(node)))) << outcome.report;
        EXPECT_EQ(Look(target), before);
        if (node == Node::directory)
        {
            EXPECT_TRUE(fs::is_empty(target));
        }
    }
}

std::string NodeName(const testing::TestParamInfo<Node>& info)
{
    const char* const names[] = {"Pipe", "Directory", "Device", "RegularFile"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Destinations, ReplacingWriters,
                         testing::Values(Node::pipe, Node::directory, Node::device, Node::regular),
                         NodeName);

} // namespace
} // namespace quillomard
