// The OpenGL GUI renderer on an off-screen Mesa context of a given size: the
// context is made current on the calling thread and the test video pair
// (openglvideopair.h) is connected and sized to it, so a test draws through
// the GUI renderer and reads the pixels back. The kernel the renderer logs
// to is the test's.
#pragma once

#include "mathtools/color.h"
#include "support/openglvideopair.h"

#include <GL/osmesa.h>

#include <cstdint>
#include <vector>

namespace quillomard::testing_support
{

class OSMesaGUIBed
{
public:
    OSMesaGUIBed(int width, int height)
        : m_width(width), m_height(height),
          m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0)
    {
        m_context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
        OSMesaMakeCurrent(m_context, m_pixels.data(), GL_UNSIGNED_BYTE, width, height);
        renderer.ConnectVideoSubsystem(m_subsystem);
        renderer.OnWindowResize(width, height);
    }
    ~OSMesaGUIBed()
    {
        renderer.DisconnectVideoSubsystem();
        OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
        OSMesaDestroyContext(m_context);
    }
    OSMesaGUIBed(const OSMesaGUIBed&) = delete;
    OSMesaGUIBed& operator=(const OSMesaGUIBed&) = delete;

    GUIRendererOpenGL& GUI() { return renderer.GUI(); }

    // The drawn pixel, x from the left and y from the top.
    color4b Pixel(int x, int y)
    {
        glFinish();
        // Mesa's rows run bottom first, its bytes red, green, blue, alpha.
        const auto* p = reinterpret_cast<const unsigned char*>(
            &m_pixels[static_cast<std::size_t>(m_height - 1 - y) * m_width + x]);
        return color4b(p[0], p[1], p[2], p[3]);
    }
    // Every pixel as 0xAARRGGBB, the top row first.
    std::vector<std::uint32_t> Pixels()
    {
        std::vector<std::uint32_t> words;
        words.reserve(m_pixels.size());
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
            {
                const color4b c = Pixel(x, y);
                words.push_back(std::uint32_t{c.alpha} << 24 | std::uint32_t{c.red} << 16 |
                                std::uint32_t{c.green} << 8 | c.blue);
            }
        return words;
    }

private:
    int m_width;
    int m_height;
    std::vector<unsigned int> m_pixels;
    OSMesaContext m_context = nullptr;
    OSMesaVideoSubsystem m_subsystem;

public:
    TestVideoRendererOpenGL renderer;
};

} // namespace quillomard::testing_support
