// The console command "screenshot": saves the colour, depth or stencil buffer
// of the active video renderer as numbered image files through the codec
// manager. By default the capture waits until the frames in flight are drawn
// (so a console that typed the command can hide itself through the callback);
// "-imm" captures at once and bypasses the callback.
//
// Files are named base[.serial][.suffix][.extension]; the serial is padded
// with zeros to its width (0 leaves it out), the extension is the codec
// manager's default for the file format, else the command's own. An existing
// file is never overwritten unless "-ow" is given or overwriting is allowed:
// the next serial whose files are all free is taken instead. A buffer that
// cannot be captured or saved gets its failure line at error level; the
// serial advances only when at least one file was saved.
//
// The command is also the kernel frame observer of its pending capture and
// leaves the kernel's list when it is destroyed. It owns its callback.
#pragma once

#include "basetools/commandinterpreter.h"
#include "framework/kernelobservers.h"

#include <ostream>
#include <string>

namespace quillomard
{

namespace gui
{
class Component;
} // namespace gui

namespace framework_commands
{

class ScreenShotCmd : public Command, public FrameObserver
{
public:
    // Told before a delayed capture is scheduled and after it has run.
    class ScreenShotCallback
    {
    public:
        virtual ~ScreenShotCallback();
        virtual void PreScreenShot() = 0;
        virtual void PostScreenShot() = 0;
    };

    // Hides a component for the capture and shows it again afterwards if it
    // was visible. A null target does nothing.
    class ScreenShotCallback_AutoHideComponent : public ScreenShotCallback
    {
    public:
        explicit ScreenShotCallback_AutoHideComponent(gui::Component* target = nullptr);

        void SetAutoHideTarget(gui::Component* target);
        gui::Component* GetAutoHideTarget() const { return m_target; }

        void PreScreenShot() override;
        void PostScreenShot() override;

    private:
        gui::Component* m_target = nullptr;
        bool m_wasVisible = false;
    };

    static constexpr const char* s_szDefaultName = "screenshot";
    static constexpr const char* s_szOptionImmediate = "imm";
    static constexpr const char* s_szOptionOverwrite = "ow";
    static constexpr const char* s_szOptionColor = "color";
    static constexpr const char* s_szOptionDepth = "depth";
    static constexpr const char* s_szOptionStencil = "stencil";
    static constexpr const char* s_szOptionAll = "all";
    static constexpr const char* s_szOptionFront = "front";

    static constexpr unsigned int kMaxSerialNumberWidth = 8;

    explicit ScreenShotCmd(ScreenShotCallback* callback = nullptr);
    ~ScreenShotCmd() override;
    ScreenShotCmd(const ScreenShotCmd&) = delete;
    ScreenShotCmd& operator=(const ScreenShotCmd&) = delete;

    // Always true.
    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override;
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override;
    // Runs the pending capture at its target frame and leaves the list.
    void OnFrame(bool& remove, unsigned int frameCount, double timeDelta) override;

    // The replaced callback is not deleted.
    void SetCallback(ScreenShotCallback* callback) { m_callback = callback; }
    ScreenShotCallback* GetCallback() const { return m_callback; }
    void SetAllowFileOverwrite(bool allow) { m_allowFileOverwrite = allow; }
    bool GetAllowFileOverwrite() const { return m_allowFileOverwrite; }
    void SetSerialNumber(unsigned int serial) { m_serialNumber = serial; }
    unsigned int GetSerialNumber() const { return m_serialNumber; }
    // At most kMaxSerialNumberWidth.
    void SetSerialNumberWidth(unsigned int width);
    unsigned int GetSerialNumberWidth() const { return m_serialNumberWidth; }
    void SetFileFormat(const std::string& format) { m_fileFormat = format; }
    const std::string& GetFileFormat() const { return m_fileFormat; }
    void SetBaseFilename(const std::string& name) { m_baseFilename = name; }
    const std::string& GetBaseFilename() const { return m_baseFilename; }
    // Without the dot.
    void SetFileExtension(const std::string& extension) { m_fileExtension = extension; }
    const std::string& GetFileExtension() const { return m_fileExtension; }
    void SetBufferTypeSuffixes(const std::string& color, const std::string& depth,
                               const std::string& stencil);
    void GetBufferTypeSuffixes(std::string& color, std::string& depth, std::string& stencil) const;

    // Whether a delayed capture waits for its target frame.
    bool IsCapturePending() const { return m_pending; }

private:
    // False when there was no active renderer: nothing was tried.
    bool CaptureScreenShot();
    // The file names of the requested buffers for the serial (empty entries
    // for buffers not requested), in colour, depth, stencil order.
    void MakeFileNames(unsigned int serial, const std::string& extension,
                       std::string (&names)[3]) const;
    void LeaveFrameObservers();

    ScreenShotCallback* m_callback;
    bool m_allowFileOverwrite = false;
    unsigned int m_serialNumber = 0;
    unsigned int m_serialNumberWidth = 4;
    std::string m_fileExtension = "image";
    std::string m_fileFormat;
    std::string m_baseFilename = "screenshot";
    std::string m_colorSuffix = "color";
    std::string m_depthSuffix = "depth";
    std::string m_stencilSuffix = "stencil";
    std::ostream* m_out = nullptr;
    unsigned int m_targetFrame = 0;
    unsigned int m_colorExtra = 0;
    unsigned int m_depthStencilExtra = 0;
    bool m_captureDepth = false;
    bool m_captureStencil = false;
    bool m_captureColor = false;
    bool m_overwriteRequested = false; // "-ow" on the line of the latest call
    bool m_pending = false;
};

} // namespace framework_commands
} // namespace quillomard
