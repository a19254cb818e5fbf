// The OpenGL video pair of the tests on the off-screen context of
// OSMesaContextTest, with a test kernel whose log a test reads.
#pragma once

#include "osmesacontext.h"
#include "support/openglvideopair.h"
#include "support/scopedoutputstreams.h"
#include "support/testkernel.h"

#include <sstream>
#include <string>

namespace quillomard::testing_support
{

class OpenGLRendererTest : public OSMesaContextTest
{
protected:
    void TearDown() override
    {
        if (m_renderer.GetVideoSubsystemOpenGL() != nullptr)
            m_renderer.DisconnectVideoSubsystem();
        OSMesaContextTest::TearDown();
    }

    // The log written since the last call.
    std::string TakeLog()
    {
        const std::string text = m_log.str();
        m_log.str("");
        return text;
    }

    // Connected and sized like the context's buffer.
    void Connect()
    {
        m_renderer.ConnectVideoSubsystem(m_subsystem);
        m_renderer.OnWindowResize(kSize, kSize);
        TakeLog();
    }

    TestKernel m_kernel;
    std::ostringstream m_log;
    ScopedOutputStreams m_streams{m_log, m_log};
    OSMesaVideoSubsystem m_subsystem;
    TestVideoRendererOpenGL m_renderer;
};

} // namespace quillomard::testing_support
