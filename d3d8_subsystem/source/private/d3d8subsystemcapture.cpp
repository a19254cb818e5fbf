// The colour capture of the Direct3D 8 video subsystem (its other parts are in
// d3d8subsystem.cpp).
#include "d3d8subsystem.h"

#include "basetools/platforminfo.h"
#include "d3d8tools/surfaces.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/sampleformat.h"
#include "mathtools/color.h"
#include "platform/desktop.h"

#include <algorithm>

namespace quillomard
{

using namespace platform;

namespace
{

// The buffer argument packs the kind of data in bits 0 to 7 and the choice of buffer in bits 8 to
// 15, 0 for back and 1 for front, while bits 16 to 23 must be zero. CaptureBuffer_Color | 0x100
// thus asks for the front buffer's colour, and 0x200 gives choice 2, which is refused.
constexpr unsigned int kKindMask = 0xFF;
constexpr unsigned int kChoiceShift = 8;
constexpr unsigned int kChoiceMask = 0xFF;
constexpr unsigned int kReservedMask = 0xFF0000;

// Releases a surface on every way out.
class SurfaceReference
{
public:
    SurfaceReference() = default;
    ~SurfaceReference()
    {
        if (m_surface != nullptr)
            m_surface->Release();
    }
    SurfaceReference(const SurfaceReference&) = delete;
    SurfaceReference& operator=(const SurfaceReference&) = delete;

    // Meant for a call that creates or fetches a surface and writes its pointer here. Use it once
    // per object, since a second write would lose the reference already held.
    IDirect3DSurface8** Out() { return &m_surface; }
    IDirect3DSurface8* Get() const { return m_surface; }

private:
    IDirect3DSurface8* m_surface = nullptr;
};

// A new A8R8G8B8 image of the surface's bytes, rows x columns; null when the
// copy fails.
ImageBase* CopyToNewImage(IDirect3DSurface8& surface, unsigned int rows, unsigned int columns)
{
    // The AutoPtr owns the image until the copy has succeeded, so a failed copy deletes it.
    AutoPtr<ImageBase> image(ManufactureImage(e_sf_A8R8G8B8, rows, columns), true);
    if (!d3d8_tools::CopySurfaceToImage(surface, *image))
        return nullptr;
    // Ownership passes to the caller, which must wrap the raw pointer at once.
    return image.Release();
}

} // namespace

bool d3d8_subsystem::CaptureFrameBuffer(AutoPtr<ImageBase>& image, unsigned int buffer, bool)
{
    // Emptied before the checks, so a refused call never leaves the caller with an earlier
    // picture.
    image.Reset(nullptr, false);
    const unsigned int choice = (buffer >> kChoiceShift) & kChoiceMask;
    // Without a device the call ends here, before m_window is dereferenced.
    if (m_d3dDevice == nullptr || (buffer & kReservedMask) != 0 || choice > 1)
        return false;
    const unsigned int clientWidth = m_window->GetClientAreaWidth();
    const unsigned int clientHeight = m_window->GetClientAreaHeight();
    // Colour only: depth, stencil and anything else are refused.
    if ((buffer & kKindMask) != CaptureBuffer_Color)
        return false;
    const bool captured = choice == 1 ? CaptureFrontBuffer(image, clientWidth, clientHeight)
                                      : CaptureBackBuffer(image, clientWidth, clientHeight);
    if (!captured)
        image.Reset(nullptr, false);
    return image.Get() != nullptr;
}

// Direct3D 8 delivers the front buffer as the whole screen, even for a windowed device, so the
// method fetches a picture of display size and then cuts the client area out of it.
bool d3d8_subsystem::CaptureFrontBuffer(AutoPtr<ImageBase>& image, unsigned int clientWidth,
                                        unsigned int clientHeight)
{
    D3DDISPLAYMODE mode;
    SurfaceReference surface;
    // The order matters: the mode gives the size of the surface, and the surface must exist before
    // GetFrontBuffer can fill it. The first failure skips the remaining calls.
    if (m_d3dDevice->GetDisplayMode(&mode) != D3D_OK ||
        m_d3dDevice->CreateImageSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, surface.Out()) !=
            D3D_OK ||
        m_d3dDevice->GetFrontBuffer(surface.Get()) != D3D_OK)
        return false;
    AutoPtr<ImageBase> screen(CopyToNewImage(*surface.Get(), mode.Height, mode.Width), true);
    if (!screen)
        return false;
    if (mode.Width == clientWidth && mode.Height == clientHeight)
    {
        image = screen;
        return true;
    }

    // Cut out the client area: the part that lies on the desktop keeps its
    // place in the client area, the rest is grey. The front buffer starts at
    // the desktop's origin, the client area at its own origin on the screen.
    RECT visible;
    m_window->GetVisibleClientAreaScreenCoords(visible);
    POINT clientOrigin{0, 0};
    ClientToScreen(m_window->GetHWND(), clientOrigin);
    DisplaySettings desktop;
    platform_info::GetDesktopDisplayMode(desktop);

    AutoPtr<ImageBase> client(ManufactureImage(e_sf_A8R8G8B8, clientHeight, clientWidth), true);
    Fill_ARGB(*client, color4b::GRAY);
    const long width = static_cast<long>(clientWidth);
    const long height = static_cast<long>(clientHeight);
    // A window hanging 50 pixels off the left edge of a desktop at 0 has clientOrigin.x = -50 and
    // visible.left = 0. With a client width of 640 this gives destination column 50, source column
    // 0 and 590 columns to copy, and the left 50 columns stay grey.
    const long destinationColumn = std::clamp<long>(long{visible.left} - clientOrigin.x, 0, width);
    const long destinationRow = std::clamp<long>(long{visible.top} - clientOrigin.y, 0, height);
    const long sourceColumn =
        std::clamp<long>(long{visible.left} - desktop.left, 0, long{mode.Width});
    const long sourceRow = std::clamp<long>(long{visible.top} - desktop.top, 0, long{mode.Height});
    // The block fits into both images whatever the rectangle says.
    const long columns = std::min({std::clamp<long>(long{visible.right} - visible.left, 0, width),
                                   width - destinationColumn, long{mode.Width} - sourceColumn});
    const long rows = std::min({std::clamp<long>(long{visible.bottom} - visible.top, 0, height),
                                height - destinationRow, long{mode.Height} - sourceRow});
    // With nothing visible the copy is skipped and the capture still succeeds with an all-grey
    // image. The test also keeps negative counts out of the unsigned casts.
    if (columns > 0 && rows > 0)
        CopySamples2D(
            *client, *screen, static_cast<unsigned int>(rows), static_cast<unsigned int>(columns),
            static_cast<unsigned int>(destinationRow), static_cast<unsigned int>(destinationColumn),
            static_cast<unsigned int>(sourceRow), static_cast<unsigned int>(sourceColumn), false);
    image = client;
    return true;
}

// Goes through an image surface because a back buffer can be locked for reading only if the device
// was created that way.
bool d3d8_subsystem::CaptureBackBuffer(AutoPtr<ImageBase>& image, unsigned int clientWidth,
                                       unsigned int clientHeight)
{
    // GetBackBuffer adds a reference that must be given back, as a device cannot be reset while
    // one is outstanding.
    SurfaceReference backBuffer;
    SurfaceReference surface;
    // A null rectangle list with count 0 copies the entire back buffer. CopyRects does not
    // stretch, so the target has to be large enough for it.
    if (m_d3dDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, backBuffer.Out()) != D3D_OK ||
        m_d3dDevice->CreateImageSurface(clientWidth, clientHeight, D3DFMT_A8R8G8B8,
                                        surface.Out()) != D3D_OK ||
        m_d3dDevice->CopyRects(backBuffer.Get(), nullptr, 0, surface.Get(), nullptr) != D3D_OK)
        return false;
    image.Reset(CopyToNewImage(*surface.Get(), clientHeight, clientWidth), true);
    return image.Get() != nullptr;
}

} // namespace quillomard
