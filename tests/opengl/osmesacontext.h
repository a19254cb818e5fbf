// A real OpenGL context for the tests: Mesa's off-screen renderer drawing into
// a 64 x 64 RGBA buffer, current on the test's thread while the fixture lives.
#pragma once

#include "framework/glextensiondesc.h"
#include "framework/glimplementation.h"
#include "framework/glregistry.h"

#include <GL/osmesa.h>
#include <gtest/gtest.h>

#include <vector>

namespace quillomard::testing_support
{

class OSMesaContextTest : public ::testing::Test
{
public:
    static constexpr int kSize = 64;

protected:
    void SetUp() override
    {
        m_context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
        ASSERT_NE(m_context, nullptr);
        ASSERT_TRUE(OSMesaMakeCurrent(m_context, m_pixels.data(), GL_UNSIGNED_BYTE, kSize, kSize));
        while (glGetError() != GL_NO_ERROR)
        {
        }
    }

    void TearDown() override
    {
        DisconnectRegistry();
        if (m_context != nullptr)
        {
            OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
            OSMesaDestroyContext(m_context);
        }
    }

    // What connecting a renderer does to the registry: ready, the context's
    // version, the descriptors set up on its extension string. enabled null
    // enables every feature set.
    static void ConnectRegistry(std::function<bool(gl_ext::eExtension)> enabled = nullptr)
    {
        gl_ext::SetGLReady(true);
        unsigned int major = 0, minor = 0, release = 0;
        gl_tools::ExtractVersionNumbers(major, minor, release);
        gl_ext::SetVersionGLMajor(major);
        gl_ext::SetVersionGLMinor(minor);
        gl_ext::SetVersionGLRelease(release);
        gl_ext::ExtensionSetupSource source;
        source.isEnabled = std::move(enabled);
        gl_tools::GetExtensionsString(nullptr, source.extensions);
        gl_ext::SetupExtensions(source);
    }

    static void DisconnectRegistry()
    {
        gl_ext::ResetExtensions();
        gl_ext::ClearImplementationInfo();
        gl_ext::SetGLReady(false);
    }

    // The pixel at (x, y), rows counted from the bottom, as 0xAABBGGRR.
    unsigned int Pixel(int x, int y) const { return m_pixels[y * kSize + x]; }

    OSMesaContext m_context = nullptr;
    std::vector<unsigned int> m_pixels = std::vector<unsigned int>(kSize * kSize, 0);
};

} // namespace quillomard::testing_support
