// The console's keys, mouse and text dumps. Keys for the command line pass
// the console's hook first (table A), then the command line, then bubble to
// the console (table B); keys for a scroll bar go to table B before the bar
// sees them; keys for the console itself go to table B.
#include "gui_cs0/console.h"

#include "basetools/commandinterpreter.h"
#include "basetools/effectors.h"
#include "basetools/exception.h"
#include "framework/kernel.h"
#include "framework/mouse.h"
#include "gui/componentlink.h"
#include "gui/font.h"
#include "gui/manager.h"
#include "gui/messages.h"
#include "gui_cs0/scrollbar.h"

#include <typeinfo>

namespace quillomard::gui_cs0
{

// A key of a table and what it does; firstPressOnly keys are still taken
// (answered handled) on their repeats, but act only once.
struct ConsoleKeys
{
    using Action = void (Console::*)();

    struct KeyAction
    {
        eKey key;
        bool firstPressOnly;
        Action action;
    };

    enum eBar : unsigned char
    {
        e_bar_horizontal,
        e_bar_vertical,
    };

    struct ScrollKey
    {
        eKey key;
        bool forward;
        bool firstPressOnly;
        eBar bar;
        gui::eScrollDistance distance;
        // With Control held.
        eBar barControl;
        gui::eScrollDistance distanceControl;
    };

    struct ConsoleKey
    {
        eKey Console::*key;
        unsigned int command;
    };

    // Table A, the hook for the command line's keys; other keys go on to it.
    static constexpr KeyAction kCommandLineKeys[] = {
        {Key_Escape, true, &Console::ClearCommandLineOrLeave},
        {Key_Tab, true, &Console::CompleteOrLeave},
        {Key_ArrowUp, false, &Console::ShowPreviousCommand},
        {Key_ArrowDown, false, &Console::ShowNextCommand},
    };

    // Table B, the console's own keys.
    static constexpr KeyAction kFocusKeys[] = {
        {Key_Tab, true, &Console::FocusCommandLine},
        {Key_Enter, true, &Console::FocusCommandLine},
        {Key_NumEnter, true, &Console::FocusCommandLine},
    };
    static constexpr ScrollKey kScrollKeys[] = {
        {Key_Home, false, true, e_bar_horizontal, gui::e_sd_all, e_bar_vertical, gui::e_sd_all},
        {Key_End, true, true, e_bar_horizontal, gui::e_sd_all, e_bar_vertical, gui::e_sd_all},
        {Key_PageUp, false, false, e_bar_vertical, gui::e_sd_page, e_bar_vertical, gui::e_sd_page},
        {Key_PageDown, true, false, e_bar_vertical, gui::e_sd_page, e_bar_vertical, gui::e_sd_page},
        {Key_ArrowUp, false, false, e_bar_vertical, gui::e_sd_step, e_bar_vertical, gui::e_sd_page},
        {Key_ArrowDown, true, false, e_bar_vertical, gui::e_sd_step, e_bar_vertical,
         gui::e_sd_page},
        {Key_ArrowLeft, false, false, e_bar_horizontal, gui::e_sd_step, e_bar_horizontal,
         gui::e_sd_page},
        {Key_ArrowRight, true, false, e_bar_horizontal, gui::e_sd_step, e_bar_horizontal,
         gui::e_sd_page},
    };
    // Compared in this order; the first equal one wins.
    static constexpr ConsoleKey kConsoleKeys[] = {
        {&Console::m_helpKey, Console::e_cmd_help},
        {&Console::m_barPositionKey, Console::e_cmd_bar_position},
        {&Console::m_largerTextKey, Console::e_cmd_larger_text},
        {&Console::m_smallerTextKey, Console::e_cmd_smaller_text},
    };

    // The first row of the key; answers whether one was found.
    static bool Act(Console& console, const KeyAction* begin, const KeyAction* end, eKey key,
                    unsigned int repeatCount)
    {
        for (const KeyAction* row = begin; row != end; ++row)
        {
            if (row->key != key)
                continue;
            if (!row->firstPressOnly || repeatCount == 0)
                (console.*row->action)();
            return true;
        }
        return false;
    }

    static bool ControlHeld()
    {
        return gui::Manager::Instance().IsKeyModifierPressed(KeyModifier_Control);
    }
};

namespace
{

// The help dump's fixed lines, then the lines of the keys, each a key name
// and this text.
constexpr const char* kHelpLines[] = {
    "Escape - clear command/change focus/close console\n",
    "Tab, Control+Tab - change focus/command completion\n",
    "Enter - change focus/execute command\n",
    "Backspace, Delete - edit command\n",
    "Any character - change focus/edit command\n",
    ("Arrows, Control+Arrows, PageUp, PageDown, Home, End - previous/next command, scroll text, "
     "move caret\n"),
    "MouseWheel, Control+MouseWheel - scroll text\n",
};

} // namespace

// ---- Key actions ------------------------------------------------------------------------------

void Console::ClearCommandLineOrLeave()
{
    if (m_commandLine->GetText().empty())
    {
        RequestKeyboardFocus();
        return;
    }
    ResetCommandHistoryWalk();
    m_commandLine->SetText(std::string());
}

void Console::CompleteOrLeave()
{
    if (ConsoleKeys::ControlHeld())
    {
        RequestKeyboardFocus();
        return;
    }
    std::string completed;
    // The interpreter may run a command that deletes the console or its
    // command line: both are looked at again before the text goes in
    // (SetText tells no observer, so nothing runs after it).
    const gui::ComponentLink<> alive(this);
    if (!CompleteCommandLine(m_commandLine->ExtractTextBeforeCaret(), completed) ||
        alive == nullptr || m_commandLine == nullptr)
        return;
    ResetCommandHistoryWalk();
    m_commandLine->SetText(completed);
}

void Console::ShowPreviousCommand()
{
    std::string command;
    if (GetPreviousCommandFromHistory(command))
        m_commandLine->SetText(command);
}

void Console::ShowNextCommand()
{
    std::string command;
    if (GetNextCommandFromHistory(command))
        m_commandLine->SetText(command);
}

void Console::FocusCommandLine()
{
    gui::Manager::Instance().RequestKeyboardFocus(*m_commandLine);
}

void Console::Scroll(ScrollBar& bar, bool forward, gui::eScrollDistance distance)
{
    gui::Message_Scroll scroll(forward, distance, 0);
    SendMessageTo(bar, scroll);
}

// ---- Keys -------------------------------------------------------------------------------------

bool Console::OnKeyboardKey(gui::MessageHandler* source, bool down, eKey key,
                            unsigned int repeatCount, char character)
{
    if (source == m_commandLine)
    {
        if (!down)
            return true;
        return ConsoleKeys::Act(*this, std::begin(ConsoleKeys::kCommandLineKeys),
                                std::end(ConsoleKeys::kCommandLineKeys), key, repeatCount);
    }
    if (source == m_horzBar || source == m_vertBar)
        return OnKeyboardKey(down, key, repeatCount, character);
    return false;
}

bool Console::OnKeyboardKey(bool down, eKey key, unsigned int repeatCount, char character)
{
    if (!down)
        return false;
    if (ConsoleKeys::Act(*this, std::begin(ConsoleKeys::kFocusKeys),
                         std::end(ConsoleKeys::kFocusKeys), key, repeatCount))
        return true;
    for (const ConsoleKeys::ScrollKey& row : ConsoleKeys::kScrollKeys)
    {
        if (row.key != key)
            continue;
        if (row.firstPressOnly && repeatCount != 0)
            return true;
        const bool control = ConsoleKeys::ControlHeld();
        const ConsoleKeys::eBar bar = control ? row.barControl : row.bar;
        Scroll(bar == ConsoleKeys::e_bar_vertical ? *m_vertBar : *m_horzBar, row.forward,
               control ? row.distanceControl : row.distance);
        return true;
    }
    if (repeatCount == 0)
    {
        for (const ConsoleKeys::ConsoleKey& row : ConsoleKeys::kConsoleKeys)
        {
            if (this->*row.key != key)
                continue;
            gui::Message_Command command(row.command);
            SendMessageToSelf(command);
            return true;
        }
    }
    if (TopLevelFrame::OnKeyboardKey(down, key, repeatCount, character))
        return true;
    if (character == 0)
        return false;
    // Moving the focus tells the components that lose and gain it, whose
    // handlers may delete the console or its command line.
    const gui::ComponentLink<> alive(this);
    if (gui::Manager::Instance().RequestKeyboardFocus(*m_commandLine) && alive != nullptr &&
        m_commandLine != nullptr)
    {
        gui::Message_KeyboardKey typed(key, down, repeatCount, character);
        SendMessageTo(*m_commandLine, typed);
    }
    return true;
}

// ---- Mouse and focus --------------------------------------------------------------------------

bool Console::OnMouseWheel(int delta, const vec2& position)
{
    gui::Message_MouseWheel wheel(delta, position);
    ScrollBar& bar = ConsoleKeys::ControlHeld() ? *m_horzBar : *m_vertBar;
    return bar.DispatchMessage(wheel);
}

bool Console::OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int,
                            const vec2&)
{
    if (!down || button != MouseButton_Left || !doubleClick)
        return false;
    gui::Manager::Instance().RequestKeyboardFocus(*m_commandLine);
    return true;
}

bool Console::OnKeyboardQueryFocus(bool byMouse, eMouseButton button, bool& wantFocus,
                                   bool& needCharacterData)
{
    DefaultProcessQueryFocus(byMouse, button, wantFocus, needCharacterData);
    needCharacterData = true;
    return true;
}

// ---- Dumps ------------------------------------------------------------------------------------

void Console::DumpConsoleHelp()
{
    FocusOnLastLine(true);
    std::ostream& log = GetLogOut();
    log << CaptionEffector(FormatClassName(typeid(*this)) + " help", 5, '-', 1);
    for (const char* line : kHelpLines)
        log << line;
    const struct
    {
        eKey key;
        const char* text;
    } keys[] = {
        {GetCloseKey(), " - close\n"},
        {GetMaximizeRestoreKey(), " - maximize/restore\n"},
        {m_helpKey, " - dump help & parameters\n"},
        {m_barPositionKey, " - horizontal scrollbar top/bottom\n"},
        {m_smallerTextKey, " - decrease text-height\n"},
        {m_largerTextKey, " - increase text-height\n"},
    };
    for (const auto& row : keys)
        log << GetKeyName(row.key) << row.text;
    log << std::endl;
}

void Console::DumpConsoleParams()
{
    FocusOnLastLine(true);
    std::ostream& log = GetLogOut();
    log << CaptionEffector(FormatClassName(typeid(*this)) + " parameters", 5, '-', 1);
    log << "TextHeight........: " << m_textHeight;
    log.put('\n');
    log << "FontName..........: " << m_drawParams.textAttributes.fontName;
    if (m_font != nullptr)
        log << " (" << m_font->GetFamilyName() << ")";
    log.put('\n');
    log << "CommandInterpreter: ";
    if (m_interpreter != nullptr)
        log << FormatClassName(typeid(*m_interpreter)) << " ("
            << m_interpreter->GetInterpreterDesc() << ")";
    else
        log << "not connected";
    log.put('\n');
    log << std::endl;
}

} // namespace quillomard::gui_cs0
