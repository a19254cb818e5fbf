// The top-level frame through the manager's dispatch: a new frame, its
// title row of control buttons, the command areas the manager sees where
// the mouse presses (resizable and fixed frames), the size limits, moves
// and resizes by dragging, maximize and restore through the buttons, the
// keys and the window's size, the title bar kept in the work area when the
// window is resized, and the hooks.
#include "gui_cs0/framecommands.h"
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/menubar.h"
#include "gui_cs0/toplevelframe.h"

#include "containertest.h"
#include "framework/keyboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::TestLook;

namespace
{

constexpr gui::eCommandArea kClient = gui::e_ca_client;
constexpr gui::eCommandArea kCaption = gui::e_ca_caption;

// Writes its hooks to the fixture's log.
class LoggingFrame : public TopLevelFrame
{
public:
    explicit LoggingFrame(std::vector<std::string>& log) : m_log(log) {}

protected:
    void OnFrameClose() override { m_log.push_back("close"); }
    void OnFrameMaximize() override { m_log.push_back("maximize"); }
    void OnFrameRestore() override { m_log.push_back("restore"); }

private:
    std::vector<std::string>& m_log;
};

class TopLevelFrameTest : public testing_support::ContainerTest
{
protected:
    // A frame at (100, 50), shown and active, resizable when asked.
    LoggingFrame& MakeFrame(bool resizable)
    {
        LoggingFrame& frame = Make<LoggingFrame>(hooks);
        frame.SetResizable(resizable);
        frame.SetPosition(100, 50);
        ShowActive(frame);
        return frame;
    }

    // The title row's buttons, in the order the frame makes them.
    static gui::Component& CloseButton(TopLevelFrame& frame) { return Control(frame, 0); }
    static gui::Component& MaximizeButton(TopLevelFrame& frame) { return Control(frame, 1); }
    static gui::Component& RestoreButton(TopLevelFrame& frame) { return Control(frame, 2); }
    static gui::Component& Control(TopLevelFrame& frame, unsigned int index)
    {
        return frame.GetChild(0).GetChild(index);
    }

    // The command area the manager takes up for a left press at the point of the frame.
    gui::eCommandArea AreaPressedAt(const TopLevelFrame& frame, const vec2& point)
    {
        const vec2 at = frame.GetAbsolutePosition() + point;
        input.Press(kLeft, at);
        const gui::eCommandArea area = manager.GetCommandArea();
        input.Release(kLeft, at);
        return area;
    }
};

TEST_F(TopLevelFrameTest, ANewFrameIsHiddenFixedAndHasOnlyItsCloseButton)
{
    TopLevelFrame& frame = Make<TopLevelFrame>();
    EXPECT_FALSE(frame.IsVisible());
    EXPECT_EQ(frame.GetTitleText(), "TopLevelFrame");
    EXPECT_EQ(frame.GetSize(), vec2(400, 300));
    EXPECT_EQ(frame.GetMinSize(), vec2(250, 100));
    EXPECT_EQ(frame.GetMaxSize(), vec2(640, 480));
    EXPECT_FALSE(frame.GetGeomParams().resizable);
    EXPECT_FALSE(frame.IsMaximized());
    EXPECT_EQ(frame.GetShaderName(), "cs0/TopLevelFrame");

    frame.ShowTopLevel(true, true);
    Sync();
    EXPECT_TRUE(CloseButton(frame).IsVisible());
    EXPECT_FALSE(MaximizeButton(frame).IsVisible());
    EXPECT_FALSE(RestoreButton(frame).IsVisible());
    // 18 x 18, centred in the 28-pixel title bar, before the 4-pixel right margin.
    EXPECT_EQ(CloseButton(frame).GetPosition(), vec2(378, 5));
    EXPECT_EQ(CloseButton(frame).GetSize(), vec2(18, 18));
    EXPECT_EQ(CloseButton(frame).GetShaderName(), "cs0/TopLevelFrame/IconButton.FrameControl.Push");
    EXPECT_EQ(CloseButton(frame).GetToolTipText(), "Close");
    EXPECT_EQ(frame.GetTitleOffset(), vec2(4, 4));

    vec2 size, topLeft, topRight, bottomLeft, bottomRight;
    frame.CalcTLFWorkArea(size, topLeft, topRight, bottomLeft, bottomRight);
    EXPECT_EQ(topLeft, vec2(12, 36));
    EXPECT_EQ(size, vec2(376, 252));
    EXPECT_EQ(bottomRight, vec2(388, 288));
    frame.CalcTLFMainArea(size, topLeft, topRight, bottomLeft, bottomRight);
    EXPECT_EQ(topLeft, vec2(4, 28));
    EXPECT_EQ(topRight, vec2(396, 28));
    EXPECT_EQ(bottomLeft, vec2(4, 296));
    EXPECT_EQ(frame.CalcTLFFrameSize(), vec2(8, 32));
    EXPECT_EQ(frame.CalcTLFWorkAreaFrameSize(), vec2(24, 48));
}

TEST_F(TopLevelFrameTest, TheManagerMovesAndResizesWhereTheFrameSaysAndTheFrameAgrees)
{
    struct Case
    {
        bool resizable;
        vec2 point;
        gui::eCommandArea area;
    };
    using namespace gui;
    const Case cases[] = {
        {true, {2, 10}, e_ca_corner_top_left},
        {true, {2, 150}, e_ca_edge_left},
        {true, {2, 290}, e_ca_corner_bottom_left},
        {true, {100, 2}, e_ca_edge_top},
        {true, {10, 2}, e_ca_corner_top_left},
        {true, {390, 2}, e_ca_corner_top_right},
        {true, {398, 10}, e_ca_corner_top_right},
        {true, {398, 150}, e_ca_edge_right},
        {true, {398, 290}, e_ca_corner_bottom_right},
        {true, {200, 298}, e_ca_edge_bottom},
        {true, {10, 298}, e_ca_corner_bottom_left},
        {true, {390, 298}, e_ca_corner_bottom_right},
        {true, {200, 10}, kCaption},
        {true, {200, 150}, kClient},
        // Fixed: the title bar moves, the edges are client area.
        {false, {2, 10}, kCaption},
        {false, {200, 10}, kCaption},
        {false, {2, 150}, kClient},
        {false, {200, 298}, kClient},
        {false, {398, 290}, kClient},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << (c.resizable ? "resizable " : "fixed ") << c.point.x << ',' << c.point.y);
        TopLevelFrame& frame = MakeFrame(c.resizable);
        EXPECT_EQ(AreaPressedAt(frame, c.point), c.area);
        delete &frame;
    }

    // Maximized, the whole frame is client area.
    TopLevelFrame& frame = MakeFrame(true);
    frame.SetMaximized(true);
    EXPECT_EQ(frame.HitTestCommandArea(vec2(2, 10)), kClient);
    EXPECT_EQ(frame.HitTestCommandArea(vec2(200, 10)), kClient);
}

TEST_F(TopLevelFrameTest, DragsMoveByTheTitleAndResizeWithinTheLimits)
{
    struct Case
    {
        const char* what;
        bool resizable;
        eMouseButton button;
        vec2 from;
        vec2 by;
        vec2 position;
        vec2 size;
        vec2 maxSize = vec2(640, 480);
    };
    const Case cases[] = {
        {"title", true, kLeft, {200, 10}, {30, 20}, {130, 70}, {400, 300}},
        {"right edge", true, kLeft, {398, 150}, {50, 0}, {100, 50}, {450, 300}},
        {"left edge", true, kLeft, {2, 150}, {-20, 0}, {80, 50}, {420, 300}},
        {"bottom edge", true, kLeft, {200, 298}, {0, 40}, {100, 50}, {400, 340}},
        {"top-left corner", true, kLeft, {2, 10}, {-10, -10}, {90, 40}, {410, 310}},
        {"top-right corner", true, kLeft, {398, 10}, {10, 10}, {100, 60}, {410, 290}},
        // The limits hold; the edge opposite the dragged one stays.
        {"bottom-right corner, beyond the maximum",
         true,
         kLeft,
         {398, 298},
         {100, 100},
         {100, 50},
         {450, 320},
         {450, 320}},
        {"left edge, below the minimum", true, kLeft, {2, 150}, {200, 0}, {250, 50}, {250, 300}},
        {"title of a fixed frame", false, kLeft, {200, 10}, {30, 20}, {130, 70}, {400, 300}},
        {"edge of a fixed frame", false, kLeft, {398, 150}, {50, 0}, {100, 50}, {400, 300}},
        {"title with the right button",
         true,
         MouseButton_Right,
         {200, 10},
         {30, 20},
         {100, 50},
         {400, 300}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TopLevelFrame& frame = MakeFrame(c.resizable);
        TopLevelFrame::GeomParams geometry = frame.GetGeomParams();
        geometry.maxSize = c.maxSize;
        frame.SetGeomParams(geometry);
        Drag(c.button, frame.GetAbsolutePosition() + c.from, c.by);
        EXPECT_EQ(frame.GetPosition(), c.position);
        EXPECT_EQ(frame.GetSize(), c.size);
        delete &frame;
    }
}

TEST_F(TopLevelFrameTest, TheLimitsAreRaisedToTheFrameAndTheSizeKeptWithinThem)
{
    struct Case
    {
        const char* what;
        std::function<void(TopLevelFrame::GeomParams&)> change;
        vec2 minSize;
        vec2 maxSize;
        vec2 size;
    };
    const Case cases[] = {
        {"no minimum: the frame's own size",
         [](auto& g) { g.minSize = vec2::ZERO; },
         {8, 32},
         {640, 480},
         {400, 300}},
        {"a larger title bar and border",
         [](auto& g)
         {
             g.minSize = vec2::ZERO;
             g.titleHeight = 40;
             g.borderWidth = 10;
         },
         {20, 50},
         {640, 480},
         {400, 300}},
        {"maximum below the minimum",
         [](auto& g) { g.maxSize = vec2(100, 50); },
         {250, 100},
         {250, 100},
         {250, 100}},
        {"minimum above the size",
         [](auto& g) { g.minSize = vec2(500, 350); },
         {500, 350},
         {640, 480},
         {500, 350}},
        // Both beyond the limits held before: neither is cut by the other's old value.
        {"both above the old maximum",
         [](auto& g)
         {
             g.minSize = vec2(700, 500);
             g.maxSize = vec2(800, 600);
         },
         {700, 500},
         {800, 600},
         {700, 500}},
        {"both below the old minimum",
         [](auto& g)
         {
             g.minSize = vec2(50, 40);
             g.maxSize = vec2(120, 90);
         },
         {50, 40},
         {120, 90},
         {120, 90}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TopLevelFrame& frame = Make<TopLevelFrame>();
        TopLevelFrame::GeomParams geometry;
        c.change(geometry);
        frame.SetGeomParams(geometry);
        EXPECT_EQ(frame.GetGeomParams().minSize, c.minSize);
        EXPECT_EQ(frame.GetGeomParams().maxSize, c.maxSize);
        EXPECT_EQ(frame.GetMinSize(), c.minSize);
        EXPECT_EQ(frame.GetMaxSize(), c.maxSize);
        EXPECT_EQ(frame.GetSize(), c.size);
        delete &frame;
    }

    // SetResizable starts from the default geometry.
    TopLevelFrame& frame = Make<TopLevelFrame>();
    TopLevelFrame::GeomParams custom;
    custom.titleHeight = 40;
    custom.minSize = vec2(300, 200);
    frame.SetGeomParams(custom);
    frame.SetResizable(true);
    EXPECT_TRUE(frame.GetGeomParams().resizable);
    EXPECT_EQ(frame.GetGeomParams().titleHeight, 28);
    EXPECT_EQ(frame.GetMinSize(), vec2(250, 100));
}

TEST_F(TopLevelFrameTest, MaximizeAndRestoreThroughTheButtonsTheKeyAndTheWindowsSize)
{
    LoggingFrame& frame = MakeFrame(true);
    frame.SetSize(300, 200);
    frame.ReportDirtyGeometry();
    Sync();
    EXPECT_TRUE(MaximizeButton(frame).IsVisible());
    EXPECT_FALSE(RestoreButton(frame).IsVisible());
    // Maximize, 2 pixels, close, 4 pixels at the right.
    EXPECT_EQ(MaximizeButton(frame).GetPosition(), vec2(258, 5));
    EXPECT_EQ(CloseButton(frame).GetPosition(), vec2(278, 5));

    Click(MaximizeButton(frame));
    EXPECT_TRUE(frame.IsMaximized());
    EXPECT_EQ(frame.GetPosition(), vec2(0, 0));
    EXPECT_EQ(frame.GetSize(), vec2(640, 480)) << "the window's size, beyond the maximum";
    EXPECT_FALSE(MaximizeButton(frame).IsVisible());
    EXPECT_TRUE(RestoreButton(frame).IsVisible());
    EXPECT_EQ(TakeHooks(), std::vector<std::string>{"maximize"});

    // The window grows: a maximized frame follows.
    manager.OnWindowResize(800, 600);
    Sync();
    EXPECT_EQ(frame.GetSize(), vec2(800, 600));
    manager.OnWindowResize(640, 480);
    Sync();

    // While maximized, positions and limits change only where it returns to.
    frame.SetPositionTopLevelFrame(120, 70);
    TopLevelFrame::GeomParams geometry = frame.GetGeomParams();
    geometry.minSize = vec2(320, 100);
    frame.SetGeomParams(geometry);
    EXPECT_EQ(frame.GetPosition(), vec2(0, 0));
    EXPECT_EQ(frame.GetSize(), vec2(640, 480));

    Sync();
    Click(RestoreButton(frame));
    EXPECT_FALSE(frame.IsMaximized());
    EXPECT_EQ(frame.GetPosition(), vec2(120, 70));
    EXPECT_EQ(frame.GetSize(), vec2(320, 200));
    EXPECT_EQ(TakeHooks(), std::vector<std::string>{"restore"});

    // F12 held toggles once; its release does nothing.
    HoldKey(Key_F12);
    EXPECT_TRUE(frame.IsMaximized());
    EXPECT_EQ(TakeHooks(), std::vector<std::string>{"maximize"});
    // Maximizing again keeps the first place to return to.
    frame.SetMaximized(true);
    input.PressKey(Key_F12);
    EXPECT_FALSE(frame.IsMaximized());
    EXPECT_EQ(frame.GetPosition(), vec2(120, 70));
    EXPECT_EQ(frame.GetSize(), vec2(320, 200));
    EXPECT_EQ(TakeHooks(), std::vector<std::string>{"restore"});
}

// After each resize of the window the automatic position rule places the
// frame, and then its title bar comes into the work area: below the menu
// bar docked at the window's top, inside the window's edges; where the
// area is too small, at its top-left corner.
TEST_F(TopLevelFrameTest, TheTitleBarStaysInTheWorkAreaAfterEveryResizeOfTheWindow)
{
    Make<TestLook<MenuBar>>("cs0/MenuBar");
    Make<TestLook<IconButton>>("cs0/MenuBar/IconButton.BarControl");
    MenuBar& bar = Make<MenuBar>();
    bar.ShowTopLevel(true, false);
    LoggingFrame& frame = MakeFrame(false);
    frame.SetSize(300, 220);
    frame.SetPosition(10, 250);
    Sync();
    ASSERT_TRUE(bar.IsDocked());
    ASSERT_EQ(bar.GetSize().y, 28.0f);

    struct Row
    {
        const char* what;
        std::function<void()> before;
        unsigned int width;
        unsigned int height;
        vec2 position;
    };
    const Row rows[] = {
        // The rule pulls the frame up to 240 - 220, half under the bar.
        {"shrunk", nullptr, 320, 240, vec2(10, 28)},
        {"grown back", nullptr, 640, 480, vec2(10, 28)},
        {"too small for the frame", nullptr, 200, 100, vec2(0, 28)},
        {"too small for the title bar", nullptr, 200, 40, vec2(0, 28)},
        {"partly beyond the edges", [&] { frame.SetPosition(600, 470); }, 640, 480, vec2(340, 452)},
        {"beyond the left and top edges", [&] { frame.SetPosition(-100, -100); }, 640, 480,
         vec2(0, 28)},
        // A hidden bar takes no room; neither does a floating one.
        {"without the bar",
         [&]
         {
             bar.ShowTopLevel(false, false);
             frame.SetPosition(10, 5);
         },
         320, 240, vec2(10, 5)},
        {"with the bar floating",
         [&]
         {
             bar.ShowTopLevel(true, false);
             bar.SetMenuBarPosition(false, vec2(100, 100));
             frame.SetPosition(10, 5);
         },
         320, 240, vec2(10, 5)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        if (row.before)
            row.before();
        manager.OnWindowResize(row.width, row.height);
        Sync();
        EXPECT_EQ(frame.GetPosition(), row.position);
    }

    // Shrunk and grown back with the bar docked and in front: a drag by the
    // top of the title bar moves the frame.
    bar.SetMenuBarPosition(true, vec2::ZERO);
    frame.SetPosition(10, 250);
    manager.OnWindowResize(320, 240);
    Sync();
    manager.OnWindowResize(640, 480);
    Sync();
    bar.ActivateTopLevel(true);
    Sync();
    Drag(kLeft, frame.GetAbsolutePosition() + vec2(150, 2), vec2(0, 100));
    EXPECT_EQ(frame.GetPosition(), vec2(10, 128));
    // A maximized frame keeps to the whole window, as ever.
    frame.SetResizable(true);
    frame.SetMaximized(true);
    manager.OnWindowResize(320, 240);
    Sync();
    EXPECT_EQ(frame.GetPosition(), vec2(0, 0));
    EXPECT_EQ(frame.GetSize(), vec2(320, 240));
}

TEST_F(TopLevelFrameTest, WithoutMaximizeRestoreOrResizingF12AndItsCommandsAreIgnored)
{
    const auto command = [](TopLevelFrame& frame, unsigned int id)
    {
        gui::Message_Command message(id);
        return frame.DispatchMessage(message);
    };

    // A dialog's title row: the close button alone before the right margin.
    LoggingFrame& dialogLike = MakeFrame(true);
    dialogLike.SetTLFSubcomponentLayout(true, false, true);
    Sync();
    EXPECT_FALSE(MaximizeButton(dialogLike).IsVisible());
    EXPECT_EQ(CloseButton(dialogLike).GetPosition(), vec2(378, 5));
    input.PressKey(Key_F12);
    EXPECT_FALSE(command(dialogLike, e_fc_maximize));
    EXPECT_FALSE(command(dialogLike, e_fc_restore));
    EXPECT_FALSE(command(dialogLike, 8)) << "other commands are the frame's no business";
    EXPECT_FALSE(dialogLike.IsMaximized());
    delete &dialogLike;

    // Fixed: F12 is taken, but nothing maximizes.
    LoggingFrame& fixed = MakeFrame(false);
    input.PressKey(Key_F12);
    EXPECT_FALSE(command(fixed, e_fc_maximize));
    fixed.SetMaximized(true);
    EXPECT_FALSE(fixed.IsMaximized());
    EXPECT_EQ(fixed.GetPosition(), vec2(100, 50));
    EXPECT_EQ(TakeHooks(), std::vector<std::string>{});
}

TEST_F(TopLevelFrameTest, EscapeAndTheCloseButtonHideTheFrameOnce)
{
    LoggingFrame& frame = MakeFrame(false);
    EXPECT_EQ(manager.GetKeyboardFocusTarget(), &frame);
    HoldKey(Key_Escape);
    EXPECT_FALSE(frame.IsVisible());
    EXPECT_EQ(TakeHooks(), std::vector<std::string>{"close"});

    // Shown again it is as it was; the close button hides it as Escape does.
    ShowActive(frame);
    Click(CloseButton(frame));
    EXPECT_FALSE(frame.IsVisible());
    EXPECT_EQ(TakeHooks(), std::vector<std::string>{"close"});

    // Another close key, or none.
    ShowActive(frame);
    frame.SetCloseFrameOnKey(true, Key_Q);
    input.PressKey(Key_Escape);
    EXPECT_TRUE(frame.IsVisible());
    input.PressKey(Key_Q);
    EXPECT_FALSE(frame.IsVisible());
    ShowActive(frame);
    frame.SetCloseFrameOnKey(false, Key_Q);
    input.PressKey(Key_Q);
    EXPECT_TRUE(frame.IsVisible());
    EXPECT_EQ(TakeHooks(), std::vector<std::string>{"close"});
}

} // namespace
