// The fixture of the framework console commands' tests: a test kernel, the
// real GUI manager and a standard interpreter, in that order, so commands
// (deleted with the interpreter) go before the GUI and the kernel they use.
// Lines are typed into the interpreter as a console does; what they write is
// collected by output type, so error and warning lines can be told apart.
// Developer mode starts on (interpreter and kernel flags alike). A test
// video renderer ("Std.VideoRenderer.Test") with a headless test subsystem can
// be made active.
#pragma once

#include "basetools/outputstream.h"
#include "basetools/stdcommandinterpreter.h"
#include "framework/kernelexecutionparams.h"
#include "framework/videoproperties.h"
#include "gui/manager.h"
#include "support/guitestbed.h"
#include "support/testkernel.h"
#include "support/testvideorenderer.h"
#include "support/testvideosubsystem.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <string>

namespace quillomard::testing_support
{

// An output stream that keeps its text, as a whole and per output type.
class TypedTextStream : public OutputStream
{
public:
    TypedTextStream() : OutputStream(&m_buffer) {}
    ~TypedTextStream() override { std::ostream::rdbuf(nullptr); }

    void SetCurrentOutputType(unsigned int type) override
    {
        Collect();
        m_type = type;
    }
    unsigned int CurrentType() const { return m_type; }

    // Everything written since the last Take; afterwards Taken(type) gives the
    // part of it written at that output type.
    std::string Take()
    {
        Collect();
        m_taken = m_pending;
        m_pending = {};
        std::string all;
        all.swap(m_all);
        return all;
    }
    const std::string& Taken(unsigned int type) const { return m_taken.at(type); }

private:
    void Collect()
    {
        const std::string text = m_buffer.str();
        m_buffer.str("");
        m_all += text;
        m_pending.at(m_type) += text;
    }

    using PerType = std::array<std::string, OutputStream::OutputTypeCount>;
    std::stringbuf m_buffer;
    unsigned int m_type = OutputStream::e_ot_info;
    std::string m_all;
    PerType m_pending;
    PerType m_taken;
};

class FrameworkCommandTest : public ::testing::Test
{
protected:
    FrameworkCommandTest() { SetDeveloperMode(true); }
    ~FrameworkCommandTest() override { DisconnectVideo(); }

    // Types the line; what it wrote, with LastResult() its result and
    // ErrorText()/WarningText() the parts written at those output types.
    std::string Run(const std::string& line)
    {
        TakeOutput();
        m_lastResult = interpreter.InterpretCommandLine(line, out);
        return TakeOutput();
    }
    bool LastResult() const { return m_lastResult; }
    // What was written since the last Run or TakeOutput (a delayed action
    // writes to the stream of the line that asked for it).
    std::string TakeOutput() { return out.Take(); }
    const std::string& ErrorText() const { return out.Taken(OutputStream::e_ot_error); }
    const std::string& WarningText() const { return out.Taken(OutputStream::e_ot_warning); }

    // The interpreter's check and the kernel's flag (which commands read) alike.
    void SetDeveloperMode(bool on)
    {
        interpreter.SetDeveloperModeActive(on);
        kernel.Params().DeveloperMode = on;
    }

    // The test renderer connected to the test subsystem, whose window is made
    // with the configuration, and active in the kernel.
    void ConnectVideo(const VideoConfig& config = VideoConfig())
    {
        DisconnectVideo();
        subsystem.CreateVideoWindow(config, false);
        TestKernel::VideoRenderer_ConnectVideoSubsystem(renderer, subsystem);
        kernel.SetActiveVideoRenderer(&renderer);
        m_videoConnected = true;
    }
    void DisconnectVideo()
    {
        if (!m_videoConnected)
            return;
        kernel.SetActiveVideoRenderer(nullptr);
        TestKernel::VideoRenderer_DisconnectVideoSubsystem(renderer);
        subsystem.DestroyVideoWindow();
        m_videoConnected = false;
    }

    void RunFrames(unsigned int count)
    {
        for (unsigned int i = 0; i < count; ++i)
            kernel.RunFrame(0.01);
    }

    TestKernel kernel;
    // Before the GUI: the manager's log, which the test may read.
    GUILogStreams log;
    gui::Manager guiManager;
    TestVideoSubsystem subsystem;
    // Made as the kernel makes it, so it has a plug-in name.
    TestVideoRendererDescriptor rendererDescriptor;
    std::unique_ptr<TestVideoRenderer> m_ownedRenderer{rendererDescriptor.Create()};
    TestVideoRenderer& renderer = *m_ownedRenderer;
    // Before the interpreter: a command may keep the stream of its last line.
    TypedTextStream out;
    std_command_interpreter::Interpreter interpreter;

private:
    bool m_lastResult = false;
    bool m_videoConnected = false;
};

} // namespace quillomard::testing_support
