// A scene of the console in its standard looks (gui_ss0::CreateConsoleLooks),
// drawn by both GUI renderers as the other scenes are: an active console
// holding lines of every output type and one too wide for it, scrolled to
// the newest line, with a command typed into its focused command line. The
// pictures are saved in the build tree (gui_ss0_console_opengl.png,
// gui_ss0_console_direct3d8.png).
#include "gui_cs0/console.h"
#include "gui_cs0/scrollbar.h"
#include "qm_gui_ss0/consolelooks.h"

#include "basetools/consolebuffers.h"
#include "gui/rectangle.h"
#include "gui/stdfonts.h"
#include "support/guiinput.h"

#include "scenepicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::NearPixels;
using testing_support::Picture;

namespace
{

constexpr int kConsoleSceneWidth = 480;
constexpr int kConsoleSceneHeight = 340;

class ConsoleScene : public testing_support::InputScene
{
protected:
    ConsoleScene() : InputScene(kConsoleSceneWidth, kConsoleSceneHeight)
    {
        gui::std_fonts::RegisterFont_Console(log, true, 512, false,
                                             gui::std_fonts::FontName_Console);
        gui_ss0::CreateConsoleLooks();
    }
    // The console lets go of the test kernel's buffers before it goes.
    ~ConsoleScene() override { manager.DeleteAllComponents(); }

    // Lines of every output type, a wide one, and enough to scroll; the
    // console over most of the window, the command line holding "help".
    Console& BuildScene()
    {
        ConsoleOutputBuffer& output = input.kernel.GetConsoleBuffers()->GetOutputBuffer();
        output.Lock();
        output.Clear();
        for (int i = 0; i < 4; ++i)
            output.Append("earlier line " + std::to_string(i) + "\n", OutputStream::e_ot_info);
        const char* const names[] = {"info",  "warning", "error", "attention",
                                     "query", "echo",    "debug"};
        for (unsigned int type = 0; type < 7; ++type)
            output.Append(std::string(names[type]) + " line\n", type);
        output.Append(std::string(60, '=') + "\n", OutputStream::e_ot_info);
        output.Unlock();

        auto& console = *new Console;
        console.SetPosition(10, 10);
        console.SetSize(460, 320);
        console.ShowTopLevel(true, true);
        console.ActivateTopLevel(true);
        manager.SyncObjectStates();
        console.GetCommandLine().RequestKeyboardFocus();
        input.Type("help");
        input.Frame();
        return console;
    }
};

TEST_F(ConsoleScene, BothGUIRenderersDrawTheSameConsole)
{
    Console& console = BuildScene();
    ASSERT_TRUE(console.GetHorzScrollBar().IsVisible());
    ASSERT_TRUE(console.GetVertScrollBar().IsScrollPositionAtMaximum());
    ASSERT_GT(console.GetVertScrollBar().GetScrollPosition(), 0u);
    gui::Rectangle area;
    console.GetOutputTextAreaRectangle(area);
    area.Offset(console.GetAbsolutePosition());
    const testing_support::ScenePair pair(manager, kConsoleSceneWidth, kConsoleSceneHeight,
                                          "gui_ss0_console");
    ASSERT_EQ(pair.openGL.size(), pair.direct3D8.size());

    for (const Picture* picture : {&pair.openGL, &pair.direct3D8})
    {
        const auto at = [picture](float x, float y)
        {
            return (*picture)[static_cast<int>(y) * kConsoleSceneWidth + static_cast<int>(x)];
        };
        // The output background: teal at its top, black at its bottom, left
        // of where any text reaches.
        EXPECT_TRUE(NearPixels(at(area.x + 2, area.y + 1), 0xFF408080u, 8))
            << std::hex << at(area.x + 2, area.y + 1);
        EXPECT_TRUE(NearPixels(at(area.x + 2, area.y + area.height - 1), 0xFF000000u, 8))
            << std::hex << at(area.x + 2, area.y + area.height - 1);
        // Each type's line shows in its colour: a pixel of the line's band
        // near the colour, at full strength in its strongest channel.
        const struct
        {
            unsigned int line;
            std::uint32_t colour;
        } lines[] = {{0, 0xFFFF8000u},
                     {1, 0xFFFF0000u},
                     {2, 0xFFFFFF00u},
                     {4, 0xFFFFFFFFu},
                     {5, 0xFF00FFFFu}};
        const unsigned int firstShown = console.GetVertScrollBar().GetScrollPosition();
        for (const auto& l : lines)
        {
            // The warning line is buffer line 5; the view starts at firstShown.
            const float top = area.y + 4.0f + 20.0f * static_cast<float>(5 + l.line - firstShown);
            int near = 0;
            for (float y = top; y < top + 20.0f; ++y)
                for (float x = area.x + 4.0f; x < area.x + 100.0f; ++x)
                    near += NearPixels(at(x, y), l.colour, 40) ? 1 : 0;
            EXPECT_GT(near, 10) << std::hex << l.colour;
        }
    }
    const unsigned int differing = pair.CountDiffering(kConsoleSceneWidth, kConsoleSceneHeight);
    EXPECT_TRUE(testing_support::IsMatchingPair(differing, kConsoleSceneWidth, kConsoleSceneHeight))
        << differing;
    ::testing::Test::RecordProperty("DifferingPixels", static_cast<int>(differing));
}

} // namespace
