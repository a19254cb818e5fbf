// The example's GUI, built from the component and shader sets: the standard
// looks from the shader factory, a docked menu bar whose items show and hide
// the GUI console, the video, input-device and profiler dialogs, the frame
// statistics, font test, mouse and keyboard state and pixel offset panes and
// the about dialog (with the example's own text), and the tool tip as the
// manager's tool-tip provider. Everything but the bar and the tool tip starts
// hidden.
//
// Made once the kernel's GUI manager holds the standard fonts and tile
// textures (the application's Initialize); deleted before the kernel goes
// (its Cleanup), since the dialogs and panes observe the kernel. A start that
// fails after Initialize gets no Cleanup: the GUI is then deleted with the
// application, after the GUI manager took its windows with it, and touches
// nothing of them.
#pragma once

#include "framework/framestatisticscollector.h"
#include "gui/messagehandler.h"
#include "platform/window/constants.h"

#include <string>
#include <vector>

namespace quillomard
{
namespace gui
{
class Component;
} // namespace gui
namespace gui_cs0
{
class Console;
class MenuItem;
class MenuTitle;
class ToolTip;
} // namespace gui_cs0
namespace std_command_interpreter
{
class Interpreter;
} // namespace std_command_interpreter
} // namespace quillomard

namespace example
{

class ExampleMenuBar;

// F11 opens and closes the console; F1 to F4 and F12 are the console's own.
inline constexpr unsigned int kConsoleKey = quillomard::platform::VK_F1 + 10;

class ExampleGUI : public quillomard::gui::MessageHandler
{
public:
    // The console runs its lines on the interpreter, which must outlive it.
    explicit ExampleGUI(quillomard::std_command_interpreter::Interpreter& interpreter);
    ~ExampleGUI() override;
    ExampleGUI(const ExampleGUI&) = delete;
    ExampleGUI& operator=(const ExampleGUI&) = delete;

    // Null when the bar has no title or item of that text.
    const quillomard::gui_cs0::MenuTitle* FindMenuTitle(const std::string& text) const;
    const quillomard::gui_cs0::MenuItem* FindMenuItem(const std::string& text) const;

    // Shows a hidden window in front, active (the console with its command
    // line focused), or hides a shown one.
    void ToggleWindow(quillomard::gui::Component& window);
    void ToggleConsole();
    // Whether the console, a dialog or a pane shows.
    bool IsAnyWindowShown() const;
    // Closes the menu dropped down from the bar, as a click on its title
    // does; false when no menu was open.
    bool CloseMenu();

    // What the screenshot command hides while it captures.
    quillomard::gui::Component& GetConsole() const;

protected:
    // The menu items' commands: the index of the window an item toggles.
    bool HandleMessage(quillomard::gui::Message& message) override;

private:
    // Fed by the kernel's frames from its construction; the pane watches it.
    quillomard::FrameStatisticsCollector m_statistics;
    quillomard::gui_cs0::ToolTip* m_toolTip = nullptr;
    ExampleMenuBar* m_menuBar = nullptr;
    quillomard::gui_cs0::Console* m_console = nullptr;
    // What each menu item toggles, by its command id.
    std::vector<quillomard::gui::Component*> m_windows;
    std::vector<const quillomard::gui_cs0::MenuTitle*> m_titles;
    std::vector<const quillomard::gui_cs0::MenuItem*> m_items;
};

} // namespace example
