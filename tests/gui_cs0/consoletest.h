// The fixture of the console's tests: the container looks, counting looks of
// the console's parts, and the log stream writing into the test kernel's
// console buffers as the kernel's does, so what the console echoes and dumps
// comes back to it as output lines with their output types. A console is
// made shown, active and laid out; Lines reads the buffer back and DrawnText
// the text one draw of the manager drew.
#pragma once

#include "gui_cs0/console.h"
#include "gui_cs0/editbox.h"
#include "gui_cs0/scrollbar.h"
#include "gui_cs0/textbutton.h"

#include "basetools/consolebuffers.h"
#include "containertest.h"
#include "support/drawnshapes.h"
#include "testlooks.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quillomard::testing_support
{

// The output area's look: counts its draws, keeps the area it was shown and
// runs onShade, which the console calls before it reads its lines.
class TestOutputBgrLook : public gui_cs0::Console::OutputBgrShader
{
public:
    TestOutputBgrLook() : OutputBgrShader("cs0/Console/OutputBgr") {}
    void Shade(const gui::Component& component, gui::Renderer&) const override
    {
        ++shades;
        static_cast<const gui_cs0::Console&>(component).GetOutputTextAreaRectangle(area);
        if (onShade)
            onShade();
    }
    mutable int shades = 0;
    mutable gui::Rectangle area{0, 0, 0, 0};
    std::function<void()> onShade;
};

class ConsoleTest : public ContainerTest
{
protected:
    ConsoleTest()
    {
        outputBgr = &Make<TestOutputBgrLook>();
        Make<TestLook<gui_cs0::TextButton>>("cs0/TopLevelFrame/TextButton.FrameControl.Push");
        Make<TestLook<gui_cs0::EditBox>>("cs0/Console/EditBox");
        Make<TestLook<gui_cs0::ScrollBar>>("cs0/Console/ScrollBar");
        TestKernel::SetOutputStreams(*stream, *stream);
    }
    ~ConsoleTest() override
    {
        // The consoles let go of the test kernel's buffers before it goes,
        // and the manager logs until it goes, after the stream.
        manager.DeleteAllComponents();
        TestKernel::SetOutputStreams(gui.log.text, gui.log.text);
    }

    ConsoleBuffers& Buffers() { return *input.kernel.GetConsoleBuffers(); }
    ConsoleOutputBuffer& Output() { return Buffers().GetOutputBuffer(); }

    // Shown at (20, 20), active, the command line focused, laid out.
    gui_cs0::Console& MakeConsole()
    {
        auto& console = Make<gui_cs0::Console>();
        console.SetPosition(20, 20);
        ShowActive(console);
        console.GetCommandLine().RequestKeyboardFocus();
        input.Frame();
        return console;
    }

    // Text appended to the buffer as one flush of the given type.
    void Write(const std::string& text, unsigned int type = OutputStream::e_ot_info)
    {
        Output().Lock();
        Output().Append(text, type);
        Output().Unlock();
    }

    struct Line
    {
        std::string text;
        unsigned int type;
        bool operator==(const Line&) const = default;
    };
    // The buffer's lines, the open last one left out when it is empty.
    std::vector<Line> Lines()
    {
        std::vector<Line> lines;
        Output().Lock();
        for (unsigned int i = 0; i < Output().GetNumLines(); ++i)
        {
            unsigned int type = 0;
            const std::string& text = Output().GetLine(i, type);
            lines.push_back({text, type});
        }
        Output().Unlock();
        if (!lines.empty() && lines.back().text.empty())
            lines.pop_back();
        return lines;
    }
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (const Line& line : Lines())
            texts.push_back(line.text);
        return texts;
    }

    // The text one draw drew: the shapes of the console's lines.
    std::vector<DrawnShape> DrawnText()
    {
        std::vector<DrawnShape> text;
        for (const DrawnShape& shape : ReadShapes(Draw()))
            if (shape.kind == DrawnShape::e_text)
                text.push_back(shape);
        return text;
    }

    void Enter(const std::string& line)
    {
        input.Type(line);
        input.PressKey(Key_Enter);
    }

    TestOutputBgrLook* outputBgr = nullptr;
    std::unique_ptr<ConsoleOutputStream> stream{Buffers().CreateOutputStream()};
};

} // namespace quillomard::testing_support
