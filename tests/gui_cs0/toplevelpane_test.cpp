// The top-level pane through the manager's dispatch: hidden when new, the
// close button and the title following the mouse, closing, moving by a drag
// anywhere, docking on a left double click and on a window resize, opening
// wholly inside the work area, the area left for content and the pane's own
// font.
#include "gui_cs0/framecommands.h"
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/menubar.h"
#include "gui_cs0/toplevelpane.h"

#include "containertest.h"
#include "framework/keyboard.h"
#include "gui/font.h"
#include "gui/stdfonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::TestLook;

namespace
{

class LoggingPane : public TopLevelPane
{
public:
    explicit LoggingPane(std::vector<std::string>& log) : m_log(log) {}

    using TopLevelPane::GetFont;

protected:
    void OnPaneOpened() override { m_log.push_back("opened"); }
    void OnPaneClosed() override { m_log.push_back("closed"); }

private:
    std::vector<std::string>& m_log;
};

class TopLevelPaneTest : public testing_support::ContainerTest
{
protected:
    // A pane at (100, 50), shown, active and laid out.
    LoggingPane& MakePane()
    {
        LoggingPane& pane = Make<LoggingPane>(hooks);
        pane.SetPosition(100, 50);
        ShowActive(pane);
        return pane;
    }
    static gui::Component& CloseButton(TopLevelPane& pane) { return pane.GetChild(0); }

    const vec2 away = vec2(600, 400);
};

TEST_F(TopLevelPaneTest, ANewPaneIsHiddenAndItsCloseButtonFollowsTheMouse)
{
    TopLevelPane& fresh = Make<TopLevelPane>();
    EXPECT_FALSE(fresh.IsVisible());
    EXPECT_EQ(fresh.GetSize(), vec2(240, 120));
    EXPECT_EQ(fresh.GetTitleText(), "TopLevelPane");
    EXPECT_TRUE(fresh.IsTitleVisible());
    EXPECT_FALSE(CloseButton(fresh).IsVisible());
    EXPECT_EQ(fresh.GetShaderName(), "cs0/TopLevelPane");
    EXPECT_EQ(CloseButton(fresh).GetShaderName(), "cs0/TopLevelPane/IconButton.PaneControl");
    EXPECT_EQ(CloseButton(fresh).GetToolTipText(), "Close");
    delete &fresh;

    LoggingPane& pane = MakePane();
    EXPECT_EQ(TakeHooks(), std::vector<std::string>{"opened"});
    input.Move(pane.GetAbsolutePosition() + vec2(20, 60));
    Sync();
    EXPECT_TRUE(CloseButton(pane).IsVisible());
    // 14 x 14 in the top-right corner.
    EXPECT_EQ(CloseButton(pane).GetPosition(), vec2(226, 0));
    EXPECT_EQ(CloseButton(pane).GetSize(), vec2(14, 14));
    // Over the button the mouse is still over the pane.
    input.Move(CentreOf(CloseButton(pane)));
    EXPECT_TRUE(CloseButton(pane).IsVisible());
    input.Move(away);
    EXPECT_FALSE(CloseButton(pane).IsVisible());
    EXPECT_TRUE(pane.IsTitleVisible());

    // Losing the activation hides it as leaving does.
    input.Move(pane.GetAbsolutePosition() + vec2(20, 60));
    EXPECT_TRUE(CloseButton(pane).IsVisible());
    Make<testing_support::SizedComponent>(nullptr, 10, 10).ActivateTopLevel(true);
    EXPECT_FALSE(CloseButton(pane).IsVisible());
}

TEST_F(TopLevelPaneTest, TheLayoutChoosesWhenTitleAndCloseButtonShow)
{
    struct Case
    {
        bool titleEnabled, titleOnlyWhenMouseOver, closeEnabled, closeOnlyWhenMouseOver;
        // Away from the pane, then over it.
        bool titleAway, closeAway, titleOver, closeOver;
    };
    const Case cases[] = {
        {true, false, true, true, true, false, true, true},
        {true, true, false, false, false, false, true, false},
        {true, true, true, false, false, true, true, true},
        {false, false, true, false, false, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.titleEnabled << c.titleOnlyWhenMouseOver
                                          << c.closeEnabled << c.closeOnlyWhenMouseOver);
        LoggingPane& pane = MakePane();
        pane.SetTLPSubcomponentLayout(c.titleEnabled, c.titleOnlyWhenMouseOver, c.closeEnabled,
                                      c.closeOnlyWhenMouseOver);
        EXPECT_EQ(pane.IsTitleVisible(), c.titleAway);
        EXPECT_EQ(CloseButton(pane).IsVisible(), c.closeAway);
        input.Move(pane.GetAbsolutePosition() + vec2(20, 60));
        EXPECT_EQ(pane.IsTitleVisible(), c.titleOver);
        EXPECT_EQ(CloseButton(pane).IsVisible(), c.closeOver);
        input.Move(away);
        EXPECT_EQ(pane.IsTitleVisible(), c.titleAway);
        EXPECT_EQ(CloseButton(pane).IsVisible(), c.closeAway);
        delete &pane;
    }
}

TEST_F(TopLevelPaneTest, EscapeOrTheCloseButtonHideThePaneOnce)
{
    LoggingPane& pane = MakePane();
    TakeHooks();
    HoldKey(Key_Escape);
    EXPECT_FALSE(pane.IsVisible());
    EXPECT_EQ(TakeHooks(), std::vector<std::string>{"closed"});

    ShowActive(pane);
    input.Move(pane.GetAbsolutePosition() + vec2(20, 60));
    Sync();
    Click(CloseButton(pane));
    EXPECT_FALSE(pane.IsVisible());
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"opened", "closed"}));

    gui::Message_Command other(e_fc_maximize);
    EXPECT_FALSE(pane.DispatchMessage(other));
    pane.SetClosePaneOnKey(false, Key_Escape);
    ShowActive(pane);
    input.PressKey(Key_Escape);
    EXPECT_TRUE(pane.IsVisible());
}

TEST_F(TopLevelPaneTest, ADragAnywhereMovesAndALeftDoubleClickDocks)
{
    LoggingPane& pane = MakePane();
    pane.SetAutoPositionOnWindowResize(gui::e_ap_from_end, gui::e_ap_from_start, 10, 20);
    EXPECT_EQ(pane.HitTestCommandArea(vec2(120, 100)), gui::e_ca_caption);

    Drag(kLeft, pane.GetAbsolutePosition() + vec2(120, 100), vec2(-40, 30));
    EXPECT_EQ(pane.GetPosition(), vec2(60, 80));

    // A single click, or a double click of the right button, leaves it there.
    // (Each starts after the double-click time.)
    const vec2 inside = pane.GetAbsolutePosition() + vec2(120, 100);
    input.Frame(0.5);
    Click(pane);
    input.Frame(0.5);
    EXPECT_EQ(pane.GetPosition(), vec2(60, 80));
    input.Press(MouseButton_Right, inside);
    input.Release(MouseButton_Right, inside);
    input.Press(MouseButton_Right, inside);
    input.Release(MouseButton_Right, inside);
    EXPECT_EQ(pane.GetPosition(), vec2(60, 80));

    // A left double click: 10 from the right window edge, 20 from the top.
    input.Frame(0.5);
    input.Press(kLeft, inside);
    input.Release(kLeft, inside);
    input.Button(kLeft, true);
    input.Frame();
    input.Release(kLeft, inside);
    EXPECT_EQ(pane.GetPosition(), vec2(640 - 240 - 10, 20));
    EXPECT_EQ(pane.GetAbsolutePosition(), vec2(640 - 240 - 10, 20));

    // A window resize docks it as well.
    pane.SetPosition(50, 50);
    manager.OnWindowResize(500, 400);
    Sync();
    EXPECT_EQ(pane.GetPosition(), vec2(500 - 240 - 10, 20));
}

// A pane opens wholly inside the work area where it fits: inside the
// window's edges and below the menu bar docked at its top, also where it
// was hidden before the window shrank and grew again; a pane larger than
// the area opens at the area's top-left corner. The window's resizes keep
// a hidden pane there too.
TEST_F(TopLevelPaneTest, APaneOpensWhollyInsideTheWorkArea)
{
    Make<TestLook<MenuBar>>("cs0/MenuBar");
    Make<TestLook<IconButton>>("cs0/MenuBar/IconButton.BarControl");
    MenuBar& bar = Make<MenuBar>();
    LoggingPane& pane = Make<LoggingPane>(hooks);
    struct Row
    {
        const char* what;
        bool barShown;
        vec2 size;
        vec2 place;
        vec2 opened;
    };
    const Row rows[] = {
        {"inside", false, vec2(260, 36), vec2(370, 400), vec2(370, 400)},
        {"one line beyond the bottom edge", false, vec2(260, 36), vec2(370, 460), vec2(370, 444)},
        {"beyond the right edge", false, vec2(240, 120), vec2(500, 100), vec2(400, 100)},
        {"beyond the left and top edges", false, vec2(240, 120), vec2(-50, -20), vec2(0, 0)},
        {"under the menu bar", true, vec2(240, 120), vec2(100, 10), vec2(100, 28)},
        {"larger than the work area", true, vec2(700, 500), vec2(50, 50), vec2(0, 28)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        bar.ShowTopLevel(row.barShown, false);
        pane.ShowTopLevel(false, false);
        Sync();
        pane.SetSize(row.size);
        pane.SetPosition(row.place);
        ShowActive(pane);
        EXPECT_EQ(pane.GetPosition(), row.opened);
        EXPECT_EQ(TakeHooks(), std::vector<std::string>{"opened"});
    }

    // Hidden at the bottom right of the window, which shrinks and grows back.
    bar.ShowTopLevel(true, false);
    pane.ShowTopLevel(false, false);
    pane.SetSize(260, 36);
    pane.SetPosition(370, 440);
    manager.OnWindowResize(640, 455);
    Sync();
    EXPECT_EQ(pane.GetPosition(), vec2(370, 419));
    manager.OnWindowResize(320, 240);
    Sync();
    manager.OnWindowResize(640, 480);
    Sync();
    ShowActive(pane);
    EXPECT_EQ(pane.GetPosition(), vec2(60, 204));
}

TEST_F(TopLevelPaneTest, ContentGoesBelowTitleAndCloseButtonWithThePanesOwnFont)
{
    LoggingPane& pane = MakePane();
    input.Move(pane.GetAbsolutePosition() + vec2(20, 60));
    Sync();
    float top = 0, height = 0;
    pane.CalcTLPMainArea(top, height);
    EXPECT_EQ(top, 16);
    EXPECT_EQ(height, 104);
    TopLevelPane::GeomParams geometry;
    geometry.closeOffset = vec2(2, 3);
    geometry.closeSize = 20;
    pane.SetGeomParams(geometry);
    Sync();
    EXPECT_EQ(CloseButton(pane).GetPosition(), vec2(218, 3));
    pane.CalcTLPMainArea(top, height);
    EXPECT_EQ(top, 23);
    EXPECT_EQ(height, 97);

    // No font of its own at first, and no error; the default attributes name
    // the standard font, an unknown one fails the sync.
    EXPECT_EQ(pane.GetTextAttributes().fontName, "");
    EXPECT_EQ(pane.GetFont(), nullptr);
    const gui::TextAttributes defaults = TopLevelPane::DefaultTextAttributes();
    EXPECT_EQ(defaults.fontName, gui::std_fonts::FontName_Default);
    EXPECT_EQ(defaults.metrics.height, 16);
    EXPECT_TRUE(defaults.metrics.mono);
    pane.SetTextAttributes(defaults);
    EXPECT_EQ(SyncError(), "");
    EXPECT_EQ(pane.GetFont(), manager.GetFont(gui::std_fonts::FontName_Default));
    pane.SetTextAttributes(gui::TextAttributes("no such font"));
    EXPECT_TRUE(SyncError().starts_with("Missing font for: "));
}

} // namespace
