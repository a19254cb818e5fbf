// The menu bar and its titles through the manager's dispatch: the bar's
// width docked and floating, with and without its close button; where a
// drag drops it (docked in the sensor square around the window's corner or
// outside the window, floating elsewhere); the menu state the titles share
// (opened, active, the pane shown) as the mouse walks and clicks across
// them; and everything that closes the menu. In the tests' font a title of
// n characters is 10 n wide, so File, Edit! and Window are 40, 50 and 60.
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/menubar.h"
#include "gui_cs0/menuitem.h"
#include "gui_cs0/menupane.h"
#include "gui_cs0/menutitle.h"

#include "framework/keyboard.h"
#include "gui/messages.h"
#include "gui/stdtiletextures.h"
#include "support/guisettest.h"
#include "testlooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::TestLook;
using testing_support::UnspacedTextAttributes;

namespace
{

class MenuBarTest : public testing_support::GUISetTest
{
protected:
    MenuBarTest()
    {
        Make<TestLook<MenuBar>>("cs0/MenuBar");
        Make<TestLook<IconButton>>("cs0/MenuBar/IconButton.BarControl");
        Make<TestLook<MenuTitle>>("cs0/MenuTitle", UnspacedTextAttributes());
        Make<TestLook<MenuPane>>("cs0/MenuPane");
        Make<TestLook<MenuItem>>("cs0/MenuItem", UnspacedTextAttributes());
        for (MenuTitle* title : titles)
            Make<MenuItem>(&Make<MenuPane>(*title), &target, 40, title->GetText() + " item");
        Sync();
    }

    // Per title: "-" closed, "o" opened, "O" opened and active; "+" when its
    // pane shows.
    std::string Menu() const
    {
        std::string state;
        for (const MenuTitle* title : titles)
        {
            if (!state.empty())
                state += ' ';
            state += !title->IsTitleOpened()  ? (title->IsTitleActive() ? "?" : "-")
                     : title->IsTitleActive() ? "O"
                                              : "o";
            if (title->GetChild(0).IsVisible())
                state += '+';
        }
        return state;
    }

    const gui::Component& Pane(unsigned int title) const { return titles[title]->GetChild(0); }
    const gui::Component& ItemOf(unsigned int title) const { return Pane(title).GetChild(0); }

    // A press on the bar's free area, a move there, a release.
    void Drag(const vec2& from, const vec2& to)
    {
        input.Press(kLeft, from);
        input.Move(to);
        input.Release(kLeft, to);
    }

    MenuBar& bar = Make<MenuBar>();
    MenuTitle* const titles[3] = {&Make<MenuTitle>(&bar, "File"), &Make<MenuTitle>(&bar, "Edit!"),
                                  &Make<MenuTitle>(&bar, "Window")};
    // Right of the last title on the docked bar.
    const vec2 freeArea = vec2(400, 14);
};

TEST_F(MenuBarTest, ANewBarIsDockedAcrossTheWindowWithItsCloseButtonHidden)
{
    EXPECT_TRUE(bar.IsDocked());
    EXPECT_TRUE(bar.IsEnabledUndock());
    EXPECT_FALSE(bar.IsMovingInDockSensorArea());
    EXPECT_TRUE(bar.IsTopLevel());
    EXPECT_EQ(bar.GetPosition(), vec2(0, 0));
    EXPECT_EQ(bar.GetSize(), vec2(640, 28));
    EXPECT_EQ(bar.GetShaderName(), "cs0/MenuBar");

    const IconButton& close = *bar.GetCloseButton();
    EXPECT_EQ(&bar.GetChild(0), &close);
    EXPECT_FALSE(close.IsVisible());
    EXPECT_EQ(close.GetShaderName(), "cs0/MenuBar/IconButton.BarControl");
    EXPECT_EQ(close.GetToolTipText(), "Close");
    EXPECT_EQ(close.GetStyle(), gui::Button::e_s_command_at_release);
    EXPECT_EQ(close.GetCommandTarget(), &bar);
    EXPECT_EQ(close.GetCommandID(), 7u);
    EXPECT_EQ(close.GetGeomParams().size, vec2(18, 18));
    EXPECT_EQ(close.GetGeomParams().iconSize, vec2(16, 16));
    EXPECT_EQ(close.GetTileParams().row, gui::std_tile_textures::MakeTileParams(0).row);
    EXPECT_EQ(close.GetTileParams().column, gui::std_tile_textures::MakeTileParams(0).column);

    // The titles sit on the bar, centred, one spacing apart.
    EXPECT_EQ(titles[0]->GetShaderName(), "cs0/MenuTitle");
    EXPECT_EQ(titles[1]->GetPosition(), vec2(64, 4));
    EXPECT_EQ(titles[1]->GetSize(), vec2(50, 20));
    // Each pane just below the bar, left-aligned with its title, overlapping the bar by one.
    EXPECT_EQ(Pane(1).GetPosition(), vec2(0, 23));
    EXPECT_EQ(Menu(), "- - -");
}

TEST_F(MenuBarTest, AFloatingBarIsAsWideAsItsTitlesAndItsCloseButton)
{
    struct Row
    {
        const char* what;
        bool dock;
        bool closeButton;
        bool hideEdit;
        float width;
        std::vector<float> titleX;
        vec2 closeButtonAt;
    };
    const Row rows[] = {
        // 2 x 12 + 150 + (4 - 2) x 12.
        {"close button hidden", false, false, false, 198, {12, 64, 126}, {}},
        // 12 + 20 + 4 + 150 + 18 + 2 x 12; the button 20 beyond the last title's end (186).
        {"close button shown", false, true, false, 228, {12, 64, 126}, {206, 5}},
        // A hidden title takes no room but still a spacing, in the width and the layout.
        {"a title hidden", false, false, true, 148, {12, 64, 126}, {}},
        {"docked", true, true, false, 640, {12, 64, 126}, {618, 5}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        bar.SetMenuBarSubcomponentLayout(row.closeButton);
        titles[1]->SetVisible(!row.hideEdit);
        bar.SetMenuBarPosition(row.dock, vec2(100, 100));
        Sync();
        EXPECT_EQ(bar.IsDocked(), row.dock);
        EXPECT_EQ(bar.GetPosition(), row.dock ? vec2(0, 0) : vec2(100, 100));
        EXPECT_EQ(bar.GetSize(), vec2(row.width, 28));
        for (unsigned int i = 0; i < 3; ++i)
            EXPECT_EQ(titles[i]->GetPosition().x, row.titleX[i]) << i;
        if (row.closeButton)
        {
            EXPECT_EQ(bar.GetCloseButton()->GetPosition(), row.closeButtonAt);
        }
    }
}

// The bar starts floating at (200, 200) and is dragged by its left margin
// until its corner is where the row says.
TEST_F(MenuBarTest, ADroppedBarDocksInTheSensorSquareAndFloatsElsewhere)
{
    struct Row
    {
        vec2 droppedAt;
        bool docked;
    };
    const Row rows[] = {
        {{28, 28}, true}, {{-4, -4}, true},  {{0, 0}, true},      {{29, 0}, false},
        {{0, 29}, false}, {{29, 28}, false}, {{300, 300}, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::PrintToString(row.droppedAt));
        bar.SetMenuBarPosition(false, vec2(200, 200));
        Sync();
        ASSERT_FALSE(bar.IsDocked());
        const vec2 grip(205, 214);
        Drag(grip, grip + row.droppedAt - vec2(200, 200));
        Sync();
        EXPECT_EQ(bar.IsDocked(), row.docked);
        EXPECT_EQ(bar.GetPosition(), row.docked ? vec2(0, 0) : row.droppedAt);
        EXPECT_EQ(bar.GetSize().x, row.docked ? 640 : 198);
        EXPECT_FALSE(bar.IsMovingInDockSensorArea());
    }
}

// The warning tells whether the corner was in the square before the step
// the manager applies after asking.
TEST_F(MenuBarTest, WhileDraggedTheBarTellsWhetherItsCornerIsInTheDockSensorArea)
{
    bar.SetMenuBarPosition(false, vec2(200, 200));
    Sync();
    const vec2 grip(205, 214);
    input.Press(kLeft, grip);
    EXPECT_TRUE(bar.IsMoving());
    const struct
    {
        vec2 corner;
        bool warning;
    } steps[] = {{{20, 20}, false}, {{21, 21}, true}, {{100, 100}, true}, {{101, 101}, false}};
    for (const auto& step : steps)
    {
        input.Move(grip + step.corner - vec2(200, 200));
        EXPECT_EQ(bar.GetPosition(), step.corner);
        EXPECT_EQ(bar.IsMovingInDockSensorArea(), step.warning)
            << ::testing::PrintToString(step.corner);
    }
    input.Release(kLeft, input.Position());
    EXPECT_FALSE(bar.IsMoving());
    EXPECT_FALSE(bar.IsMovingInDockSensorArea());
    EXPECT_FALSE(bar.IsDocked());
}

TEST_F(MenuBarTest, ABarPlacedOutsideTheWindowOrLeftOutsideByAResizeDocks)
{
    bar.SetMenuBarPosition(false, vec2(700, 100));
    EXPECT_TRUE(bar.IsDocked());
    EXPECT_EQ(bar.GetPosition(), vec2(0, 0));

    // A resize gives a docked bar the new width, and docks a floating bar
    // that no longer meets the window; one that still does floats on.
    manager.OnWindowResize(500, 400);
    Sync();
    EXPECT_EQ(bar.GetSize(), vec2(500, 28));
    bar.SetMenuBarPosition(false, vec2(300, 300));
    manager.OnWindowResize(400, 400);
    Sync();
    EXPECT_FALSE(bar.IsDocked());
    EXPECT_EQ(bar.GetPosition(), vec2(300, 300));
    manager.OnWindowResize(250, 250);
    Sync();
    EXPECT_TRUE(bar.IsDocked());
    EXPECT_EQ(bar.GetPosition(), vec2(0, 0));
    EXPECT_EQ(bar.GetSize(), vec2(250, 28));
}

TEST_F(MenuBarTest, WithoutUndockingTheBarDocksAndItsFreeAreaCannotBeDragged)
{
    bar.SetMenuBarPosition(false, vec2(200, 200));
    bar.EnableUndock(false);
    EXPECT_FALSE(bar.IsEnabledUndock());
    EXPECT_TRUE(bar.IsDocked());
    EXPECT_EQ(bar.GetPosition(), vec2(0, 0));
    bar.SetMenuBarPosition(false, vec2(200, 200));
    EXPECT_TRUE(bar.IsDocked());
    Sync();

    Drag(freeArea, freeArea + vec2(100, 100));
    EXPECT_EQ(bar.GetPosition(), vec2(0, 0));
    EXPECT_TRUE(bar.IsDocked());

    // Enabling it again leaves the bar where it is until it is dragged.
    bar.EnableUndock(true);
    EXPECT_TRUE(bar.IsDocked());
    Drag(freeArea, freeArea + vec2(100, 100));
    EXPECT_FALSE(bar.IsDocked());
    EXPECT_EQ(bar.GetPosition(), vec2(100, 100));
}

TEST_F(MenuBarTest, TheMenuFollowsTheMouseAcrossTheEnabledTitles)
{
    titles[2]->SetEnabled(false);
    Sync();
    const struct
    {
        const char* what;
        std::function<void()> act;
        const char* menu;
    } rows[] = {
        {"a click on File opens it", [&] { Click(*titles[0]); }, "O+ o o"},
        {"over Edit!", [&] { input.Move(CentreOf(*titles[1])); }, "o O+ o"},
        {"over the disabled Window", [&] { input.Move(CentreOf(*titles[2])); }, "o O+ o"},
        {"over the free area", [&] { input.Move(freeArea); }, "o O+ o"},
        {"into Edit!'s pane",
         [&]
         {
             Sync();
             input.Move(CentreOf(ItemOf(1)));
             EXPECT_TRUE(ItemOf(1).IsMouseOver());
         },
         "o O+ o"},
        {"back over File", [&] { input.Move(CentreOf(*titles[0])); }, "O+ o o"},
        {"a click on the active title closes", [&] { Click(*titles[0]); }, "- - -"},
        {"over Edit! while closed", [&] { input.Move(CentreOf(*titles[1])); }, "- - -"},
        {"a click on Edit! opens it", [&] { Click(*titles[1]); }, "o O+ o"},
        {"a click on another title closes", [&] { Click(*titles[0]); }, "- - -"},
        {"and the next opens that one", [&] { Click(*titles[0]); }, "O+ o o"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        row.act();
        EXPECT_EQ(Menu(), row.menu);
    }
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});
}

// Menus follow the mouse only: keys change nothing and choose nothing.
TEST_F(MenuBarTest, KeysLeaveTheMenuAsItIs)
{
    Click(*titles[1]);
    Sync();
    input.Move(CentreOf(ItemOf(1)));
    ASSERT_TRUE(ItemOf(1).IsHot());
    for (eKey key : {Key_ArrowDown, Key_ArrowRight, Key_Enter, Key_Escape, Key_Tab})
    {
        input.PressKey(key);
        EXPECT_EQ(Menu(), "o O+ o") << GetKeyName(key);
    }
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});
}

TEST_F(MenuBarTest, TheMenuClosesWhenTheBarIsActivatedLeftPressedDraggedOrHidden)
{
    const struct
    {
        const char* what;
        std::function<void()> act;
    } rows[] = {
        {"a click outside the bar",
         [&]
         {
             input.Press(kLeft, vec2(320, 300));
             input.Release(kLeft, vec2(320, 300));
         }},
        {"the bar's activation",
         [&]
         {
             bar.ActivateTopLevel(false);
         }},
        {"a press on the free area, which starts a drag",
         [&]
         {
             input.Press(kLeft, freeArea);
             input.Release(kLeft, freeArea);
         }},
        {"a press on the free area without undocking",
         [&]
         {
             bar.EnableUndock(false);
             input.Press(kLeft, freeArea);
             input.Release(kLeft, freeArea);
             bar.EnableUndock(true);
         }},
        {"hiding the bar",
         [&]
         {
             bar.SetVisible(false);
             bar.SetVisible(true);
         }},
        {"command 7",
         [&]
         {
             gui::Message_Command close(7);
             EXPECT_TRUE(bar.DispatchMessage(close));
             EXPECT_FALSE(bar.IsVisible());
             bar.SetVisible(true);
         }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        Click(*titles[0]);
        ASSERT_EQ(Menu(), "O+ o o");
        row.act();
        Sync();
        EXPECT_EQ(Menu(), "- - -");
        EXPECT_TRUE(bar.IsDocked());
    }

    // Other commands go nowhere.
    for (unsigned int id : {1u, 2u, 9u})
    {
        gui::Message_Command command(id);
        EXPECT_FALSE(bar.DispatchMessage(command)) << id;
    }
    EXPECT_TRUE(bar.IsVisible());
}

TEST_F(MenuBarTest, TheCloseButtonClosesTheMenuWhenPressedAndHidesTheBarWhenReleased)
{
    bar.SetMenuBarSubcomponentLayout(true);
    Sync();
    const IconButton& close = *bar.GetCloseButton();
    Click(*titles[0]);
    input.Press(kLeft, CentreOf(close));
    EXPECT_EQ(Menu(), "- - -");
    EXPECT_TRUE(close.IsPressed());
    EXPECT_TRUE(bar.IsVisible());
    input.Release(kLeft, CentreOf(close));
    EXPECT_FALSE(bar.IsVisible());

    // Shown again, no pane shows.
    bar.ShowTopLevel(true, true);
    Sync();
    EXPECT_EQ(Menu(), "- - -");
}

// Its children are the application's to delete, the close button too.
TEST_F(MenuBarTest, ABarWithoutItsCloseButtonWorksOn)
{
    bar.DeleteAllChildren();
    EXPECT_EQ(bar.GetCloseButton(), nullptr);
    bar.SetMenuBarSubcomponentLayout(true);
    bar.SetMenuBarShaderNames("cs0/MenuBar", "cs0/MenuBar/IconButton.BarControl");
    bar.SetMenuBarSubcomponentToolTipText("Close");
    bar.SetMenuBarPosition(false, vec2(100, 100));
    Sync();
    EXPECT_EQ(bar.GetSize(), vec2(24, 28));
    Draw();
    Click(bar);
    EXPECT_TRUE(bar.IsVisible());
}

} // namespace
