// What the kernel keeps about a usable video renderer: its plug-in
// information, its interface name and the profile of the video subsystem
// that serves it. A plain value.
#pragma once

#include "framework/plugin.h"
#include "framework/videoprofile.h"

#include <string>

namespace quillomard
{

class VideoRendererInfo
{
public:
    // Empty information, name and profile.
    VideoRendererInfo() = default;
    VideoRendererInfo(const PluginInfo& info, const std::string& interfaceName,
                      const VideoProfile& profile)
        : m_pluginInfo(info), m_interfaceName(interfaceName), m_videoProfile(profile)
    {
    }

    const PluginInfo& GetPluginInfo() const { return m_pluginInfo; }
    const std::string& GetVideoRendererInterfaceName() const { return m_interfaceName; }
    const VideoProfile& GetVideoProfile() const { return m_videoProfile; }

private:
    PluginInfo m_pluginInfo;
    std::string m_interfaceName;
    VideoProfile m_videoProfile;
};

} // namespace quillomard
