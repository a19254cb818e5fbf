// One scenario both back ends run: a window shows and paints, then a person
// types 'A' and clicks into it. The messages it records must be the same.
#pragma once

#include "platform/window/window.h"

#include <string>
#include <vector>

namespace quillomard::testing
{

// Procedure fills messages and painted while the loops of RunInputScenario run; shown is read once
// they have ended. A caller compares messages with ExpectedScenarioMessages() and shown with
// scenario::kPaintColour.
struct InputScenario
{
    std::vector<std::string> messages; // key, character and button messages, in order
    bool painted = false;
    platform::COLORREF shown = platform::CLR_INVALID; // read back from the window
};

namespace scenario
{

// A window procedure has no context argument, so Procedure finds the run through this pointer. It
// has to be set before CreateWindowEx, which already sends messages, and stay set until
// DestroyWindow has returned.
inline InputScenario* g_current = nullptr;
constexpr platform::COLORREF kPaintColour = platform::RGB(0x33, 0x66, 0x99);

inline platform::LRESULT Procedure(platform::HWND hwnd, unsigned int message,
                                   platform::WPARAM wParam, platform::LPARAM lParam)
{
    using namespace platform;
    InputScenario& run = *g_current;
    auto add = [&](const std::string& text)
    {
        run.messages.push_back(text);
    };
    switch (message)
    {
    case WM_PAINT:
    {
        WindowPixels pixels;
        // The literal holds the components of kPaintColour, 33 66 99, below an opaque top byte.
        if (GetWindowPixels(hwnd, pixels))
            for (unsigned int i = 0; i < pixels.width * pixels.height; ++i)
                pixels.pixels[i] = 0xFF336699;
        // Without this the window would stay invalid and WM_PAINT would come again and again.
        ValidateRect(hwnd, nullptr);
        run.painted = true;
        return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
        // The press of 'A' gives "key down 65". The release carries both the up and the
        // previously-down bit, hence "key up 65 up was down".
        add(std::string(message == WM_KEYDOWN ? "key down " : "key up ") + std::to_string(wParam) +
            ((lParam & KEYDATA_UP) ? " up" : "") +
            ((lParam & KEYDATA_PREVDOWN) ? " was down" : ""));
        return 0;
    case WM_CHAR:
        add("char " + std::string(1, static_cast<char>(wParam)));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        add(std::string(message == WM_LBUTTONDOWN ? "left down " : "left up ") +
            std::to_string(GET_X_LPARAM(lParam)) + "," + std::to_string(GET_Y_LPARAM(lParam)) +
            " flags " + std::to_string(wParam));
        // The release is the last input injected, so the quit comes after everything worth
        // recording.
        if (message == WM_LBUTTONUP)
            PostQuitMessage(0);
        return 0;
    case WM_TIMER:
        // The extra entry makes the comparison fail where a lost message would otherwise hang the
        // loop.
        add("timed out");
        PostQuitMessage(1);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Runs until the messages so far are taken, or the time-out timer fires.
inline void RunUntilQuit()
{
    platform::MSG msg;
    while (platform::GetMessage(msg))
    {
        // Posts the WM_CHAR that is recorded as "char a" between key down and key up.
        platform::TranslateMessage(msg);
        platform::DispatchMessage(msg);
    }
}

} // namespace scenario

inline InputScenario RunInputScenario()
{
    using namespace platform;
    InputScenario run;
    scenario::g_current = &run;
    WNDCLASSEX windowClass;
    windowClass.lpfnWndProc = &scenario::Procedure;
    windowClass.className = "InputScenario";
    RegisterClassEx(windowClass);
    const HWND hwnd =
        CreateWindowEx(0, "InputScenario", "input", WS_POPUP, 50, 60, 160, 120, 0, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    SetTimer(hwnd, 1, 10000, nullptr); // a time-out that fails the scenario
    MSG msg;
    // Input is injected only after the first paint, when the window is on screen to receive it.
    while (!run.painted && GetMessage(msg))
        DispatchMessage(msg);

    keybd_event('A', 0, 0);
    keybd_event('A', 0, KEYEVENTF_KEYUP);
    // The window's corner is at (50, 60), so this screen point is (30, 40) in the expected
    // messages.
    mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 50 + 30, 60 + 40, 0);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0);
    scenario::RunUntilQuit();
    // Has to be read before DestroyWindow takes the window and its pixels away.
    run.shown = GetPixel(GetDC(hwnd), 10, 10);
    KillTimer(hwnd, 1);
    DestroyWindow(hwnd);
    UnregisterClass("InputScenario");
    scenario::g_current = nullptr;
    return run;
}

inline const std::vector<std::string>& ExpectedScenarioMessages()
{
    // The 'a' is lower case because no Shift is held. The flags are the buttons down after the
    // event: 1 (MK_LBUTTON) on the press, 0 on the release.
    static const std::vector<std::string> expected{"key down 65", "char a", "key up 65 up was down",
                                                   "left down 30,40 flags 1",
                                                   "left up 30,40 flags 0"};
    return expected;
}

} // namespace quillomard::testing
