// The frame statistics pane through the manager's dispatch, with a collector
// fed by the test kernel's frames: the label and value of each figure and
// where they go (the value the label's measured width and the spacing right
// of the label), the wheel and the right button cycling the figures, the
// keys acting on the collector and the tool tip, and a collector that goes
// while the pane shows it. In the tests' font a label of n characters at the
// pane's text height (16, monospaced) is 9n - 1 wide.
#include "gui_cs0/framestatisticspane.h"
#include "gui_cs0/tooltip.h"

#include "basetools/stringutils.h"
#include "framework/framestatisticscollector.h"
#include "framework/keyboard.h"
#include "framework/mouse.h"
#include "kernelwidgettest.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using Lines = std::vector<std::string>;

namespace
{

constexpr const char* kHelp = "RMB, Wheel - cycle info\nT - tooltip on/off\nR - reset collector\n";

class FrameStatisticsPaneTest : public testing_support::KernelWidgetTest
{
protected:
    FrameStatisticsPaneTest() { pane.SetPosition(100, 50); }
    ~FrameStatisticsPaneTest() override { manager.DeleteAllComponents(); }

    // Frames of the kernel, which the collector counts.
    void Frames(unsigned int count, double seconds)
    {
        for (unsigned int i = 0; i < count; ++i)
            kernel.RunFrame(seconds);
    }
    // The tool tip the pane answers with, or "none".
    std::string AnsweredTip()
    {
        gui::ToolTipParams params;
        gui::Message_ServiceCommand_ToolTip ask(gui::e_ttsc_query_params, &params);
        return pane.SendMessageToSelf(ask) ? params.text : "none";
    }

    std::unique_ptr<FrameStatisticsCollector> collector =
        std::make_unique<FrameStatisticsCollector>();
    FrameStatisticsPane& pane = Make<FrameStatisticsPane>(collector.get());
};

TEST_F(FrameStatisticsPaneTest, ANewPaneShowsTheSmoothedRateWithoutTitleOrOnlyItsNoCollectorText)
{
    EXPECT_FALSE(pane.IsVisible());
    EXPECT_EQ(pane.GetSize(), vec2(260, 36));
    EXPECT_EQ(pane.GetInfoMode(), FrameStatisticsPane::FpsSmooth);
    EXPECT_EQ(pane.GetToolTipText(), std::string(kHelp) + "H - disable history evaluation");
    // The label's width is known once the pane's font is.
    EXPECT_EQ(pane.GetInfoTextWidth(FrameStatisticsPane::FpsSmooth), 0.0f);
    ShowActive(pane);
    EXPECT_FALSE(pane.IsTitleVisible());
    EXPECT_EQ(pane.GetInfoTextWidth(FrameStatisticsPane::FpsSmooth), 35.0f);
    Frames(3, 0.02);
    EXPECT_EQ(TextsOf(pane), (Lines{"Fps: at 10,10", ToStringFix(collector->GetFrameRateSmooth(), 0,
                                                                 2, false, false) +
                                                         " at 55,10"}));

    FrameStatisticsPane& lone = Make<FrameStatisticsPane>();
    lone.SetPosition(300, 300);
    ShowActive(lone);
    EXPECT_EQ(TextsOf(lone), Lines{"Collector == 0 at 10,10"});
    EXPECT_EQ(lone.GetToolTipText(), kHelp);
    // R and H are taken and reach no collector.
    input.PressKey(Key_R);
    input.PressKey(Key_H);
    EXPECT_EQ(lone.GetToolTipText(), kHelp);
    EXPECT_TRUE(lone.IsVisible());
}

TEST_F(FrameStatisticsPaneTest, EachFigureShowsItsLabelAndItsValueWithItsDecimals)
{
    FrameStatisticsPane::DrawParams params;
    params.textPos = vec2(4, 6);
    params.labelSpacing = 3;
    params.fpsDecimals = 1;
    params.timeDecimals = 4;
    pane.SetDrawParams(params);
    ShowActive(pane);
    // Past the stabilisation period, at 50 and then 25 frames a second.
    Frames(150, 0.02);
    Frames(10, 0.04);
    const FrameStatisticsCollector& c = *collector;
    struct Case
    {
        FrameStatisticsPane::eInfoMode mode;
        std::string label;
        std::string value;
    };
    const auto rate = [](double value)
    {
        return ToStringFix(value, 0, 1, false, false);
    };
    const Case cases[] = {
        {FrameStatisticsPane::FpsImmediate, "FpsI:", rate(c.GetFrameRateImmediate())},
        {FrameStatisticsPane::FpsImmediateMin, "FpsMinI:", rate(c.GetFrameRateImmediateMin())},
        {FrameStatisticsPane::FpsImmediateMax, "FpsMaxI:", rate(c.GetFrameRateImmediateMax())},
        {FrameStatisticsPane::FpsSmooth, "Fps:", rate(c.GetFrameRateSmooth())},
        {FrameStatisticsPane::FpsSmoothMin, "FpsMin:", rate(c.GetFrameRateSmoothMin())},
        {FrameStatisticsPane::FpsSmoothMax, "FpsMax:", rate(c.GetFrameRateSmoothMax())},
        {FrameStatisticsPane::FrameCount, "Frame:", "160"},
        {FrameStatisticsPane::TotalTime, "Time:", "3.4000"},
    };
    EXPECT_EQ(cases[0].value, "25.0");
    EXPECT_EQ(cases[1].value, "25.0");
    EXPECT_EQ(cases[2].value, "50.0");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        pane.SetInfoMode(c.mode);
        EXPECT_EQ(pane.GetInfoText(c.mode), c.label);
        const float valueX = 4 + 9 * static_cast<float>(c.label.size()) - 1 + 3;
        std::ostringstream value;
        value << c.value << " at " << valueX << ",6";
        EXPECT_EQ(TextsOf(pane), (Lines{c.label + " at 4,6", value.str()}));
    }

    // A figure the collector cannot give as a number reads as text.
    collector->Reset();
    Frames(1, 5e-324);
    pane.SetInfoMode(FrameStatisticsPane::FpsImmediate);
    EXPECT_EQ(TextsOf(pane)[1], "inf at 51,6");

    // Modes that name no figure are refused: the figure stays, no label is read past the table.
    for (unsigned int outside : {8u, 9u, 0xFFFFFFFFu})
    {
        pane.SetInfoMode(FrameStatisticsPane::eInfoMode(outside));
        EXPECT_EQ(pane.GetInfoMode(), FrameStatisticsPane::FpsImmediate) << outside;
        EXPECT_EQ(pane.GetInfoText(FrameStatisticsPane::eInfoMode(outside)), "");
        EXPECT_EQ(pane.GetInfoTextWidth(FrameStatisticsPane::eInfoMode(outside)), 0.0f);
    }
    EXPECT_EQ(TextsOf(pane).size(), 2u);
}

TEST_F(FrameStatisticsPaneTest, TheWheelAndTheRightButtonCycleTheFiguresAround)
{
    ShowActive(pane);
    const vec2 over = CentreOf(pane);
    input.Move(over);
    const auto wheel = [this](int delta)
    {
        input.Wheel(delta);
        input.Frame();
        return pane.GetInfoMode();
    };
    EXPECT_EQ(wheel(-120), FrameStatisticsPane::FpsSmoothMin);
    EXPECT_EQ(wheel(120), FrameStatisticsPane::FpsSmooth);
    pane.SetInfoMode(FrameStatisticsPane::FpsImmediate);
    EXPECT_EQ(wheel(120), FrameStatisticsPane::TotalTime) << "from the first back to the last";
    // A right click steps on, from the last to the first; the left button does not.
    input.Press(eMouseButton(1), over);
    EXPECT_EQ(pane.GetInfoMode(), FrameStatisticsPane::FpsImmediate);
    input.Release(eMouseButton(1), over);
    Click(pane);
    EXPECT_EQ(pane.GetInfoMode(), FrameStatisticsPane::FpsImmediate);
}

TEST_F(FrameStatisticsPaneTest, KeysResetTheCollectorOnceSwitchItsHistoryAndTheToolTip)
{
    auto& tip = Make<ToolTip>();
    tip.RegisterAsServiceProvider(gui::ToolTipServiceID);
    ShowActive(pane);
    Frames(5, 0.02);
    // Held, R resets at its first press only: the frames after it count.
    HoldKey(Key_R);
    EXPECT_EQ(collector->GetTotalFrameCount(), 4u);

    // The tip shows the help; H switches the history and asks the tip again.
    input.Move(CentreOf(pane));
    for (int frames = 0; frames < 10; ++frames)
        input.Frame(0.1);
    ASSERT_TRUE(tip.IsVisible());
    EXPECT_EQ(tip.GetText(), std::string(kHelp) + "H - disable history evaluation");
    input.PressKey(Key_H);
    EXPECT_FALSE(collector->IsEnabledHistoryEvaluation());
    EXPECT_EQ(pane.GetToolTipText(), std::string(kHelp) + "H - enable history evaluation");
    input.Frame(0.1);
    EXPECT_EQ(tip.GetText(), std::string(kHelp) + "H - enable history evaluation");

    // T hides the tip from the next question on; T again brings it back.
    input.PressKey(Key_T);
    EXPECT_FALSE(pane.IsToolTipEnabled());
    EXPECT_EQ(AnsweredTip(), "none");
    input.PressKey(Key_T);
    EXPECT_EQ(AnsweredTip(), std::string(kHelp) + "H - enable history evaluation");
    // Escape still closes the pane.
    input.PressKey(Key_Escape);
    EXPECT_FALSE(pane.IsVisible());
}

TEST_F(FrameStatisticsPaneTest, ACollectorThatGoesWhileThePaneShowsItIsForgotten)
{
    ShowActive(pane);
    Frames(2, 0.02);
    ASSERT_EQ(TextsOf(pane).size(), 2u);
    collector.reset();
    EXPECT_EQ(pane.GetCollector(), nullptr);
    EXPECT_EQ(TextsOf(pane), Lines{"Collector == 0 at 10,10"});
    EXPECT_EQ(pane.GetToolTipText(), kHelp);
    input.PressKey(Key_R);
    input.PressKey(Key_H);

    // Another one is watched in its turn; a pane that goes first leaves it,
    // and the collector's end then tells nobody.
    FrameStatisticsCollector other;
    pane.SetCollector(&other);
    EXPECT_TRUE(other.IsWatchedBy(pane));
    pane.SetCollector(nullptr);
    EXPECT_FALSE(other.IsWatchedBy(pane));
    pane.SetCollector(&other);
    delete &pane;
}

} // namespace
