/*
 * Shows a shared output buffer as scrollable text and feeds a command line to an interpreter, with
 * a walk through the command history. Output can arrive on other threads: OnChanged merely sets
 * atomic flags, OnSyncObjectStates carries the new totals to the scroll bars, and DrawSelf copies
 * the shown glyphs under the buffer's lock. UpdateOutputTextAreaParams links layout, font and bars
 * by working out how many columns and rows fit. Buffers are observed only while hooked, which
 * follows connecting and visibility. The application may delete parts, so their links are tested
 * before use.
 */
#include "gui_cs0/console.h"

#include "basetools/commandinterpreter.h"
#include "basetools/effectors.h"
#include "basetools/stringutils.h"
#include "framework/kernel.h"
#include "gui/font.h"
#include "gui/manager.h"
#include "gui/renderer.h"
#include "gui/rowlayouter.h"
#include "gui/stdfonts.h"
#include "gui_cs0/livingparts.h"
#include "gui_cs0/scrollbar.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"
#include "gui_cs0/textbutton.h"
#include "gui_cs0/utf8glyphs.h"
#include "gui_cs0/wholeunits.h"

#include <algorithm>
#include <array>
#include <limits>

namespace quillomard::gui_cs0
{

Console::OutputBgrShader::~OutputBgrShader() = default;

void Console::EditBoxObserver::OnTextChanged(const std::string&)
{
    // A changed text ends a walk in progress, so the next step back starts at the newest command
    // and saves the line as it then stands.
    if (m_console->m_historyIndex != 0)
        m_console->ResetCommandHistoryWalk();
}

// One colour for each output type, indexed by the type in DrawSelf. The text height given here
// does not last: SetDrawParams replaces it with the console's own.
Console::DrawParams::DrawParams()
    : outputTypeColors{color4b(0, 255, 0, 255),  color4b(255, 128, 0, 255),
                       color4b(255, 0, 0, 255),  color4b(255, 255, 0, 255),
                       color4b(0, 255, 0, 255),  color4b(255, 255, 255, 255),
                       color4b(0, 255, 255, 255)},
      textAttributes(gui::std_fonts::FontName_Console,
                     gui::TextMetricsL(gui::TextMetrics(20.0f, true, true, 0.0f, 1.0f, 1.0f), 1.0f))
{
}

Console::Console(const std::string& title) : TopLevelFrame(title), m_editBoxObserver(*this)
{
    const auto button = [this](unsigned int command, const char* caption)
    {
        // The console is both parent and command target, so a click arrives in OnCommand under the
        // given id.
        return new TextButton(this, this, command, gui::Button::e_s_command_at_release, 0, caption);
    };
    m_helpButton = button(e_cmd_help, "?");
    m_barPositionButton = button(e_cmd_bar_position, "=");
    m_largerTextButton = button(e_cmd_larger_text, ">");
    m_smallerTextButton = button(e_cmd_smaller_text, "<");

    m_commandLine = new EditBox(this, this, e_cmd_execute);
    m_commandLine->SetObserver(&m_editBoxObserver);
    m_commandLine->SetShiftFocusToAncestor(false, false);
    m_commandLine->SetSendCommand(true, false);
    m_commandLine->SetResetCaretPositionOnKeyboardFocusLost(false);

    m_vertBar = new ScrollBar(this, this, e_cmd_vertical_scroll, true);
    m_horzBar = new ScrollBar(this, this, e_cmd_horizontal_scroll, false);
    for (ScrollBar* bar : {m_vertBar.Get(), m_horzBar.Get()})
    {
        bar->ActivateAutoEnableDisable(false);
        bar->EnableMaxPixelsPerStep(false);
    }
    ResetScrollBars();

    SetConsoleSubcomponentToolTipText("Help/Info", "Horizontal scroll-bar\ntop/bottom",
                                      "Increase text-height", "Decrease text-height");
    SetConsoleKeys(Key_F1, Key_F2, Key_F3, Key_F4);

    TopLevelFrame::GeomParams frame;
    frame.resizable = true;
    frame.minSize = vec2(300.0f, 200.0f);
    frame.maxSize = vec2::INFINITY;
    TopLevelFrame::SetGeomParams(frame);

    SetTextHeight(20);
    SetGeomParams(GeomParams());
    SetSize(400.0f, 300.0f);
    // The height in these parameters gives way to m_textHeight, so the 20 set above stays in
    // force.
    SetDrawParams(DrawParams());
    SetConsoleShaderNames(DefaultShaderName(e_shader_console_output_bgr),
                          DefaultShaderName(e_shader_top_level_frame_text_button_push),
                          DefaultShaderName(e_shader_console_edit_box),
                          DefaultShaderName(e_shader_console_scroll_bar));

    // The hooks bring messages meant for the bars and the command line to HandleMessage, which
    // tells them apart by their target. The destructor has to take the same three hooks off again.
    for (ScrollBar* bar : {m_horzBar.Get(), m_vertBar.Get()})
        bar->InstallMessageHook(*this, true);
    m_commandLine->InstallMessageHook(*this, true);

    // Output appended on other threads is applied at the manager's syncs.
    gui::Manager::Instance().SyncNotifyRegister(*this, true);
    // Comes last because hooking updates the bars and the text area, and because other threads may
    // call OnChanged from then on. Without kernel buffers the console stays empty until
    // ConnectConsoleBuffers is called.
    if (ConsoleBuffers* buffers = Kernel::Instance().GetConsoleBuffers())
        ConnectConsoleBuffers(*buffers);
}

Console::~Console()
{
    // No other thread may tell a console that is going.
    UnhookFromConsoleBuffers();
    // A part the application detached lives on: it forgets the console.
    ForgetCommandTarget(*this, {m_helpButton, m_barPositionButton, m_largerTextButton,
                                m_smallerTextButton, m_commandLine, m_horzBar, m_vertBar});
    // A detached part can outlive the console, and a hook left on it would point to a destroyed
    // object.
    ForEachLivingPart(Bars(), [this](ScrollBar& bar) { bar.UninstallMessageHook(*this); });
    if (m_commandLine != nullptr)
    {
        m_commandLine->UninstallMessageHook(*this);
        // The observer is a member of the console and goes with it. One that the application has
        // set instead is left in place.
        if (m_commandLine->GetObserver() == &m_editBoxObserver)
            m_commandLine->SetObserver(nullptr);
    }
}

// ---- Parts ------------------------------------------------------------------------------------

std::array<TextButton*, 4> Console::TitleButtons() const
{
    // The order counts: SetConsoleSubcomponentToolTipText pairs its texts with these buttons by
    // position.
    return {m_helpButton, m_barPositionButton, m_largerTextButton, m_smallerTextButton};
}

std::array<ScrollBar*, 2> Console::Bars() const
{
    return {m_horzBar, m_vertBar};
}

EditBox& Console::GetCommandLine() const
{
    return LivingPart<EditBox>(m_commandLine, *this, "command line");
}

ScrollBar& Console::GetHorzScrollBar() const
{
    return LivingPart<ScrollBar>(m_horzBar, *this, "horizontal scroll bar");
}

ScrollBar& Console::GetVertScrollBar() const
{
    return LivingPart<ScrollBar>(m_vertBar, *this, "vertical scroll bar");
}

TextButton& Console::GetHelpButton() const
{
    return LivingPart<TextButton>(m_helpButton, *this, "help button");
}

TextButton& Console::GetBarPositionButton() const
{
    return LivingPart<TextButton>(m_barPositionButton, *this, "bar position button");
}

TextButton& Console::GetLargerTextButton() const
{
    return LivingPart<TextButton>(m_largerTextButton, *this, "larger text button");
}

TextButton& Console::GetSmallerTextButton() const
{
    return LivingPart<TextButton>(m_smallerTextButton, *this, "smaller text button");
}

void Console::OnDetachedChild(gui::Component& child)
{
    // The frame's title row places the buttons, though they are the console's
    // children: one that leaves leaves the row (and is no part any more). One
    // only detached lives on and sends the console nothing more; one being
    // deleted is no text button any more (its destructor has run), and is
    // left alone.
    bool title = false;
    for (gui::ComponentLink<TextButton>* button :
         {&m_helpButton, &m_barPositionButton, &m_largerTextButton, &m_smallerTextButton})
    {
        // Compared by address alone, which also works for a child whose derived part is already
        // destroyed.
        if (button->Get() == &child)
        {
            *button = nullptr;
            title = true;
        }
    }
    if (title)
    {
        if (auto* detached = dynamic_cast<TextButton*>(&child))
            ForgetCommandTarget(*this, {detached});
        // Runs after the link was cleared, so the rebuilt row has no entry for the button that
        // leaves.
        BuildLayout();
    }
    TopLevelFrame::OnDetachedChild(child);
}

bool Console::HandleMessage(gui::Message& message)
{
    // With all three parts present, the frame's dispatch may reach the console's own handlers.
    if (m_commandLine != nullptr && m_horzBar != nullptr && m_vertBar != nullptr)
        return TopLevelFrame::HandleMessage(message);
    // The console's key, wheel and click handling (consolekeys.cpp) acts on
    // all three: without one of them, what it would do falls to the frame,
    // and a bar's keys to the bar. The command line's own keys act on it alone.
    const bool own = message.target == static_cast<gui::MessageHandler*>(this);
    switch (message.id)
    {
    case gui::e_mid_keyboard_key:
    {
        // A key for a bar returns false here and so stays with the bar; one for the command line
        // takes the usual path.
        if (!own)
            return message.target == static_cast<gui::MessageHandler*>(m_commandLine) &&
                   TopLevelFrame::HandleMessage(message);
        const auto& key = gui::MessageView<gui::Message_KeyboardKey>(message).Get();
        // The qualified call goes straight to the frame's handler and passes by the console's
        // override, which would use the absent part.
        return TopLevelFrame::OnKeyboardKey(key.GetKeyDown(), key.GetKeyCode(),
                                            key.GetRepeatCount(), key.GetCharData());
    }
    case gui::e_mid_mouse_wheel:
    case gui::e_mid_mouse_button:
        // Wheel and button messages for the console itself are reported as unhandled; those for
        // its parts still go through the frame.
        return !own && TopLevelFrame::HandleMessage(message);
    default:
        return TopLevelFrame::HandleMessage(message);
    }
}

// ---- Connections ------------------------------------------------------------------------------

void Console::ConnectConsoleBuffers(ConsoleBuffers& buffers)
{
    // Unhooking needs the old m_buffers to remove the observer, so it must come before the pointer
    // is replaced.
    UnhookFromConsoleBuffers();
    m_buffers = &buffers;
    HookToConsoleBuffers();
}

void Console::DisconnectConsoleBuffers()
{
    // Same order as when connecting: the observer is removed through m_buffers before that is
    // cleared.
    UnhookFromConsoleBuffers();
    m_buffers = nullptr;
}

void Console::HookToConsoleBuffers()
{
    // Connecting and becoming visible both lead here, and m_hooked keeps the console from being
    // added as an observer twice.
    if (m_buffers == nullptr || m_hooked)
        return;
    m_hooked = true;
    // No real width is known yet; the first output with a width above 0 then differs from this and
    // updates the text area.
    m_columnCount = 0;
    ConsoleOutputBuffer& buffer = m_buffers->GetOutputBuffer();
    // The pointer and the stale flag are set before AddObserver, since a writer on another thread
    // may report a change as soon as the observer is known.
    m_observedBuffer = &buffer;
    m_shownLinesStale = true;
    buffer.AddObserver(*this);
    ResetCommandHistoryWalk();
    UpdateOutputTextAreaParams();
}

void Console::UnhookFromConsoleBuffers()
{
    if (m_buffers == nullptr || !m_hooked)
        return;
    m_hooked = false;
    m_columnCount = 0;
    m_buffers->GetOutputBuffer().RemoveObserver(*this);
    m_observedBuffer = nullptr;
    // Cleared after the observer is gone, so that a change reported just before the removal does
    // not wait for a later sync. m_buffers is kept, which lets the console hook again when it is
    // shown.
    m_outputChanged = false;
    ResetCommandHistoryWalk();
    ResetScrollBars();
    UpdateOutputTextAreaParams();
}

void Console::OnChangedVisible()
{
    // A hidden console receives no output notices. Hiding also ends a history walk and resets the
    // bars, so showing it starts from the buffer's present content.
    if (IsVisible())
        HookToConsoleBuffers();
    else
        UnhookFromConsoleBuffers();
}

// ---- Settings ---------------------------------------------------------------------------------

void Console::SetConsoleShaderNames(const std::string& outputBackground, const std::string& buttons,
                                    const std::string& editBox, const std::string& scrollBars)
{
    m_outputBgrShaderName = outputBackground;
    ForEachLivingPart(TitleButtons(),
                      [&buttons](TextButton& button) { button.SetShaderName(buttons); });
    if (m_commandLine != nullptr)
        m_commandLine->SetShaderName(editBox);
    ForEachLivingPart(Bars(), [&scrollBars](ScrollBar& bar) { bar.SetShaderName(scrollBars); });
    RequestShaderRecache();
}

void Console::SetConsoleSubcomponentToolTipText(const std::string& help,
                                                const std::string& barPosition,
                                                const std::string& largerText,
                                                const std::string& smallerText)
{
    // Texts and buttons match by position, so this list must keep the order of TitleButtons.
    ForEachLivingPart(TitleButtons(), {&help, &barPosition, &largerText, &smallerText},
                      [](TextButton& button, const std::string* text)
                      { button.SetToolTipText(*text); });
}

// The key for smaller text comes before the one for larger text, the other way round than in the
// tool tip setter.
void Console::SetConsoleKeys(eKey help, eKey barPosition, eKey smallerText, eKey largerText)
{
    m_helpKey = help;
    m_barPositionKey = barPosition;
    m_smallerTextKey = smallerText;
    m_largerTextKey = largerText;
}

void Console::SetHorzScrollBarAtTop(bool atTop)
{
    m_horzBarAtTop = atTop;
    ReportDirtyGeometry();
}

void Console::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    TextButton::GeomParams button;
    button.textHeight = m_geomParams.buttonTextHeight;
    button.marginX = m_geomParams.buttonMarginX;
    button.minSize = vec2::ZERO;
    ForEachLivingPart(TitleButtons(), [&button](TextButton& b) { b.SetGeomParams(button); });
    ScrollBar::GeomParams vertical(true);
    vertical.buttonLength = m_geomParams.scrollBarWidth;
    // The width is the thickness that RecalcLayout reads back from these parameters; the 200 is a
    // passing length, replaced there by the room available.
    vertical.size = vec2(m_geomParams.scrollBarWidth, 200.0f);
    if (m_vertBar != nullptr)
        m_vertBar->SetGeomParams(vertical);
    ScrollBar::GeomParams horizontal = vertical;
    horizontal.size = vec2(200.0f, m_geomParams.scrollBarWidth);
    if (m_horzBar != nullptr)
        m_horzBar->SetGeomParams(horizontal);
    ReportDirtyGeometry();
}

void Console::SetDrawParams(const DrawParams& params)
{
    m_drawParams = params;
    // The height in params is ignored in favour of the current one, so new colours or another font
    // do not undo a size the user has chosen. SetTextHeight is the way to change it.
    m_drawParams.textAttributes.metrics.height = static_cast<float>(m_textHeight);
    RequestShaderRecache();
    RequestFontRecache();
    ReportDirtyGeometry();
}

void Console::SetTextHeight(unsigned int height)
{
    // The clamp needs a minimum no greater than the maximum, which the two limit setters maintain.
    m_textHeight = std::clamp(height, m_minTextHeight, m_maxTextHeight);
    m_drawParams.textAttributes.metrics.height = static_cast<float>(m_textHeight);
    if (m_commandLine != nullptr)
    {
        const float textHeight = m_drawParams.textAttributes.metrics.height;
        EditBox::GeomParams line = m_commandLine->GetGeomParams();
        line.size.y = line.size.y - line.textHeight + textHeight;
        line.textHeight = textHeight;
        m_commandLine->SetGeomParams(line);
    }
    ReportDirtyGeometry();
}

void Console::SetMinTextHeight(unsigned int height)
{
    // A minimum of 1 keeps the height above 0, and the smaller-text command relies on that when it
    // subtracts 1 from an unsigned value. A maximum below the new minimum is raised to it.
    m_minTextHeight = std::max(height, 1u);
    m_maxTextHeight = std::max(m_maxTextHeight, m_minTextHeight);
    SetTextHeight(GetTextHeight());
}

void Console::SetMaxTextHeight(unsigned int height)
{
    // A maximum below the minimum is lifted to the minimum, so the range is never reversed. The
    // current height then passes through the clamp again.
    m_maxTextHeight = std::max(height, m_minTextHeight);
    SetTextHeight(GetTextHeight());
}

// ---- Looks and font ---------------------------------------------------------------------------

bool Console::CacheShaderHandles(gui::Manager& manager)
{
    // Cleared first, so that a failed caching leaves null, which DrawSelf tests, and not a handle
    // from an earlier round.
    m_outputBgrShader = nullptr;
    if (!TopLevelFrame::CacheShaderHandles(manager))
        return false;
    m_outputBgrShader = ShaderHandle<OutputBgrShader>(manager.GetShader(m_outputBgrShaderName));
    return m_outputBgrShader != nullptr;
}

bool Console::CacheFontHandles(gui::Manager& manager)
{
    // Null until the lookup succeeds; without a font the text area has no columns or rows and
    // DrawSelf stops after the background.
    m_font = nullptr;
    if (!TopLevelFrame::CacheFontHandles(manager))
        return false;
    m_font = manager.GetFont(m_drawParams.textAttributes.fontName);
    return m_font != nullptr;
}

void Console::PostCacheFontHandles()
{
    TopLevelFrame::PostCacheFontHandles();
    // Columns and rows are measured with the font, so a newly cached one calls for a new layout.
    ReportDirtyGeometry();
}

// ---- Layout -----------------------------------------------------------------------------------

void Console::OnTLFControlsLayouterUpdate()
{
    using namespace gui::layouters;
    Row row;
    // This spacer leads the combined row, in place of the frame's first element, which is removed
    // below. It takes up the free room before the buttons.
    row.AutoSpacer();
    ForEachLivingPart<TextButton>(
        {m_smallerTextButton, m_largerTextButton, m_barPositionButton, m_helpButton},
        [&row](TextButton& button) {
            row.Target(&button, e_size_target, 1.0f, e_align_start, nullptr, e_align_center,
                       nullptr);
        });
    row.Spacer(TopLevelFrame::GetGeomParams().controlsSpacing, e_size_fixed);
    Row& title = GetTLFControlsLayouter().GetRow(0);
    // Removed before the buttons are prepended; afterwards index 0 would be the spacer made here.
    title.Remove(0);
    title.Prepend(row);
}

void Console::RecalcLayout()
{
    TopLevelFrame::RecalcLayout();
    vec2 size, topLeft, topRight, bottomLeft, bottomRight;
    CalcTLFMainArea(size, topLeft, topRight, bottomLeft, bottomRight);

    // The bars keep the thickness their own sizing gives them, also while
    // hidden (a hidden bar is not sized by the geometry pass). A part that
    // was deleted takes no room.
    const float lineHeight = m_commandLine != nullptr ? m_commandLine->GetSize().y : 0.0f;
    if (m_commandLine != nullptr)
    {
        m_commandLine->SetSizeX(size.x);
        m_commandLine->SetPosition(bottomLeft.x, bottomLeft.y - lineHeight);
    }
    const float vertWidth = m_vertBar != nullptr ? m_vertBar->GetGeomParams().size.x : 0.0f;
    if (m_vertBar != nullptr)
    {
        m_vertBar->SetSize(vertWidth, size.y - lineHeight);
        m_vertBar->SetPosition(topRight.x - vertWidth, topRight.y);
    }
    if (m_horzBar != nullptr)
    {
        const float horzHeight = m_horzBar->GetGeomParams().size.y;
        m_horzBar->SetSize(size.x - vertWidth, horzHeight);
        if (m_horzBarAtTop)
            m_horzBar->SetPosition(topLeft);
        else
            m_horzBar->SetPosition(bottomLeft.x, bottomLeft.y - lineHeight - horzHeight);
    }
    // Whether the horizontal bar shows is settled before the children are
    // laid out and placed, so a bar that appears is placed in this pass.
    UpdateOutputTextAreaParams();
}

void Console::UpdateGeometryCache()
{
    TopLevelFrame::UpdateGeometryCache();
    UpdateOutputTextAreaParams();
}

// Measures the area first as if the horizontal bar were shown, then gives the bar's strip back if
// all columns fit. One pass is enough, because the number of columns does not depend on the area's
// height.
void Console::UpdateOutputTextAreaParams()
{
    const vec2 offset = CalcTLFMainAreaOffset();
    const vec2 size = CalcTLFMainAreaSize();
    const float horzHeight = m_horzBar != nullptr ? m_horzBar->GetSize().y : 0.0f;
    // A bar at the top pushes the text down to its lower edge; a bar at the bottom only takes
    // height.
    const float top =
        m_horzBarAtTop && m_horzBar != nullptr ? m_horzBar->GetPosition().y + horzHeight : offset.y;
    const float vertWidth = m_vertBar != nullptr ? m_vertBar->GetSize().x : 0.0f;
    const float commandLineHeight = m_commandLine != nullptr ? m_commandLine->GetSize().y : 0.0f;
    m_outputTextArea.Set(offset.x, top, size.x - vertWidth,
                         size.y - horzHeight - commandLineHeight);
    // Without a font nothing can be measured, so the counts are 0 and the bars keep what they had.
    if (m_font == nullptr)
    {
        m_outputColumns = 0;
        m_outputRows = 0;
        return;
    }

    // Read before the visible size changes below, since that can shift the maximum. A view at the
    // newest lines is put back there at the end.
    const bool atMaximum = m_vertBar == nullptr || m_vertBar->IsScrollPositionAtMaximum();
    const gui::TextMetricsL& metrics = m_drawParams.textAttributes.metrics;
    // At least 1, so that the division for the rows never has a zero divisor.
    const float lineHeight = std::max(metrics.AbsLineHeight(), 1.0f);
    // A column is a glyph and the spacing to the next: n columns take n
    // glyphs and n - 1 spacings, which must fit.
    const char twoGlyphs[2] = {'\0', '\0'};
    // Glyph 0 stands for the width of every column. If it is 8 wide and two of them take 18, the
    // spacing is 2 and a column 10. An area 100 wide with margins of 4 then holds (100 - 8 + 2) /
    // 10 = 9.4, so 9 columns, which need 88 of the 92 available.
    const float glyphWidth = m_font->CalcGlyphWidth(metrics, '\0');
    const float spacing = m_font->CalcTextWidth(metrics, 2, twoGlyphs) - 2.0f * glyphWidth;
    const float columnWidth = std::max(glyphWidth + spacing, 1.0f);
    // A lambda, because the rows are counted again if the area grows.
    const auto rows = [&]
    {
        return WholeUnits(
            (m_outputTextArea.height - m_geomParams.textMarginTop - m_geomParams.textMarginBottom) /
                lineHeight,
            0);
    };
    // Whole characters and lines that fit, none for an area smaller than its
    // margins.
    m_outputColumns = WholeUnits(
        (m_outputTextArea.width - 2.0f * m_geomParams.textMarginX + spacing) / columnWidth, 0);
    m_outputRows = rows();

    bool horzShown = false;
    if (m_horzBar != nullptr)
    {
        // The bar must know the visible columns before it can tell whether the total exceeds them.
        m_horzBar->SetVisibleScrollSize(m_outputColumns);
        horzShown = m_horzBar->IsScrollSizeVisibleLessThanTotal();
        SetPartVisible(*this, m_horzBar, horzShown);
    }
    if (!horzShown)
    {
        m_outputTextArea.height += horzHeight;
        if (m_horzBarAtTop)
            m_outputTextArea.y -= horzHeight;
        m_outputRows = rows();
    }
    if (m_vertBar == nullptr)
        return;
    // Set only now, when the row count takes the horizontal bar's final state into account.
    m_vertBar->SetVisibleScrollSize(m_outputRows);
    if (atMaximum)
        m_vertBar->SetScrollPositionToMax();
}

void Console::ResetScrollBars()
{
    ForEachLivingPart(Bars(), [](ScrollBar& bar) { bar.ResetLogicalScrollParameters(); });
}

void Console::FocusOnLastLine(bool toFirstColumn)
{
    if (m_vertBar != nullptr)
        m_vertBar->SetScrollPositionToMax();
    if (toFirstColumn && m_horzBar != nullptr)
        m_horzBar->SetScrollPosition(0);
}

// ---- Output -----------------------------------------------------------------------------------

void Console::OnChanged(const ConsoleOutputBuffer&)
{
    // May run on the writer's thread, so it touches no component. Two flags are needed because
    // they are consumed apart: this one by the next drawing, the other by the next sync.
    m_shownLinesStale.store(true, std::memory_order_release);
    m_outputChanged.store(true, std::memory_order_release);
}

void Console::OnSyncObjectStates()
{
    // The flag is cleared before the work, so a change that arrives during it is kept for the next
    // sync. Several changes between two syncs are applied once.
    if (m_outputChanged.exchange(false, std::memory_order_acq_rel))
        ApplyOutputChange();
}

void Console::ApplyOutputChange()
{
    if (m_observedBuffer == nullptr)
        return;
    // Both totals are read under one lock and so describe the same state of the buffer. It is
    // released before the bars are touched.
    m_observedBuffer->Lock();
    const unsigned int columns = m_observedBuffer->GetMaxColumns();
    const unsigned int lines = m_observedBuffer->GetNumLines();
    m_observedBuffer->Unlock();
    if (m_vertBar != nullptr)
    {
        // Asked before the total grows: a view at the newest lines moves on with them, while one
        // the user scrolled back stays where it is.
        const bool atMaximum = m_vertBar->IsScrollPositionAtMaximum();
        m_vertBar->SetTotalScrollSize(lines);
        if (atMaximum)
            m_vertBar->SetScrollPositionToMax();
    }
    if (m_horzBar != nullptr)
        m_horzBar->SetTotalScrollSize(columns);
    const unsigned int columnCount =
        m_horzBar != nullptr ? m_horzBar->GetTotalScrollSize() : columns;
    // New lines alone leave the text area as it is; the width of the widest line decides whether
    // the horizontal bar shows, so only a change there needs a new calculation.
    if (columnCount != m_columnCount)
    {
        m_columnCount = columnCount;
        UpdateOutputTextAreaParams();
    }
}

// The caller must hold the buffer's lock, because the lines are read by reference. An end at or
// before first leaves nothing to show.
void Console::CollectShownLines(const ConsoleOutputBuffer& buffer, unsigned int first,
                                unsigned int end, unsigned int firstColumn, unsigned int columns)
{
    // The window is remembered so that DrawSelf can tell whether the collected glyphs still fit.
    m_shownFirst = first;
    m_shownEnd = end;
    m_shownFirstColumn = firstColumn;
    m_shownColumns = columns;
    m_shownLines.clear();
    m_glyphs.clear();
    for (unsigned int i = first; i < end; ++i)
    {
        unsigned int type = 0;
        const std::string& line = buffer.GetLine(i, type);
        // A character takes a byte at least.
        const std::size_t offset = m_glyphs.size();
        // Room for the largest possible count, cut back after collecting: a line of 10 bytes
        // holding 7 characters first gets 10 places and keeps 7.
        m_glyphs.resize(offset + std::min<std::size_t>(columns, line.size()));
        const unsigned int count = CollectGlyphs(line, FindUtf8Character(line, firstColumn),
                                                 columns, m_glyphs.data() + offset, nullptr);
        m_glyphs.resize(offset + count);
        // An offset and not a pointer, since later lines can make m_glyphs reallocate.
        m_shownLines.push_back(ShownLine{offset, count, type});
    }
}

void Console::DrawSelf(gui::Renderer& renderer)
{
    gui::Component::DrawSelf(renderer);
    if (m_outputBgrShader != nullptr)
        m_outputBgrShader->Shade(*this, renderer);
    if (m_font == nullptr || m_observedBuffer == nullptr)
        return;

    // Without a bar the view shows the first columns, the newest lines.
    const unsigned int firstColumn = m_horzBar != nullptr ? m_horzBar->GetScrollPosition() : 0;
    const unsigned int columns =
        m_horzBar != nullptr ? m_horzBar->GetVisibleScrollSize() : m_outputColumns;
    const ConsoleOutputBuffer& buffer = *m_observedBuffer;
    // Held only until the glyphs are copied, so writers do not wait for the drawing of the text.
    buffer.Lock();
    // The bars follow the buffer at the syncs; lines may have gone since
    // (a clear, the line limit on another thread): only those held are read.
    const unsigned int lines = buffer.GetNumLines();
    // The inner minimum keeps the unsigned subtraction from wrapping: 3 lines in 10 rows start at
    // 0, 100 lines at 90. A bar position past the end of a shortened buffer makes first exceed
    // end, and no line is collected.
    const unsigned int first = m_vertBar != nullptr ? m_vertBar->GetScrollPosition()
                                                    : lines - std::min(lines, m_outputRows);
    const unsigned int end = m_vertBar != nullptr
                                 ? std::min(m_vertBar->GetLastVisibleScrollPosition() + 1, lines)
                                 : lines;
    // Glyphs are collected anew when the buffer has changed or the window has moved; otherwise
    // those of the last drawing are used again.
    if (m_shownLinesStale.exchange(false, std::memory_order_acq_rel) || first != m_shownFirst ||
        end != m_shownEnd || firstColumn != m_shownFirstColumn || columns != m_shownColumns)
        CollectShownLines(buffer, first, end, firstColumn, columns);
    buffer.Unlock();

    const gui::TextMetricsL& metrics = m_drawParams.textAttributes.metrics;
    gui::DrawTextParams text(color4b::WHITE, vec2::ZERO, metrics);
    text.position = vec2(m_outputTextArea.x + m_geomParams.textMarginX,
                         m_outputTextArea.y + m_geomParams.textMarginTop);
    const float lineHeight = metrics.AbsLineHeight();
    for (const ShownLine& line : m_shownLines)
    {
        if (line.count != 0)
        {
            // A type beyond the colour table is drawn in the first colour.
            text.color = m_drawParams.outputTypeColors[line.type < kNumOutputTypes ? line.type : 0];
            m_font->DrawText(renderer, line.count, m_glyphs.data() + line.offset, text);
        }
        // Empty lines draw nothing but still take up their row.
        text.position.y += lineHeight;
    }
}

// ---- Commands ---------------------------------------------------------------------------------

bool Console::OnCommand(unsigned int commandID)
{
    switch (commandID)
    {
    case e_cmd_execute:
        // The command may have deleted the console, so nothing of it may be used after this call.
        ExecuteCommandLine();
        return true;
    case e_cmd_help:
        DumpConsoleHelp();
        DumpConsoleParams();
        return true;
    case e_cmd_bar_position:
        SetHorzScrollBarAtTop(!m_horzBarAtTop);
        return true;
    case e_cmd_larger_text:
        // Stops at the largest unsigned value, where adding 1 would wrap to 0 and the clamp would
        // turn that into the smallest text. Otherwise the clamp applies the console's own limit.
        SetTextHeight(m_textHeight == std::numeric_limits<unsigned int>::max() ? m_textHeight
                                                                               : m_textHeight + 1);
        return true;
    case e_cmd_smaller_text:
        // The height is 1 at least.
        SetTextHeight(m_textHeight - 1);
        return true;
    default:
        return TopLevelFrame::OnCommand(commandID);
    }
}

// The interpreter may run a command that deletes the console or its command
// line; without a command line there is nothing to execute.
void Console::ExecuteCommandLine()
{
    if (m_commandLine == nullptr)
        return;
    // A copy: the interpreter's output may reach the command line.
    const std::string line = m_commandLine->GetText();
    // Goes to the end before anything is written, so that the view counts as being at its maximum
    // and follows the echo and the command's output.
    FocusOnLastLine(true);
    std::ostream& log = GetLogOut();
    // The line is echoed even when empty. The log is then set back to the info type, so the
    // command's output does not appear as echo.
    log << e_echo << m_prompt << line << newline << e_info;
    if (line.empty())
        return;
    ResetCommandHistoryWalk();
    // Becomes null if the command deletes the console. It has to be tested first below, because
    // m_commandLine is itself a member.
    const gui::ComponentLink<> alive(this);
    InterpretCommandLine(line);
    if (alive != nullptr && m_commandLine != nullptr)
        m_commandLine->SetText(std::string());
}

bool Console::InterpretCommandLine(const std::string& line)
{
    std::ostream& log = GetLogOut();
    if (m_interpreter != nullptr)
        return m_interpreter->InterpretCommandLine(line, log);
    // A missing interpreter is reported in the log and as false; the type is set back to info for
    // whatever is written next.
    log << e_error << "! CommandInterpreter not connected to gui-console.\n" << e_info;
    return false;
}

bool Console::CompleteCommandLine(const std::string& start, std::string& completed)
{
    // Unlike executing, completing without an interpreter fails silently and leaves completed as
    // it was.
    if (m_interpreter == nullptr)
        return false;
    return m_interpreter->CompleteCommandLine(start, completed, GetLogOut());
}

// ---- History ----------------------------------------------------------------------------------

void Console::ResetCommandHistoryWalk()
{
    // Index 0 means no walk is under way; n means the nth newest command was handed out last.
    m_historyIndex = 0;
    m_savedLine.clear();
}

bool Console::GetPreviousCommandFromHistory(std::string& command)
{
    if (m_buffers == nullptr)
        return false;
    // The lock spans the count and the read, so the position computed from the count is still
    // valid when the entry is fetched.
    m_buffers->LockCommandHistory();
    const unsigned int count = m_buffers->GetNumCommandsInHistory();
    bool found = false;
    if (count != 0 && m_historyIndex < count)
    {
        // The first step back saves the line being typed, which GetNextCommandFromHistory returns
        // at the end of the way forward.
        if (m_historyIndex == 0 && m_commandLine != nullptr)
            m_savedLine = m_commandLine->GetText();
        ++m_historyIndex;
        // Entries are stored oldest first: of 3 commands, index 1 reads entry 2 and index 3 reads
        // entry 0. A further step finds the index equal to the count, returns false and leaves
        // command unchanged.
        command = m_buffers->GetCommandFromHistory(count - m_historyIndex);
        found = true;
    }
    m_buffers->UnlockCommandHistory();
    return found;
}

bool Console::GetNextCommandFromHistory(std::string& command)
{
    if (m_buffers == nullptr)
        return false;
    m_buffers->LockCommandHistory();
    const unsigned int count = m_buffers->GetNumCommandsInHistory();
    bool found = false;
    if (count != 0 && m_historyIndex > 1)
    {
        // The history may have lost entries since the walk began.
        m_historyIndex = std::min(m_historyIndex - 1, count);
        command = m_buffers->GetCommandFromHistory(count - m_historyIndex);
        found = true;
    }
    else if (count != 0 && m_historyIndex == 1)
    {
        // Copied before the reset, which clears the saved line. This last step forward ends the
        // walk, and a further one returns false.
        command = m_savedLine;
        ResetCommandHistoryWalk();
        found = true;
    }
    m_buffers->UnlockCommandHistory();
    return found;
}

} // namespace quillomard::gui_cs0
