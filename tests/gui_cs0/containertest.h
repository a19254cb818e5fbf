// The fixture of the container widgets' tests (frames, panes, tool bars,
// dialogs, the tool tip): counting test looks for every look the containers
// and their parts name, keys pressed and held through the manager's
// dispatch, and a log that the containers' hooks write to.
#pragma once

#include "gui_cs0/horzseparator.h"
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/label.h"
#include "gui_cs0/logospinner.h"
#include "gui_cs0/textbutton.h"
#include "gui_cs0/tooltip.h"
#include "gui_cs0/toplevelframe.h"
#include "gui_cs0/toplevelpane.h"

#include "framework/keyboard.h"
#include "gui/stdfonts.h"
#include "gui/textmetrics.h"
#include "support/guisettest.h"
#include "testlooks.h"

#include <string>
#include <utility>
#include <vector>

namespace quillomard::testing_support
{

class ContainerTest : public GUISetTest
{
protected:
    ContainerTest()
    {
        Make<TestLook<gui_cs0::TopLevelFrame>>("cs0/TopLevelFrame");
        Make<TestLook<gui_cs0::IconButton>>("cs0/TopLevelFrame/IconButton.FrameControl.Push");
        Make<TestLook<gui_cs0::TopLevelPane>>("cs0/TopLevelPane");
        Make<TestLook<gui_cs0::IconButton>>("cs0/TopLevelPane/IconButton.PaneControl");
        Make<TestLook<gui_cs0::IconButton>>("cs0/IconButton.Push");
        // The tool tip measures with its look's own text height.
        Make<TestLook<gui_cs0::ToolTip>>(
            "cs0/ToolTip", gui::TextAttributes(gui::std_fonts::FontName_Default,
                                               gui::TextMetricsL(gui::TextMetrics(16.0f))));
        Make<TestLook<gui_cs0::TextButton>>("cs0/TextButton.Push");
        Make<TestLook<gui_cs0::HorzSeparator>>("cs0/HorzSeparator");
        Make<TestLook<gui_cs0::Label>>("cs0/Label.Static");
        Make<TestLook<gui_cs0::Label>>("cs0/Label.Link");
        Make<TestLook<gui_cs0::LogoSpinner>>("cs0/LogoSpinner");
    }

    // Shown, activated (which offers it the keyboard focus) and laid out.
    void ShowActive(gui::Component& topLevel)
    {
        topLevel.ShowTopLevel(true, true);
        topLevel.ActivateTopLevel(true);
        Sync();
    }

    // Held long enough for the manager to repeat it, with Control held when asked.
    void HoldKey(eKey key)
    {
        input.Key(key, true);
        input.Frame();
        input.Frame(0.25);
        input.Frame(0.025);
        input.Frame(0.025);
        input.Key(key, false);
        input.Frame();
    }
    void PressKeyWithControl(eKey key)
    {
        input.Key(Key_LControl, true);
        input.PressKey(key);
        input.Key(Key_LControl, false);
        input.Frame();
    }
    // A drag with the button from the point by the distance, in three frames.
    void Drag(eMouseButton button, const vec2& from, const vec2& by)
    {
        input.Press(button, from);
        input.Move(from + by);
        input.Release(button, from + by);
    }

    // What the containers' hooks wrote, since the last call.
    std::vector<std::string> TakeHooks() { return std::exchange(hooks, {}); }

    std::vector<std::string> hooks;
};

} // namespace quillomard::testing_support
