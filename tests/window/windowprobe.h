// Test windows that record what reaches them, a recording process-wide hook
// and a message pump for the tests of the window area.
#pragma once

#include "basetools/toplevelwindow.h"
#include "platform/window/window.h"

#include <functional>
#include <string>
#include <vector>

namespace quillomard::testing
{

// Takes every message of the calling thread until none is left.
inline void Pump()
{
    platform::MSG msg;
    while (platform::PeekMessage(msg, platform::PM_REMOVE))
    {
        // A quit is taken and dropped without ending the loop, so messages behind it are still
        // delivered and no later loop of this thread meets it.
        if (msg.message == platform::WM_QUIT)
            continue;
        // Comes before the dispatch: translating a key press posts its WM_CHAR, which this same
        // loop then takes.
        platform::TranslateMessage(msg);
        platform::DispatchMessage(msg);
    }
}

// Posts a message to the window and pumps it.
inline void Deliver(platform::HWND hwnd, unsigned int message, platform::WPARAM wParam,
                    platform::LPARAM lParam)
{
    // Posted rather than sent, so the message passes through the queue and TranslateMessage like
    // input does. Pump also takes whatever else was waiting.
    platform::PostMessage(hwnd, message, wParam, lParam);
    Pump();
}

// A window that is ready for use once constructed and writes the notifications it overrides into
// events as text, in order of arrival. Tests compare these strings, so changing their wording or
// number format breaks them. The using declarations make members of the base class callable from
// tests.
class ProbeWindow : public TopLevelWindow
{
public:
    std::vector<std::string> events;

    explicit ProbeWindow(bool popup = true, bool emulate = true, unsigned long exStyle = 0)
        : TopLevelWindow(true)
    {
        CreateSystemWindow(0, popup ? platform::WS_POPUP : platform::WS_OVERLAPPEDWINDOW, exStyle);
        EnableSystemCommandEmulation(emulate);
        Show();
        // Pumped before the clearing, so that what creation and showing cause is recorded and
        // thrown away; the other order would leave it to turn up in the test. A test therefore
        // starts with an empty list.
        Pump();
        events.clear();
    }
    ~ProbeWindow() override = default;

    using TopLevelWindow::CacheGeometryParameters;
    using TopLevelWindow::EnableCloseThroughAltF4;
    using TopLevelWindow::EnableMenuThroughAltSpace;
    using TopLevelWindow::EnableMenuThroughF10;
    using TopLevelWindow::EnableSystemCommandEmulation;
    using TopLevelWindow::GetCurrentMouseArea;
    using TopLevelWindow::GetGeometryStringClientW;
    using TopLevelWindow::GetGeometryStringWindowW;
    using TopLevelWindow::IsKeyDown;
    using TopLevelWindow::IsKeyToggled;
    using TopLevelWindow::IsSystemCommandEmulationEnabled;
    using TopLevelWindow::MouseHitTest;
    using TopLevelWindow::PostRepaint;

    bool HasEvent(const std::string& event) const
    {
        // The whole text must match: "resized" does not find an entry that also carries the
        // action's number.
        for (const std::string& e : events)
            if (e == event)
                return true;
        return false;
    }

protected:
    void OnClose() override { events.push_back("close"); }
    void OnMoved() override { events.push_back("moved"); }
    void OnResized(eResizeAction action) override
    {
        events.push_back("resized " + std::to_string(action));
    }
    void OnActivated(bool active) override
    {
        events.push_back(active ? "activated" : "deactivated");
    }
    void OnPaint() override
    {
        events.push_back("paint");
        // The one handler here that goes on to the base class; the others only record.
        TopLevelWindow::OnPaint();
    }
    void OnMouseEnter(eWindowArea area, unsigned int subCode) override
    {
        events.push_back("enter " + std::to_string(area) + " " + std::to_string(subCode));
    }
    void OnAlwaysOnTop(bool onTop) override { events.push_back(onTop ? "on top" : "not on top"); }
    void OnCommandAreaActivated(unsigned int subCode) override
    {
        events.push_back("command " + std::to_string(subCode));
    }
    void OnMouseMove(const win_utils::Point& p, unsigned int flags) override
    {
        // For example "move 12,30 1", with the flags last. Wheel and button entries leave the
        // flags out.
        events.push_back("move " + Text(p) + " " + std::to_string(flags));
    }
    void OnMouseWheel(int steps, const win_utils::Point& p, unsigned int) override
    {
        events.push_back("wheel " + std::to_string(steps) + " " + Text(p));
    }
    void OnMouseButtonLeft(bool down, const win_utils::Point& p, unsigned int) override
    {
        events.push_back(std::string(down ? "left down " : "left up ") + Text(p));
    }
    void OnMouseButtonRight(bool down, const win_utils::Point& p, unsigned int) override
    {
        events.push_back(std::string(down ? "right down " : "right up ") + Text(p));
    }
    void OnMouseButtonMiddle(bool down, const win_utils::Point& p, unsigned int) override
    {
        events.push_back(std::string(down ? "middle down " : "middle up ") + Text(p));
    }
    void OnKeyDown(unsigned int key, long) override
    {
        // The key is written as a decimal number, so 'A' gives "key down 65".
        events.push_back("key down " + std::to_string(key));
    }
    void OnKeyUp(unsigned int key, long) override
    {
        events.push_back("key up " + std::to_string(key));
    }
    void OnChar(char c) override { events.push_back(std::string("char ") + c); }

    static std::string Text(const win_utils::Point& p)
    {
        return std::to_string(p.x) + "," + std::to_string(p.y);
    }
};

// Records the phases of each message; an action may change them.
class RecordingHook : public MessageHook
{
public:
    struct Seen
    {
        // One message can give several entries, one for each phase the hook is called in.
        int phase;
        unsigned int message;
        platform::WPARAM wParam;
        // Kept as a bare value: if it carried a pointer, what it pointed to may be gone once the
        // message was handled.
        platform::LPARAM lParam;
    };
    std::vector<Seen> seen;
    // Optional; when empty, the hook only records. It gets result and handled by reference, so its
    // changes reach the caller of OnMessage.
    std::function<void(int, const WinMsg&, platform::LRESULT&, bool&)> action;

    void OnMessage(int phase, const WinMsg& message, platform::LRESULT& result,
                   bool& handled) override
    {
        // Recorded before the action runs, so messages the action itself causes are listed after
        // this one.
        seen.push_back({phase, message.message, message.wParam, message.lParam});
        if (action)
            action(phase, message, result, handled);
    }

    // The phases in which a message was seen, in order.
    std::vector<int> PhasesOf(unsigned int message) const
    {
        std::vector<int> phases;
        for (const Seen& s : seen)
            if (s.message == message)
                phases.push_back(s.phase);
        return phases;
    }
    bool Saw(unsigned int message, platform::WPARAM wParam, platform::LPARAM lParam) const
    {
        // The phase is not compared, so a match in one phase is enough; PhasesOf tells which
        // phases there were.
        for (const Seen& s : seen)
            if (s.message == message && s.wParam == wParam && s.lParam == lParam)
                return true;
        return false;
    }
};

} // namespace quillomard::testing
