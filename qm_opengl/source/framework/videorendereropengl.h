// The base of OpenGL video-renderer plug-ins. Connected to a subsystem (with
// its context current) it fills the process-wide OpenGL registry (ready flag,
// version, supported feature sets), binds the entry points, writes the driver
// report to the log and compiles its GUI renderer's state; disconnected it
// empties the registry and unbinds every entry point. Only one OpenGL
// renderer may be connected at a time.
//
// The user's disabled feature sets survive connections; changes take effect
// at the next extension set-up (connect or RefreshExtensionPointers).
// Destroying a connected renderer does not disconnect it.
#pragma once

#include "framework/glregistry.h"
#include "framework/videorenderer.h"

#include <ostream>
#include <set>
#include <string>

namespace quillomard
{

class VideoSubsystemOpenGL;

class VideoRendererOpenGL : public virtual VideoRenderer
{
public:
    static constexpr const char* kInterfaceName = "VideoRendererOpenGL";

    ~VideoRendererOpenGL() override;

    std::string GetVideoRendererInterfaceName() override { return kInterfaceName; }
    std::string GetMatchingVideoSubsystemInterfaceName() override;

    // The context's extension string and the window system's, gathered at the
    // last set-up; empty while not connected.
    const std::string& GetExtensionsString() const { return m_extensions; }
    bool IsExtensionEnabled(gl_ext::eExtension extension) const;
    void EnableExtension(gl_ext::eExtension extension, bool enable);
    void EnableAllExtensions(bool enable);
    // While connected to an OpenGL subsystem: logs "Refreshing OpenGL
    // extension-pointers." and sets the extensions up again. Otherwise nothing.
    void RefreshExtensionPointers();
    // The vendor, extension and additional sections, each line after indent
    // tabs, an empty line between written sections.
    void DumpDriverInfo(std::ostream& out, unsigned int indent, bool vendor, bool extensions,
                        bool additional) const;
    // One disabled feature set a line, in enumerator order.
    void DumpDisabledExtensions(std::ostream& out, unsigned int indent) const;

protected:
    VideoRendererOpenGL() = default;

    // Null while not connected, or connected to a subsystem of another class.
    VideoSubsystemOpenGL* GetVideoSubsystemOpenGL() { return m_subsystem; }

    void ConnectVideoSubsystem(VideoSubsystem& subsystem) override;
    void DisconnectVideoSubsystem() override;

private:
    void SetupGLVersion(bool setUp);
    void SetupGLExtensions(bool setUp);

    VideoSubsystemOpenGL* m_subsystem = nullptr;
    std::string m_extensions;
    std::set<gl_ext::eExtension> m_disabled;
};

} // namespace quillomard
