#include "examplegui.h"

#include "basetools/stdcommandinterpreter.h"
#include "gui/manager.h"
#include "gui/messages.h"
#include "gui/stdtiletextures.h"
#include "gui_cs0/aboutdialog.h"
#include "gui_cs0/console.h"
#include "gui_cs0/devicestatepanes.h"
#include "gui_cs0/editbox.h"
#include "gui_cs0/fonttest.h"
#include "gui_cs0/framestatisticspane.h"
#include "gui_cs0/hidconfigdialog.h"
#include "gui_cs0/menubar.h"
#include "gui_cs0/menuitem.h"
#include "gui_cs0/menupane.h"
#include "gui_cs0/menutitle.h"
#include "gui_cs0/pixeloffsetcontrolpane.h"
#include "gui_cs0/profilercontroldialog.h"
#include "gui_cs0/tooltip.h"
#include "gui_cs0/videoconfigdialog.h"
#include "qm_gui_ss0/shaderfactory.h"

#include <algorithm>

namespace example
{

// The standard bar, whose own way of closing its menu serves the GUI's
// Escape key too.
class ExampleMenuBar : public quillomard::gui_cs0::MenuBar
{
public:
    using MenuBar::CloseMenu;
};

namespace
{

using namespace quillomard;

// What the windows are made with.
struct WindowSources
{
    std_command_interpreter::Interpreter& interpreter;
    FrameStatisticsCollector& statistics;
};

// The console's text height; its place and size are in the table below.
constexpr unsigned int kConsoleTextHeight = 16;

gui::Component* MakeConsole(WindowSources& sources)
{
    auto* console = new gui_cs0::Console;
    console->ConnectCommandInterpreter(sources.interpreter);
    console->SetTextHeight(kConsoleTextHeight);
    return console;
}

// The framework logo of the standard tile texture, which the about box
// shows by default; the example keeps it and gives the box its own text.
constexpr unsigned int kLogoTile = 16;
constexpr char kAboutText[] = "quillomard example\n"
                              "A lit cube turning under the\n"
                              "standard GUI. F11: console,\n"
                              "help: its commands.";

gui::Component* MakeAbout(WindowSources&)
{
    auto* about = new gui_cs0::AboutDialog;
    about->SetAboutDialogSubcomponentText(kAboutText,
                                          gui::std_tile_textures::MakeTileParams(kLogoTile));
    return about;
}

template <class Window>
gui::Component* MakePlain(WindowSources&)
{
    return new Window;
}

gui::Component* MakeStatistics(WindowSources& sources)
{
    return new gui_cs0::FrameStatisticsPane(&sources.statistics);
}

// One menu item per window, in menu order: its title, its text, where the
// window shows first and, when width is not 0, the size it opens at (else
// its own).
struct WindowEntry
{
    const char* title;
    const char* item;
    gui::Component* (*make)(WindowSources& sources);
    float x, y;
    float width = 0.0f;
    float height = 0.0f;
};
// The console first: it is the one the F11 key toggles. In the 640 x 480
// window it spans the lower half, wide enough for the help's longest line
// (51 columns of the console font at height 16), ten lines high, over the
// video dialog's lower part.
constexpr std::size_t kConsoleEntry = 0;
const WindowEntry kWindowEntries[] = {
    {"View", "Console", MakeConsole, 10.0f, 236.0f, 620.0f, 240.0f},
    // Along the bottom edge, centred: the cube in the middle stays in sight
    // above it.
    {"Settings", "Video...", MakePlain<gui_cs0::VideoConfigDialog>, 30.0f, 250.0f},
    {"Settings", "Input devices...", MakePlain<gui_cs0::HIDConfigDialog>, 380.0f, 40.0f},
    {"Settings", "Profiler...", MakePlain<gui_cs0::ProfilerControlDialog>, 360.0f, 40.0f},
    {"View", "Frame statistics", MakeStatistics, 370.0f, 440.0f},
    {"View", "Font test", MakePlain<gui_cs0::FontTest>, 10.0f, 40.0f},
    // Side by side below the bar, each as wide as its longest line.
    {"View", "Mouse state", MakePlain<gui_cs0::MouseStatePane>, 350.0f, 40.0f, 280.0f, 250.0f},
    {"View", "Keyboard state", MakePlain<gui_cs0::KeyboardStatePane>, 10.0f, 40.0f, 330.0f, 210.0f},
    {"View", "Pixel offset", MakePlain<gui_cs0::PixelOffsetControlPane>, 0.0f, 0.0f},
    {"Help", "About...", MakeAbout, 150.0f, 140.0f},
};
constexpr const char* kTitles[] = {"Settings", "View", "Help"};

} // namespace

ExampleGUI::ExampleGUI(std_command_interpreter::Interpreter& interpreter)
{
    gui_ss0::ShaderFactory().CreateShaders();

    gui::Manager& manager = gui::Manager::Instance();
    m_toolTip = new gui_cs0::ToolTip;
    manager.RegisterServiceProvider(gui::ToolTipServiceID, *m_toolTip);

    WindowSources sources{interpreter, m_statistics};
    for (const WindowEntry& entry : kWindowEntries)
    {
        gui::Component* window = entry.make(sources);
        window->SetPosition(entry.x, entry.y);
        if (entry.width != 0.0f)
            window->SetSize(entry.width, entry.height);
        m_windows.push_back(window);
    }
    m_console = static_cast<gui_cs0::Console*>(m_windows[kConsoleEntry]);

    m_menuBar = new ExampleMenuBar;
    for (const char* title : kTitles)
    {
        auto* menuTitle = new gui_cs0::MenuTitle(m_menuBar, title);
        auto* pane = new gui_cs0::MenuPane(*menuTitle);
        m_titles.push_back(menuTitle);
        for (std::size_t i = 0; i < std::size(kWindowEntries); ++i)
            if (std::string(kWindowEntries[i].title) == title)
                m_items.push_back(new gui_cs0::MenuItem(pane, this, static_cast<unsigned int>(i),
                                                        kWindowEntries[i].item));
    }
    m_menuBar->ShowTopLevel(true, false);
}

ExampleGUI::~ExampleGUI()
{
    // After a start that failed past Initialize the kernel calls no Cleanup:
    // the GUI manager has gone first and deleted every component with it.
    gui::Manager* const manager = gui::Manager::InstancePeek();
    if (manager == nullptr)
        return;
    manager->UnregisterServiceProvider(gui::ToolTipServiceID, *m_toolTip);
    delete m_menuBar;
    for (gui::Component* window : m_windows)
        delete window;
    delete m_toolTip;
}

const gui_cs0::MenuTitle* ExampleGUI::FindMenuTitle(const std::string& text) const
{
    const auto found =
        std::find_if(m_titles.begin(), m_titles.end(),
                     [&](const gui_cs0::MenuTitle* title) { return title->GetText() == text; });
    return found == m_titles.end() ? nullptr : *found;
}

const gui_cs0::MenuItem* ExampleGUI::FindMenuItem(const std::string& text) const
{
    const auto found =
        std::find_if(m_items.begin(), m_items.end(),
                     [&](const gui_cs0::MenuItem* item) { return item->GetText() == text; });
    return found == m_items.end() ? nullptr : *found;
}

bool ExampleGUI::IsAnyWindowShown() const
{
    return std::any_of(m_windows.begin(), m_windows.end(),
                       [](const gui::Component* window) { return window->IsVisible(); });
}

bool ExampleGUI::CloseMenu()
{
    if (std::none_of(m_titles.begin(), m_titles.end(),
                     [](const gui_cs0::MenuTitle* title) { return title->IsTitleOpened(); }))
        return false;
    // The GUI owns the bar: it outlives the call.
    static_cast<void>(m_menuBar->CloseMenu());
    return true;
}

gui::Component& ExampleGUI::GetConsole() const
{
    return *m_console;
}

void ExampleGUI::ToggleWindow(gui::Component& window)
{
    const bool show = !window.IsVisible();
    window.ShowTopLevel(show, true);
    if (show)
        window.ActivateTopLevel(true);
}

void ExampleGUI::ToggleConsole()
{
    ToggleWindow(*m_console);
    if (m_console->IsVisible())
        gui::Manager::Instance().RequestKeyboardFocus(m_console->GetCommandLine());
}

bool ExampleGUI::HandleMessage(gui::Message& message)
{
    if (message.id != gui::e_mid_command)
        return false;
    const unsigned int command = gui::MessageView<gui::Message_Command>(message)->GetCommandID();
    if (command == kConsoleEntry)
        ToggleConsole();
    else if (command < m_windows.size())
        ToggleWindow(*m_windows[command]);
    return true;
}

} // namespace example
