// The combo box through the manager's dispatch: its items and selection
// (the first item selected without a command), the box cycling through the
// items on presses, the pane's size (the box's width, also one a layouter
// gives it) and place, the range of items it shows for each selection and
// after wheel turns, choosing in the pane, resting on its scroll buttons,
// and the measures its look reads. In the tests' font
// a character is 9 wide at the text height of 18: the box's text area
// (100 - 24 - 2 x 4 = 68) holds 7 of them, the pane's (100 - 2 x 4) 10.
#include "gui/rowlayouter.h"
#include "gui_cs0/combobox.h"
#include "gui_cs0/comboboxparts.h"
#include "gui_cs0/scrollbar.h"

#include "support/guisettest.h"
#include "testlooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::Opened;
using testing_support::TestLook;
using testing_support::UnspacedTextAttributes;

namespace
{

// Counts the draws of each kind.
class ComboLook : public ComboBox::Shader
{
public:
    explicit ComboLook(const std::string& name,
                       const gui::TextAttributes& attributes = UnspacedTextAttributes())
        : Shader(name)
    {
        SetTextAttributes(attributes);
    }

    using ComboBox::Shader::Shade;
    void Shade(const ComboBoxPane&, gui::Renderer&) const override { ++paneShades; }
    void Shade(const ComboBox&, gui::Renderer&) const override { ++boxShades; }

    mutable int paneShades = 0;
    mutable int boxShades = 0;
};

class ComboBoxTest : public testing_support::GUISetTest
{
protected:
    ComboBoxTest() { box.SetPosition(100, 50); }

    // Items named "item 0", "item 1", ...
    void AddItems(unsigned int count)
    {
        for (unsigned int i = 0; i < count; ++i)
            box.AddItem(new ComboBoxItem("item " + std::to_string(i), static_cast<int>(i)));
    }
    const ComboBoxPane& Pane() const { return *box.GetPane(); }
    std::string Range() const
    {
        int first = 0;
        int last = 0;
        if (!Pane().GetVisibleItemRange(first, last))
            return "none";
        return std::to_string(first) + ".." + std::to_string(last);
    }
    void Open()
    {
        box.OpenPane(true);
        Sync();
    }
    void Wheel(int delta)
    {
        input.Wheel(delta);
        input.Frame();
    }

    ComboLook& look = Make<ComboLook>("cs0/ComboBox");
    ComboBox& box = Make<ComboBox>(nullptr, &target, 7);
};

TEST_F(ComboBoxTest, ANewComboBoxIsEmptyAndClosed)
{
    Sync();
    EXPECT_EQ(box.GetShaderName(), "cs0/ComboBox");
    EXPECT_EQ(box.GetSize(), vec2(100, 24));
    EXPECT_EQ(box.GetButtonOpen()->GetPosition(), vec2(76, 0));
    EXPECT_EQ(box.GetButtonOpen()->GetSize(), vec2(24, 24));
    EXPECT_EQ(box.GetAutoScrollDelay(), 0.75);
    EXPECT_EQ(box.GetAutoScrollRepeat(), 0.2);
    EXPECT_EQ(box.GetPopupHoverDelay(), 0.5);
    EXPECT_EQ(box.GetNumItems(), 0u);
    EXPECT_EQ(box.GetSelectedItem(), nullptr);
    EXPECT_EQ(box.GetSelectedItemIndex(), -1);
    EXPECT_EQ(box.GetSelectedItemText(), "");
    EXPECT_FALSE(box.IsPaneOpened());
    EXPECT_TRUE(Pane().IsOverlay());
    EXPECT_EQ(Pane().GetComboBox(), &box);

    box.SelectNextItem();
    box.SelectPreviousItem();
    box.SelectItem(0u);
    EXPECT_EQ(box.GetSelectedItemIndex(), -1);
    // A press closes the pane and sends nothing.
    Open();
    Click(box);
    EXPECT_FALSE(box.IsPaneOpened());
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});

    // Opened, the pane is half an item high and shows nothing.
    Open();
    EXPECT_EQ(Pane().GetSize(), vec2(100, 12));
    EXPECT_EQ(Range(), "none");
    EXPECT_EQ(Pane().GetHotItem(), -1);
    EXPECT_FALSE(Pane().GetButtonsVisible());
    EXPECT_FALSE(Pane().GetButtonBackward()->IsEnabled());
    EXPECT_FALSE(Pane().GetButtonForward()->IsEnabled());
    input.Move(CentreOf(Pane()));
    EXPECT_EQ(Pane().GetHotItem(), -1);
    Wheel(-1);
    EXPECT_EQ(Range(), "none");
    Click(Pane());
    EXPECT_FALSE(box.IsPaneOpened());
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});

    // The look draws the box and, while it is open, the pane.
    Open();
    Draw();
    EXPECT_EQ(look.boxShades, 1);
    EXPECT_EQ(look.paneShades, 1);
}

TEST_F(ComboBoxTest, ThePaneOpensAboveBelowOrCentredOnTheBox)
{
    struct Row
    {
        int placement;
        unsigned int items;
        float height;
        float y;
    };
    const Row rows[] = {
        {ComboBox::e_pp_below, 0, 12, 24},
        {ComboBox::e_pp_centered, 0, 36, -6},
        {ComboBox::e_pp_above, 0, 12, -12},
        {ComboBox::e_pp_above, 3, 72, -72},
        {ComboBox::e_pp_below, 3, 72, 24},
        {ComboBox::e_pp_centered, 3, 72, -24},
        // Any other value leaves the pane where it was.
        {5, 3, 72, -24},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::PrintToString(row.placement) + " with " +
                     ::testing::PrintToString(row.items));
        box.DeleteAllItems();
        AddItems(row.items);
        ComboBox::GeomParams geometry;
        geometry.panePlacement = row.placement;
        box.SetGeomParams(geometry);
        Open();
        EXPECT_EQ(Pane().GetSize(), vec2(100, row.height));
        EXPECT_EQ(Pane().GetPosition(), vec2(0, row.y));
    }

    // The open button at the left.
    ComboBox::GeomParams left;
    left.buttonAtRight = false;
    left.buttonWidth = 30;
    box.SetGeomParams(left);
    Sync();
    EXPECT_EQ(box.GetButtonOpen()->GetPosition(), vec2(0, 0));
    EXPECT_EQ(box.GetButtonOpen()->GetSize(), vec2(30, 24));
}

TEST_F(ComboBoxTest, TheFirstItemAddedIsSelectedWithoutACommandAndTheListClosesThePane)
{
    auto* first = new ComboBoxItem("first", 10);
    auto* second = new ComboBoxItem("second", 20);
    Open();
    box.AddItem(first);
    EXPECT_FALSE(box.IsPaneOpened());
    EXPECT_EQ(box.GetSelectedItem(), first);
    EXPECT_EQ(box.GetSelectedItemIndex(), 0);
    EXPECT_EQ(box.GetSelectedItemText(), "first");
    box.AddItem(*second);
    box.AddItem(*first);
    box.AddItem(nullptr);
    EXPECT_EQ(box.GetNumItems(), 2u);
    EXPECT_TRUE(box.IsSelected(*first));
    EXPECT_TRUE(box.OwnsItem(*second));
    EXPECT_EQ(box.GetItem(1).GetID(), 20);
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});

    // Items that are not in the list are left alone.
    ComboBoxItem stranger("stranger");
    EXPECT_FALSE(box.OwnsItem(stranger));
    box.SelectItem(stranger);
    box.SelectItem(2u);
    box.RemoveItem(stranger);
    box.DeleteItem(stranger);
    EXPECT_EQ(box.GetSelectedItem(), first);
    EXPECT_EQ(box.GetNumItems(), 2u);
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});
}

TEST_F(ComboBoxTest, RemovingItemsKeepsTheSelectionOnItsItemOrOnTheFirstLeft)
{
    struct Row
    {
        const char* what;
        unsigned int selected;
        unsigned int removed;
        int index;
        const char* text;
    };
    const Row rows[] = {
        {"the selected item", 2, 2, 0, "item 0"},
        {"the first, selected", 0, 0, 0, "item 1"},
        {"an item in front of the selected one", 2, 1, 1, "item 2"},
        {"an item behind the selected one", 1, 2, 1, "item 1"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        box.DeleteAllItems();
        AddItems(4);
        box.SelectItem(row.selected);
        Open();
        std::unique_ptr<ComboBoxItem> removed(&box.GetItem(row.removed));
        box.RemoveItem(*removed);
        EXPECT_FALSE(box.IsPaneOpened());
        EXPECT_FALSE(box.OwnsItem(*removed));
        EXPECT_EQ(box.GetNumItems(), 3u);
        EXPECT_EQ(box.GetSelectedItemIndex(), row.index);
        EXPECT_EQ(box.GetSelectedItemText(), row.text);
        EXPECT_EQ(box.GetSelectedItem(), &box.GetItem(static_cast<unsigned int>(row.index)));
    }

    // Deleted one by one down to none, then none is selected.
    while (box.GetNumItems() != 0)
        box.DeleteItem(*box.GetSelectedItem());
    EXPECT_EQ(box.GetSelectedItem(), nullptr);
    EXPECT_EQ(box.GetSelectedItemIndex(), -1);
    EXPECT_EQ(box.GetSelectedItemText(), "");

    AddItems(2);
    std::vector<std::unique_ptr<ComboBoxItem>> handedBack;
    for (unsigned int i = 0; i < 2; ++i)
        handedBack.emplace_back(&box.GetItem(i));
    box.RemoveAllItems();
    EXPECT_EQ(box.GetNumItems(), 0u);
    EXPECT_EQ(box.GetSelectedItem(), nullptr);
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});
}

// Left presses step forwards, right presses backwards, around the list;
// every press sends the command, even when the selection stays.
TEST_F(ComboBoxTest, PressesOnTheBoxCycleThroughTheItems)
{
    AddItems(3);
    Sync();
    const struct
    {
        eMouseButton button;
        int index;
    } rows[] = {{kLeft, 1}, {kLeft, 2}, {kLeft, 0}, {eMouseButton(1), 2}, {eMouseButton(1), 1}};
    const vec2 at = CentreOf(box) - vec2(20, 0);
    for (const auto& row : rows)
    {
        input.Press(row.button, at);
        input.Release(row.button, at);
        EXPECT_EQ(box.GetSelectedItemIndex(), row.index);
        EXPECT_EQ(target.Take(), std::vector<unsigned int>{7});
    }

    // A press also closes the pane; the middle button changes nothing more.
    Open();
    input.Press(eMouseButton(2), at);
    input.Release(eMouseButton(2), at);
    EXPECT_FALSE(box.IsPaneOpened());
    EXPECT_EQ(box.GetSelectedItemIndex(), 1);
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});

    // A held button does not go on cycling.
    input.Press(kLeft, at);
    for (int frame = 0; frame < 10; ++frame)
        input.Frame(0.1);
    input.Release(kLeft, at);
    EXPECT_EQ(box.GetSelectedItemIndex(), 2);
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{7});

    // One item stays selected, and the command still goes out.
    box.DeleteAllItems();
    AddItems(1);
    Click(box);
    EXPECT_EQ(box.GetSelectedItemIndex(), 0);
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{7});
}

// The selected item in the middle where the list allows; the scroll
// buttons show while the list is longer than the pane, each enabled while
// there is more in its direction.
TEST_F(ComboBoxTest, ThePaneShowsARangeAroundTheSelectedItem)
{
    struct Row
    {
        unsigned int items;
        unsigned int maxVisible;
        unsigned int selected;
        const char* range;
        bool buttons;
        bool backward;
        bool forward;
        float height;
    };
    const Row rows[] = {
        {7, 5, 0, "0..4", true, false, true, 144},
        {7, 5, 3, "1..5", true, true, true, 144},
        // 5 - 2 = 3 is more than 7 - 5.
        {7, 5, 5, "2..6", true, true, false, 144},
        {7, 5, 6, "2..6", true, true, false, 144},
        {5, 5, 4, "0..4", false, false, false, 120},
        {3, 5, 2, "0..2", false, false, false, 72},
        // At least one item shows.
        {7, 0, 4, "4..4", true, true, true, 48},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::PrintToString(row.items) + " items, " +
                     ::testing::PrintToString(row.maxVisible) + " visible, selected " +
                     ::testing::PrintToString(row.selected));
        box.DeleteAllItems();
        AddItems(row.items);
        ComboBox::GeomParams geometry;
        geometry.maxVisibleItems = row.maxVisible;
        box.SetGeomParams(geometry);
        EXPECT_EQ(box.GetGeomParams().maxVisibleItems, std::max(row.maxVisible, 1u));
        box.SelectItem(row.selected);
        Open();
        EXPECT_EQ(Range(), row.range);
        EXPECT_EQ(Pane().GetButtonsVisible(), row.buttons);
        EXPECT_EQ(Pane().GetButtonForward()->IsVisible(), row.buttons);
        EXPECT_EQ(Pane().GetButtonBackward()->IsEnabled(), row.backward);
        EXPECT_EQ(Pane().GetButtonForward()->IsEnabled(), row.forward);
        EXPECT_EQ(Pane().GetSize().y, row.height);
        if (row.buttons)
        {
            EXPECT_EQ(Pane().GetButtonForward()->GetPosition(), vec2(0, row.height - 12));
        }
    }
}

// A turn towards the user shows later items, one per unit, within the list.
TEST_F(ComboBoxTest, TheWheelScrollsThePaneButNotTheBox)
{
    AddItems(7);
    Open();
    input.Move(CentreOf(Pane()));
    const struct
    {
        int delta;
        const char* range;
    } turns[] = {{-1, "1..5"}, {-1, "2..6"},  {-1, "2..6"},
                 {1, "1..5"},  {120, "0..4"}, {-120, "2..6"}};
    for (const auto& turn : turns)
    {
        Wheel(turn.delta);
        EXPECT_EQ(Range(), turn.range) << turn.delta;
    }
    EXPECT_EQ(box.GetSelectedItemIndex(), 0);
    input.Move(CentreOf(box));
    Wheel(1);
    EXPECT_EQ(Range(), "2..6");
}

TEST_F(ComboBoxTest, AnyButtonInThePaneChoosesTheItemUnderTheMouse)
{
    AddItems(7);
    box.SelectItem(5u);
    Sync();
    Click(*box.GetButtonOpen());
    EXPECT_TRUE(box.IsPaneOpened());
    Sync();
    ASSERT_EQ(Range(), "2..6");
    // The mouse is elsewhere: no item is hot, also with the range further on.
    EXPECT_EQ(Pane().GetHotItem(), -1);

    // The rows lie between the two 12-pixel scroll buttons.
    const vec2 pane = Pane().GetAbsolutePosition();
    input.Move(pane + vec2(50, 12 + 24 + 12));
    EXPECT_EQ(Pane().GetHotItemOffset(), 1);
    EXPECT_EQ(Pane().GetHotItem(), 3);
    input.Move(pane + vec2(50, 12 + 4 * 24 + 23));
    EXPECT_EQ(Pane().GetHotItem(), 6);
    input.Move(CentreOf(*Pane().GetButtonForward()));
    EXPECT_EQ(Pane().GetHotItem(), -1);

    input.Press(eMouseButton(1), pane + vec2(50, 12 + 5));
    EXPECT_FALSE(box.IsPaneOpened());
    EXPECT_EQ(box.GetSelectedItemIndex(), 2);
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{7});
    input.Release(eMouseButton(1), input.Position());

    // The open button's second release closes the pane.
    Click(*box.GetButtonOpen());
    Click(*box.GetButtonOpen());
    EXPECT_FALSE(box.IsPaneOpened());
    // So does a click elsewhere.
    Click(*box.GetButtonOpen());
    input.Press(kLeft, vec2(500, 400));
    EXPECT_FALSE(box.IsPaneOpened());
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});
}

// A dialog's layouter gives its boxes their widths after they sized
// themselves: the pane opened by the button is as wide as the box, its
// scroll buttons too, its items measure against that width and a click on
// its right part chooses.
TEST_F(ComboBoxTest, ThePaneIsAsWideAsTheWidthTheBoxIsGiven)
{
    auto& layouter = Make<gui::layouters::RowLayouter>();
    layouter.SetPosition(100, 150);
    ComboBox& given = Make<ComboBox>(&layouter, &target, 8);
    layouter.FixedHeightRow(24).Target(&given, gui::layouters::e_size_fixed, 160,
                                       gui::layouters::e_align_start, nullptr,
                                       gui::layouters::e_align_center, nullptr);
    for (int i = 0; i < 7; ++i)
        given.AddItem(new ComboBoxItem("Std.Video.Render" + std::to_string(i), i));
    Sync();
    ASSERT_EQ(given.GetSize(), vec2(160, 24));
    Click(*given.GetButtonOpen());
    ASSERT_TRUE(given.IsPaneOpened());
    Sync();
    const ComboBoxPane& pane = *given.GetPane();
    EXPECT_EQ(pane.GetSize(), vec2(160, 144));
    EXPECT_EQ(pane.GetButtonBackward()->GetSize(), vec2(160, 12));
    EXPECT_EQ(pane.GetButtonForward()->GetSize(), vec2(160, 12));
    EXPECT_EQ(pane.GetButtonForward()->GetPosition(), vec2(0, 132));
    // 160 - 2 x 4 holds 16 of the 17 characters.
    EXPECT_EQ(given.GetItemVisibleTextLengthPane(0), 16u);

    input.Press(kLeft, pane.GetAbsolutePosition() + vec2(140, 12 + 24 + 12));
    EXPECT_FALSE(given.IsPaneOpened());
    EXPECT_EQ(given.GetSelectedItemIndex(), 1);
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{8});
}

// Resting on a scroll button scrolls after the delay, then at every repeat
// interval; frames of a quarter second against a delay of 1 s and an
// interval of 0.5 s.
TEST_F(ComboBoxTest, RestingOnAScrollButtonScrollsAfterTheDelayAndThenRepeatedly)
{
    AddItems(12);
    box.SetAutoScrollDelay(1.0);
    box.SetAutoScrollRepeat(0.5);
    Open();
    const ComboBoxPaneButton& forward = *Pane().GetButtonForward();
    const auto rest = [this](int frames)
    {
        std::string ranges;
        for (int i = 0; i < frames; ++i)
        {
            input.Frame(0.25);
            ranges += Range() + " ";
        }
        return ranges;
    };
    input.Move(CentreOf(forward));
    EXPECT_EQ(rest(6), "0..4 0..4 0..4 1..5 1..5 2..6 ");

    // A press scrolls at once and starts the delay again.
    input.Press(kLeft, CentreOf(forward));
    input.Release(kLeft, CentreOf(forward));
    EXPECT_EQ(Range(), "3..7");
    EXPECT_EQ(rest(4), "3..7 3..7 3..7 4..8 ");

    // A press before the first step stops resting steps until the mouse
    // leaves and comes back.
    input.Move(CentreOf(box));
    input.Move(CentreOf(forward));
    input.Press(kLeft, CentreOf(forward));
    input.Release(kLeft, CentreOf(forward));
    EXPECT_EQ(Range(), "5..9");
    EXPECT_EQ(rest(8), "5..9 5..9 5..9 5..9 5..9 5..9 5..9 5..9 ");
    input.Move(CentreOf(box));
    input.Move(CentreOf(*Pane().GetButtonBackward()));
    EXPECT_EQ(rest(4), "5..9 5..9 5..9 4..8 ");

    // A negative delay: no resting steps; presses still scroll.
    box.SetAutoScrollDelay(-1);
    EXPECT_EQ(rest(8), "4..8 4..8 4..8 4..8 4..8 4..8 4..8 4..8 ");
    input.Press(kLeft, CentreOf(*Pane().GetButtonBackward()));
    input.Release(kLeft, CentreOf(*Pane().GetButtonBackward()));
    EXPECT_EQ(Range(), "3..7");
    EXPECT_EQ(box.GetSelectedItemIndex(), 0);
}

TEST_F(ComboBoxTest, TheLookReadsTheTextsMeasuresAndACutTextShowsWholeAfterAPause)
{
    box.AddItem(new ComboBoxItem("abcdefg"));
    box.AddItem(new ComboBoxItem("abcdefgh"));
    box.AddItem(new ComboBoxItem("abcdefghijkl"));
    Open();
    EXPECT_EQ(box.GetSelectedItemVisibleTextLength(), 7u);
    EXPECT_EQ(box.GetSelectedItemTextWidth(), 63);
    EXPECT_EQ(box.GetItemVisibleTextLengthPane(2), 10u);
    EXPECT_EQ(box.GetItemFullTextWidthPane(2), 108);
    EXPECT_EQ(box.GetItemVisibleTextLengthPane(1), 8u);

    // A text that fits never pops up.
    const auto restOnBox = [this](int frames)
    {
        std::string popups;
        input.Move(vec2(500, 400));
        input.Move(CentreOf(box) - vec2(20, 0));
        for (int i = 0; i < frames; ++i)
        {
            input.Frame(0.25);
            popups += box.GetShowSelectedItemPopup() ? '+' : '-';
        }
        return popups;
    };
    EXPECT_EQ(restOnBox(3), "---");
    box.SelectItem(1u);
    EXPECT_EQ(box.GetSelectedItemVisibleTextLength(), 7u);
    EXPECT_EQ(box.GetSelectedItemTextWidth(), 72);
    EXPECT_EQ(restOnBox(3), "-++");
    input.Move(vec2(500, 400));
    EXPECT_FALSE(box.GetShowSelectedItemPopup());

    // Without a font there is nothing to measure.
    Make<ComboLook>("no font", gui::TextAttributes());
    box.SetShaderName("no font");
    Sync();
    EXPECT_EQ(box.GetSelectedItemText(), "abcdefgh");
    EXPECT_EQ(box.GetSelectedItemVisibleTextLength(), 0u);
    EXPECT_EQ(box.GetSelectedItemTextWidth(), 0);
    EXPECT_EQ(box.GetItemVisibleTextLengthPane(2), 0u);
}

TEST_F(ComboBoxTest, TheOpenButtonFollowsTheBoxsEnabledStateAndLooksOfOtherKindsAreRefused)
{
    box.SetEnabled(false);
    EXPECT_FALSE(box.GetButtonOpen()->IsEnabled());
    box.SetEnabled(true);
    EXPECT_TRUE(box.GetButtonOpen()->IsEnabled());

    auto& opened = Make<Opened<ComboBox>>();
    EXPECT_TRUE(opened.CheckShader(&look));
    EXPECT_FALSE(opened.CheckShader(nullptr));
    EXPECT_FALSE(opened.CheckShader(&Make<TestLook<ScrollBar>>("other")));
}

} // namespace
