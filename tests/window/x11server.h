// An X server of a test's own (Xvfb on a free display), a second client on
// it that plays the window manager's and the person's part (it finds the
// layer's windows by title, reads their geometry and properties back and
// sends them events), and a marker window through which a test waits for the
// server's events to reach the layer.
#pragma once

#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillomard::testing
{

// The Xvfb binary on the search path; empty when there is none.
inline std::string FindXvfb()
{
    const char* path = std::getenv("PATH");
    std::string directories = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= directories.size())
    {
        const std::size_t end = std::min(directories.find(':', start), directories.size());
        const std::filesystem::path candidate =
            std::filesystem::path(directories.substr(start, end - start)) / "Xvfb";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return {};
}

// An X server of its own on a free display, for the life of the object; its
// screen is kWidth x kHeight at 24 bits.
class VirtualServer
{
public:
    static constexpr unsigned int kWidth = 800;
    static constexpr unsigned int kHeight = 600;

    explicit VirtualServer(const std::string& binary)
    {
        int channel[2];
        if (pipe(channel) != 0)
            return;
        // Made before the fork: the child of a threaded process must not allocate.
        const std::string fd = std::to_string(channel[1]);
        const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid == 0)
        {
            // The server goes with the test, also when the test dies without
            // cleaning up (a sanitizer report): it holds the test's output.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(127);
            close(channel[0]);
            execl(binary.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(channel[1]);
        std::string number;
        char c = 0;
        while (read(channel[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(channel[0]);
        if (!number.empty())
            m_display = ":" + number;
    }
    ~VirtualServer()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    VirtualServer(const VirtualServer&) = delete;
    VirtualServer& operator=(const VirtualServer&) = delete;
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// A window's rectangle on the screen as the server has it.
struct ServerGeometry
{
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    bool operator==(const ServerGeometry&) const = default;
};

// A second client of the server. Errors go to the process's Xlib error
// handler (the back end's, which ignores them).
class PeerConnection
{
public:
    explicit PeerConnection(const std::string& display) : m_display(XOpenDisplay(display.c_str()))
    {
    }
    ~PeerConnection()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    PeerConnection(const PeerConnection&) = delete;
    PeerConnection& operator=(const PeerConnection&) = delete;

    ::Display* Get() const { return m_display; }
    ::Window Root() const { return DefaultRootWindow(m_display); }
    Atom Intern(const char* name) const { return XInternAtom(m_display, name, False); }

    // The top-level window with the title; 0 when there is none.
    ::Window FindByTitle(const std::string& title) const
    {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        ::Window found = 0;
        if (!XQueryTree(m_display, Root(), &root, &parent, &children, &count))
            return 0;
        for (unsigned int i = 0; i < count && !found; ++i)
        {
            char* name = nullptr;
            if (XFetchName(m_display, children[i], &name) && name)
            {
                if (title == name)
                    found = children[i];
                XFree(name);
            }
        }
        if (children)
            XFree(children);
        return found;
    }

    bool Exists(::Window window) const
    {
        XWindowAttributes attributes;
        return XGetWindowAttributes(m_display, window, &attributes) != 0;
    }

    std::optional<ServerGeometry> Geometry(::Window window) const
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes))
            return std::nullopt;
        int x = 0;
        int y = 0;
        ::Window child = 0;
        XTranslateCoordinates(m_display, window, Root(), 0, 0, &x, &y, &child);
        return ServerGeometry{x, y, static_cast<unsigned int>(attributes.width),
                              static_cast<unsigned int>(attributes.height)};
    }

    // The first 32-bit item of a CARDINAL property; nullopt when it is not set.
    std::optional<unsigned long> Cardinal(::Window window, Atom property) const
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::optional<unsigned long> value;
        if (XGetWindowProperty(m_display, window, property, 0, 1, False, XA_CARDINAL, &type,
                               &format, &count, &after, &data) == Success &&
            data && type == XA_CARDINAL && format == 32 && count == 1)
            value = reinterpret_cast<unsigned long*>(data)[0] & 0xFFFFFFFFul;
        if (data)
            XFree(data);
        return value;
    }

    // A client message to the window's owner, as a window manager sends it.
    void SendClientMessage(::Window window, Atom type, long first)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        event.xclient.data.l[0] = first;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
    }

    // What the close button of a window manager sends.
    void SendDelete(::Window window)
    {
        SendClientMessage(window, Intern("WM_PROTOCOLS"),
                          static_cast<long>(Intern("WM_DELETE_WINDOW")));
    }

private:
    ::Display* m_display;
};

// A request that waits for the server's reply on the back end's own
// connection: the server has carried out every request the back end made
// before it.
inline void LayerRoundTrip()
{
    platform::POINT point;
    platform::GetCursorPos(point);
}

// A hidden window of the layer's on the test's server. Events from the server
// reach the layer through the back end's event thread in the order the server
// made them; Settle relies on that: it has the peer send the marker a close
// request after everything the test did, and when the marker's WM_CLOSE
// comes, the thread has taken every message and geometry report made before
// it. One marker at a time.
class SettleMarker
{
public:
    explicit SettleMarker(PeerConnection& peer) : m_peer(peer)
    {
        using namespace platform;
        s_current = this;
        WNDCLASSEX windowClass;
        windowClass.lpfnWndProc = &Procedure;
        windowClass.className = "X11SettleMarker";
        RegisterClassEx(windowClass);
        m_hwnd =
            CreateWindowEx(0, "X11SettleMarker", "settle marker", WS_POPUP, 0, 0, 1, 1, 0, nullptr);
        LayerRoundTrip();
        m_xid = m_peer.FindByTitle("settle marker");
    }
    ~SettleMarker()
    {
        platform::DestroyWindow(m_hwnd);
        platform::UnregisterClass("X11SettleMarker");
        s_current = nullptr;
    }
    SettleMarker(const SettleMarker&) = delete;
    SettleMarker& operator=(const SettleMarker&) = delete;

    // The server has the marker window.
    bool Ready() const { return m_xid != 0; }

    // Takes the thread's messages until done() holds or the time-out passes.
    bool PumpUntil(const std::function<bool()>& done)
    {
        using namespace platform;
        m_timedOut = false;
        SetTimer(m_hwnd, kTimeOutTimer, kTimeOutMs, nullptr);
        MSG msg;
        while (!done() && !m_timedOut && GetMessage(msg))
        {
            TranslateMessage(msg);
            DispatchMessage(msg);
        }
        KillTimer(m_hwnd, kTimeOutTimer);
        return done();
    }

    // Every event the server made so far has reached the thread's windows.
    [[nodiscard]] bool Settle()
    {
        LayerRoundTrip();
        const unsigned int before = m_closes;
        m_peer.SendDelete(m_xid);
        return PumpUntil([this, before] { return m_closes > before; });
    }

    static constexpr unsigned int kTimeOutMs = 10000;

private:
    static constexpr std::uintptr_t kTimeOutTimer = 77;

    static platform::LRESULT Procedure(platform::HWND hwnd, unsigned int message,
                                       platform::WPARAM wParam, platform::LPARAM lParam)
    {
        if (s_current && message == platform::WM_CLOSE)
        {
            ++s_current->m_closes;
            return 0;
        }
        if (s_current && message == platform::WM_TIMER && wParam == kTimeOutTimer)
        {
            s_current->m_timedOut = true;
            return 0;
        }
        return platform::DefWindowProc(hwnd, message, wParam, lParam);
    }

    static inline SettleMarker* s_current = nullptr;
    PeerConnection& m_peer;
    platform::HWND m_hwnd = 0;
    ::Window m_xid = 0;
    unsigned int m_closes = 0;
    bool m_timedOut = false;
};

// A server of the test's own with the layer's X11 back end on it, the peer
// and a marker to settle on. The layer keeps the back end it chose, and its
// display, for the rest of the process, so a process hosts one such test.
class LayerOnServer
{
public:
    // Skips the test (GTEST_SKIP) without an Xvfb binary or when the process
    // hosted such a test already; fails it when the server does not start.
    void Start()
    {
        const std::string binary = FindXvfb();
        if (binary.empty())
            GTEST_SKIP() << "no Xvfb binary";
        static bool used = false;
        if (used)
            GTEST_SKIP() << "one server test a process: the window back end is chosen once";
        used = true;
        m_server = std::make_unique<VirtualServer>(binary);
        ASSERT_FALSE(m_server->Display().empty()) << "Xvfb did not start";
        setenv("DISPLAY", m_server->Display().c_str(), 1);
        unsetenv("QM_WINDOW_BACKEND");
        ASSERT_STREQ(platform::GetWindowBackendName(), "x11");
        m_peer = std::make_unique<PeerConnection>(m_server->Display());
        ASSERT_NE(m_peer->Get(), nullptr);
        m_marker = std::make_unique<SettleMarker>(*m_peer);
        ASSERT_TRUE(m_marker->Ready());
    }

    bool Started() const { return m_marker && m_marker->Ready(); }
    // Ends the server under the layer (the peer's connection first).
    void StopServer()
    {
        m_marker.reset();
        m_peer.reset();
        m_server.reset();
    }
    PeerConnection& Peer() { return *m_peer; }
    SettleMarker& Marker() { return *m_marker; }

private:
    std::unique_ptr<VirtualServer> m_server;
    std::unique_ptr<PeerConnection> m_peer;
    std::unique_ptr<SettleMarker> m_marker;
};

} // namespace quillomard::testing
