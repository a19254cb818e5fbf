// The GUI renderer contract run against the Direct3D 8 GUI renderer, drawing
// into the back buffer of a windowless software device of the contract's
// window size.
#include "support/d3d8guibed.h"
#include "support/guirenderercontract.h"

namespace quillomard::testing_support
{
namespace
{

class Direct3D8Backend : public GUIRendererBackend
{
public:
    Direct3D8Backend() { m_bed.Connect(); }

    gui::Renderer& Renderer() override { return m_bed.GUI(); }
    VideoRenderer& Owner() override { return m_bed.renderer; }
    color4b Pixel(int x, int y) override
    {
        color4b colour;
        colour = m_bed.Pixel(x, y);
        return colour;
    }

private:
    D3D8GUIBed m_bed{kWidth, kHeight};
};

std::unique_ptr<GUIRendererBackend> MakeDirect3D8()
{
    return std::make_unique<Direct3D8Backend>();
}

INSTANTIATE_TEST_SUITE_P(Direct3D8, GUIRendererContract,
                         ::testing::Values(GUIRendererBackendParam{"SoftwareDevice",
                                                                   &MakeDirect3D8}),
                         GUIRendererBackendName);

} // namespace
} // namespace quillomard::testing_support
