// A scene of the widgets that show what the kernel holds, in the shader
// set's looks, drawn by both GUI renderers as the other scenes are
// (scenepicture.h): the video configuration dialog in developer mode over a
// test renderer's profile, the mouse state pane showing the GUI's own
// virtual mouse, the frame statistics pane over a collector fed 60 frames a
// second, and the pixel offset control pane over the whole window, which
// shows each renderer's own offset (the OpenGL one's -0.125, the Direct3D 8
// one's -0.625 as the scenes set it). The pictures are saved in the build
// tree (gui_ss0_information_opengl.png, gui_ss0_information_direct3d8.png).
// Beside it, the pixel offset pane steps both renderers' offset and moves
// what they draw.
#include "gui_cs0/devicestatepanes.h"
#include "gui_cs0/framestatisticspane.h"
#include "gui_cs0/label.h"
#include "gui_cs0/pixeloffsetcontrolpane.h"
#include "gui_cs0/videoconfigdialog.h"
#include "qm_gui_ss0/checkboxshaders.h"
#include "qm_gui_ss0/comboboxshader.h"
#include "qm_gui_ss0/iconbuttonshaders.h"
#include "qm_gui_ss0/labelshaders.h"
#include "qm_gui_ss0/pixeloffsetcontrolpaneshader.h"
#include "qm_gui_ss0/separatorshaders.h"
#include "qm_gui_ss0/textbuttonshaders.h"
#include "qm_gui_ss0/toplevelframeshader.h"
#include "qm_gui_ss0/toplevelpaneshader.h"

#include "basetools/stringutils.h"
#include "framework/framestatisticscollector.h"
#include "framework/keyboard.h"
#include "gui/renderer.h"

#include "activevideo.h"
#include "scenepicture.h"

#include <gtest/gtest.h>

#include <string>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using namespace quillomard::gui_ss0;
using testing_support::NearPixels;
using testing_support::Picture;

namespace
{

constexpr int kInformationWidth = 1080;
constexpr int kInformationHeight = 800;

class InformationScene : public testing_support::InputScene
{
protected:
    InformationScene() : InputScene(kInformationWidth, kInformationHeight)
    {
        new CS0_TopLevelFrameShader("cs0/TopLevelFrame");
        new CS0_IconButtonShader_PushOpaque("cs0/TopLevelFrame/IconButton.FrameControl.Push");
        new CS0_TopLevelPaneShader("cs0/TopLevelPane");
        new CS0_IconButtonShader_PushTranslucent("cs0/TopLevelPane/IconButton.PaneControl");
        new CS0_TextButtonShader_PushOpaque("cs0/TextButton.Push");
        new CS0_HorzSeparatorShader("cs0/HorzSeparator");
        new CS0_HorzTextSeparatorShader("cs0/HorzTextSeparator");
        new CS0_LabelShader_Static("cs0/Label.Static");
        new CS0_LabelShader_Active("cs0/Label.Active");
        new CS0_CheckBoxShader_Opaque("cs0/CheckBox");
        new CS0_ComboBoxShader("cs0/ComboBox");
        new CS0_PixelOffsetControlPaneShader("cs0/PixelOffsetControlPane");
        new CS0_IconButtonShader_PushTranslucent("cs0/PixelOffsetControlPane/IconButton");
        new CS0_LabelShader_Static("cs0/PixelOffsetControlPane/Label");
    }
    // The widgets before the kernel their observer bases leave.
    ~InformationScene() override
    {
        manager.DeleteAllComponents();
        video.Deactivate(kernel);
    }

    void BuildScene()
    {
        kernel.Params().DeveloperMode = true;
        video.Activate(kernel);
        kernel.AddHumanInterfaceDevice(&input.mouse);
        kernel.NotifyHIDReconfig();

        auto& pixels = *new PixelOffsetControlPane;
        pixels.ShowTopLevel(true, true);

        auto& statistics = *new FrameStatisticsPane(&collector);
        statistics.SetPosition(620, 280);
        statistics.ShowTopLevel(true, true);
        for (int frame = 0; frame < 120; ++frame)
            kernel.RunFrame(1.0 / 60.0);

        auto& mouse = *new MouseStatePane;
        kernel.NotifyHIDReconfig();
        mouse.SetPosition(620, 10);
        mouse.ShowTopLevel(true, true);
        // The mouse at rest away from everything, one button held.
        input.Move(vec2(1000, 560));
        input.Button(MouseButton_Left, true);
        input.Frame();

        auto& video = *new VideoConfigDialog;
        video.SetPosition(10, 10);
        video.ShowTopLevel(true, true);
        video.ActivateTopLevel(true);
        dialog = &video;
    }

    testing_support::TestKernel& kernel = input.kernel;
    testing_support::ActiveTestVideo video;
    FrameStatisticsCollector collector;
    VideoConfigDialog* dialog = nullptr;
};

TEST_F(InformationScene, BothGUIRenderersDrawTheSameInformationWidgets)
{
    BuildScene();
    const testing_support::ScenePair pair(manager, kInformationWidth, kInformationHeight,
                                          "gui_ss0_information");
    ASSERT_EQ(pair.openGL.size(), pair.direct3D8.size());
    for (const Picture* picture : {&pair.openGL, &pair.direct3D8})
    {
        const auto at = [picture](int x, int y)
        {
            return (*picture)[static_cast<std::size_t>(y) * kInformationWidth + x];
        };
        // The window's edge lines, white; the centred panel's blue beside
        // its arrows; the active dialog's title bar.
        EXPECT_TRUE(NearPixels(at(0, 300), 0xFFFFFFFFu, 8)) << std::hex << at(0, 300);
        EXPECT_TRUE(NearPixels(at(540, kInformationHeight - 1), 0xFFFFFFFFu, 8));
        EXPECT_TRUE(NearPixels(at(484, 344), 0xFF3D95FFu, 8)) << std::hex << at(484, 344);
        EXPECT_TRUE(NearPixels(at(300, 36), 0xFF0357E4u, 8)) << std::hex << at(300, 36);
    }
    const unsigned int differing = pair.CountDiffering(kInformationWidth, kInformationHeight);
    EXPECT_TRUE(testing_support::IsMatchingPair(differing, kInformationWidth, kInformationHeight))
        << differing;
    ::testing::Test::RecordProperty("DifferingPixels", static_cast<int>(differing));
}

// Eight steps right with the arrow key: the renderer's offset grows by a
// whole pixel, the label follows, and the left edge line moves from the
// first pixel column to the second.
class PixelOffsetOnBothRenderers : public InformationScene
{
protected:
    template <typename Bed>
    void StepRight(Bed& bed, const std::string& before, const std::string& after)
    {
        manager.ConnectVideoRenderer(bed.renderer);
        manager.CreateVideoResources(false);
        const auto draw = [&]
        {
            bed.GUI().ClearBuffers(
                gui::Renderer::ClearParams(true, testing_support::kSceneBackground, true, 1.0f));
            manager.Draw();
            return bed.Pixels();
        };
        const auto& label = static_cast<const gui_cs0::Label&>(pane.GetChild(0).GetChild(5));
        EXPECT_EQ(label.GetText(), before);
        const Picture first = draw();
        for (int step = 0; step < 8; ++step)
        {
            input.PressKey(Key_ArrowRight);
        }
        EXPECT_EQ(label.GetText(), after);
        gui::Renderer::PixelParams offset;
        bed.GUI().GetPixelParams(offset);
        EXPECT_EQ(ToStringFix(offset.x, 6, 3, true, false), after);
        const Picture moved = draw();
        const auto white = [](const Picture& picture, int x)
        {
            return NearPixels(picture[static_cast<std::size_t>(300) * kInformationWidth + x],
                              0xFFFFFFFFu, 8);
        };
        EXPECT_TRUE(white(first, 0));
        EXPECT_FALSE(white(first, 1));
        EXPECT_FALSE(white(moved, 0));
        EXPECT_TRUE(white(moved, 1));
        manager.ReleaseVideoResources(false);
        manager.DisconnectVideoRenderer();
    }

    PixelOffsetControlPane& pane = *new PixelOffsetControlPane;
};

TEST_F(PixelOffsetOnBothRenderers, TheArrowsMoveWhatEachRendererDraws)
{
    pane.ShowTopLevel(true, true);
    pane.ActivateTopLevel(true);
    {
        testing_support::OSMesaGUIBed bed(kInformationWidth, kInformationHeight);
        StepRight(bed, "-0.125", "+0.875");
    }
    testing_support::D3D8GUIBed bed(kInformationWidth, kInformationHeight);
    bed.Connect();
    StepRight(bed, "-0.500", "+0.500");
}

} // namespace
