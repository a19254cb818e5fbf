// A second scene of the component set's widgets in the shader set's looks,
// drawn by both GUI renderers as the first (picturescene_test.cpp) is: the
// floating containers. An active, resizable frame with its maximize and
// close buttons; a horizontal tool bar of three icon buttons; a pane with the
// mouse resting on its close button, whose tool tip shows, faded in through
// the manager's input dispatch and pushed left by the window's right edge;
// and the about dialog, not active. The pictures are saved in the build
// tree (gui_ss0_containers_opengl.png, gui_ss0_containers_direct3d8.png).
#include "gui_cs0/aboutdialog.h"
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/toolbar.h"
#include "gui_cs0/tooltip.h"
#include "gui_cs0/toplevelframe.h"
#include "gui_cs0/toplevelpane.h"
#include "qm_gui_ss0/iconbuttonshaders.h"
#include "qm_gui_ss0/labelshaders.h"
#include "qm_gui_ss0/logospinnershader.h"
#include "qm_gui_ss0/separatorshaders.h"
#include "qm_gui_ss0/textbuttonshaders.h"
#include "qm_gui_ss0/tooltipshader.h"
#include "qm_gui_ss0/toplevelframeshader.h"
#include "qm_gui_ss0/toplevelpaneshader.h"

#include "gui/messages.h"
#include "gui/rectangle.h"
#include "gui/stdtiletextures.h"
#include "support/guiinput.h"

#include "scenepicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using namespace quillomard::gui_ss0;
using testing_support::NearPixels;
using testing_support::Picture;

namespace
{

constexpr int kContainerSceneWidth = 480;
constexpr int kContainerSceneHeight = 380;

class ContainerScene : public testing_support::InputScene
{
protected:
    ContainerScene() : InputScene(kContainerSceneWidth, kContainerSceneHeight) { RegisterLooks(); }

    void RegisterLooks()
    {
        new CS0_TopLevelFrameShader("cs0/TopLevelFrame");
        new CS0_IconButtonShader_PushOpaque("cs0/TopLevelFrame/IconButton.FrameControl.Push");
        new CS0_TopLevelPaneShader("cs0/TopLevelPane");
        new CS0_IconButtonShader_PushTranslucent("cs0/TopLevelPane/IconButton.PaneControl");
        new CS0_ToolTipShader("cs0/ToolTip");
        new CS0_IconButtonShader_PushOpaque("cs0/IconButton.Push");
        new CS0_TextButtonShader_PushOpaque("cs0/TextButton.Push");
        new CS0_HorzSeparatorShader("cs0/HorzSeparator");
        new CS0_LabelShader_Static("cs0/Label.Static");
        new CS0_LabelShader_Link("cs0/Label.Link");
        new CS0_LogoSpinnerShader("cs0/LogoSpinner");
    }

    // The widgets, the tool tip brought up by the mouse resting on the
    // pane's close button; the about dialog shows last, after the frames of
    // input, so that its logo has not turned.
    void BuildScene()
    {
        auto& frame = *new TopLevelFrame("Frame");
        frame.SetResizable(true);
        frame.SetSize(250, 130);
        frame.SetPosition(10, 10);
        frame.ShowTopLevel(true, true);

        auto& tools = *new ToolBar("Tools", false);
        for (unsigned int tile : {1u, 14u, 15u})
        {
            auto& button =
                *new IconButton(nullptr, &tools, tile, gui::Button::e_s_command_at_release, 0,
                                gui::std_tile_textures::MakeTileParams(tile));
            button.SetGeomParams({vec2(28, 28), vec2(22, 22)});
            tools.AttachControl(&button);
        }
        tools.SetPosition(365, 170);
        tools.ShowTopLevel(true, true);

        auto& pane = *new TopLevelPane("Pane");
        pane.SetSize(150, 90);
        pane.SetPosition(320, 10);
        pane.ShowTopLevel(true, true);
        frame.ActivateTopLevel(true);

        auto& tip = *new ToolTip;
        tip.RegisterAsServiceProvider(gui::ToolTipServiceID);
        // Over the pane its close button shows, placed at the next sync.
        input.Move(vec2(400, 60));
        manager.SyncObjectStates();
        const gui::Component& close = pane.GetChild(0);
        input.Move(close.GetAbsolutePosition() + close.GetSize() * 0.5f);
        for (int frames = 0; frames < 5; ++frames)
            input.Frame(0.1);
        for (int frames = 0; frames < 4; ++frames)
            input.Frame(0.05);
        EXPECT_TRUE(tip.IsVisible());
        EXPECT_EQ(tip.GetText(), "Close");
        EXPECT_EQ(tip.GetTranslucency(), 255);

        auto& about = *new AboutDialog;
        about.SetPosition(10, 170);
        about.ShowTopLevel(true, true);
        tipBox = gui::Rectangle(tip.GetPosition(), tip.GetSize());
    }

    gui::Rectangle tipBox{0, 0, 0, 0};
};

TEST_F(ContainerScene, BothGUIRenderersDrawTheSameContainers)
{
    BuildScene();
    // At the window's right edge.
    EXPECT_EQ(tipBox.x + tipBox.width, kContainerSceneWidth);
    const testing_support::ScenePair pair(manager, kContainerSceneWidth, kContainerSceneHeight,
                                          "gui_ss0_containers");
    ASSERT_EQ(pair.openGL.size(), pair.direct3D8.size());

    for (const Picture* picture : {&pair.openGL, &pair.direct3D8})
    {
        const auto at = [picture](float x, float y)
        {
            return (*picture)[static_cast<int>(y) * kContainerSceneWidth + static_cast<int>(x)];
        };
        // The active frame's title bar and the inactive dialog's, near their
        // bottoms; the tool tip's yellow box; the pane over the background,
        // three quarters opaque with the mouse over it.
        EXPECT_TRUE(NearPixels(at(150, 36), 0xFF0357E4u, 8)) << std::hex << at(150, 36);
        EXPECT_TRUE(NearPixels(at(200, 196), 0xFF7C98E0u, 8)) << std::hex << at(200, 196);
        EXPECT_TRUE(NearPixels(at(tipBox.x + 2, tipBox.y + tipBox.height - 2), 0xFFFFFF00u, 8))
            << std::hex << at(tipBox.x + 2, tipBox.y + tipBox.height - 2);
        EXPECT_TRUE(NearPixels(at(330, 90), 0xFF080C70u, 8)) << std::hex << at(330, 90);
    }
    const unsigned int differing = pair.CountDiffering(kContainerSceneWidth, kContainerSceneHeight);
    EXPECT_TRUE(
        testing_support::IsMatchingPair(differing, kContainerSceneWidth, kContainerSceneHeight))
        << differing;
    ::testing::Test::RecordProperty("DifferingPixels", static_cast<int>(differing));
}

} // namespace
