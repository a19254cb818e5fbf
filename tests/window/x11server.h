// An X server of a test's own (Xvfb on a free display) and a second client
// on it that plays the window manager's and the person's part: it finds the
// layer's windows by title, reads their geometry and properties back and
// sends them events.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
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

// An X server of its own on a free display, for the life of the object.
class VirtualServer
{
public:
    explicit VirtualServer(const std::string& binary)
    {
        int channel[2];
        if (pipe(channel) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
        {
            close(channel[0]);
            const std::string fd = std::to_string(channel[1]);
            execl(binary.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24",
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

} // namespace quillomard::testing
