// The about dialog through the manager's dispatch: its parts and where they
// go, the library label's test exception, and what OK, the keys and the
// clicks on the text and the logo do. Text measures with ContractFont (a
// glyph half the text height wide, a sixteenth apart).
#include "gui_cs0/aboutdialog.h"
#include "gui_cs0/label.h"

#include "basetools/exception.h"
#include "basetools/libraryinfo.h"
#include "containertest.h"
#include "framework/keyboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;

namespace
{

// Runs the about dialog in the container fixture, which brings the manager, the simulated input
// and the hook log. MakeAbout places, shows and lays out a dialog so that its parts can be
// measured or clicked, and the static helpers reach those parts by child index. The logging
// subclass turns each protected hook into a word in a log it is handed, so a key or click can be
// followed from the dispatch to the hook. The expected pixels all derive from the position
// MakeAbout sets and the dialog's default size.
class LoggingAboutDialog : public AboutDialog
{
public:
    // Only a reference is kept, so the log must outlive the dialog.
    explicit LoggingAboutDialog(std::vector<std::string>& log) : m_log(log) {}

protected:
    void OnApplySettings() override { m_log.push_back("apply"); }
    void OnCommandInfo() override { m_log.push_back("info"); }
    void OnCommandLogo() override { m_log.push_back("logo"); }

private:
    std::vector<std::string>& m_log;
};

class AboutDialogTest : public testing_support::ContainerTest
{
protected:
    // At (100, 50), shown, active and laid out.
    template <class About = AboutDialog, typename... Args>
    About& MakeAbout(Args&&... args)
    {
        // Forwarding keeps an lvalue argument an lvalue, so a LoggingAboutDialog binds to the
        // caller's own vector.
        About& about = Make<About>(std::forward<Args>(args)...);
        about.SetPosition(100, 50);
        ShowActive(about);
        return about;
    }

    static gui::Component& StdPart(AboutDialog& about, unsigned int index)
    {
        // Child 1 holds the standard parts: 1 is Apply, 2 OK, 3 Cancel and 4 the library label.
        return about.GetChild(1).GetChild(index);
    }
    static Label& LibraryLabel(AboutDialog& about)
    {
        // The cast is unchecked: if the order of the children changes, this index must change with
        // it.
        return static_cast<Label&>(StdPart(about, 4));
    }
    static Label& InfoLabel(AboutDialog& about)
    {
        return static_cast<Label&>(about.GetChild(2).GetChild(0));
    }
    static gui::Component& Logo(AboutDialog& about) { return about.GetChild(2).GetChild(1); }
};

TEST_F(AboutDialogTest, TextAndLogoAtTheTopTheLibraryLabelAndOKAtTheBottom)
{
    AboutDialog& fresh = Make<AboutDialog>();
    EXPECT_FALSE(fresh.IsVisible());
    EXPECT_EQ(fresh.GetTitleText(), "About");
    EXPECT_EQ(fresh.GetSize(), vec2(340, 200));
    delete &fresh;

    AboutDialog& about = MakeAbout();
    // Apply and Cancel exist but are hidden, so the indexes of the parts after them hold.
    EXPECT_FALSE(StdPart(about, 1).IsVisible()) << "no Apply";
    EXPECT_FALSE(StdPart(about, 3).IsVisible()) << "no Cancel";
    EXPECT_TRUE(about.GetChild(0).GetChild(0).IsVisible()) << "the close button";
    EXPECT_EQ(StdPart(about, 2).GetToolTipText(), "");

    // The work area from (112, 86), 316 x 152; the bottom row (24) at 214.
    Label& info = InfoLabel(about);
    EXPECT_EQ(info.GetTextLines(), (std::vector<std::string>{"Info:", "copyright and legal here"}));
    EXPECT_EQ(info.GetShaderName(), "cs0/Label.Static");
    EXPECT_EQ(info.GetAbsolutePosition(), vec2(112, 86));
    // The longer line has 24 glyphs of 8 pixels with 23 gaps of 1, so 215 wide; the second line
    // starts 20 below the first, which makes 36 high.
    EXPECT_EQ(info.GetSize(), vec2(24 * 8 + 23, 16 + 20));
    EXPECT_EQ(Logo(about).GetShaderName(), "cs0/LogoSpinner");
    EXPECT_EQ(Logo(about).GetToolTipText(), "your logo here");
    EXPECT_EQ(Logo(about).GetAbsolutePosition(), vec2(428 - 60, 86));
    EXPECT_EQ(Logo(about).GetSize(), vec2(60, 60));

    Label& library = LibraryLabel(about);
    EXPECT_EQ(library.GetText(), "powered by " + library_info::GetLibraryName());
    EXPECT_EQ(library.GetShaderName(), "cs0/Label.Link");
    EXPECT_EQ(library.GetToolTipText(), "Keep off.\nException inside.");
    // A label 14 high is centred in the row of 24: (24 - 14) / 2 = 5.
    EXPECT_EQ(library.GetAbsolutePosition(), vec2(112, 214 + 5));
    // Only the height is fixed, as the width depends on the library's name.
    EXPECT_EQ(library.GetSize().y, 14);
    EXPECT_EQ(StdPart(about, 2).GetAbsolutePosition(), vec2(428 - 70, 214));

    // Without the logo the text stays where it was.
    about.SetAboutDialogSubcomponentLayout(false);
    Sync();
    EXPECT_FALSE(Logo(about).IsVisible());
    EXPECT_EQ(info.GetAbsolutePosition(), vec2(112, 86));
}

TEST_F(AboutDialogTest, ClickingTheLibraryLabelThrowsTheTestException)
{
    AboutDialog& about = MakeAbout();
    // Stays empty if nothing is thrown, so the comparison at the end fails then too.
    std::string message;
    try
    {
        Click(LibraryLabel(about));
    }
    catch (const Exception& e)
    {
        message = e.GetMessage();
    }
    EXPECT_EQ(message, "Forced exception.");
}

TEST_F(AboutDialogTest, OKAndTheKeysActAsInEveryDialogAndClicksReachTheHooks)
{
    struct Case
    {
        const char* what;
        std::function<void(AboutDialog&)> act;
        std::vector<std::string> hooks;
        bool visible;
    };
    // Enter and OK apply and close, Escape closes without applying, and Control+Enter applies but
    // leaves the dialog open.
    const Case cases[] = {
        {"OK", [this](auto& a) { Click(StdPart(a, 2)); }, {"apply"}, false},
        {"Enter", [this](auto&) { input.PressKey(Key_Enter); }, {"apply"}, false},
        {"Escape", [this](auto&) { input.PressKey(Key_Escape); }, {}, false},
        {"Control+Enter", [this](auto&) { PressKeyWithControl(Key_Enter); }, {"apply"}, true},
        {"the text", [this](auto& a) { Click(InfoLabel(a)); }, {"info"}, true},
        {"the logo", [this](auto& a) { Click(Logo(a)); }, {"logo"}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto& about = MakeAbout<LoggingAboutDialog>(hooks);
        c.act(about);
        // Each row lists just its own hooks, so entries from an earlier row would fail here.
        EXPECT_EQ(TakeHooks(), c.hooks);
        EXPECT_EQ(about.IsVisible(), c.visible);
        EXPECT_FALSE(StdPart(about, 1).IsEnabled()) << "Apply stays disabled";
        // Three of the rows leave their dialog visible, and the next one is made at the same
        // place.
        delete &about;
    }
}

} // namespace
