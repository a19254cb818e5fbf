// The command console inside the GUI: a resizable frame that shows the
// output lines of the kernel's console buffers in the colours of their output
// types, with a command line at the bottom. A line entered there is echoed to
// the log stream after the prompt and handed to the connected command
// interpreter, whose output comes back through the buffers; the arrow keys
// walk the buffers' command history and Tab completes through the
// interpreter. Two scroll bars scroll the text by lines and by character
// columns; four small title-bar buttons ("?", "=", ">", "<") and four keys
// (F1 to F4) dump help and parameters, move the horizontal bar between top and
// bottom and change the text height. Keys reach the console before the
// command line and the scroll bars (it hooks them); the table of each route
// is in consolekeys.cpp.
//
// The output area is looked up as "cs0/Console/OutputBgr"; the console draws
// the text itself with the font of its draw parameters, one glyph per
// character (UTF-8 text: a code point the font has no glyph for shows glyph
// 0). Widths, columns and scrolling count characters, not bytes.
//
// Output may be appended on any thread. The buffer tells the console on the
// appending thread; the console only notes it there and applies the change
// (scroll-bar sizes, the view following the newest line, the layout) at the
// GUI manager's next sync, on the manager's thread, so nothing changes while
// it lays out or draws. Drawing reads the lines under the buffer's lock and
// only those the buffer holds at that moment.
//
// The console owns neither the buffers nor the interpreter; the constructor
// connects the kernel's buffers when the kernel has them.
#pragma once

#include "basetools/consolebuffers.h"
#include "framework/keyboard.h"
#include "gui/baseshader.h"
#include "gui/componentlink.h"
#include "gui/messages.h"
#include "gui/rectangle.h"
#include "gui/textmetrics.h"
#include "gui_cs0/editbox.h"
#include "gui_cs0/toplevelframe.h"
#include "mathtools/color.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace quillomard
{
class CommandInterpreter;
} // namespace quillomard

namespace quillomard::gui
{
class Font;
} // namespace quillomard::gui

namespace quillomard::gui_cs0
{

class ScrollBar;
class TextButton;

class Console : public TopLevelFrame, public ConsoleOutputBuffer::Observer
{
public:
    // What draws the background of the output area; its Shade receives the console.
    class OutputBgrShader : public gui::BaseShader
    {
    public:
        ~OutputBgrShader() override;

    protected:
        explicit OutputBgrShader(const std::string& name) : BaseShader(name) {}
    };

    // Typing into the command line ends a walk through the history.
    class EditBoxObserver : public EditBox::Observer
    {
    public:
        explicit EditBoxObserver(Console& console) : m_console(&console) {}
        void OnTextChanged(const std::string& text) override;

    private:
        Console* m_console;
    };

    struct GeomParams
    {
        // Between the output area's edges and the text.
        float textMarginX = 4.0f;
        float textMarginTop = 4.0f;
        float textMarginBottom = 2.0f;
        // Thickness of both scroll bars and length of their end buttons.
        float scrollBarWidth = 20.0f;
        // Of the four title-bar buttons.
        float buttonTextHeight = 20.0f;
        float buttonMarginX = 4.0f;
    };

    static constexpr unsigned int kNumOutputTypes = 7;

    struct DrawParams
    {
        // By output type; lines of other types take the colour of type 0.
        color4b outputTypeColors[kNumOutputTypes];
        gui::TextAttributes textAttributes;

        // Info and query green, warning orange, error red, attention yellow,
        // echo white, debug cyan; the console font, monospaced, height 20.
        DrawParams();
    };

    // The commands of the console's parts and keys.
    enum eCommand : unsigned int
    {
        e_cmd_execute = 0x10000000,
        e_cmd_vertical_scroll = 0x10000001,
        e_cmd_horizontal_scroll = 0x10000002,
        e_cmd_help = 0x10000003,
        e_cmd_bar_position = 0x10000004,
        e_cmd_larger_text = 0x10000005,
        e_cmd_smaller_text = 0x10000006,
    };

    explicit Console(const std::string& title = "Console");
    ~Console() override;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Not owned; lines run without one print an error.
    void ConnectCommandInterpreter(CommandInterpreter& interpreter)
    {
        m_interpreter = &interpreter;
    }
    void DisconnectCommandInterpreter() { m_interpreter = nullptr; }
    CommandInterpreter* GetCommandInterpreter() const { return m_interpreter; }
    // Not owned; the console observes their output buffer at once.
    void ConnectConsoleBuffers(ConsoleBuffers& buffers);
    void DisconnectConsoleBuffers();
    ConsoleBuffers* GetConsoleBuffers() const { return m_buffers; }

    // The output area's look, the four buttons', the command line's and both bars'.
    void SetConsoleShaderNames(const std::string& outputBackground, const std::string& buttons,
                               const std::string& editBox, const std::string& scrollBars);
    const std::string& GetOutputBgrShaderName() const { return m_outputBgrShaderName; }
    void SetConsoleSubcomponentToolTipText(const std::string& help, const std::string& barPosition,
                                           const std::string& largerText,
                                           const std::string& smallerText);
    void SetConsoleKeys(eKey help, eKey barPosition, eKey smallerText, eKey largerText);
    eKey GetHelpKey() const { return m_helpKey; }
    eKey GetBarPositionKey() const { return m_barPositionKey; }
    eKey GetSmallerTextKey() const { return m_smallerTextKey; }
    eKey GetLargerTextKey() const { return m_largerTextKey; }

    // Echoed before every line entered.
    void SetPrompt(const std::string& prompt) { m_prompt = prompt; }
    const std::string& GetPrompt() const { return m_prompt; }
    void SetHorzScrollBarAtTop(bool atTop);
    bool IsHorzScrollBarAtTop() const { return m_horzBarAtTop; }

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    // Also the buttons' text height and margin and both bars' thickness.
    void SetGeomParams(const GeomParams& params);
    const DrawParams& GetDrawParams() const { return m_drawParams; }
    // The text height of the record is replaced by the console's own.
    void SetDrawParams(const DrawParams& params);

    // Clamped to the minimum and maximum; the command line keeps its height
    // above its text. Any height the type holds is kept as given; the text is
    // measured and drawn with it as a float.
    void SetTextHeight(unsigned int height);
    unsigned int GetTextHeight() const { return m_textHeight; }
    // At least 1; the height is clamped again.
    void SetMinTextHeight(unsigned int height);
    unsigned int GetMinTextHeight() const { return m_minTextHeight; }
    // At least the minimum; the height is clamped again.
    void SetMaxTextHeight(unsigned int height);
    unsigned int GetMaxTextHeight() const { return m_maxTextHeight; }

    // In the console's coordinates; it grows over the horizontal bar's place
    // while the bar is hidden.
    void GetOutputTextAreaRectangle(gui::Rectangle& area) const { area = m_outputTextArea; }
    // Whole characters and lines that fit into the output area (0 while the
    // font is not resolved, or the area is smaller than its margins).
    unsigned int GetOutputColumns() const { return m_outputColumns; }
    unsigned int GetOutputRows() const { return m_outputRows; }

    // The parts, for applications and tests that reach into the console. The
    // console works on without any the application deleted (see
    // HandleMessage), but the getter of one that went throws
    // InvalidUsageException.
    EditBox& GetCommandLine() const;
    ScrollBar& GetHorzScrollBar() const;
    ScrollBar& GetVertScrollBar() const;
    // "?", "=", ">", "<" for help, bar position, larger and smaller text.
    TextButton& GetHelpButton() const;
    TextButton& GetBarPositionButton() const;
    TextButton& GetLargerTextButton() const;
    TextButton& GetSmallerTextButton() const;

protected:
    void UpdateOutputTextAreaParams();
    void HookToConsoleBuffers();
    void UnhookFromConsoleBuffers();
    // Both bars back to total 1, visible 1, position 0.
    void ResetScrollBars();
    // The view to the newest line; with toFirstColumn also to column 0.
    void FocusOnLastLine(bool toFirstColumn);
    void DumpConsoleParams();
    void DumpConsoleHelp();
    void ResetCommandHistoryWalk();
    bool GetPreviousCommandFromHistory(std::string& command);
    bool GetNextCommandFromHistory(std::string& command);
    bool InterpretCommandLine(const std::string& line);
    bool CompleteCommandLine(const std::string& start, std::string& completed);

    // Without the command line or a bar, the console's own keys, wheel and
    // double click are the frame's, and the keys of a bar are the bar's own.
    bool HandleMessage(gui::Message& message) override;
    // A title button that leaves is taken out of the title row.
    void OnDetachedChild(gui::Component& child) override;
    bool CacheFontHandles(gui::Manager& manager) override;
    void PostCacheFontHandles() override;
    void RecalcLayout() override;
    void UpdateGeometryCache() override;
    void DrawSelf(gui::Renderer& renderer) override;
    bool CacheShaderHandles(gui::Manager& manager) override;
    bool OnCommand(unsigned int commandID) override;
    bool OnMouseWheel(int delta, const vec2& position) override;
    bool OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int repeatCount,
                       const vec2& position) override;
    bool OnKeyboardQueryFocus(bool byMouse, eMouseButton button, bool& wantFocus,
                              bool& needCharacterData) override;
    bool OnKeyboardKey(gui::MessageHandler* source, bool down, eKey key, unsigned int repeatCount,
                       char character) override;
    bool OnKeyboardKey(bool down, eKey key, unsigned int repeatCount, char character) override;
    void OnChangedVisible() override;
    void OnSyncObjectStates() override;
    void OnTLFControlsLayouterUpdate() override;
    // Any thread, under the buffer's lock: only notes the change.
    void OnChanged(const ConsoleOutputBuffer& buffer) override;

private:
    friend struct ConsoleKeys;

    // Help, bar position, larger and smaller text; null for one deleted.
    std::array<TextButton*, 4> TitleButtons() const;
    // Horizontal, vertical; null for one deleted.
    std::array<ScrollBar*, 2> Bars() const;
    // The output buffer's line count and widest line to the bars.
    void ApplyOutputChange();
    void ExecuteCommandLine();
    // The key actions of the tables in consolekeys.cpp.
    void ClearCommandLineOrLeave();
    void CompleteOrLeave();
    void ShowPreviousCommand();
    void ShowNextCommand();
    void FocusCommandLine();
    void Scroll(ScrollBar& bar, bool forward, gui::eScrollDistance distance);
    // The glyphs of the lines first to end (not included) of the buffer, whose
    // lock the caller holds, from character firstColumn on, at most columns.
    void CollectShownLines(const ConsoleOutputBuffer& buffer, unsigned int first, unsigned int end,
                           unsigned int firstColumn, unsigned int columns);

    EditBoxObserver m_editBoxObserver;
    // The parts; each is null once the application deleted it.
    gui::ComponentLink<TextButton> m_helpButton;
    gui::ComponentLink<TextButton> m_barPositionButton;
    gui::ComponentLink<TextButton> m_largerTextButton;
    gui::ComponentLink<TextButton> m_smallerTextButton;
    gui::ComponentLink<EditBox> m_commandLine;
    gui::ComponentLink<ScrollBar> m_horzBar;
    gui::ComponentLink<ScrollBar> m_vertBar;
    GeomParams m_geomParams;
    DrawParams m_drawParams;
    std::string m_outputBgrShaderName;
    unsigned int m_minTextHeight = 12;
    unsigned int m_maxTextHeight = 32;
    std::string m_prompt = ">";
    bool m_horzBarAtTop = true;
    eKey m_helpKey = Key_F1;
    eKey m_barPositionKey = Key_F2;
    eKey m_smallerTextKey = Key_F3;
    eKey m_largerTextKey = Key_F4;
    CommandInterpreter* m_interpreter = nullptr;
    ConsoleBuffers* m_buffers = nullptr;
    const ConsoleOutputBuffer* m_observedBuffer = nullptr;
    bool m_hooked = false;
    unsigned int m_columnCount = 0;
    unsigned int m_historyIndex = 0;
    std::string m_savedLine;
    unsigned int m_textHeight = 20;
    const OutputBgrShader* m_outputBgrShader = nullptr;
    const gui::Font* m_font = nullptr;
    gui::Rectangle m_outputTextArea{0.0f, 0.0f, 0.0f, 0.0f};
    unsigned int m_outputColumns = 0;
    unsigned int m_outputRows = 0;
    // Set by the appending thread, taken at the next sync.
    std::atomic<bool> m_outputChanged{false};

    // The glyphs the shown lines were turned into, kept from draw to draw
    // until the buffer changes (set under its lock, read under it) or the
    // view moves: a frame without changes reads no line.
    struct ShownLine
    {
        std::size_t offset;
        unsigned int count;
        unsigned int type;
    };
    std::atomic<bool> m_shownLinesStale{true};
    unsigned int m_shownFirst = 0;
    unsigned int m_shownEnd = 0;
    unsigned int m_shownFirstColumn = 0;
    unsigned int m_shownColumns = 0;
    std::vector<ShownLine> m_shownLines;
    // Of all shown lines, one after the other: grows to the largest view once.
    std::string m_glyphs;
};

} // namespace quillomard::gui_cs0
