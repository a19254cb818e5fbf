// The GUI renderer contract run against the OpenGL GUI renderer, drawing into
// an off-screen Mesa buffer of the contract's window size.
#include "openglrenderer.h"
#include "support/guirenderercontract.h"

#include <GL/osmesa.h>

namespace quillomard::testing_support
{
namespace
{

class OpenGLBackend : public GUIRendererBackend
{
public:
    OpenGLBackend()
    {
        TestKernel::SetOutputStreams(m_log, m_log);
        m_context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
        OSMesaMakeCurrent(m_context, m_pixels.data(), GL_UNSIGNED_BYTE, kWidth, kHeight);
        m_renderer.ConnectVideoSubsystem(m_subsystem);
        m_renderer.OnWindowResize(kWidth, kHeight);
    }
    ~OpenGLBackend() override
    {
        m_renderer.DisconnectVideoSubsystem();
        OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
        OSMesaDestroyContext(m_context);
    }

    gui::Renderer& Renderer() override { return m_renderer.GUI(); }
    VideoRenderer& Owner() override { return m_renderer; }
    color4b Pixel(int x, int y) override
    {
        glFinish();
        // Mesa's rows run bottom first, its bytes red, green, blue, alpha.
        const unsigned char* p =
            reinterpret_cast<const unsigned char*>(&m_pixels[(kHeight - 1 - y) * kWidth + x]);
        return color4b(p[0], p[1], p[2], p[3]);
    }

private:
    TestKernel m_kernel;
    std::ostringstream m_log;
    std::vector<unsigned int> m_pixels = std::vector<unsigned int>(kWidth * kHeight, 0);
    OSMesaContext m_context = nullptr;
    OSMesaVideoSubsystem m_subsystem;
    TestVideoRendererOpenGL m_renderer;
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
