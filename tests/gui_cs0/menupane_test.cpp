// Menu panes, items and separators through the manager's dispatch: a pane's
// size and its entries' places from the items' widths, a second pane refused
// by a title or an item, the marks of check and radio items and how
// choosing an item sets its mark, closes the menu and then sends its
// command, submenus opening and closing as the mouse walks over the items,
// and context menus. In the tests' font a text of n characters is 10 n
// wide, so an item is 10 n + 46 wide.
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/menubar.h"
#include "gui_cs0/menuitem.h"
#include "gui_cs0/menupane.h"
#include "gui_cs0/menuseparator.h"
#include "gui_cs0/menutitle.h"

#include "basetools/exception.h"
#include "gui/componentlink.h"
#include "gui/messages.h"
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

// A context menu that deletes itself once it hides, as an application's
// one-off menu does.
class OneOffMenu : public MenuPane
{
protected:
    // Whoever shows this menu must treat every pointer to it or its items as dead once it has
    // hidden. It has to be created with new, because the handler deletes the object itself.
    void OnChangedVisible() override
    {
        // The base class reacts first, while the object is still whole. The delete has to stay the
        // last statement, since no member may be touched after it.
        MenuPane::OnChangedVisible();
        if (!IsVisible())
            delete this;
    }
};

// Fixture shared by the menu tests: it makes the looks and a menu bar, builds panes and items with
// short calls, and drives them with the mouse. State is read back as short strings, so that one
// table row can hold the whole expected picture.
class MenuPaneTest : public testing_support::GUISetTest
{
protected:
    // Formats a component as "x,y WxH". The position is the one GetPosition gives, so an entry
    // reads relative to its pane: the first item of a default pane is at "2,2" wherever the pane
    // itself stands.
    static std::string Place(const gui::Component& c)
    {
        return ::testing::PrintToString(c.GetPosition().x) + "," +
               ::testing::PrintToString(c.GetPosition().y) + " " +
               ::testing::PrintToString(c.GetSize().x) + "x" +
               ::testing::PrintToString(c.GetSize().y);
    }

    // The default initializer of bar runs before this body, so the bar already exists when the
    // looks are made. The tests' own items come later than both.
    MenuPaneTest()
    {
        Make<TestLook<MenuBar>>("cs0/MenuBar");
        Make<TestLook<IconButton>>("cs0/MenuBar/IconButton.BarControl");
        // Titles and items get the unspaced text attributes, on which the expected widths rest:
        // "abc" counts as exactly 30, with nothing added between characters.
        Make<TestLook<MenuTitle>>("cs0/MenuTitle", UnspacedTextAttributes());
        Make<TestLook<MenuPane>>("cs0/MenuPane");
        Make<TestLook<MenuItem>>("cs0/MenuItem", UnspacedTextAttributes());
        Make<TestLook<MenuSeparator>>("cs0/MenuSeparator");
    }

    // A title of the bar with its pane.
    MenuPane& TitlePane(const std::string& text)
    {
        // The inner Make puts the title on the bar and the outer one hangs the pane on that title.
        // TitleOf relies on this parentage to find the way back.
        return Make<MenuPane>(Make<MenuTitle>(&bar, text));
    }
    static MenuTitle& TitleOf(const MenuPane& pane)
    {
        // The cast is unchecked, so only panes made by TitlePane may come here; for a context menu
        // or a submenu it would be undefined behaviour. The const_cast lets helpers that hold a
        // const pane still hand out a title to click.
        return const_cast<MenuTitle&>(static_cast<const MenuTitle&>(*pane.GetParent()));
    }
    MenuItem& Item(MenuPane& pane, unsigned int id, const std::string& text,
                   MenuItem::eStyle style = MenuItem::e_s_command, unsigned int group = 0)
    {
        // Every item made here reports to the fixture's target. A test that needs an item without
        // one calls Make directly with a null target.
        return Make<MenuItem>(&pane, &target, id, text, style, group);
    }
    // The names of the panes whose branch shows, in the order given.
    static std::string Shown(const std::vector<std::pair<const char*, const MenuPane*>>& panes)
    {
        // A space goes in only between names, so a closed menu gives an empty string and "Go A"
        // means that exactly these two show.
        std::string shown;
        for (const auto& [name, pane] : panes)
            if (pane->IsBranchVisible())
            {
                if (!shown.empty())
                    shown += ' ';
                shown += name;
            }
        return shown;
    }
    // After a sync: what the last frame showed has its place.
    void MoveOver(const gui::Component& component)
    {
        Sync();
        input.Move(CentreOf(component));
        // The component itself must be under the mouse, not something lying over it. The check
        // doesn't end the test, so a missed move also shows up in the expectations that follow.
        EXPECT_TRUE(component.IsMouseOverDirect());
    }
    void ClickOn(const gui::Component& component)
    {
        // An item of a pane that has just opened has no usable place until a sync, and the click
        // would go to a stale centre without it.
        Sync();
        Click(component);
    }
    // Opens the title's menu and clicks the item.
    void Choose(const MenuPane& pane, const MenuItem& item)
    {
        // The menu has to be closed on entry, because the title is clicked to open it. ClickOn
        // then syncs before it aims at the item.
        Click(TitleOf(pane));
        ClickOn(item);
    }

    MenuBar& bar = Make<MenuBar>();
};

TEST_F(MenuPaneTest, APaneIsAsWideAsItsWidestItemAndItsEntriesSpanIt)
{
    struct Row
    {
        const char* what;
        std::vector<const char*> entries;
        MenuPane::GeomParams geometry;
        std::string pane;
        std::vector<std::string> places;
    };
    // With these margins the item "abc" of 76 gives 76 + 2 * 5 = 86 across and 24 + 2 * 3 = 30
    // down. The minimum of 50 is lower than the default 100, which would otherwise hide the effect
    // of the margin.
    MenuPane::GeomParams wideMargins;
    wideMargins.margin = vec2(5, 3);
    wideMargins.minWidth = 50;
    // Where the minimum width wins, the entries stretch to fill it: "a" needs only 56 + 4 = 60, so
    // the pane stays 100 wide and both entries become 96. Without entries only the minimum width
    // and the two margins of 2 remain, 100x4.
    const Row rows[] = {
        // Items of 30 and 80: 76 and 126 wide; (max(126 + 4, 100), 24 + 24 + 10 + 4).
        {"two items and a separator",
         {"abc", "abcdefgh", "-"},
         MenuPane::GeomParams(),
         "0,0 130x62",
         {"2,2 126x24", "2,26 126x24", "2,50 126x10"}},
        {"narrow entries",
         {"a", "-"},
         MenuPane::GeomParams(),
         "0,0 100x38",
         {"2,2 96x24", "2,26 96x10"}},
        {"other margins", {"abc"}, wideMargins, "0,0 86x30", {"5,3 76x24"}},
        {"no entries", {}, MenuPane::GeomParams(), "0,0 100x4", {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        MenuPane& pane = Make<MenuPane>();
        pane.SetGeomParams(row.geometry);
        for (const char* entry : row.entries)
        {
            // A dash in the table stands for a separator. The items get no target and the id 0, as
            // none of them is chosen here.
            if (std::string(entry) == "-")
                Make<MenuSeparator>(&pane);
            else
                Make<MenuItem>(&pane, nullptr, 0, entry);
        }
        // Shown at the origin, which is why each expected pane begins with "0,0". The sync must
        // come before the sizes are read.
        pane.ShowAsContextMenu(true, vec2::ZERO);
        Sync();
        EXPECT_EQ(Place(pane), row.pane);
        std::vector<std::string> places;
        // Places are gathered in child order, so the comparison also pins that entries stack in
        // the order they were added.
        for (unsigned int i = 0; i < pane.GetNumChildren(); ++i)
            places.push_back(Place(pane.GetChild(i)));
        EXPECT_EQ(places, row.places);
        // Each row's pane goes before the next is shown, so that no row meets an earlier menu.
        delete &pane;
    }

    // Alone, an item is its text and two mark columns with their margin and spacing wide.
    const MenuItem& lone = Make<MenuItem>(nullptr, nullptr, 0, "abc");
    Sync();
    // 3 * 10 + 46 = 76. No pane stretches this item, unlike "a" in the table above.
    EXPECT_EQ(lone.GetSize(), vec2(76, 24));
}

TEST_F(MenuPaneTest, ATitleOrAnItemRefusesASecondPane)
{
    MenuPane& first = TitlePane("File");
    MenuTitle& title = TitleOf(first);
    MenuItem& item = Item(first, 1, "More");
    MenuPane& submenu = Make<MenuPane>(item);
    // One loose pane serves both attach rows. It must still be top level after every refusal, or
    // the second attach would start from a different state.
    MenuPane& loose = Make<MenuPane>();
    // Both ways of giving a parent a pane are tried on both kinds of parent: the constructor, and
    // attaching a pane that already exists.
    const struct
    {
        const char* what;
        std::function<void()> attach;
        const char* message;
    } rows[] = {
        {"a new pane for the title", [&] { new MenuPane(title); },
         "Attaching MenuPane to occupied MenuTitle."},
        {"a pane attached to the title", [&] { loose.AttachToMenuTitle(title); },
         "Attaching MenuPane to occupied MenuTitle."},
        {"a new pane for the item", [&] { new MenuPane(item); },
         "Attaching MenuPane to occupied MenuItem."},
        {"a pane attached to the item", [&] { loose.AttachToMenuItem(item); },
         "Attaching MenuPane to occupied MenuItem."},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        try
        {
            row.attach();
            // Reached only if the attempt succeeds. It is recorded as a failure without throwing,
            // so the checks below still run for this row.
            ADD_FAILURE() << "no exception";
        }
        catch (const GUIException& e)
        {
            // The text must match exactly, while the file and line are asked for separately.
            EXPECT_EQ(e.GetMessage(), row.message);
            EXPECT_TRUE(e.ContainsFileLine());
        }
        // When a constructor throws, the storage of the new pane is released, so the parent must
        // not keep it as a child. The counts and addresses show that the first pane alone is still
        // attached.
        EXPECT_EQ(title.GetNumChildren(), 1u);
        EXPECT_EQ(&title.GetChild(0), &first);
        EXPECT_EQ(item.GetNumChildren(), 1u);
        EXPECT_EQ(&item.GetChild(0), &submenu);
        EXPECT_TRUE(loose.IsTopLevel());
    }
    // After four refused attempts the component tree must still get through a sync without an
    // error.
    EXPECT_EQ(SyncError(), "");
}

// Marks: '.' none, 'C' the check mark, 'S' the radio mark.
class MenuItemChoiceTest : public MenuPaneTest
{
protected:
    // One character per entry of items, in the order check, red, blue, big, plain, silent, off,
    // then '|' and green. "..SS...|S" thus means that blue, big and green are selected. The check
    // mark is tested first, so an item holding both marks would read 'C'.
    std::string Marks() const
    {
        std::string marks;
        for (const MenuItem* item : items)
            marks += item == nullptr ? '|' : item->IsOn() ? 'C' : item->IsSelected() ? 'S' : '.';
        return marks;
    }

    // Members are built in declaration order, after the base fixture has its looks and bar. The
    // panes must therefore stand before their items, and the items before the array that takes
    // their addresses.
    MenuPane& options = TitlePane("Options");
    MenuPane& more = TitlePane("More");
    MenuItem& check = Item(options, 11, "Check", MenuItem::e_s_check);
    // Red and blue share group 3 in one pane, big is alone in group 4, and green has group 3 in
    // the other pane. This tells apart a choice limited by group from one limited by pane.
    MenuItem& red = Item(options, 12, "Red", MenuItem::e_s_radio, 3);
    MenuItem& blue = Item(options, 13, "Blue", MenuItem::e_s_radio, 3);
    MenuItem& big = Item(options, 14, "Big", MenuItem::e_s_radio, 4);
    MenuSeparator& separator = Make<MenuSeparator>(&options);
    MenuItem& plain = Item(options, 15, "Plain");
    MenuItem& silent = Make<MenuItem>(&options, nullptr, 16, "Silent");
    MenuItem& off = Item(options, 17, "Off");
    MenuItem& green = Item(more, 18, "Green", MenuItem::e_s_radio, 3);
    // The null entry marks the border between the two panes and becomes the '|' in the string.
    const MenuItem* const items[9] = {&check,  &red, &blue,   &big,  &plain,
                                      &silent, &off, nullptr, &green};
};

TEST_F(MenuItemChoiceTest, ChoosingAnItemSetsItsMarkClosesTheMenuAndThenSendsItsCommand)
{
    off.SetEnabled(false);
    // Select sets a mark without clearing others, so the start state is built directly, with no
    // command sent.
    blue.Select();
    big.Select();
    green.Select();
    Sync();
    // Each row below starts from the marks the previous one left, so a wrong start would make all
    // of them meaningless; hence the assert.
    ASSERT_EQ(Marks(), "..SS...|S");

    // What the target sees when the command arrives.
    std::vector<std::string> seen;
    // Runs while the command is being delivered, so what it records shows the order of events. A
    // mark set only after sending would still be missing from the string.
    target.onCommand = [&]
    {
        seen.push_back(Marks() + (TitleOf(options).IsTitleOpened() ? " open" : " closed"));
    };
    // The rows form one sequence. Choosing red turns "..SS...|S" into ".S.S...|S": blue loses its
    // mark, while big in another group and green in another pane keep theirs.
    const struct
    {
        const char* what;
        const MenuPane& pane;
        const MenuItem& item;
        std::vector<unsigned int> commands;
        const char* marks;
        bool open;
    } rows[] = {
        {"check on", options, check, {11}, "C.SS...|S", false},
        {"check off", options, check, {11}, "..SS...|S", false},
        // Only the other radio items of its group in its pane lose their mark.
        {"a radio item", options, red, {12}, ".S.S...|S", false},
        {"the selected radio item", options, red, {12}, ".S.S...|S", false},
        {"a radio item alone in its group", options, big, {14}, ".S.S...|S", false},
        {"a radio item of another pane", more, green, {18}, ".S.S...|S", false},
        {"a plain item", options, plain, {15}, ".S.S...|S", false},
        {"an item without a target", options, silent, {}, ".S.S...|S", false},
        {"a disabled item", options, off, {}, ".S.S...|S", true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Cleared for each row, so that exactly one entry means exactly one command.
        seen.clear();
        Choose(row.pane, row.item);
        EXPECT_EQ(target.Take(), row.commands);
        EXPECT_EQ(Marks(), row.marks);
        EXPECT_EQ(TitleOf(row.pane).IsTitleOpened(), row.open);
        EXPECT_EQ(row.pane.IsVisible(), row.open);
        if (!row.commands.empty())
        {
            EXPECT_EQ(seen, std::vector<std::string>{std::string(row.marks) + " closed"});
        }
        // A disabled item leaves the menu open. It is closed again here, so that the next click on
        // the title opens it.
        if (row.open)
            Click(TitleOf(row.pane));
    }

    // A right click chooses nothing.
    Click(TitleOf(options));
    Sync();
    // Pressed and released at the centre of an enabled check item in an open menu. A left click
    // there would send 11 and turn the first mark into 'C'.
    input.Press(eMouseButton(1), CentreOf(check));
    input.Release(eMouseButton(1), CentreOf(check));
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});
    EXPECT_EQ(Marks(), ".S.S...|S");
}

TEST_F(MenuItemChoiceTest, AnItemTakesOnlyTheMarkOfItsStyle)
{
    // Gives the style's number as text; the checks below expect "0" for an item with a submenu and
    // "2" for a radio item.
    const auto style = [](const MenuItem& item)
    {
        return std::to_string(item.GetStyle());
    };
    // The rows build on one another and no menu is opened: marks are set through the item's
    // methods and messages alone. After red and blue are both selected, SetOn on red clears red
    // only, giving "..S....|.".
    const struct
    {
        const char* what;
        std::function<void()> act;
        const char* marks;
    } rows[] = {
        {"check on", [&] { check.SetOn(true); }, "C......|."},
        {"a radio mark for a check item clears its marks", [&] { check.SetSelected(true); },
         ".......|."},
        {"selected", [&] { red.Select(); }, ".S.....|."},
        // Select alone leaves the others of the group.
        {"another selected", [&] { blue.Select(); }, ".SS....|."},
        {"a check mark for a radio item clears its marks", [&] { red.SetOn(true); }, "..S....|."},
        {"plain items take no mark",
         [&]
         {
             plain.SetOn(true);
             plain.SetSelected(true);
         },
         "..S....|."},
        {"the on message reaches check items",
         [&]
         {
             // The return value tells whether the item took the message. The radio item blue
             // declines it and keeps its selection.
             gui::Message_OnOff on(true);
             EXPECT_TRUE(check.DispatchMessage(on));
             EXPECT_FALSE(blue.DispatchMessage(on));
         },
         "C.S....|."},
        {"the select message, by group",
         [&]
         {
             // Group 4 belongs to big, so red in group 3 declines the same message. The check mark
             // and blue's selection stay as they were.
             gui::Message_Select select(true, 4);
             EXPECT_FALSE(red.DispatchMessage(select));
             EXPECT_TRUE(big.DispatchMessage(select));
         },
         "C.SS...|."},
        {"a style change clears the marks", [&] { blue.SetStyle(MenuItem::e_s_check); },
         "C..S...|."},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        row.act();
        EXPECT_EQ(Marks(), row.marks);
    }

    // A submenu makes a check item plain, and it stays so.
    Make<MenuPane>(check);
    // The check item was on when the submenu was attached, so this shows the loss of both the
    // style and the mark.
    EXPECT_EQ(style(check), "0");
    EXPECT_FALSE(check.IsOn());
    // Neither a new style nor a mark may take hold while the item has a submenu.
    check.SetStyle(MenuItem::e_s_check);
    check.SetOn(true);
    EXPECT_EQ(style(check), "0");
    EXPECT_FALSE(check.IsOn());
    // A control: an item without a submenu keeps its style and group.
    EXPECT_EQ(style(big), "2");
    EXPECT_EQ(big.GetGroupID(), 4u);
}

TEST_F(MenuPaneTest, HoveringAnItemOpensItsSubmenuAndClosesTheOthers)
{
    MenuPane& go = TitlePane("Go");
    MenuItem& a = Item(go, 0, "Ahead");
    MenuPane& sa = Make<MenuPane>(a);
    MenuItem& a1 = Item(sa, 0, "One");
    MenuItem& a2 = Item(sa, 0, "Two");
    MenuPane& saa = Make<MenuPane>(a2);
    MenuItem& a2a = Item(saa, 31, "Deep");
    MenuSeparator& separator = Make<MenuSeparator>(&go);
    MenuItem& b = Item(go, 32, "Back");
    MenuItem& c = Item(go, 0, "Cross");
    MenuPane& sc = Make<MenuPane>(c);
    Item(sc, 33, "Over");
    MenuItem& d = Item(go, 0, "Dead");
    MenuPane& sd = Make<MenuPane>(d);
    Item(sd, 34, "Gone");
    // D has a submenu of its own, so its staying closed under the mouse comes from the disabled
    // state and not from having nothing to open.
    d.SetEnabled(false);
    Sync();
    const auto shown = [&]
    {
        return Shown({{"Go", &go}, {"A", &sa}, {"A2", &saa}, {"C", &sc}, {"D", &sd}});
    };
    // Returns a closure to run later in the table. It refers to the item itself, not to the
    // parameter of this call, so it stays valid as long as the item lives.
    const auto over = [this](const gui::Component& component)
    {
        return [this, &component]
        {
            MoveOver(component);
        };
    };
    // One continuous walk of the mouse. Only another enabled item changes what is open: the
    // separator and the disabled D leave it alone, while moving to B closes A and the nested A2
    // together.
    const struct
    {
        const char* what;
        std::function<void()> act;
        const char* shown;
    } rows[] = {
        {"the menu opens", [&] { Click(TitleOf(go)); }, "Go"},
        {"over A", over(a), "Go A"},
        {"over the separator", over(separator), "Go A"},
        {"into A's submenu", over(a1), "Go A"},
        {"over A2", over(a2), "Go A A2"},
        {"into A2's submenu", over(a2a), "Go A A2"},
        {"back over B", over(b), "Go"},
        {"over C", over(c), "Go C"},
        {"over the disabled D", over(d), "Go C"},
        // A's submenu opens with its own submenus closed.
        {"over A again", over(a), "Go A"},
        {"over A2 again", over(a2), "Go A A2"},
        {"choosing deep down closes everything", [&] { ClickOn(a2a); }, ""},
        {"the menu opens again with every submenu closed", [&] { Click(TitleOf(go)); }, "Go"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        row.act();
        EXPECT_EQ(shown(), row.shown);
        // Exact text, so the place is checked once, on first opening, and not again at "over A
        // again".
        if (std::string(row.what) == "over A")
        {
            // At the pane's right edge, one pixel into it, level with the item.
            Sync();
            // The submenu overlaps its parent by one pixel, which leaves no gap between the two
            // panes.
            EXPECT_EQ(
                sa.GetAbsolutePosition(),
                vec2(go.GetAbsolutePosition().x + go.GetSize().x - 1, a.GetAbsolutePosition().y));
        }
    }
    // Hovering sends nothing, over items with a target and an id as well; only the click on the
    // deepest item does.
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{31});
}

TEST_F(MenuPaneTest, AContextMenuShowsWhereToldAndHidesWhenLeftOrUsed)
{
    MenuPane& context = Make<MenuPane>();
    MenuItem& x = Item(context, 51, "Cut");
    MenuItem& y = Item(context, 0, "Paste as");
    MenuPane& sub = Make<MenuPane>(y);
    MenuItem& y1 = Item(sub, 52, "Text");

    // A title's pane is no context menu.
    MenuPane& titlePane = TitlePane("File");
    // The call is to have no effect at all on a pane that hangs on a title: it neither shows nor
    // moves to 10, 10.
    titlePane.ShowAsContextMenu(true, vec2(10, 10));
    EXPECT_FALSE(titlePane.IsVisible());
    EXPECT_EQ(titlePane.GetPosition(), vec2(0, 0));

    // Used again before every row, since each of them ends with the menu hidden. The sync gives
    // the items their places before the mouse aims at them.
    const auto show = [&]
    {
        context.ShowAsContextMenu(true, vec2(200, 150));
        Sync();
    };
    show();
    EXPECT_TRUE(context.IsVisible());
    EXPECT_TRUE(context.IsActive());
    // "Paste as" has 8 characters, so 80 + 46 + 4 = 130 wide, and two items give 24 + 24 + 4 = 52
    // high.
    EXPECT_EQ(Place(context), "200,150 130x52");

    const struct
    {
        const char* what;
        std::function<void()> act;
        std::vector<unsigned int> commands;
    } rows[] = {
        {"a click elsewhere",
         [&]
         {
             // The menu covers 200 to 330 across and 150 to 202 down, so this point lies well
             // outside it.
             input.Press(kLeft, vec2(500, 400));
             input.Release(kLeft, vec2(500, 400));
         },
         {}},
        {"a window resize",
         [&]
         {
             // The menu would still fit into 600 by 400, so it is the resize itself that hides it.
             // The check comes before the second resize, which could otherwise be the one that did
             // it.
             manager.OnWindowResize(600, 400);
             Sync();
             EXPECT_FALSE(context.IsVisible());
             manager.OnWindowResize(640, 480);
             Sync();
         },
         {}},
        {"an item chosen", [&] { Click(x); }, {51}},
        {"an item of a submenu chosen",
         [&]
         {
             // The submenu has to be opened by hovering before its item can be clicked. The choice
             // must then hide the whole chain, which the loop checks on the outer pane.
             MoveOver(y);
             ClickOn(y1);
         },
         {52}},
        {"asked to", [&] { context.ShowAsContextMenu(false, vec2::ZERO); }, {}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        show();
        ASSERT_TRUE(context.IsVisible());
        row.act();
        EXPECT_FALSE(context.IsVisible());
        // Dismissing the menu sends nothing; only the two choices send a command.
        EXPECT_EQ(target.Take(), row.commands);
    }
}

// Choosing an item closes the menu first; a context menu that goes as it
// hides takes the item with it, and the command still reaches its target,
// unless the target was a component that went with the menu.
TEST_F(MenuPaneTest, AChosenItemSendsItsCommandAlsoWhenClosingTheMenuDeletedIt)
{
    for (const bool targetInMenu : {false, true})
    {
        SCOPED_TRACE(targetInMenu ? "the menu its target" : "the fixture its target");
        // A plain pointer and the reference to the item are both left dangling by the release
        // below, so neither may be used after it.
        auto* const menu = &Make<OneOffMenu>();
        MenuItem& item = Item(*menu, 61, "Delete");
        // Here the target dies together with the menu, so the command has nowhere left to go.
        if (targetInMenu)
            item.SetCommandTarget(menu);
        menu->ShowAsContextMenu(true, vec2(200, 150));
        Sync();
        // The link turns null when its component is destroyed, which makes the deletion visible
        // without touching the dead pointer.
        const gui::ComponentLink<> gone(menu);
        // Worked out beforehand, because the item no longer exists once the release has been
        // handled.
        const vec2 at = CentreOf(item);
        input.Press(kLeft, at);
        input.Release(kLeft, at);
        EXPECT_EQ(gone, nullptr);
        // The fixture's target outlives the menu and must still get 61. In the second run it gets
        // nothing, and the release must pass without reaching the deleted menu.
        EXPECT_EQ(target.Take(),
                  targetInMenu ? std::vector<unsigned int>{} : std::vector<unsigned int>{61});
    }
}

} // namespace
