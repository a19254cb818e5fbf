/*
 * Puts a window's pixel buffer on the server, reads single pixels back, and keeps opacity and the
 * shape in step with the layered settings. Present sends the buffer's words unchanged when the
 * visual takes them, or else converts the requested area channel by channel, then rebuilds the
 * shape from the whole buffer. SetLayered records the settings that Present later uses, so a new
 * colour key takes effect at the next Present. Present and ReadPixel take the connection's lock
 * just long enough to find the client area's offset.
 */
#include "platform/window/x11/x11drawing.h"

#include "platform/window/x11/x11connection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <vector>

namespace quillomard::platform::window::x11
{

namespace
{

// Counts the zero bits below the mask's lowest set bit: 0xF800 gives 11. An empty mask gives 0
// instead of looping for ever.
unsigned long MaskShift(unsigned long mask)
{
    unsigned long shift = 0;
    while (mask && !(mask & 1))
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Counts the run of ones starting at the lowest set bit: 0xF800 gives 5, an empty mask 0.
unsigned long MaskBits(unsigned long mask)
{
    unsigned long bits = 0;
    mask >>= MaskShift(mask);
    while (mask & 1)
    {
        mask >>= 1;
        ++bits;
    }
    return bits;
}

// A 0..255 channel into the visual's mask, and back.
unsigned long ToVisual(unsigned int value, unsigned long mask)
{
    const unsigned long bits = MaskBits(mask);
    return ((static_cast<unsigned long>(value) >> (8 - std::min(bits, 8ul))) << MaskShift(mask)) &
           mask;
}

// Scales by the channel's largest value, so a full channel comes back as 255: with mask 0xF800, 31
// gives 255 and 16 gives 131. An empty mask would divide by zero, hence the early return.
unsigned int FromVisual(unsigned long pixel, unsigned long mask)
{
    const unsigned long bits = MaskBits(mask);
    if (bits == 0)
        return 0;
    const unsigned long value = (pixel & mask) >> MaskShift(mask);
    return static_cast<unsigned int>(value * 255 / ((1ul << bits) - 1));
}

// The colour key: the window's shape leaves out the pixels of the key colour.
void ApplyColorKey(X11Window& w, const WindowPixels& pixels)
{
    Connection& connection = TheConnection();
    if (!connection.shape)
        return;
    if (!w.layered || !(w.layeredFlags & LWA_COLORKEY))
    {
        // A mask of 0 (None) gives the window its plain rectangular shape back. This path never
        // touches pixels, so SetLayered may pass an empty WindowPixels.
        XShapeCombineMask(connection.display, w.xid, ShapeBounding, 0, 0, 0, ShapeSet);
        return;
    }
    // A COLORREF has red in its low byte, the buffer's words have it in bits 16 to 23: 0x0080FF
    // becomes 0xFF8000. The top byte is left out of the comparisons below.
    const std::uint32_t key = ((w.key & 0xFF) << 16) | (w.key & 0xFF00) | ((w.key >> 16) & 0xFF);
    std::vector<XRectangle> kept;
    for (unsigned int y = 0; y < pixels.height; ++y)
    {
        const std::uint32_t* row = pixels.pixels + static_cast<std::size_t>(y) * pixels.width;
        unsigned int x = 0;
        while (x < pixels.width)
        {
            while (x < pixels.width && (row[x] & 0xFFFFFF) == key)
                ++x;
            const unsigned int start = x;
            while (x < pixels.width && (row[x] & 0xFFFFFF) != key)
                ++x;
            // Each run of other colours becomes a rectangle one pixel high; a row ending in the
            // key colour leaves an empty run, which is dropped.
            if (x > start)
                kept.push_back(XRectangle{static_cast<short>(start), static_cast<short>(y),
                                          static_cast<unsigned short>(x - start), 1});
        }
    }
    // Rows go down and runs go right, which is the order YXBanded promises the server. If every
    // pixel has the key colour, the list is empty and nothing of the window shows.
    XShapeCombineRectangles(connection.display, w.xid, ShapeBounding, 0, 0, kept.data(),
                            static_cast<int>(kept.size()), ShapeSet, YXBanded);
}

} // namespace

void Present(BackendWindow* window, const WindowPixels& pixels, const RECT& area)
{
    Connection& connection = TheConnection();
    auto& w = static_cast<X11Window&>(*window);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    POINT at;
    {
        std::lock_guard lock(connection.lock);
        at = ContentOffset(w);
    }
    // area counts from the buffer's corner, at from the X window's: while covering with
    // requested.left 100, an area.left of 10 is drawn at x 110.
    at.x += area.left;
    at.y += area.top;
    if (connection.directPixels)
    {
        // The image borrows the caller's buffer without copying it.
        XImage* image = XCreateImage(connection.display, connection.visual,
                                     static_cast<unsigned int>(connection.depth), ZPixmap, 0,
                                     reinterpret_cast<char*>(pixels.pixels), pixels.width,
                                     pixels.height, 32, static_cast<int>(pixels.stride));
        if (!image)
            return;
        image->byte_order = LSBFirst; // the words are in the machine's order
        if (std::endian::native == std::endian::big)
            image->byte_order = MSBFirst;
        XPutImage(connection.display, w.xid, w.gc, image, area.left, area.top, at.x, at.y,
                  static_cast<unsigned int>(width), static_cast<unsigned int>(height));
        // XDestroyImage frees the data it finds, and this buffer is the caller's.
        image->data = nullptr;
        XDestroyImage(image);
    }
    else
    {
        XImage* image = XCreateImage(connection.display, connection.visual,
                                     static_cast<unsigned int>(connection.depth), ZPixmap, 0,
                                     nullptr, static_cast<unsigned int>(width),
                                     static_cast<unsigned int>(height), 32, 0);
        if (!image)
            return;
        // Allocated after the image exists, because Xlib works out bytes_per_line from the width
        // and padding. It must come from malloc, since XDestroyImage frees it.
        image->data = static_cast<char*>(
            std::malloc(static_cast<std::size_t>(image->bytes_per_line) * height));
        if (!image->data)
        {
            XDestroyImage(image);
            return;
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const std::uint32_t word =
                    pixels.pixels[static_cast<std::size_t>(area.top + y) * pixels.width +
                                  static_cast<std::size_t>(area.left + x)];
                XPutPixel(image, x, y,
                          ToVisual((word >> 16) & 0xFF, connection.visual->red_mask) |
                              ToVisual((word >> 8) & 0xFF, connection.visual->green_mask) |
                              ToVisual(word & 0xFF, connection.visual->blue_mask));
            }
        // This image holds the area alone, so its source corner is (0, 0), unlike the direct
        // path's.
        XPutImage(connection.display, w.xid, w.gc, image, 0, 0, at.x, at.y,
                  static_cast<unsigned int>(width), static_cast<unsigned int>(height));
        XDestroyImage(image);
    }
    // The shape depends on the colours just shown, so it is worked out again at every Present that
    // gets this far.
    ApplyColorKey(w, pixels);
    XFlush(connection.display);
}

COLORREF ReadPixel(BackendWindow* window, const WindowPixels&, int x, int y)
{
    Connection& connection = TheConnection();
    auto& w = static_cast<X11Window&>(*window);
    POINT offset;
    {
        std::lock_guard lock(connection.lock);
        offset = ContentOffset(w);
    }
    XImage* image =
        XGetImage(connection.display, w.xid, offset.x + x, offset.y + y, 1, 1, AllPlanes, ZPixmap);
    Wake();
    // The server refuses the read, for one, when the window is not viewable; IgnoreErrors swallows
    // the error and the null image is the sign of it.
    if (!image)
        return CLR_INVALID;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return RGB(static_cast<unsigned char>(FromVisual(pixel, connection.visual->red_mask)),
               static_cast<unsigned char>(FromVisual(pixel, connection.visual->green_mask)),
               static_cast<unsigned char>(FromVisual(pixel, connection.visual->blue_mask)));
}

void SetLayered(BackendWindow* window, bool layered, COLORREF key, unsigned char alpha,
                unsigned int flags)
{
    Connection& connection = TheConnection();
    auto& w = static_cast<X11Window&>(*window);
    w.layered = layered;
    w.key = key;
    w.layeredFlags = flags;
    if (layered && (flags & LWA_ALPHA))
    {
        // Xlib takes format 32 property data as longs, even where a long has 64 bits, so the value
        // must be an unsigned long.
        const unsigned long opacity = static_cast<unsigned long>(alpha) * 0xFFFFFFFFul / 255;
        XChangeProperty(connection.display, w.xid, connection.atoms.opacity, XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&opacity), 1);
    }
    else
        XDeleteProperty(connection.display, w.xid, connection.atoms.opacity);
    // Dropping the key needs no pixels and is done at once; setting one has to wait for Present,
    // which has the buffer.
    if (!layered || !(flags & LWA_COLORKEY))
        ApplyColorKey(w, WindowPixels{});
    XFlush(connection.display);
}

} // namespace quillomard::platform::window::x11
