/*
 * Parses the options into members, then either captures at once or registers with the kernel and
 * captures from the frame callback. Both routes end in the same capture routine, which picks the
 * file names, grabs each requested buffer, saves it and reports the result. The request lives in
 * members because a delayed capture runs after the parsing call has returned.
 */
#include "framework/screenshotcmd.h"

#include "basetools/constructs.h"
#include "basetools/effectors.h"
#include "basetools/filesystem.h"
#include "basetools/namedparameter.h"
#include "basetools/stringutils.h"
#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodec.h"
#include "dataobjects/datacodecio.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/imagebase.h"
#include "framework/frameworkcommands.h"
#include "framework/kernel.h"
#include "framework/videorenderer.h"
#include "framework/videosubsystem.h"
#include "gui/component.h"

#include <algorithm>
#include <limits>

namespace quillomard::framework_commands
{

// ---- Callbacks ---------------------------------------------------------------------

ScreenShotCmd::ScreenShotCallback::~ScreenShotCallback() = default;

ScreenShotCmd::ScreenShotCallback_AutoHideComponent::ScreenShotCallback_AutoHideComponent(
    gui::Component* target)
{
    SetAutoHideTarget(target);
}

void ScreenShotCmd::ScreenShotCallback_AutoHideComponent::SetAutoHideTarget(gui::Component* target)
{
    m_target = target;
    // The remembered visibility belonged to the former target; without this, a new one could be
    // shown though it had not been hidden.
    m_wasVisible = false;
}

void ScreenShotCmd::ScreenShotCallback_AutoHideComponent::PreScreenShot()
{
    if (m_target == nullptr)
        return;
    // Must be read before hiding, or it would record the component as invisible and it would not
    // come back afterwards.
    m_wasVisible = m_target->IsVisible();
    m_target->ShowTopLevel(false, true);
}

void ScreenShotCmd::ScreenShotCallback_AutoHideComponent::PostScreenShot()
{
    if (m_target != nullptr && m_wasVisible)
        m_target->ShowTopLevel(true, false);
}

// ---- Command -----------------------------------------------------------------------

ScreenShotCmd::ScreenShotCmd(ScreenShotCallback* callback)
    : m_callback(callback), m_fileFormat(signal_codec_parameters::Value_ImageFileFormat_Default)
{
    SetDefaultName(s_szDefaultName);
    SetShortDesc("Capture current state of frame-buffer");
}

ScreenShotCmd::~ScreenShotCmd()
{
    DeletePointer(m_callback);
    // A command with a pending capture is still in the kernel's list, and the kernel would
    // otherwise call a destroyed object.
    LeaveFrameObservers();
}

void ScreenShotCmd::LeaveFrameObservers()
{
    // The flag mirrors membership in the observer list: set after registering and cleared when
    // OnFrame asks for removal, so nothing is unregistered twice.
    if (!m_pending)
        return;
    m_pending = false;
    // Uses the pointer form, since the command may be destroyed when no kernel exists.
    if (Kernel* kernel = Kernel::InstancePtr())
        kernel->UnregisterFrameObserver(this);
}

void ScreenShotCmd::SetSerialNumberWidth(unsigned int width)
{
    // A width of 12, for example, is stored as 8.
    m_serialNumberWidth = std::min(width, kMaxSerialNumberWidth);
}

void ScreenShotCmd::SetBufferTypeSuffixes(const std::string& color, const std::string& depth,
                                          const std::string& stencil)
{
    m_colorSuffix = color;
    m_depthSuffix = depth;
    m_stencilSuffix = stencil;
}

void ScreenShotCmd::GetBufferTypeSuffixes(std::string& color, std::string& depth,
                                          std::string& stencil) const
{
    color = m_colorSuffix;
    depth = m_depthSuffix;
    stencil = m_stencilSuffix;
}

bool ScreenShotCmd::ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                                    const std::string& /*commandLine*/)
{
    // Kept by address and written to when the capture runs, so for a delayed capture the stream
    // must live until the target frame.
    m_out = &out;
    // These members keep their values between calls, so they are cleared before the options of
    // this line are applied.
    m_colorExtra = 0;
    m_depthStencilExtra = 0;
    if (parser.GetOption(s_szOptionFront))
        m_colorExtra = VideoSubsystem::CaptureBuffer_Front;
    const bool all = parser.GetOption(s_szOptionAll);
    m_captureDepth = all || parser.GetOption(s_szOptionDepth);
    m_captureStencil = all || parser.GetOption(s_szOptionStencil);
    m_captureColor = all || parser.GetOption(s_szOptionColor);
    // Colour is the default only when no other buffer is asked for: "depth" alone saves depth,
    // "depth color" saves both.
    if (!m_captureDepth && !m_captureStencil)
        m_captureColor = true;
    m_overwriteRequested = parser.GetOption(s_szOptionOverwrite);

    if (parser.GetOption(s_szOptionImmediate))
    {
        CaptureScreenShot();
        return true;
    }
    Kernel& kernel = Kernel::Instance();
    VideoRenderer* const renderer = kernel.GetActiveVideoRendererPtr();
    // Leaves before the callback is told, so nothing is hidden for a capture that will not be
    // scheduled.
    if (renderer == nullptr)
        return true;
    // At frame count 10 with one back buffer the target is 10 + 1 + 1 = 12, which leaves time for
    // frames begun with the console visible to pass through.
    m_targetFrame =
        kernel.GetFrameCount() + renderer->GetVideoConfig().FrameBuffer.BackBufferCount + 1;
    if (m_callback != nullptr)
        m_callback->PreScreenShot();
    kernel.RegisterFrameObserver(this);
    m_pending = true;
    return true;
}

void ScreenShotCmd::OnFrame(bool& remove, unsigned int frameCount, double /*timeDelta*/)
{
    // The observer is called for other frames too and ignores them until the counter equals the
    // target.
    if (frameCount != m_targetFrame)
        return;
    // Cleared together with the request for removal, so the destructor does not unregister an
    // observer that has already left.
    m_pending = false;
    remove = true;
    if (CaptureScreenShot() && m_callback != nullptr)
        m_callback->PostScreenShot();
}

// Serial 7 with width 4, the default base name and colour suffix and the extension ".png" gives
// "screenshot.0007.color.png". The extension must bring its own dot or be empty.
void ScreenShotCmd::MakeFileNames(unsigned int serial, const std::string& extension,
                                  std::string (&names)[3]) const
{
    std::string stem = m_baseFilename;
    if (m_serialNumberWidth != 0)
    {
        std::string digits = ToString(serial);
        // Padding only lengthens: 7 becomes "0007", while 12345 keeps all five digits at width 4.
        // The test also keeps the unsigned subtraction from wrapping.
        if (digits.size() < m_serialNumberWidth)
            digits.insert(0, m_serialNumberWidth - digits.size(), '0');
        stem += '.';
        stem += digits;
    }
    const bool captures[3] = {m_captureColor, m_captureDepth, m_captureStencil};
    const std::string* suffixes[3] = {&m_colorSuffix, &m_depthSuffix, &m_stencilSuffix};
    for (unsigned int i = 0; i < 3; ++i)
    {
        // The array is reused for one serial after another. An empty name marks a buffer not
        // requested, and the search for free files skips it.
        names[i].clear();
        if (!captures[i])
            continue;
        names[i] = stem;
        if (!suffixes[i]->empty())
        {
            names[i] += '.';
            names[i] += *suffixes[i];
        }
        names[i] += extension;
    }
}

bool ScreenShotCmd::CaptureScreenShot()
{
    VideoRenderer* const renderer = Kernel::Instance().GetActiveVideoRendererPtr();
    if (renderer == nullptr)
        return false;
    std::ostream& out = *m_out;

    // Without a codec manager nothing can be saved; every buffer reports it.
    DataCodecManager* const codecs = DataCodecManager::InstancePtr();
    // Either the lasting setting or the option on this line is enough. The result steers both the
    // serial search and the encoder's parameter.
    const bool overwrite = m_allowFileOverwrite || m_overwriteRequested;
    std::string found;
    NamedParameterList params;
    if (codecs != nullptr)
    {
        codecs->GetDefaultFileFormatExtension(DataCategory_Image, m_fileFormat, found,
                                              m_fileExtension);
        params = codecs->GetEncoderDefaultParamList(DataCategory_Image);
        params.Insert(NamedParameter(data_codec_parameters::Param_FileOverwrite, overwrite), true);
    }
    std::string extension;
    // With no extension found the names end without a trailing dot.
    if (!found.empty())
    {
        extension = '.';
        extension += found;
    }

    // The first serial from the current one whose files are all free; the
    // serial is not part of the names when its width is 0.
    unsigned int serial = m_serialNumber;
    std::string names[3];
    MakeFileNames(serial, extension, names);
    const auto taken = [&names]()
    {
        return std::any_of(std::begin(names), std::end(names),
                           [](const std::string& name)
                           { return !name.empty() && file_system::FileExists(name); });
    };
    // All requested buffers share one serial, so if only the depth file of serial 3 exists, colour
    // moves on to 4 as well. Width 0 must skip the loop, because the names would not change from
    // one serial to the next. The last test ends the search at the largest value instead of
    // wrapping to 0.
    while (!overwrite && m_serialNumberWidth != 0 && taken() &&
           serial != std::numeric_limits<unsigned int>::max())
        MakeFileNames(++serial, extension, names);

    // The rows follow the colour, depth, stencil order of the names, as one index serves both
    // arrays.
    const struct
    {
        bool capture;
        unsigned int selector;
        const char* name;
    } buffers[3] = {
        {m_captureColor, VideoSubsystem::CaptureBuffer_Color + m_colorExtra, "color"},
        {m_captureDepth, VideoSubsystem::CaptureBuffer_Depth + m_depthStencilExtra, "depth"},
        {m_captureStencil, VideoSubsystem::CaptureBuffer_Stencil + m_depthStencilExtra, "stencil"},
    };
    bool saved = false;
    for (unsigned int i = 0; i < 3; ++i)
    {
        if (!buffers[i].capture)
            continue;
        AutoPtr<ImageBase> image;
        // Evaluated left to right: the image is dereferenced only after the capture succeeded and
        // delivered one, and saving is tried only with a codec manager present.
        const bool done = renderer->CaptureFrameBuffer(image, buffers[i].selector, true) &&
                          !!image && codecs != nullptr &&
                          SaveImage(*image, names[i], m_fileFormat, &params);
        if (done)
            out << "Saved " << buffers[i].name << "-buffer to: " << names[i] << "\n";
        else
            out << e_error << "Failed to save " << buffers[i].name << "-buffer.\n" << e_info;
        saved = saved || done;
    }
    // Counts on from the serial actually used: starting at 0 with files 0 to 2 present, serial 3
    // is saved and 4 is stored.
    if (saved)
        m_serialNumber = serial + 1;
    out.flush();
    // True even if every buffer failed, because OnFrame uses the result to decide whether
    // PostScreenShot runs, and a hidden component must be shown again after a failed save too.
    return true;
}

void ScreenShotCmd::DumpHelp(std::ostream& out, const CommandLineParser& parser)
{
    out << "Options:\n";
    // Each row gives the option, a value type, which is null for these plain switches, and its
    // description.
    DumpHelpLines(
        out, parser,
        {{s_szOptionImmediate, nullptr, "immediate-mode\n"},
         {s_szOptionOverwrite, nullptr, "allow file-overwrite\n"},
         {s_szOptionColor, nullptr, "capture color buffer\n"},
         {s_szOptionDepth, nullptr, "capture depth buffer\n"},
         {s_szOptionStencil, nullptr, "capture stencil buffer\n"},
         {s_szOptionAll, nullptr, "capture all buffers\n"},
         {s_szOptionFront, nullptr, "get front buffer instead of back (applies to color only)\n"}});
    out << "Default behavior:\n\tscreenshot of color back-buffer\n"
        << "Notes:\n"
        << "\tStandard (delayed) screenshot captures the next frame.\n"
        << "\tIn the process of capturing the frame it calls registered\n"
        << "\tcallbacks which should by default hide the console while\n"
        << "\tthe capture is in progress. This procedure enables the user\n"
        << "\tto open the console, type the screenshot command, and obtain\n"
        << "\tthe clean screenshot without the console in front.\n"
        << "\tImmediate-mode screenshot captures the current frame and\n"
        << "\tbypasses the callbacks. This can be used if the console itself\n"
        << "\tshould be visible.\n";
}

} // namespace quillomard::framework_commands
