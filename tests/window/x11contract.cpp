// The X11 back end's harness for the contract suite: a server of the test's
// own (Xvfb), settled through a marker window, and the server's own
// account of a window's geometry.
#include "backendcontract.h"

// Xlib's macros (None, Bool, KeyPress, ...) come after everything else.
#include "x11server.h"

namespace quillomard::testing
{

namespace
{

class X11Contract final : public ContractBackend
{
public:
    void Start() override { m_x11.Start(); }
    bool Settle() override { return m_x11.Marker().Settle(); }
    platform::DisplaySettings Desktop() const override
    {
        return platform::DisplaySettings{VirtualServer::kWidth, VirtualServer::kHeight, 32, 60};
    }
    std::string SystemGeometry(platform::HWND hwnd) override
    {
        const ::Window xid = m_x11.Peer().FindByTitle(platform::GetWindowText(hwnd));
        const std::optional<ServerGeometry> g = m_x11.Peer().Geometry(xid);
        if (!xid || !g)
            return "no window";
        return GeometryText(platform::RECT{g->x, g->y, g->x + static_cast<int>(g->width),
                                           g->y + static_cast<int>(g->height)});
    }

private:
    LayerOnServer m_x11;
};

} // namespace

std::unique_ptr<ContractBackend> MakeX11Contract()
{
    return std::make_unique<X11Contract>();
}

} // namespace quillomard::testing
