#include "platform/window/x11/x11connection.h"

#include "platform/saturating.h"
#include "platform/window/x11/x11events.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <thread>
#include <vector>

namespace quillomard::platform::window::x11
{

namespace
{

// The server went away: the layer's windows are gone with it, but the
// process goes on (Xlib would end it). Xlib may have left its display locked
// on the thread that ran into the break (the event thread may then wait for
// it for ever), so the layer hears of it from a thread of its own, which
// holds no Xlib lock while it waits for the layer's.
void MarkLost()
{
    if (!TheConnection().lost.exchange(true))
        std::thread(&ReportWindowSystemLost).detach();
}

// Xlib took its display lock for this thread before it called here and keeps
// it once this returns; given back, another thread's Xlib call that was
// under way when the server went returns instead of waiting for it for ever.
void ServerLost(Display* display, void*)
{
    XUnlockDisplay(display);
    MarkLost();
}

int ConnectionBroken(Display*)
{
    MarkLost();
    return 0;
}

// Every request is asynchronous; a failed one (a window gone meanwhile) is ignored.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// The refresh rate from the RandR library when it is there; 60 otherwise.
unsigned int RefreshRate()
{
    static const unsigned int rate = []
    {
        const Connection& x = TheConnection();
        void* library = dlopen("libXrandr.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return 60u;
        using GetInfo = void* (*)(Display*, ::Window);
        using GetRate = short (*)(void*);
        using FreeInfo = void (*)(void*);
        auto getInfo = reinterpret_cast<GetInfo>(dlsym(library, "XRRGetScreenInfo"));
        auto getRate = reinterpret_cast<GetRate>(dlsym(library, "XRRConfigCurrentRate"));
        auto freeInfo = reinterpret_cast<FreeInfo>(dlsym(library, "XRRFreeScreenConfigInfo"));
        unsigned int found = 60;
        if (getInfo && getRate && freeInfo)
            if (void* info = getInfo(x.display, x.root))
            {
                const short current = getRate(info);
                if (current > 0)
                    found = static_cast<unsigned int>(current);
                freeInfo(info);
            }
        return found;
    }();
    return rate;
}

} // namespace

Connection& TheConnection()
{
    static Connection* connection = new Connection;
    return *connection;
}

std::vector<unsigned long> ReadProperty(::Window window, Atom property, Atom type, long count)
{
    Connection& connection = TheConnection();
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(connection.display, window, property, 0, count, False, type, &actual,
                           &format, &items, &after, &data) == Success &&
        data && (type == AnyPropertyType || actual == type) && format == 32)
        values.assign(reinterpret_cast<unsigned long*>(data),
                      reinterpret_cast<unsigned long*>(data) + items);
    if (data)
        XFree(data);
    return values;
}

bool Connect()
{
    Connection& x = TheConnection();
    if (!XInitThreads())
        return false;
    x.display = XOpenDisplay(nullptr);
    if (!x.display)
        return false;
    XSetErrorHandler(&IgnoreErrors);
    XSetIOErrorHandler(&ConnectionBroken);
    XSetIOErrorExitHandler(x.display, &ServerLost, nullptr);
    x.screen = DefaultScreen(x.display);
    x.root = RootWindow(x.display, x.screen);
    x.visual = DefaultVisual(x.display, x.screen);
    x.depth = DefaultDepth(x.display, x.screen);
    x.directPixels = x.visual->c_class == TrueColor && (x.depth == 24 || x.depth == 32) &&
                     x.visual->red_mask == 0xFF0000 && x.visual->green_mask == 0x00FF00 &&
                     x.visual->blue_mask == 0x0000FF;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    x.shape = XShapeQueryExtension(x.display, &eventBase, &errorBase);
    x.xtest = XTestQueryExtension(x.display, &eventBase, &errorBase, &major, &minor);
    Bool supported = False;
    XkbSetDetectableAutoRepeat(x.display, True, &supported);
    x.detectableRepeat = supported;
    x.numLockMask = NumLockMask(x.display);
    const char* names[] = {"WM_PROTOCOLS",
                           "WM_DELETE_WINDOW",
                           "_NET_WM_NAME",
                           "UTF8_STRING",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_ABOVE",
                           "_NET_WM_WINDOW_OPACITY",
                           "_MOTIF_WM_HINTS",
                           "_NET_WORKAREA",
                           "_NET_ACTIVE_WINDOW",
                           "WM_STATE",
                           "_NET_WM_STATE_FULLSCREEN",
                           "_NET_SUPPORTED",
                           "_NET_SUPPORTING_WM_CHECK"};
    constexpr int kAtoms = static_cast<int>(std::size(names));
    Atom atoms[kAtoms];
    XInternAtoms(x.display, const_cast<char**>(names), kAtoms, False, atoms);
    x.atoms = Atoms{atoms[0], atoms[1], atoms[2], atoms[3],  atoms[4],  atoms[5],  atoms[6],
                    atoms[7], atoms[8], atoms[9], atoms[10], atoms[11], atoms[12], atoms[13]};
    if (pipe2(x.wake, O_NONBLOCK | O_CLOEXEC) != 0)
        return false;
    StartEventThread();
    return true;
}

void Wake()
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(TheConnection().wake[1], &byte, 1);
}

X11Window* Lookup(::Window xid)
{
    const Connection& x = TheConnection();
    auto entry = x.windows.find(xid);
    return entry == x.windows.end() ? nullptr : entry->second;
}

RECT ServerRect(const RECT& r)
{
    const std::int64_t width = std::max(1, r.right - r.left);
    const std::int64_t height = std::max(1, r.bottom - r.top);
    return RECT{r.left, r.top, SaturateToInt32(r.left + width), SaturateToInt32(r.top + height)};
}

POINT ContentOffset(const X11Window& w)
{
    return w.covering ? POINT{w.requested.left, w.requested.top} : POINT{0, 0};
}

bool GetDesktop(DisplaySettings& settings)
{
    const Connection& x = TheConnection();
    settings.width = static_cast<unsigned int>(DisplayWidth(x.display, x.screen));
    settings.height = static_cast<unsigned int>(DisplayHeight(x.display, x.screen));
    settings.bitsPerPixel = 32;
    settings.frequency = RefreshRate();
    Wake();
    return true;
}

bool GetWorkArea(RECT& area)
{
    const Connection& x = TheConnection();
    area = RECT{0, 0, DisplayWidth(x.display, x.screen), DisplayHeight(x.display, x.screen)};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x.display, x.root, x.atoms.workArea, 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32 && count >= 4)
    {
        const long* values = reinterpret_cast<long*>(data);
        area =
            RECT{static_cast<int>(values[0]), static_cast<int>(values[1]),
                 static_cast<int>(values[0] + values[2]), static_cast<int>(values[1] + values[3])};
    }
    if (data)
        XFree(data);
    Wake();
    return true;
}

} // namespace quillomard::platform::window::x11
