// The GUI renderer contract run against the OpenGL GUI renderer, drawing into
// an off-screen Mesa buffer of the contract's window size.
#include "support/guirenderercontract.h"
#include "support/guitestbed.h"
#include "support/osmesaguibed.h"
#include "support/testkernel.h"

namespace quillomard::testing_support
{
namespace
{

class OpenGLBackend : public GUIRendererBackend
{
public:
    gui::Renderer& Renderer() override { return m_bed.GUI(); }
    VideoRenderer& Owner() override { return m_bed.renderer; }
    color4b Pixel(int x, int y) override { return m_bed.Pixel(x, y); }

private:
    TestKernel m_kernel;
    // Set before the renderer connects, which logs.
    GUILogStreams m_log;
    OSMesaGUIBed m_bed{kWidth, kHeight};
};

std::unique_ptr<GUIRendererBackend> MakeOpenGL()
{
    return std::make_unique<OpenGLBackend>();
}

INSTANTIATE_TEST_SUITE_P(OpenGL, GUIRendererContract,
                         ::testing::Values(GUIRendererBackendParam{"OffscreenMesa", &MakeOpenGL}),
                         GUIRendererBackendName);

} // namespace
} // namespace quillomard::testing_support
