// The property sheet through the manager's dispatch: the tab row for each
// selected tab and the pages below it, the commands tabs send as they are
// attached and chosen, the pages' dependency updates and value applications,
// and tabs and pages outside a sheet. The captions abc, abcd and abcde
// measure 30, 40 and 50 at the sheet's text height of 20 in the tests' font.
#include "gui_cs0/propertyframe.h"
#include "gui_cs0/propertypage.h"
#include "gui_cs0/propertytab.h"

#include "gui/componentlink.h"
#include "gui/messages.h"
#include "support/guisettest.h"
#include "testlooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::TestLook;
using testing_support::UnspacedTextAttributes;

namespace
{

// A page that logs what its tab asks of it, and then does what it is told
// to do then (an application's page may change the sheet).
class LoggingPage : public PropertyPage
{
public:
    LoggingPage(PropertyTab* tab, std::string name, std::vector<std::string>& log)
        : PropertyPage(tab), m_name(std::move(name)), m_log(log)
    {
    }

    std::function<void()> onApply;
    std::function<void()> onUpdate;

protected:
    void UpdateControlDependencies() override
    {
        m_log.push_back(m_name + " update");
        if (onUpdate)
            onUpdate();
    }
    void ApplyControlValues() override
    {
        m_log.push_back(m_name + " apply");
        if (onApply)
            onApply();
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class PropertySheetTest : public testing_support::GUISetTest
{
protected:
    static std::string Place(const gui::Component& c)
    {
        std::ostringstream out;
        out << c.GetAbsolutePosition().x << ',' << c.GetAbsolutePosition().y << ' ' << c.GetSize().x
            << 'x' << c.GetSize().y;
        return out.str();
    }

    PropertySheetTest()
    {
        Make<TestLook<PropertyTab>>("cs0/PropertyTab", UnspacedTextAttributes());
        Make<TestLook<PropertyPage>>("cs0/PropertyPage");
        PropertyFrame::GeomParams geometry;
        geometry.textHeight = 20;
        frame.SetGeomParams(geometry);
        frame.SetPosition(100, 50);
    }

    PropertyTab& Tab(unsigned int id, const std::string& caption)
    {
        PropertyTab& tab = Make<PropertyTab>(&frame, &target, id, caption);
        Make<LoggingPage>(&tab, caption, log);
        return tab;
    }
    static const PropertyPage& PageOf(const PropertyTab& tab)
    {
        return static_cast<const PropertyPage&>(tab.GetChild(0));
    }
    static LoggingPage& PageOf(PropertyTab& tab)
    {
        return static_cast<LoggingPage&>(tab.GetChild(0));
    }

    std::vector<std::string> log;
    PropertyFrame& frame = Make<PropertyFrame>();
};

TEST_F(PropertySheetTest, ANewFrameIsAnEmptyGhostOfItsOwnSize)
{
    PropertyFrame& fresh = Make<PropertyFrame>();
    EXPECT_EQ(fresh.GetSize(), vec2(300, 200));
    EXPECT_TRUE(fresh.IsGhost());
    EXPECT_TRUE(fresh.IsEnabledAutoUpdateControlsOnSelect());
    EXPECT_EQ(fresh.GetNumChildren(), 0u);
    EXPECT_EQ(fresh.GetShaderName(), "");
    EXPECT_EQ(fresh.GetGeomParams().textHeight, 18);
    Sync();
    EXPECT_EQ(fresh.GetSize(), vec2(300, 200));

    const PropertyTab& tab = Make<PropertyTab>();
    EXPECT_EQ(tab.GetText(), "Tab");
    EXPECT_EQ(tab.GetShaderName(), "cs0/PropertyTab");
    EXPECT_EQ(Make<PropertyPage>().GetShaderName(), "cs0/PropertyPage");
}

// Each row clicks a tab: the others move down by the growth's height and
// fill the gaps beside the selected one.
TEST_F(PropertySheetTest, TheTabRowAndThePagesFollowTheSelectedTab)
{
    PropertyTab* const tabs[] = {&Tab(1, "abc"), &Tab(2, "abcd"), &Tab(3, "abcde")};
    Sync();
    struct Row
    {
        unsigned int selected;
        std::vector<std::string> tabs;
        float pageTabX;
        float pageTabWidth;
    };
    const Row rows[] = {
        {0, {"100,50 50x26", "150,52 56x24", "208,52 66x24"}, 0, 50},
        {1, {"102,52 46x24", "148,50 60x26", "208,52 66x24"}, 48, 60},
        {2, {"102,52 46x24", "150,52 56x24", "206,50 70x26"}, 106, 70},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.selected);
        Click(*tabs[row.selected]);
        Sync();
        std::vector<std::string> places;
        for (unsigned int i = 0; i < 3; ++i)
        {
            places.push_back(Place(*tabs[i]));
            EXPECT_EQ(tabs[i]->IsSelected(), i == row.selected) << i;
            EXPECT_EQ(PageOf(*tabs[i]).IsVisible(), i == row.selected) << i;
        }
        EXPECT_EQ(places, row.tabs);
        // Every page below the row, across the whole frame.
        const PropertyPage& page = PageOf(*tabs[row.selected]);
        EXPECT_EQ(Place(page), "100,76 300x174");
        float x = -1;
        float width = -1;
        page.GetTabPosition(x, width);
        EXPECT_EQ(x, row.pageTabX);
        EXPECT_EQ(width, row.pageTabWidth);
    }
    EXPECT_EQ(tabs[1]->GetTextSize(), vec2(40, 20));
    EXPECT_EQ(tabs[1]->GetTextHeight(), 20);
}

// A caption's height below the minimum leaves every unselected tab 24 high.
TEST_F(PropertySheetTest, AnUnselectedTabIsItsCaptionAndMarginsWideAtLeastTheMinimum)
{
    PropertyFrame::GeomParams geometry;
    geometry.minSize = vec2(60, 24);
    frame.SetGeomParams(geometry);
    PropertyTab& narrow = Tab(1, "ab");
    PropertyTab& wide = Tab(2, "abcdefgh");
    narrow.Select();
    Sync();
    // At the default text height of 18 a character is 9 wide.
    EXPECT_EQ(narrow.GetSize(), vec2(64, 26));
    EXPECT_EQ(narrow.GetTextSize(), vec2(18, 18));
    EXPECT_EQ(wide.GetSize(), vec2(88, 24));
}

TEST_F(PropertySheetTest, EachTabSendsItsCommandWhenItBecomesSelected)
{
    PropertyTab& first = Tab(21, "abc");
    PropertyTab& second = Tab(22, "abcd");
    PropertyTab& third = Tab(23, "abcde");
    // Each one as it was attached; the pages were attached after, so none was updated.
    EXPECT_EQ(target.Take(), (std::vector<unsigned int>{21, 22, 23}));
    EXPECT_TRUE(third.IsSelected());
    EXPECT_FALSE(first.IsSelected() || second.IsSelected());
    EXPECT_EQ(log, std::vector<std::string>{});
    Sync();

    // The user's choice: the selected tab's page is updated, also when it was
    // selected already, which sends nothing.
    Click(first);
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{21});
    Click(first);
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});
    EXPECT_EQ(log, (std::vector<std::string>{"abc update", "abc update"}));

    // Without automatic updates only the command goes out.
    frame.EnableAutoUpdateControlsOnSelect(false);
    log.clear();
    Click(second);
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{22});
    EXPECT_EQ(log, std::vector<std::string>{});

    // A program's selection of a flag alone tells nobody.
    third.SetSelected(true);
    EXPECT_TRUE(second.IsSelected());
    EXPECT_FALSE(PageOf(third).IsVisible());
    third.SetSelected(false);

    // Command 2 sends the tab's command again; others go the default way.
    gui::Message_Command resend(2);
    EXPECT_TRUE(first.DispatchMessage(resend));
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{21});
    gui::Message_Command other(9);
    EXPECT_FALSE(first.DispatchMessage(other));

    // A tab attached later is selected as it arrives.
    PropertyTab& late = Make<PropertyTab>(nullptr, &target, 24, "late");
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});
    late.AttachToPropertyFrame(frame);
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{24});
    EXPECT_TRUE(late.IsSelected());
    EXPECT_FALSE(second.IsSelected());
}

TEST_F(PropertySheetTest, TheFrameAppliesAndUpdatesEveryPageOrTheShownOne)
{
    Tab(1, "abc");
    PropertyTab& shown = Tab(2, "abcd");
    Tab(3, "abcde");
    shown.Select();
    log.clear();
    const struct
    {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> log;
    } rows[] = {
        {"apply shown", [&] { frame.ApplyControlValues(true); }, {"abcd apply", "abcd update"}},
        {"apply all",
         [&] { frame.ApplyControlValues(false); },
         {"abc apply", "abc update", "abcd apply", "abcd update", "abcde apply", "abcde update"}},
        {"update shown", [&] { frame.UpdateControlDependencies(true); }, {"abcd update"}},
        {"update all",
         [&] { frame.UpdateControlDependencies(false); },
         {"abc update", "abcd update", "abcde update"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        row.act();
        EXPECT_EQ(std::exchange(log, {}), row.log);
    }
}

// The target of a tab's command may delete the whole sheet: the click ends
// there, and no page is updated.
TEST_F(PropertySheetTest, ASheetDeletedByATabsCommandIsLeftAlone)
{
    PropertyTab& first = Tab(21, "abc");
    Tab(22, "abcd");
    Sync();
    target.Take();
    log.clear();
    const gui::ComponentLink<> watched(&frame);
    target.onCommand = [this]
    {
        delete &frame;
    };
    Click(first);
    target.onCommand = nullptr;
    EXPECT_EQ(watched, nullptr);
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{21});
    EXPECT_EQ(log, std::vector<std::string>{});
}

// The pages' code may add, remove and delete tabs, and delete the sheet,
// while the frame walks the tabs or a tab asks its page: the walk hands out
// the tabs of its start that are still there, and a tab whose page (or
// sheet) went asks nothing more.
TEST_F(PropertySheetTest, PagesThatChangeTheSheetWhileItAppliesOrUpdates)
{
    struct Sheet
    {
        PropertyFrame* frame;
        PropertyTab* first;
        PropertyTab* last;
    };
    const struct
    {
        const char* what;
        bool apply;
        // Run by the first tab's page when it is asked.
        std::function<void(const Sheet&)> change;
        std::vector<std::string> log;
    } rows[] = {
        {"apply deletes a later tab",
         true,
         [](const Sheet& sheet) { delete sheet.last; },
         {"abc apply", "abc update", "abcd apply", "abcd update"}},
        {"update deletes a later tab",
         false,
         [](const Sheet& sheet) { delete sheet.last; },
         {"abc update", "abcd update"}},
        // Enough to make the list of children move: the new ones wait.
        {"apply adds tabs",
         true,
         [this](const Sheet& sheet)
         {
             for (unsigned int i = 0; i < 20; ++i)
                 Make<PropertyTab>(sheet.frame, &target, 50 + i, "new");
         },
         {"abc apply", "abc update", "abcd apply", "abcd update", "abcde apply", "abcde update"}},
        {"apply deletes the page's own tab",
         true,
         [](const Sheet& sheet) { delete sheet.first; },
         {"abc apply", "abcd apply", "abcd update", "abcde apply", "abcde update"}},
        {"apply deletes the page",
         true,
         [](const Sheet& sheet) { delete &sheet.first->GetChild(0); },
         {"abc apply", "abcd apply", "abcd update", "abcde apply", "abcde update"}},
        {"apply deletes the sheet",
         true,
         [](const Sheet& sheet) { delete sheet.frame; },
         {"abc apply"}},
        {"update deletes the sheet",
         false,
         [](const Sheet& sheet) { delete sheet.frame; },
         {"abc update"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        Sheet sheet{&Make<PropertyFrame>(), nullptr, nullptr};
        for (const char* caption : {"abc", "abcd", "abcde"})
        {
            sheet.last = &Make<PropertyTab>(sheet.frame, &target, 1, caption);
            Make<LoggingPage>(sheet.last, caption, log);
            if (sheet.first == nullptr)
                sheet.first = sheet.last;
        }
        log.clear();
        LoggingPage& page = PageOf(*sheet.first);
        (row.apply ? page.onApply : page.onUpdate) = [&row, &sheet]
        {
            row.change(sheet);
        };
        if (row.apply)
            sheet.frame->ApplyControlValues(false);
        else
            sheet.frame->UpdateControlDependencies(false);
        EXPECT_EQ(log, row.log);
    }
}

// A tab's page is the last page attached to it; other children are not pages.
TEST_F(PropertySheetTest, TabsOutsideAFrameAndChildrenThatAreNoPages)
{
    PropertyTab& loose = Make<PropertyTab>(nullptr, &target, 5, "abc");
    Make<LoggingPage>(&loose, "loose", log);
    Sync();
    EXPECT_EQ(loose.GetSize(), vec2(1, 1));
    EXPECT_EQ(loose.GetTextHeight(), 1);
    EXPECT_EQ(PageOf(loose).GetSize(), vec2(1, 1));
    EXPECT_FALSE(PageOf(loose).IsVisible());

    PropertyTab& tab = Tab(1, "abc");
    gui::Component& other = Make<testing_support::SizedComponent>(&tab, 10, 10);
    tab.ApplyControlValues();
    EXPECT_EQ(std::exchange(log, {}), (std::vector<std::string>{"abc apply", "abc update"}));
    Make<LoggingPage>(&tab, "second", log);
    tab.UpdateControlDependencies();
    EXPECT_EQ(std::exchange(log, {}), std::vector<std::string>{"second update"});
    delete &other;

    // Moved out of the frame, a tab keeps its size and lays nothing out.
    frame.Detach(tab);
    EXPECT_EQ(tab.GetTextHeight(), 1);
    tab.UpdateControlDependencies();
    tab.Select();
    EXPECT_EQ(std::exchange(log, {}), std::vector<std::string>{"second update"});
}

} // namespace
