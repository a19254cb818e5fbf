/*
 * Builds and judges the profile of a video subsystem and supplies the base of its plug-in
 * descriptor. The derived class fills the cleared profile through CollectProfileData; the result
 * is post-processed and logged before it is validated, so the log also shows the data behind a
 * failed verdict.
 */
#include "framework/videosubsystem.h"

#include "basetools/logfilestream.h"

namespace quillomard
{

VideoSubsystem::~VideoSubsystem() = default;

bool VideoSubsystem::BuildVideoProfile(const std::string& logName, const std::string& logFileName,
                                       VideoProfile& profile)
{
    // Without a file the stream is failed and swallows the lines; the
    // profile is still built and judged.
    LogFileStream log(logName, logFileName);
    profile.Clear();
    log << "Collecting profile data.\n";
    bool verdict = CollectProfileData(log, profile);
    // Runs even after a failed collection, and ahead of the dump and the counts below, which
    // therefore see the post-processed profile.
    profile.BuildPostProcess();
    profile.Dump(log);

    log << "\nValidating profile.\n";
    if (!verdict)
        log << "Error: "
            << "Failed to collect all required information." << '\n';
    // The checks can only lower the verdict and do not return early: a failed collection with both
    // counts at 0 logs three error lines.
    if (profile.GetNumDisplayModeProperties() == 0)
    {
        verdict = false;
        log << "Error: "
            << "No available display-modes." << '\n';
    }
    if (profile.GetNumFrameBufferConfigs() == 0)
    {
        verdict = false;
        log << "Error: "
            << "No available frame-buffer-configurations." << '\n';
    }
    log << "Validation result: " << (verdict ? "PASSED" : "FAILED") << '\n';
    return verdict;
}

VideoSubsystemPluginDescriptor::VideoSubsystemPluginDescriptor(const PluginInfo& info)
    : PluginDescriptor(info, PluginType_VideoSubsystem)
{
}

VideoSubsystemPluginDescriptor::~VideoSubsystemPluginDescriptor() = default;

Plugin* VideoSubsystemPluginDescriptor::CreatePlugin()
{
    return CreateVideoSubsystem();
}

} // namespace quillomard
