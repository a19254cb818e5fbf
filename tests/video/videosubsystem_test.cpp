/*
 * Checks how a video subsystem builds a video profile: it collects data through an overridable
 * step, post-processes and validates it, and writes the stages to an optional log file. The tests
 * set public fields on a test subsystem to choose what collection delivers, call
 * BuildVideoProfile, then compare the returned verdict, the profile and the log text. The log is
 * read back only after the build call has ended, because its closing block is part of what is
 * checked. Validation needs a successful collection, a display mode and a frame-buffer
 * configuration.
 */
#include "framework/videosubsystem.h"

#include "support/testvideosubsystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace quillomard
{
namespace
{

using testing_support::TestVideoSubsystem;
using testing_support::TestVideoSubsystemDescriptor;

// A log file of its own in the temporary directory, removed afterwards.
class ProfileLog
{
public:
    // The process id keeps test processes that run side by side apart. Within one process every
    // instance gets the same path, so only one should be alive at a time.
    ProfileLog()
        : m_path(::testing::TempDir() + "qm_video_profile_" + std::to_string(getpid()) + ".log")
    {
    }
    ~ProfileLog() { std::remove(m_path.c_str()); }

    const std::string& Path() const { return m_path; }

    std::string Read() const
    {
        // A file that cannot be opened yields an empty string, so a missing log shows up as a
        // failed comparison and not as an exception.
        std::ifstream in(m_path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // What the subsystem wrote, without the log's opening and closing blocks
    // (each three lines and an empty line).
    std::string Body() const
    {
        const std::string text = Read();
        // Four newlines are skipped, three lines and the empty one, so begin lands on the first
        // character of the body.
        std::size_t begin = 0;
        for (int line = 0; line < 4; ++line)
            begin = text.find('\n', begin) + 1;
        std::size_t end = text.size();
        // Five steps back, not four: the first four newlines belong to the closing block and the
        // fifth ends the last body line. The end + 1 below keeps that fifth newline in the result.
        for (int line = 0; line < 5; ++line)
            end = text.rfind('\n', end - 1);
        return text.substr(begin, end + 1 - begin);
    }

private:
    std::string m_path;
};

TEST(VideoSubsystem, StartsNotOperationalWithTheDefaultConfiguration)
{
    // The descriptor forces type 4 whatever the information says.
    TestVideoSubsystemDescriptor descriptor("Std.VideoSubsystem.Test", PluginType_Application);
    EXPECT_EQ(descriptor.GetPluginInfo().GetPluginType(), PluginType_VideoSubsystem);
    // The caller owns what Create returns, so it goes straight into a unique_ptr.
    std::unique_ptr<TestVideoSubsystem> subsystem(descriptor.Create());
    ASSERT_NE(subsystem, nullptr);
    EXPECT_EQ(subsystem->GetPluginInfo().GetPluginName(), "Std.VideoSubsystem.Test");
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_NotOperational);
    EXPECT_EQ(subsystem->GetVideoConfig(), VideoConfig());
    Plugin* plugin = subsystem.get();
    EXPECT_NE(dynamic_cast<VideoSubsystem*>(plugin), nullptr);
}

TEST(VideoSubsystem, BuildingAProfileWritesItsLog)
{
    ProfileLog log;
    TestVideoSubsystem subsystem;
    subsystem.collectDiagnostics = "Adapter 0 found.\n";
    // Three modes give two properties: the 640 x 480 x 32 entries merge into one with both
    // frequencies. 75 is given before 60 to show that the result is sorted.
    subsystem.modes = {{640, 480, 32, 75}, {640, 480, 32, 60}, {800, 600, 32, 60}};
    subsystem.frameBufferConfigs = {FrameBufferConfig(),
                                    FrameBufferConfig(true, true, 1, 24, 8, 0)};
    VideoProfile profile;
    profile.Add(DisplayModeConfig(320, 200, 8, 70)); // cleared first
    EXPECT_TRUE(
        subsystem.BuildVideoProfile("Std.VideoSubsystem.Test profile", log.Path(), profile));

    // Collected and post-processed.
    ASSERT_EQ(profile.GetNumDisplayModeProperties(), 2u);
    EXPECT_EQ(profile.GetDisplayModeProperties(0).RefreshFrequencies,
              (std::vector<unsigned int>{60, 75}));
    EXPECT_EQ(profile.GetNumFrameBufferConfigs(), 2u);
    EXPECT_EQ(profile.GetDriverDescription(), "Test driver");

    const std::string text = log.Read();
    EXPECT_NE(text.find("Std.VideoSubsystem.Test profile log opened @ "), std::string::npos)
        << text;
    EXPECT_NE(text.find("Std.VideoSubsystem.Test profile log closed @ "), std::string::npos)
        << text;
    // The expected dump comes from the finished profile, so this comparison pins the order of the
    // log's sections and leaves the dump's own layout to the check on the mode line below.
    std::ostringstream dump;
    profile.Dump(dump);
    EXPECT_EQ(log.Body(), "Collecting profile data.\n"
                          "Adapter 0 found.\n" +
                              dump.str() +
                              "\n"
                              "Validating profile.\n"
                              "Validation result: PASSED\n");
    EXPECT_NE(text.find(" 640 x  480 x 32  @  60 75\n"), std::string::npos);
}

TEST(VideoSubsystem, FailedProfilesNameEachFault)
{
    struct Case
    {
        bool collected;
        bool withModes;
        bool withFrameBuffers;
        // Expected error lines in the order they are logged. Each ends in a newline because the
        // result line is appended directly after them.
        const char* errors;
    };
    const Case cases[] = {
        {false, false, false,
         "Error: Failed to collect all required information.\n"
         "Error: No available display-modes.\n"
         "Error: No available frame-buffer-configurations.\n"},
        {true, true, false, "Error: No available frame-buffer-configurations.\n"},
        {true, false, true, "Error: No available display-modes.\n"},
        {false, true, true, "Error: Failed to collect all required information.\n"},
    };
    for (const Case& c : cases)
    {
        // Declared inside the loop so that its destructor removes the file before the next case
        // writes to the same path.
        ProfileLog log;
        TestVideoSubsystem subsystem;
        subsystem.collectResult = c.collected;
        if (c.withModes)
            subsystem.modes = {{640, 480, 32, 60}};
        if (c.withFrameBuffers)
            subsystem.frameBufferConfigs = {FrameBufferConfig()};
        VideoProfile profile;
        EXPECT_FALSE(subsystem.BuildVideoProfile("Test profile", log.Path(), profile));
        const std::string body = log.Body();
        // Only the end of the body is compared, since the dump before it differs with the modes
        // and configurations of each case.
        const std::string tail =
            std::string("\nValidating profile.\n") + c.errors + "Validation result: FAILED\n";
        // Has to be an ASSERT: with a body shorter than the tail, the unsigned subtraction below
        // would wrap and substr would throw.
        ASSERT_GE(body.size(), tail.size()) << body;
        EXPECT_EQ(body.substr(body.size() - tail.size()), tail) << c.errors;
    }
}

TEST(VideoSubsystem, WithoutALogFileTheProfileIsStillBuiltAndJudged)
{
    TestVideoSubsystem subsystem;
    VideoProfile profile;
    // Nothing has been set up yet, so validation fails for lack of modes and configurations. The
    // same profile object is then reused for the builds that succeed.
    EXPECT_FALSE(subsystem.BuildVideoProfile("Test profile", "", profile));
    subsystem.modes = {{800, 600, 32, 85}, {800, 600, 32, 60}};
    subsystem.frameBufferConfigs = {FrameBufferConfig()};
    EXPECT_TRUE(subsystem.BuildVideoProfile("Test profile", "", profile));
    EXPECT_EQ(profile.GetDisplayModeProperties(0).RefreshFrequencies,
              (std::vector<unsigned int>{60, 85}));
    // A file that cannot be created changes nothing either.
    EXPECT_TRUE(
        subsystem.BuildVideoProfile("Test profile", "/nonexistent-dir/profile.log", profile));
}

// A subsystem whose collection throws still closes its log.
TEST(VideoSubsystem, AThrowingCollectionClosesTheLog)
{
    class Throwing : public TestVideoSubsystem
    {
    public:
        bool CollectProfileData(std::ostream&, VideoProfile&) override
        {
            QM_THROW(VideoSubsystemException, "Adapter vanished.");
        }
    };
    ProfileLog log;
    Throwing subsystem;
    VideoProfile profile;
    // EXPECT_THROW catches the exception here, so the log is read after BuildVideoProfile has been
    // unwound, and the closing line must have been written on that path.
    EXPECT_THROW(subsystem.BuildVideoProfile("Test profile", log.Path(), profile),
                 VideoSubsystemException);
    EXPECT_NE(log.Read().find("Test profile log closed @ "), std::string::npos);
}

} // namespace
} // namespace quillomard
