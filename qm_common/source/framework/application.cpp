/*
 * Supplies the neutral defaults behind the kernel's hooks, so a derived class overrides just what
 * it needs. Most bodies are empty and leave reference arguments as the kernel filled them; the
 * ones that answer return a fixed value that lets the kernel carry on. FrameRenderVideo is the one
 * default that reaches back into the kernel, to clear the frame. GUI events arrive through
 * HandleMessage, which unpacks each message, calls the matching virtual GUIOn hook and returns its
 * answer. The plug-in descriptor at the end is how an application object gets created.
 */
#include "framework/application.h"

#include "basetools/effectors.h"
#include "framework/kernel.h"
#include "framework/videorenderer.h"
#include "gui/messages.h"

#include <ostream>

namespace quillomard
{

namespace
{

// The label is written as given, so the callers pad theirs with dots to line up the values. An
// empty value still gives a line with its label.
void DumpLine(std::ostream& out, unsigned int indent, const char* label, const std::string& value)
{
    out << TabEffector(indent) << label << value << newline;
}

} // namespace

// Labels are padded to 20 characters before the colon, the length of UserProfileDirectory; a
// longer new label means padding the others again.
void Application::StartupInfo::DumpPaths(std::ostream& out, unsigned int indent) const
{
    DumpLine(out, indent, "ProcessDirectory....: ", ProcessDirectory);
    DumpLine(out, indent, "UserHomeDirectory...: ", UserHomeDirectory);
    DumpLine(out, indent, "UserProfileDirectory: ", UserProfileDirectory);
    DumpLine(out, indent, "AppProfileDirectory.: ", AppProfileDirectory);
    DumpLine(out, indent, "AppLogFilename......: ", AppLogFilename);
}

// Here the padding goes to 19 characters, the length of AppProfileDirectory, so these labels
// cannot be shared with the dump above.
void Application::StartupResult::DumpPaths(std::ostream& out, unsigned int indent) const
{
    DumpLine(out, indent, "ProcessDirectory...: ", ProcessDirectory);
    DumpLine(out, indent, "AppProfileDirectory: ", AppProfileDirectory);
    DumpLine(out, indent, "AppLogFilename.....: ", AppLogFilename);
    DumpLine(out, indent, "AppWindowText......: ", AppWindowText);
}

Application::~Application() = default;

// Applications that keep this default all return the same value, so one that needs a key of its
// own has to override it.
UID Application::GetApplicationUID()
{
    return UID();
}

// With both parameters ignored, the kernel's proposals in the result stand unchanged; the same
// holds for the flags passed to QueryAutoInit.
void Application::BeginStartup(const StartupInfo&, StartupResult&) {}
void Application::QueryAutoInit(AutoInitInfo&) {}
void Application::Initialize() {}
void Application::EndStartup() {}
void Application::Cleanup(bool, const FailureDesc&) {}

// Unlike the other confirm hooks this one declines, since the default ConnectGenericExtensions
// would do nothing with an extension that was kept.
bool Application::ConfirmGenericExtension(const std::string&, const std::string&)
{
    return false;
}
void Application::ConnectGenericExtensions() {}
bool Application::ConfirmDirectInputVersion(unsigned int)
{
    return true;
}
// The priority is not assigned, so it keeps the value the caller put there.
bool Application::ConfirmHIDDriver(const std::string&, unsigned int, unsigned int&)
{
    return true;
}

void Application::QueryHIDConfig(DirectInputConfig&, unsigned int, unsigned int) {}
// The sense is the reverse of ConfirmHIDDriver: false is the answer that keeps the driver in use.
bool Application::QueryIgnoreHIDDriver(const std::string&)
{
    return false;
}
void Application::BeginConfirmHumanInterfaceDevices() {}
// Accepts every device, although the default ConnectHumanInterfaceDevice then ignores it; an
// application that wants input overrides the connect hook and can leave this one alone.
bool Application::ConfirmHumanInterfaceDevice(HumanInterfaceDevice&)
{
    return true;
}
void Application::EndConfirmHumanInterfaceDevices() {}
void Application::BeginConnectHumanInterfaceDevices(const DirectInputConfig&) {}
void Application::ConnectHumanInterfaceDevice(HumanInterfaceDevice&) {}
void Application::EndConnectHumanInterfaceDevices() {}
void Application::SetupAsyncHIDSampling() {}
void Application::DisconnectHumanInterfaceDevices() {}

void Application::FilterVideoProfile(const VideoProfile&, VideoProfile&) {}
bool Application::ConfirmVideoRenderer(const std::string&, const std::string&)
{
    return true;
}
void Application::QueryVideoConfig(std::string&, VideoConfig&, unsigned int, unsigned int) {}
void Application::PostCreateMainWindow(MainWindowProperties&, MainWindowGeometry&,
                                       const std::string&, const VideoConfig&, unsigned int)
{
}
void Application::PreDestroyMainWindow(const MainWindowGeometry&, const std::string&,
                                       const VideoConfig&)
{
}
void Application::OnVSyncUpdate(bool) {}
void Application::ConnectVideoRenderer(VideoRenderer&) {}
void Application::DisconnectVideoRenderer() {}
void Application::InitVideoRendererStates(bool) {}
void Application::CreateVideoResources(bool) {}
void Application::ReleaseVideoResources(bool) {}

void Application::GenericReconfig(unsigned int, unsigned int) {}
void Application::InitializeSubsystems(unsigned int, unsigned int) {}
void Application::CleanupSubsystems(unsigned int, unsigned int) {}
void Application::ConnectSubsystemsToAppWindow(platform::HWND, bool) {}
void Application::DisconnectSubsystemsFromAppWindow() {}
// Reporting ready each time means the default FixSubsystems is not needed; an override that can
// return false should come with a FixSubsystems that restores readiness, or frames go on being
// skipped.
bool Application::CheckSubsystems()
{
    return true;
}
void Application::FixSubsystems() {}

void Application::OnKernelLevelChanged(eKernelLevel) {}
void Application::OnWindowActive(bool) {}
void Application::OnWindowResize(unsigned int, unsigned int) {}

void Application::FrameBegin(double) {}
void Application::FrameSampleInput() {}
void Application::FrameUpdateStates(double) {}
void Application::FramePreRenderVideo() {}

// Each value follows the flag that switches it on. The stencil value 0 and the empty rectangle
// stand behind false flags and are mere fillers, so the empty rectangle does not mean that nothing
// is cleared.
gui::Renderer::ClearParams Application::MakeDefaultFrameClearParams()
{
    return gui::Renderer::ClearParams(true, color4b(0, 0, 128, 255), true, 1.0f, false, 0, false,
                                      gui::Rectangle(0.0f, 0.0f, 0.0f, 0.0f));
}

// The active renderer is taken by reference without a check, so this must run only while one is
// active, as it is between the kernel's frame hooks.
void Application::FrameRenderVideo()
{
    Kernel::Instance().GetActiveVideoRenderer().GetGUIRenderer().ClearBuffers(
        MakeDefaultFrameClearParams());
}

void Application::FrameRenderArea(const gui::InterleavedRenderArea&) {}
void Application::FramePostRenderVideo() {}
void Application::FrameEnd() {}

// This and the following GUIOn defaults return false, which HandleMessage passes on as not
// handled.
bool Application::GUIOnCommand(unsigned int)
{
    return false;
}
bool Application::GUIOnActivate(bool, bool)
{
    return false;
}
bool Application::GUIOnMouseCapture(bool)
{
    return false;
}
bool Application::GUIOnMouseEnterExit(bool, const vec2&)
{
    return false;
}
bool Application::GUIOnMouseQueryCursor(const gui::Cursor*&, const vec2&)
{
    return false;
}
bool Application::GUIOnMouseMove(bool, double, const vec2&)
{
    return false;
}
bool Application::GUIOnMouseWheel(int, const vec2&)
{
    return false;
}
bool Application::GUIOnMouseButton(bool, eMouseButton, bool, unsigned int, const vec2&)
{
    return false;
}
bool Application::GUIOnKeyboardQueryFocus(bool, eMouseButton, bool&, bool&)
{
    return false;
}
bool Application::GUIOnKeyboardFocus(bool)
{
    return false;
}
bool Application::GUIOnKeyboardKey(bool, eKey, unsigned int, char)
{
    return false;
}

// The id decides which message class the view is opened with, so the two must agree in each case.
// Hooks are virtual, so an override is reached from here without touching the switch.
bool Application::HandleMessage(gui::Message& message)
{
    using namespace gui;
    switch (message.id)
    {
    case e_mid_command:
        return GUIOnCommand(MessageView<Message_Command>(message)->GetCommandID());
    // Activation and deactivation are separate message kinds that share one hook, told apart by
    // its first argument; the by-mouse flag comes from a different class in each.
    case e_mid_activate:
        return GUIOnActivate(true, MessageView<Message_Activate>(message)->GetActivateByMouse());
    case e_mid_deactivate:
        return GUIOnActivate(false,
                             MessageView<Message_Deactivate>(message)->GetDeactivateByMouse());
    case e_mid_mouse_capture:
        return GUIOnMouseCapture(MessageView<Message_MouseCapture>(message)->GetCaptureBegin());
    case e_mid_mouse_enter_exit:
    {
        const MessageView<Message_MouseEnterExit> m(message);
        return GUIOnMouseEnterExit(m->GetMouseEnter(), m->GetPosition());
    }
    case e_mid_mouse_query_cursor:
    {
        const MessageView<Message_MouseQueryCursor> m(message);
        // The hook works on a local copy that starts as the message's own cursor. If the hook
        // leaves it alone, as the default does, the write-back changes nothing.
        const Cursor* cursor = m->GetCursor();
        const bool handled = GUIOnMouseQueryCursor(cursor, m->GetPosition());
        m->SetCursor(cursor);
        return handled;
    }
    case e_mid_mouse_move:
    {
        const MessageView<Message_MouseMove> m(message);
        return GUIOnMouseMove(m->GetHover(), m->GetHoverTimeSeconds(), m->GetPosition());
    }
    case e_mid_mouse_wheel:
    {
        const MessageView<Message_MouseWheel> m(message);
        return GUIOnMouseWheel(m->GetWheelDelta(), m->GetPosition());
    }
    case e_mid_mouse_button:
    {
        const MessageView<Message_MouseButton> m(message);
        return GUIOnMouseButton(m->GetButtonDown(), m->GetButtonCode(), m->GetDoubleClick(),
                                m->GetRepeatCount(), m->GetPosition());
    }
    case e_mid_keyboard_query_focus:
    {
        const MessageView<Message_KeyboardQueryFocus> m(message);
        bool wantFocus = m->GetWantFocus();
        bool needCharacterData = m->GetNeedCharacterData();
        // The answer is held back until both flags are stored, because returning at once would
        // lose them. They are stored even when the hook returns false.
        const bool handled = GUIOnKeyboardQueryFocus(m->GetFocusByMouse(), m->GetButtonCode(),
                                                     wantFocus, needCharacterData);
        m->SetWantFocus(wantFocus);
        m->SetNeedCharacterData(needCharacterData);
        return handled;
    }
    case e_mid_keyboard_focus:
        return GUIOnKeyboardFocus(MessageView<Message_KeyboardFocus>(message)->GetGotFocus());
    case e_mid_keyboard_key:
    {
        const MessageView<Message_KeyboardKey> m(message);
        return GUIOnKeyboardKey(m->GetKeyDown(), m->GetKeyCode(), m->GetRepeatCount(),
                                m->GetCharData());
    }
    // A message kind without a case ends here, so a new hook also needs its own case above.
    default:
        return false;
    }
}

// The type is fixed here, so derived descriptors pass their information without having to set it.
ApplicationPluginDescriptor::ApplicationPluginDescriptor(const PluginInfo& info)
    : PluginDescriptor(info, PluginType_Application)
{
}

ApplicationPluginDescriptor::~ApplicationPluginDescriptor() = default;

// Final in the class, so derived descriptors supply CreateApplication instead; its pointer is
// handed on as the base type, and ownership goes with it.
Plugin* ApplicationPluginDescriptor::CreatePlugin()
{
    return CreateApplication();
}

} // namespace quillomard
