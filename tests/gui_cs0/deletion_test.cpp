// Widgets and what the application deletes under them; the sanitizers
// report any read of what went. Parts: the application can reach every part
// of a composite (a getter, GetChild), and a widget forgets one that goes
// and works on without it; for every composite of the set, each of its
// descendants in turn is deleted from a widget shown and laid out (or first
// made a window of the application's while the widget is set up again, which
// leaves its visibility alone), which is then laid out, drawn, set up again
// through its setters (which reach the parts left as they reach those of a
// whole widget), asked for its parts (a getter by pointer answers null for
// the part that went, one by reference refuses it), resized, clicked (also
// where the part was), given keys and the wheel, and closed and shown again.
// Calls out: a hook, a command's target, a page or a derived widget's hook
// may delete the widget that called it, which then touches nothing more.
// Parts that outlive their widget (the application detached them) forget it,
// and a widget put under such a part goes with it.
#include "gui_cs0/aboutdialog.h"
#include "gui_cs0/combobox.h"
#include "gui_cs0/comboboxitem.h"
#include "gui_cs0/console.h"
#include "gui_cs0/dialog.h"
#include "gui_cs0/hidconfigdialog.h"
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/logospinner.h"
#include "gui_cs0/menubar.h"
#include "gui_cs0/menuitem.h"
#include "gui_cs0/menupane.h"
#include "gui_cs0/menutitle.h"
#include "gui_cs0/pixeloffsetcontrolpane.h"
#include "gui_cs0/profilercontroldialog.h"
#include "gui_cs0/scrollbar.h"
#include "gui_cs0/toolbar.h"
#include "gui_cs0/tooltip.h"
#include "gui_cs0/toplevelframe.h"
#include "gui_cs0/toplevelpane.h"
#include "gui_cs0/videoconfigdialog.h"

#include "basetools/exception.h"
#include "consoletest.h"
#include "framework/keyboard.h"
#include "gui/componentlink.h"
#include "gui/messagehandler.h"
#include "gui/messages.h"
#include "gui/rowlayouter.h"
#include "gui/stdtiletextures.h"
#include "kernelwidgettest.h"
#include "testlooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::TestLook;
using testing_support::UnspacedTextAttributes;

namespace
{

// Hooked on a component: the first message of its kind that reaches the
// component deletes what the hook was given, and is swallowed (the hooked
// component may have gone with it).
class DeletingHook : public gui::MessageHandler
{
public:
    // Holds both components through links, which turn null when their component is deleted, so it
    // does not matter whether the hooked component, the doomed one or both go first.
    DeletingHook(gui::Component& hooked, gui::eMessageID kind, gui::Component& doomed)
        : m_hooked(&hooked), m_kind(kind), m_doomed(&doomed)
    {
        hooked.InstallMessageHook(*this, true);
    }
    // Usually the hooked component was deleted along with the doomed one, and there is nothing
    // left to uninstall from. If it still exists, as the bystander window of the hiding rows does,
    // the hook must come off it before this object goes.
    ~DeletingHook() override
    {
        if (m_hooked != nullptr)
            m_hooked->UninstallMessageHook(*this);
    }

    // Null once the component has gone. The context menu's row gets its pane back through this,
    // since its act shares only the hook with its arm.
    gui::Component* Hooked() const { return m_hooked; }

protected:
    // Lets every message of another kind through. It strikes once: after the deletion the link to
    // the doomed component is null, and later messages of the kind pass as well.
    bool HandleMessage(gui::Message& message) override
    {
        if (message.id != m_kind || m_doomed == nullptr)
            return false;
        // The hook is owned by the test and not by the component, so it is still there to return
        // true after the component that is dispatching the message may have gone. Nothing but that
        // return may follow.
        delete m_doomed.Get();
        return true;
    }

private:
    gui::ComponentLink<> m_hooked;
    gui::eMessageID m_kind;
    gui::ComponentLink<> m_doomed;
};

// Dialogs whose own hooks delete them.
class DumpDeletingDialog : public ProfilerControlDialog
{
protected:
    // Runs within a call from the base dialog, which finds its own object gone when this returns.
    // Such a dialog has to be allocated with new, and no member may be touched after the delete.
    void OnDump(std::ostream&, Profiler&, ProfilerDumpDesc&) override { delete this; }
};

class ApplyDeletingDialog : public HIDConfigDialog
{
protected:
    // The same for the step before the settings are applied. The base dialog may not go on to read
    // the settings it was about to apply, as they went with it.
    void OnPreApplySettings(DirectInputConfig&) override { delete this; }
};

// The frame's and the dialog's rows for the getters test derived widgets use.
class FrameProbe : public TopLevelFrame
{
public:
    using TopLevelFrame::GetTLFControlsLayouter;
};

class DialogProbe : public Dialog
{
public:
    using Dialog::GetStdControlsLayouter;
};

// The three tests walk tables of rows, and each row starts from widgets of its own and deletes
// what it made, so that no window, focus or mouse grab is carried from one row to the next.
class DeletionTest : public testing_support::KernelWidgetTest
{
protected:
    // A getter of a part: the part it hands out, or null.
    using Getter = std::function<const gui::Component*(gui::Component&)>;

    // What the getter answers: the part, or null when it answers null or (a
    // getter by reference) refuses a part that went.
    static const gui::Component* Ask(const Getter& getter, gui::Component& widget)
    {
        // Only the refusal by InvalidUsageException counts as an answer of null. Any other
        // exception goes on to the test and fails it.
        try
        {
            return getter(widget);
        }
        catch (const InvalidUsageException&)
        {
            return nullptr;
        }
    }

    // What the widget's setters leave on a part: its tool tip and look name.
    static std::string Settings(const gui::Component& part)
    {
        // One string for both settings, to compare them at once: the tool tip "a" on a part with
        // the look "cs0/CheckBox" gives "a | cs0/CheckBox". The separator keeps the result from
        // being empty even when both settings are, which leaves the empty string free to mean a
        // part that was deleted.
        return part.GetToolTipText() + " | " + part.GetShaderName();
    }

    // Adds the looks that the composites here need beyond those of the base fixture. A missing one
    // fails the sync of the widget that names it, before the row reaches the deletion it is about.
    DeletionTest()
    {
        Make<TestLook<MenuBar>>("cs0/MenuBar");
        Make<TestLook<IconButton>>("cs0/MenuBar/IconButton.BarControl");
        Make<TestLook<MenuTitle>>("cs0/MenuTitle", UnspacedTextAttributes());
        Make<TestLook<MenuPane>>("cs0/MenuPane");
        Make<TestLook<MenuItem>>("cs0/MenuItem", UnspacedTextAttributes());
        Make<testing_support::TestOutputBgrLook>();
        Make<TestLook<TextButton>>("cs0/TopLevelFrame/TextButton.FrameControl.Push");
        Make<TestLook<EditBox>>("cs0/Console/EditBox");
        Make<TestLook<ScrollBar>>("cs0/Console/ScrollBar");
        Make<TestLook<ScrollBar>>("cs0/ScrollBar");
        Make<TestLook<PixelOffsetControlPane>>("cs0/PixelOffsetControlPane");
        Make<TestLook<IconButton>>("cs0/PixelOffsetControlPane/IconButton");
        Make<TestLook<Label>>("cs0/PixelOffsetControlPane/Label");
    }

    // Every descendant of the widget, parents before their children.
    static std::vector<gui::Component*> Descendants(gui::Component& widget)
    {
        // Walks depth first: a widget with the children A and B, where A has the child A1, gives
        // A, A1, B. Two widgets made the same way list their parts in the same order, and the
        // first test relies on that to match them by index. The pointers are a snapshot and dangle
        // as soon as a part goes; the callers that delete put links beside them.
        std::vector<gui::Component*> found;
        for (unsigned int i = 0; i < widget.GetNumChildren(); ++i)
        {
            found.push_back(&widget.GetChild(i));
            for (gui::Component* below : Descendants(widget.GetChild(i)))
                found.push_back(below);
        }
        return found;
    }

    // A combo box with more items than its pane shows at once, its pane open.
    ComboBox& OpenComboBox()
    {
        auto& box = Make<ComboBox>();
        for (int i = 0; i < 8; ++i)
            box.AddItem(new ComboBoxItem("item", i));
        box.OpenPane(true);
        return box;
    }

    // The first of the widget's descendants of the kind.
    template <typename Kind>
    static Kind& FirstOf(gui::Component& widget)
    {
        // The cast also accepts a class derived from the kind, and the order of Descendants
        // decides which part is the first.
        for (gui::Component* part : Descendants(widget))
            if (auto* found = dynamic_cast<Kind*>(part))
                return *found;
        // A row that asks for a part its widget does not have fails here with an exception and
        // goes no further.
        throw std::logic_error("no such part");
    }

    // What a person does with a widget: clicks, keys, the wheel.
    void Use(gui::Component& widget, const vec2& partCentre)
    {
        // The new size makes the widget lay itself out again without the part, before any input
        // reaches it.
        widget.SetSize(widget.GetSize() + vec2(30, 20));
        Sync();
        Draw();
        // The part's centre was taken before the deletion, so the first click lands where the part
        // used to be. The widget may still believe that something is there.
        for (const vec2& at : {partCentre, CentreOf(widget)})
        {
            input.Press(kLeft, at);
            input.Release(kLeft, at);
        }
        // Two more clicks at the centre, which is computed afresh for each press and release, so
        // that it follows the widget if an earlier click has moved it.
        input.Press(kLeft, CentreOf(widget));
        input.Release(kLeft, CentreOf(widget));
        input.Press(kLeft, CentreOf(widget));
        input.Release(kLeft, CentreOf(widget));
        input.Wheel(-1);
        input.Frame();
        // The clicks may have given the focus to something else, and keys go to whatever holds it.
        widget.RequestKeyboardFocus();
        // F12 comes twice, so that whatever one press switches is also met by a second press in
        // its switched state.
        for (const eKey key : {Key_F1, Key_F2, Key_F3, Key_F4, Key_F12, Key_F12, Key_ArrowUp,
                               Key_ArrowRight, Key_PageDown, Key_Tab, Key_A, Key_Enter})
            input.PressKey(key);
        PressKeyWithControl(Key_Enter);
        // Asked for again, as Tab and the other keys may have moved the focus. Escape comes last
        // because it can close the widget, and the lines after it show the widget again, lay it
        // out and draw it.
        widget.RequestKeyboardFocus();
        input.PressKey(Key_Escape);
        widget.ShowTopLevel(true, true);
        Sync();
        Draw();
    }
};

// For each kind, a whole widget is first set up and its parts' settings are recorded. Then each
// part gets two runs, each on a fresh widget: deleted in place, or first moved to the top level.
// The settings and getters of the parts left are compared with those of the whole widget, and the
// widget is used as a person would use it.
TEST_F(DeletionTest, EveryCompositeWorksOnWithoutAnyOfItsParts)
{
    const auto tiles = gui::std_tile_textures::MakeTileParams(0);
    // The cast is not checked. It holds because a row's getters are only run on widgets that the
    // same row made.
    const auto& scrollBar = [](gui::Component& c) -> const ScrollBar&
    {
        return static_cast<ScrollBar&>(c);
    };
    const auto& comboBox = [](gui::Component& c) -> const ComboBox&
    {
        return static_cast<ComboBox&>(c);
    };
    const auto& console = [](gui::Component& c) -> const Console&
    {
        return static_cast<Console&>(c);
    };
    // One row for each composite. The functions take a plain Component so that the loop can treat
    // all kinds alike, and each casts back to the kind its own row makes. A row that leaves out
    // the getters gets an empty list.
    const struct
    {
        const char* what;
        std::function<gui::Component&()> make;
        // Its setters and operations, each of which reaches parts.
        std::function<void(gui::Component&)> setUp;
        // The getters of its parts.
        std::vector<Getter> getters = {};
    } kinds[] = {
        {"frame",
         [this]() -> gui::Component& { return Make<FrameProbe>(); },
         [&](gui::Component& c)
         {
             auto& frame = static_cast<TopLevelFrame&>(c);
             frame.SetResizable(true);
             frame.SetTLFShaderNames("cs0/TopLevelFrame",
                                     "cs0/TopLevelFrame/IconButton.FrameControl.Push");
             frame.SetTLFSubcomponentLayout(true, true, true);
             frame.SetTLFSubcomponentToolTipText("a", "b", "c");
             frame.SetTLFSubcomponentTileParams(tiles, tiles, tiles);
             // Maximized and back again, so that both ways are taken without the part and the
             // frame is left unmaximized for the input that follows.
             frame.SetMaximized(true);
             frame.SetMaximized(false);
         },
         {[](gui::Component& c) -> const gui::Component*
          {
              // The getter returns a reference, so it cannot answer null. It throws when the part
              // has gone, and Ask turns that into a null.
              return &static_cast<FrameProbe&>(c).GetTLFControlsLayouter();
          }}},
        {"pane", [this]() -> gui::Component& { return Make<TopLevelPane>(); },
         [&](gui::Component& c)
         {
             auto& pane = static_cast<TopLevelPane&>(c);
             pane.SetGeomParams(TopLevelPane::GeomParams());
             pane.SetTLPShaderNames("cs0/TopLevelPane", "cs0/TopLevelPane/IconButton.PaneControl");
             pane.SetTLPSubcomponentLayout(true, false, true, false);
             pane.SetTLPSubcomponentToolTipText("a");
             pane.SetTLPSubcomponentTileParams(tiles);
         }},
        {"dialog",
         [this]() -> gui::Component& { return Make<DialogProbe>(); },
         [](gui::Component& c)
         {
             auto& dialog = static_cast<Dialog&>(c);
             dialog.SetGeomParams(Dialog::GeomParams());
             dialog.SetDialogShaderNames("cs0/TextButton.Push", "cs0/HorzSeparator");
             dialog.SetDialogSubcomponentLayout(true, true, true, true);
             dialog.SetDialogSubcomponentText("a", "b", "c");
             dialog.SetDialogSubcomponentToolTipText("a", "b", "c");
             dialog.DisableDialogApplyButton();
             dialog.UpdateControlDependencies();
         },
         {[](gui::Component& c) -> const gui::Component*
          {
              return &static_cast<DialogProbe&>(c).GetStdControlsLayouter();
          }}},
        {"about dialog", [this]() -> gui::Component& { return Make<AboutDialog>(); },
         [&](gui::Component& c)
         {
             auto& about = static_cast<AboutDialog&>(c);
             about.SetGeomParams(AboutDialog::GeomParams());
             about.SetAboutDialogShaderNames("cs0/LogoSpinner", "cs0/Label.Static",
                                             "cs0/Label.Link");
             about.SetAboutDialogSubcomponentLayout(false);
             about.SetAboutDialogSubcomponentText("a", tiles);
             about.SetAboutDialogSubcomponentToolTipText("a");
             about.SetDialogSubcomponentLayout(true, true, true, true);
         }},
        {"tool bar",
         [this]() -> gui::Component&
         {
             // The control is attached before the parts are listed, so that the bar has one to
             // lose.
             auto& bar = Make<ToolBar>();
             bar.AttachControl(&Make<IconButton>());
             return bar;
         },
         [this](gui::Component& c)
         {
             auto& bar = static_cast<ToolBar&>(c);
             bar.SetGeomParams(bar.GetGeomParams());
             auto& control = Make<IconButton>();
             bar.AttachControl(&control);
             bar.AddSpacer(&control, 4);
             bar.RemoveSpacer(&control);
             bar.ClearSpacers();
             // Passes null when the control has no parent, that is, when the bar could not take it
             // because the part that would have held it has gone.
             bar.DetachControl(control.GetParent() != nullptr ? &control : nullptr);
             bar.DetachAllControls();
             bar.DeleteAllControls();
             // The control is off the bar by now and has to be deleted here. It must have been
             // taken off before DeleteAllControls, or a control deleted there would be deleted a
             // second time.
             delete &control;
         }},
        {"menu bar",
         [this]() -> gui::Component&
         {
             auto& bar = Make<MenuBar>();
             // Set here as well as in the set-up, because the parts are listed before the set-up
             // runs: a part that came only with the set-up would not be among those deleted.
             bar.SetMenuBarSubcomponentLayout(true);
             return bar;
         },
         [](gui::Component& c)
         {
             auto& bar = static_cast<MenuBar&>(c);
             bar.SetMenuBarShaderNames("cs0/MenuBar", "cs0/MenuBar/IconButton.BarControl");
             bar.SetMenuBarSubcomponentToolTipText("a");
             bar.SetMenuBarSubcomponentLayout(true);
             bar.SetGeomParams(MenuBar::GeomParams());
         },
         {[](gui::Component& c) -> const gui::Component*
          {
              return static_cast<MenuBar&>(c).GetCloseButton();
          }}},
        {"scroll bar",
         [this]() -> gui::Component& { return Make<ScrollBar>(); },
         [](gui::Component& c)
         {
             auto& bar = static_cast<ScrollBar&>(c);
             bar.SetGeomParams(ScrollBar::GeomParams(true));
             bar.SetTotalScrollSize(300);
             bar.SetScrollPositionToMax();
             bar.ActivateAutoEnableDisable(false);
             bar.SetEnabled(false);
             bar.SetEnabled(true);
             // The areas are not looked at. The call is made because it has to work them out from
             // parts that may have gone.
             gui::Rectangle area[4];
             bar.GetDrawRectangles(area[0], area[1], area[2], area[3]);
         },
         {[&](gui::Component& c) -> const gui::Component*
          { return &scrollBar(c).GetButtonBackward(); },
          [&](gui::Component& c) -> const gui::Component*
          { return &scrollBar(c).GetButtonForward(); },
          [&](gui::Component& c) -> const gui::Component*
          {
              return &scrollBar(c).GetThumb();
          }}},
        {"combo box",
         [this]() -> gui::Component& { return OpenComboBox(); },
         [](gui::Component& c)
         {
             auto& box = static_cast<ComboBox&>(c);
             box.SetGeomParams(ComboBox::GeomParams());
             box.OpenPane(true);
             box.SelectNextItem();
             box.SetEnabled(false);
             box.SetEnabled(true);
             box.AddItem(new ComboBoxItem("more", 9));
             // Opened once more at the end, so that the input that follows also meets the widget
             // after its pane was asked to open.
             box.OpenPane(true);
         },
         {[&](gui::Component& c) -> const gui::Component* { return comboBox(c).GetButtonOpen(); },
          [&](gui::Component& c) -> const gui::Component* { return comboBox(c).GetPane(); },
          [&](gui::Component& c) -> const gui::Component*
          {
              // The pane's buttons are reached through the pane, so without a pane there is no
              // button to ask for and null is the answer. That agrees with the links, which are
              // null for the buttons once they have gone with the pane.
              const ComboBoxPane* pane = comboBox(c).GetPane();
              return pane != nullptr ? pane->GetButtonBackward() : nullptr;
          },
          [&](gui::Component& c) -> const gui::Component*
          {
              const ComboBoxPane* pane = comboBox(c).GetPane();
              return pane != nullptr ? pane->GetButtonForward() : nullptr;
          }}},
        {"pixel offset pane",
         [this]() -> gui::Component& { return Make<PixelOffsetControlPane>(); },
         [&](gui::Component& c)
         {
             auto& pane = static_cast<PixelOffsetControlPane&>(c);
             pane.SetGeomParams(PixelOffsetControlPane::GeomParams());
             pane.SetPOCPShaderNames("cs0/PixelOffsetControlPane",
                                     "cs0/PixelOffsetControlPane/IconButton",
                                     "cs0/PixelOffsetControlPane/Label");
             pane.SetPOCPSubcomponentToolTipText("a", "b", "c", "d");
             pane.SetPOCPSubcomponentTileParams(tiles, tiles, tiles, tiles, tiles);
         }},
        {"console",
         [this]() -> gui::Component& { return Make<Console>(); },
         [](gui::Component& c)
         {
             auto& console = static_cast<Console&>(c);
             console.SetGeomParams(Console::GeomParams());
             console.SetTextHeight(24);
             console.SetHorzScrollBarAtTop(false);
             console.SetConsoleSubcomponentToolTipText("a", "b", "c", "d");
         },
         {[&](gui::Component& c) -> const gui::Component* { return &console(c).GetCommandLine(); },
          [&](gui::Component& c) -> const gui::Component*
          { return &console(c).GetHorzScrollBar(); },
          [&](gui::Component& c) -> const gui::Component*
          { return &console(c).GetVertScrollBar(); },
          [&](gui::Component& c) -> const gui::Component* { return &console(c).GetHelpButton(); },
          [&](gui::Component& c) -> const gui::Component*
          { return &console(c).GetBarPositionButton(); },
          [&](gui::Component& c) -> const gui::Component*
          { return &console(c).GetLargerTextButton(); },
          [&](gui::Component& c) -> const gui::Component*
          {
              return &console(c).GetSmallerTextButton();
          }}},
        {"video dialog", [this]() -> gui::Component& { return Make<VideoConfigDialog>(); },
         [](gui::Component& c)
         {
             auto& dialog = static_cast<VideoConfigDialog&>(c);
             dialog.SetGeomParams(VideoConfigDialog::GeomParams());
             dialog.SetVideoConfigDialogSubcomponentLayout(true);
             dialog.SetVideoConfigDialogShaderNames("cs0/Label.Static", "cs0/Label.Active",
                                                    "cs0/CheckBox", "cs0/ComboBox",
                                                    "cs0/HorzTextSeparator");
             dialog.SetVideoConfigDialogSubcomponentToolTipText("a", "b", "c", "d", "e", "f", "g",
                                                                "h", "i", "j", "k", "l", "m");
             dialog.OnVideoReconfig();
         }},
        {"input dialog", [this]() -> gui::Component& { return Make<HIDConfigDialog>(); },
         [](gui::Component& c)
         {
             auto& dialog = static_cast<HIDConfigDialog&>(c);
             dialog.SetHIDConfigDialogShaderNames("cs0/Label.Static", "cs0/Label.Active",
                                                  "cs0/CheckBox", "cs0/ComboBox",
                                                  "cs0/HorzTextSeparator");
             dialog.SetHIDConfigDialogSubcomponentToolTipText("a", "b", "c", "d", "e");
             dialog.OnHIDReconfig();
         }},
        {"profiler dialog", [this]() -> gui::Component& { return Make<ProfilerControlDialog>(); },
         [](gui::Component& c)
         {
             auto& dialog = static_cast<ProfilerControlDialog&>(c);
             dialog.SetProfilerControlDialogSubcomponentToolTipText("a", "b", "c", "d", "e", "f",
                                                                    "g", "h", "i", "j", "k");
             dialog.OnProfilerEnabled(true);
         }},
    };
    // The set-up is run on a whole widget first, so the settings expected of a part are those the
    // setters really leave there, not values written out in the test.
    for (const auto& kind : kinds)
    {
        // What the setters leave on each part of a whole widget (empty for a
        // part the setters themselves delete, as the tool bar's).
        gui::Component& probe = kind.make();
        const std::vector<gui::Component*> probed = Descendants(probe);
        const std::size_t parts = probed.size();
        // The set-up may delete some of the parts, after which the pointers in the list dangle.
        // From there on only the links are asked whether a part still exists. Each link is
        // allocated by itself, so it keeps its address while the vector grows.
        std::vector<std::unique_ptr<gui::ComponentLink<>>> probeLinks;
        for (gui::Component* part : probed)
            probeLinks.push_back(std::make_unique<gui::ComponentLink<>>(part));
        kind.setUp(probe);
        std::vector<std::string> whole;
        for (const auto& link : probeLinks)
            whole.push_back(*link != nullptr ? Settings(**link) : std::string());
        delete &probe;
        // The part is deleted where it is, or first moved away (to the top
        // level) while the widget is set up and laid out again without it.
        for (std::size_t index = 0; index < 2 * parts; ++index)
        {
            // Every part has two indices. With 3 parts, 0 to 2 delete a part in place and 3 to 5
            // move it away first, so index 4 is part 1, moved away.
            const bool movedAway = index >= parts;
            SCOPED_TRACE(std::string(kind.what) + ", part " + std::to_string(index % parts) +
                         (movedAway ? ", moved away" : ""));
            gui::Component& widget = kind.make();
            widget.SetPosition(60, 40);
            ShowActive(widget);
            // Listed from a widget made like the probe, so the index of a part here is also its
            // index in the settings recorded above.
            const std::vector<gui::Component*> made = Descendants(widget);
            gui::Component& part = *made[index % parts];
            // Taken while the part is still attached and laid out. After the detaching or the
            // deletion there would be no place left to click.
            const vec2 partCentre = CentreOf(part);
            std::vector<std::unique_ptr<gui::ComponentLink<const gui::Component>>> handedOut;
            // The getters are asked while the widget is whole, and their answers are kept as
            // links. Whatever goes with the deleted part turns null by itself, so these links
            // later hold the expected answers, without a list of which getter belongs to which
            // part.
            for (const Getter& getter : kind.getters)
                handedOut.push_back(
                    std::make_unique<gui::ComponentLink<const gui::Component>>(getter(widget)));
            std::vector<std::unique_ptr<gui::ComponentLink<>>> left;
            for (gui::Component* each : made)
                left.push_back(std::make_unique<gui::ComponentLink<>>(each));
            if (movedAway)
            {
                // The application's active window now: the widget leaves its
                // visibility alone (hiding it would activate another window).
                part.DetachFromParent();
                ShowActive(part);
                kind.setUp(widget);
                Sync();
                // The set-up and the sync ran without the part among the children. A setter that
                // still reached it through an old pointer could have hidden it.
                EXPECT_TRUE(part.IsVisible());
            }
            // Made before the deletion, since a link made from the pointer afterwards would read a
            // component that no longer exists.
            const gui::ComponentLink<> gone(&part);
            delete &part;
            ASSERT_EQ(gone, nullptr);
            // Layout and drawing come before the setters, so the first thing the widget does
            // without its part is work that starts from the manager and not from a call that might
            // put its state in order.
            widget.UpdateGeometry(false);
            Sync();
            Draw();
            kind.setUp(widget);
            for (std::size_t each = 0; each < parts; ++each)
            {
                // Leaves out the parts that have gone, the deleted one with all its descendants,
                // and those that the set-up deletes even from a whole widget, for which an empty
                // string was recorded.
                if (*left[each] != nullptr && !whole[each].empty())
                {
                    EXPECT_EQ(Settings(**left[each]), whole[each]) << "part " << each;
                }
            }
            // A getter whose part is left must still answer that same part, and one whose part
            // went must answer null or refuse.
            for (std::size_t getter = 0; getter < kind.getters.size(); ++getter)
                EXPECT_EQ(Ask(kind.getters[getter], widget), handedOut[getter]->Get())
                    << "getter " << getter;
            Use(widget, partCentre);
            // Clears the widget and anything else left, such as windows its input opened, before
            // the next part gets its turn.
            manager.DeleteAllComponents();
        }
    }
}

// What a widget calls may delete it (and its tree): it touches nothing
// after the call then. Each row builds a scene, arms what deletes the doomed
// component when the widget's call reaches it (a hook, a derived widget's
// hook), and acts through the input: a click on what it names, or its act.
TEST_F(DeletionTest, AWidgetDeletedByWhatItCallsTouchesNothingAfterwards)
{
    // A menu bar: a title whose pane holds two radio items and a command
    // item, and a second title with a pane; the first title's menu open.
    struct Menu
    {
        // Plain pointers into one menu. The rows name a component by a pointer to one of these
        // members, as the menu itself exists only once a row is armed. They are good only until
        // the bar is deleted.
        gui::Component* bar;
        gui::Component* title;
        gui::Component* other;
        gui::Component* pane;
        gui::Component* radio;
        gui::Component* sibling;
        gui::Component* command;
    };
    const auto makeMenu = [this]
    {
        auto& bar = Make<MenuBar>();
        auto& title = Make<MenuTitle>(&bar, "File");
        auto& other = Make<MenuTitle>(&bar, "Edit");
        Make<MenuItem>(&Make<MenuPane>(other), &target, 9, "x");
        auto& pane = Make<MenuPane>(title);
        // The items are made in the order written, since a braced list is evaluated from left to
        // right. The pane therefore holds one, two and three, in that order.
        const Menu menu{&bar,
                        &title,
                        &other,
                        &pane,
                        &Make<MenuItem>(&pane, &target, 1, "one", MenuItem::e_s_radio, 1),
                        &Make<MenuItem>(&pane, &target, 2, "two", MenuItem::e_s_radio, 1),
                        &Make<MenuItem>(&pane, &target, 3, "three")};
        bar.SetMenuBarPosition(false, vec2(100, 100));
        // The title needs its place before it can be clicked, and after the click a second sync
        // lays out the pane that opened, so that its items can be clicked in turn.
        Sync();
        Click(title);
        Sync();
        return menu;
    };
    // Shared by all the rows: arm fills it and the loop below empties it. It lives outside the
    // functions because it must still be there while the act runs.
    std::unique_ptr<DeletingHook> hook;
    gui::Component* clickOn = nullptr;
    // The menu's component hears the message of the kind; the click goes to clicked.
    const auto inMenu =
        [&](gui::Component* Menu::*hooked, gui::eMessageID kind, gui::Component* Menu::*clicked)
    {
        // The three arguments are captured by value, as this function runs long after the call
        // that made it has returned. The rest is captured by reference from the test, which
        // outlives the rows.
        return [&, hooked, kind, clicked]() -> gui::Component*
        {
            const Menu menu = makeMenu();
            // The member pointer picks the component from the menu just made: with &Menu::radio,
            // the hook goes on the item "one". The doomed component is the bar in every such row,
            // and the title, the pane and the items go with it. Installed only now, the hook does
            // not hear the messages of the menu being built and opened.
            hook = std::make_unique<DeletingHook>(*(menu.*hooked), kind, *menu.bar);
            clickOn = menu.*clicked;
            return menu.bar;
        };
    };
    // The window hides, which activates another one: a window left out of
    // the cycle, deactivated then, deletes it.
    const auto hidden = [&](gui::Component& window) -> gui::Component*
    {
        auto& other = Make<TopLevelFrame>();
        other.SetPosition(300, 200);
        ShowActive(other);
        auto& bystander = Make<testing_support::SizedComponent>(nullptr, 10, 10);
        manager.CycleQueueRemove(bystander);
        window.SetPosition(40, 40);
        ShowActive(window);
        // Installed after the window was activated. The windows shown before it also send messages
        // of activation, and a hook in place by then could delete the window before the act.
        hook = std::make_unique<DeletingHook>(bystander, gui::e_mid_deactivate, window);
        return &window;
    };
    const struct
    {
        const char* what;
        // Answers the doomed component.
        std::function<gui::Component*()> arm;
        // Without one: a click on clickOn.
        std::function<void()> act;
    } rows[] = {
        {"a radio item's own selection", inMenu(&Menu::radio, gui::e_mid_select, &Menu::radio), {}},
        {"a radio item's siblings' selection",
         inMenu(&Menu::sibling, gui::e_mid_select, &Menu::radio),
         {}},
        {"the pane closing the menu for a command item",
         inMenu(&Menu::pane, gui::e_mid_pre_command_execute, &Menu::command),
         {}},
        {"an item entered opening its submenu",
         inMenu(&Menu::command, gui::e_mid_show_children, &Menu::command),
         {}},
        {"the other title entered while the menu is open",
         inMenu(&Menu::title, gui::e_mid_flags_on_off, &Menu::other),
         {}},
        {"a title clicked opening or closing the menu",
         inMenu(&Menu::other, gui::e_mid_flags_on_off, &Menu::title),
         {}},
        // A press on the bar's free area starts a move first.
        {"the bar closing its menu as a move starts",
         [&]() -> gui::Component*
         {
             const Menu menu = makeMenu();
             hook = std::make_unique<DeletingHook>(*menu.title, gui::e_mid_flags_on_off, *menu.bar);
             clickOn = menu.bar;
             return menu.bar;
         },
         [&]
         {
             // A point 4 units in from the bar's lower right corner, away from the titles. The
             // button is only pressed, as the move starts with the press; the loop releases it
             // after the check.
             input.Press(kLeft, clickOn->GetAbsolutePosition() + clickOn->GetSize() - vec2(4, 4));
         }},
        // Another window active, a click on the bar activates it.
        {"the bar closing its menu as it activates",
         [&]() -> gui::Component*
         {
             const Menu menu = makeMenu();
             auto& other = Make<TopLevelFrame>();
             other.SetPosition(300, 200);
             ShowActive(other);
             // The menu is still open here and the bar is no longer the active window. The click
             // then does two things, activating the bar and closing its menu, and the deletion
             // comes in the midst of them.
             hook = std::make_unique<DeletingHook>(*menu.title, gui::e_mid_flags_on_off, *menu.bar);
             clickOn = menu.bar;
             return menu.bar;
         },
         {}},
        {"a frame closed, activating another window", [&] { return hidden(Make<TopLevelFrame>()); },
         [this]
         {
             input.PressKey(Key_Escape);
         }},
        {"a pane closed, activating another window", [&] { return hidden(Make<TopLevelPane>()); },
         [this]
         {
             input.PressKey(Key_Escape);
         }},
        {"the tool tip asking a component",
         [&]() -> gui::Component*
         {
             auto& tip = Make<ToolTip>();
             // Makes this tip the one that is found when the tool tip service is asked for.
             tip.RegisterAsServiceProvider(gui::ToolTipServiceID);
             auto& asked = Make<testing_support::SizedComponent>(nullptr, 50, 50);
             asked.SetPosition(200, 200);
             asked.SetToolTipText("tip");
             Sync();
             input.Move(CentreOf(asked));
             // The mouse already rests on the component, but the tip has not asked it yet: that
             // takes time, which the frames of the act let pass.
             hook = std::make_unique<DeletingHook>(asked, gui::e_mid_service_command, tip);
             return &tip;
         },
         [this]
         {
             // Eight frames of 0.1, 0.8 in all, so that the tip's delay can run out. The frames
             // after the deletion also go by without the tip.
             for (int frame = 0; frame < 8; ++frame)
                 input.Frame(0.1);
         }},
        {"a tool tip fading out, its hide activating another window",
         [&]() -> gui::Component*
         {
             auto& tip = Make<ToolTip>();
             tip.RegisterAsServiceProvider(gui::ToolTipServiceID);
             gui::Component* const doomed = hidden(tip);
             // Shown away from the mouse: it fades out, then hides.
             tip.Show(vec2(40, 40), vec2(40, 40), vec2(10, 10));
             // Far from the area the tip was shown for, so that it starts to fade. The hook is
             // armed already, and the hide at the end of the fade sets it off.
             input.Move(vec2(500, 400));
             return doomed;
         },
         [this]
         {
             for (int frame = 0; frame < 8; ++frame)
                 input.Frame(0.1);
         }},
        {"a context menu activated as it shows",
         [&]() -> gui::Component*
         {
             auto& pane = Make<MenuPane>();
             Make<MenuItem>(&pane, &target, 1, "one");
             // The pane is both the hooked component and the doomed one: it goes while its own
             // activation is being delivered, inside the call that shows it.
             hook = std::make_unique<DeletingHook>(pane, gui::e_mid_activate, pane);
             return &pane;
         },
         [&]
         {
             // The cast of a null gives null, so nothing is shown if the pane has already gone.
             if (auto* pane = dynamic_cast<MenuPane*>(hook->Hooked()))
                 pane->ShowAsContextMenu(true, vec2(10, 10));
         }},
        {"a scroll bar ending its thumb's grab for a key",
         [&]() -> gui::Component*
         {
             auto& bar = Make<ScrollBar>();
             bar.SetTotalScrollSize(400);
             Sync();
             auto& thumb = const_cast<ScrollBarThumb&>(bar.GetThumb());
             // The press is not released, so the thumb holds the mouse when the key comes. The
             // focus goes to the bar, so that the bar gets the key. The hook is installed last,
             // because the thumb's own grab would otherwise set it off: only the message at the
             // end of the grab may.
             input.Press(kLeft, CentreOf(thumb));
             bar.RequestKeyboardFocus();
             hook = std::make_unique<DeletingHook>(thumb, gui::e_mid_mouse_capture, bar);
             return &bar;
         },
         [this]
         {
             input.PressKey(Key_ArrowDown);
         }},
        {"a console moving the focus to its command line for a typed character",
         [&]() -> gui::Component*
         {
             auto& console = Make<Console>();
             ShowActive(console);
             // The focus rests on the console itself, so the typed character has to move it to the
             // command line. Hooked earlier, the command line could have received the focus
             // message while the console was being shown.
             console.RequestKeyboardFocus();
             hook = std::make_unique<DeletingHook>(console.GetCommandLine(),
                                                   gui::e_mid_keyboard_focus, console);
             return &console;
         },
         [this]
         {
             input.Type("a");
         }},
        {"a profiler dialog whose dump deletes it",
         [&]() -> gui::Component*
         {
             auto& dialog = Make<DumpDeletingDialog>();
             ShowActive(dialog);
             // The button is found by its text, as the dialog is asked for no getter here. It is
             // clicked by the loop, since the row has no act of its own.
             for (gui::Component* part : Descendants(dialog))
                 if (auto* button = dynamic_cast<TextButton*>(part);
                     button != nullptr && button->GetText() == "Dump")
                     clickOn = button;
             return &dialog;
         },
         {}},
        {"an input dialog whose pre-apply deletes it",
         [&]() -> gui::Component*
         {
             auto& dialog = Make<ApplyDeletingDialog>();
             ShowActive(dialog);
             // A change, so that the edited settings differ from those in force.
             for (gui::Component* part : Descendants(dialog))
                 if (clickOn == nullptr && dynamic_cast<CheckBox*>(part) != nullptr)
                     clickOn = part;
             Click(*clickOn);
             return &dialog;
         },
         [this]
         {
             input.PressKey(Key_Enter);
         }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Must be null before a row is armed: the input dialog's row takes the first check box it
        // meets only while nothing is set, and would otherwise click a component deleted with the
        // row before.
        clickOn = nullptr;
        // A link, made before anything is clicked. The pointer that arm answers is of no use once
        // the act has deleted the component.
        const gui::ComponentLink<> doomed(row.arm());
        if (row.act)
            row.act();
        else
            Click(*clickOn);
        EXPECT_EQ(doomed, nullptr);
        // The hook goes before the components that are left, so that no message sent while they
        // are deleted can reach it.
        hook.reset();
        // Ends the presses that some rows leave open, as those on the bar's free area and on the
        // scroll bar's thumb, so that the next row starts with the button up.
        input.Release(kLeft, input.Position());
        manager.DeleteAllComponents();
    }
}

// A part the application detached may outlive its widget: it forgets the
// widget (it acts on nothing then), and the widget takes back the hooks and
// the observer it had put on it. Or the widget goes with the part.
TEST_F(DeletionTest, APartThatOutlivesItsWidgetForgetsIt)
{
    // A click is all that most of the parts need; the rows whose parts react to more have a use of
    // their own.
    const auto click = [this](gui::Component& part)
    {
        Click(part);
    };
    // Used by both loops below. The second one takes only the making and the choice of the part,
    // as no part is left to use there.
    const struct
    {
        const char* what;
        std::function<gui::Component&()> make;
        // The part, among the widget's descendants.
        std::function<gui::Component&(gui::Component&)> part;
        // What a person does with the part then.
        std::function<void(gui::Component&)> use;
    } rows[] = {
        {"a frame's close button", [this]() -> gui::Component& { return Make<TopLevelFrame>(); },
         [](gui::Component& w) -> gui::Component& { return FirstOf<IconButton>(w); }, click},
        {"a dialog's button", [this]() -> gui::Component& { return Make<Dialog>(); },
         [](gui::Component& w) -> gui::Component& { return FirstOf<TextButton>(w); }, click},
        {"the about dialog's logo", [this]() -> gui::Component& { return Make<AboutDialog>(); },
         [](gui::Component& w) -> gui::Component& { return FirstOf<LogoSpinner>(w); }, click},
        {"an input dialog's check box",
         [this]() -> gui::Component& { return Make<HIDConfigDialog>(); },
         [](gui::Component& w) -> gui::Component& { return FirstOf<CheckBox>(w); }, click},
        {"the pixel offset pane's button",
         [this]() -> gui::Component& { return Make<PixelOffsetControlPane>(); },
         [](gui::Component& w) -> gui::Component& { return FirstOf<IconButton>(w); }, click},
        {"the console's title button", [this]() -> gui::Component& { return Make<Console>(); },
         [](gui::Component& w) -> gui::Component&
         { return static_cast<Console&>(w).GetHelpButton(); },
         click},
        {"the menu bar's close button",
         [this]() -> gui::Component&
         {
             auto& bar = Make<MenuBar>();
             bar.SetMenuBarSubcomponentLayout(true);
             return bar;
         },
         [](gui::Component& w) -> gui::Component& { return FirstOf<IconButton>(w); }, click},
        {"a scroll bar's button", [this]() -> gui::Component& { return Make<ScrollBar>(); },
         [](gui::Component& w) -> gui::Component&
         { return const_cast<ScrollBarButton&>(static_cast<ScrollBar&>(w).GetButtonForward()); },
         [this](gui::Component& p)
         {
             Click(p);
         }},
        {"a scroll bar's thumb", [this]() -> gui::Component& { return Make<ScrollBar>(); },
         [](gui::Component& w) -> gui::Component&
         { return const_cast<ScrollBarThumb&>(static_cast<ScrollBar&>(w).GetThumb()); },
         [this](gui::Component& p)
         {
             // A drag of 10 downwards, for which the thumb would normally ask its bar to scroll.
             input.Press(kLeft, CentreOf(p));
             input.Move(CentreOf(p) + vec2(0, 10));
             input.Release(kLeft, input.Position());
         }},
        {"a combo box's open button", [this]() -> gui::Component& { return Make<ComboBox>(); },
         [](gui::Component& w) -> gui::Component&
         { return const_cast<ComboBoxButton&>(*static_cast<ComboBox&>(w).GetButtonOpen()); },
         [this](gui::Component& p)
         {
             Click(p);
         }},
        {"a combo box's pane", [this]() -> gui::Component& { return OpenComboBox(); },
         [](gui::Component& w) -> gui::Component&
         { return const_cast<ComboBoxPane&>(*static_cast<ComboBox&>(w).GetPane()); },
         [this](gui::Component& p)
         {
             // Detached, the pane is a window of its own and is shown as one. The mouse is moved
             // over it before the wheel is turned, so that the pane itself is under the pointer.
             p.ShowTopLevel(true, true);
             Sync();
             Draw();
             input.Move(CentreOf(p));
             input.Wheel(-1);
             input.Frame();
             Click(p);
         }},
        {"a combo box pane's scroll button", [this]() -> gui::Component& { return OpenComboBox(); },
         [](gui::Component& w) -> gui::Component&
         {
             return const_cast<ComboBoxPaneButton&>(
                 *static_cast<ComboBox&>(w).GetPane()->GetButtonForward());
         },
         [this](gui::Component& p)
         {
             // Shown explicitly, as the button may be hidden at the moment it was detached. The
             // mouse then rests on it for ten frames of 0.1, long enough for a button that scrolls
             // while hovered to try to reach its pane.
             p.SetVisible(true);
             Sync();
             input.Move(CentreOf(p));
             for (int frame = 0; frame < 10; ++frame)
                 input.Frame(0.1);
             Click(p);
         }},
        {"the console's command line", [this]() -> gui::Component& { return Make<Console>(); },
         [](gui::Component& w) -> gui::Component&
         { return static_cast<Console&>(w).GetCommandLine(); },
         [this](gui::Component& p)
         {
             // Typing, recalling a line and entering one are what the console normally answers for
             // its command line. The edit box has to take them all by itself now.
             p.RequestKeyboardFocus();
             input.Type("ab");
             input.PressKey(Key_ArrowUp);
             input.PressKey(Key_Enter);
         }},
        {"the console's scroll bar", [this]() -> gui::Component& { return Make<Console>(); },
         [](gui::Component& w) -> gui::Component&
         { return static_cast<Console&>(w).GetVertScrollBar(); },
         [this](gui::Component& p)
         {
             // Keys and the wheel both, as the console had hooked the bar for its own use: a hook
             // left behind would lead into the deleted console.
             p.RequestKeyboardFocus();
             input.PressKey(Key_ArrowDown);
             input.PressKey(Key_F1);
             input.Move(CentreOf(p));
             input.Wheel(-1);
             input.Frame();
         }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        gui::Component& widget = row.make();
        widget.SetPosition(60, 40);
        ShowActive(widget);
        gui::Component& part = row.part(widget);
        // Has to come before the widget is deleted, or the part would go with it. The part is then
        // moved to a place of its own, where the clicks find it.
        part.DetachFromParent();
        part.SetPosition(300, 200);
        delete &widget;
        Sync();
        Draw();
        // The part is laid out and drawn without its widget first, and only then used, so that a
        // pointer kept for any of the three is met.
        row.use(part);
        // With neither a parent nor a widget left, nothing in the test would delete the part
        // before the next row.
        delete &part;
    }
    // Put under the part it lost, the widget goes with it: its destructor
    // finds the part gone, which is no longer what the widget held.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.what) + ", the widget under it");
        gui::Component& widget = row.make();
        ShowActive(widget);
        gui::Component& part = row.part(widget);
        // The order matters: the part must be off the widget before the widget is attached to it,
        // or each would be below the other.
        part.DetachFromParent();
        widget.AttachTo(part);
        Sync();
        const gui::ComponentLink<> gone(&widget);
        // The widget is deleted as a child of the part, while the part itself is being destroyed.
        // The widget's destructor may therefore not reach for the part to take its hooks back, nor
        // delete it again.
        delete &part;
        EXPECT_EQ(gone, nullptr);
    }
}

} // namespace
