// The base of every video-subsystem plug-in: the owner of the application's
// main window and of the graphics device behind it.
//
// The kernel builds the subsystem's profile (BuildVideoProfile, which writes
// the profile log), later creates the window for a configuration
// (CreateVideoWindow: state Operational), presents frames and checks the
// device; a lost device moves the state to WaitingReset, after which the
// kernel calls ResetDevice until the state is Operational again.
// DestroyVideoWindow returns to NotOperational. The video renderer paired
// with the subsystem (by interface name) reaches it for presenting, vertical
// sync and frame-buffer captures.
//
// The configuration field holds what the subsystem has actually realised:
// the implementation copies the request in when it creates the window and
// corrects what the device changed. A configuration that cannot be realised
// ends CreateVideoWindow with VideoSubsystemRecoverableException, after the
// subsystem has cleaned up its window and device.
#pragma once

#include "basetools/constructs.h"
#include "framework/frameworkexceptions.h"
#include "framework/plugin.h"
#include "framework/videoprofile.h"
#include "framework/videoproperties.h"
#include "framework/videosubsystemwindow.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace quillomard
{

class ImageBase;

class VideoSubsystem : public Plugin
{
public:
    enum eOperationalState : std::int32_t
    {
        OperationalState_NotOperational = 0, // no window and device
        OperationalState_Operational = 1,    // frames can be rendered and presented
        OperationalState_WaitingReset = 2,   // the device must be reset first
    };

    // The buffer selector of CaptureFrameBuffer: one buffer, plus the front
    // bit for what is on screen instead of the back buffer.
    enum eCaptureBuffer : unsigned int
    {
        CaptureBuffer_Color = 0x001,
        CaptureBuffer_Depth = 0x002,
        CaptureBuffer_Stencil = 0x004,
        CaptureBuffer_Front = 0x100,
    };

    ~VideoSubsystem() override;

    eOperationalState GetOperationalState() const { return m_operationalState; }
    // The realised configuration.
    const VideoConfig& GetVideoConfig() const { return m_videoConfig; }

    // Collects the profile into a log file (logName, logFileName; no file for
    // an empty name) and judges it: false when the collection failed, or the
    // profile has no display mode or no frame-buffer configuration. The log
    // holds the collected profile, an error line for each failure and
    // "Validation result: PASSED" or "... FAILED".
    bool BuildVideoProfile(const std::string& logName, const std::string& logFileName,
                           VideoProfile& profile);

    // A fixed name for the kind of subsystem ("VideoSubsystemDirect3D8",
    // "VideoSubsystemOpenGL"); a renderer asks for it by name.
    virtual std::string GetVideoSubsystemInterfaceName() = 0;
    // Fills an empty profile; may write diagnostics to log. False when not
    // all required information could be collected.
    virtual bool CollectProfileData(std::ostream& log, VideoProfile& profile) = 0;
    // Creates window and device, realises the configuration, sets
    // Operational and shows the window when asked. Null on failure; an error
    // while a window exists.
    virtual VideoSubsystemWindow* CreateVideoWindow(const VideoConfig& config, bool show) = 0;
    // Null when there is none.
    virtual VideoSubsystemWindow* GetVideoWindow() = 0;
    // Releases device and window (nothing without a window); NotOperational.
    virtual void DestroyVideoWindow() = 0;
    // A failed present sets WaitingReset.
    virtual void PresentBackBuffer() = 0;
    // An unusable device sets WaitingReset.
    virtual void CheckDevice() = 0;
    // Called in WaitingReset only; Operational on success, else the state
    // stays so that the kernel tries again.
    virtual void ResetDevice() = 0;
    // Changes the realised vsync hint without a reconfiguration; may set
    // WaitingReset when the device needs a reset to apply it.
    virtual void SetVSync(bool vsync) = 0;
    // buffer: an eCaptureBuffer selector. On success image holds a new owned
    // image of the buffer.
    virtual bool CaptureFrameBuffer(AutoPtr<ImageBase>& image, unsigned int buffer, bool flag) = 0;

protected:
    VideoSubsystem() = default;
    VideoSubsystem(const VideoSubsystem&) = default;
    VideoSubsystem& operator=(const VideoSubsystem&) = default;

    // Stored as given; no checks, no notification.
    void SetOperationalState(eOperationalState state) { m_operationalState = state; }
    // What the implementation has realised.
    void SetVideoConfig(const VideoConfig& config) { m_videoConfig = config; }

private:
    eOperationalState m_operationalState = OperationalState_NotOperational;
    VideoConfig m_videoConfig;
};

// The descriptor of a video-subsystem plug-in: its information always says
// type 4, whatever the plug-in passed.
class VideoSubsystemPluginDescriptor : public PluginDescriptor
{
public:
    ~VideoSubsystemPluginDescriptor() override;

protected:
    explicit VideoSubsystemPluginDescriptor(const PluginInfo& info);

    Plugin* CreatePlugin() final;
    // Made with new; the kernel owns it.
    virtual VideoSubsystem* CreateVideoSubsystem() = 0;
};

} // namespace quillomard
