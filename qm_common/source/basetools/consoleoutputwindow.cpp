/*
 * Turns a console output buffer into a scrolling, coloured text view between two bands that the
 * window draws itself. Writers' threads enter through OnChanged, which copies the buffer's counts
 * into the two scroll gadgets and posts a repaint; the window thread then composes the picture in
 * a back buffer and copies it to the window. Keys, wheel and layout changes move the same gadgets,
 * so their state is touched under the gadget lock. Where both locks are needed together, the
 * buffer's comes first. Minimising detaches the window from the buffer and restoring attaches it
 * again.
 */
#include "basetools/consoleoutputwindow.h"

#include "basetools/libraryinfo.h"
#include "basetools/platforminfo.h"
#include "basetools/stringutils.h"
#include "basetools/winutils.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace quillomard
{

namespace paint = platform::paint;

namespace
{

constexpr paint::Color kOpaqueBlack = paint::Color::Rgb(0, 0, 0);
constexpr paint::Color kHighlightColor = paint::Color::FromArgb(0xFFFFFF00);
// The frame colour on desktops too dark to frame with.
constexpr paint::Color kDarkDesktopFrameColor = paint::Color::Rgb(0, 78, 152);
// Inclusive limit: a desktop colour whose luminance is exactly 0.2 is still replaced by the
// fallback.
constexpr float kDarkDesktopLuminance = 0.2f;
constexpr float kPenWidth = 3.0f;
constexpr float kFontSize = 16.0f;
// Pixels per text column, for the column gadget's visible size.
constexpr float kColumnWidth = 10.25f;
constexpr int kBarWidth = 4;
constexpr int kMinThumbLength = 4;
// Bounds the index into m_typeBrushes, so it has to stay equal to that array's length and to the
// number of brushes the constructor lists.
constexpr unsigned int kOutputTypes = 7;

// Lets the fonts be built on a machine without the named family: the generic family takes its
// place, so the constructor needs no failure path.
paint::FontFamily FamilyOr(const std::string& name, const paint::FontFamily& fallback)
{
    const paint::FontFamily family(name);
    return family.IsInstalled() ? family : fallback;
}

// Texts keep every character: bytes that are not UTF-8 show as U+FFFD.
std::u16string ToWide(const std::string& text)
{
    std::u16string wide;
    if (AsciiToUnicode(text, wide))
        return wide;
    // Starts the fallback from an empty string, so nothing a failed conversion may have written is
    // shown in front of it. Each byte from 0x80 up then becomes one U+FFFD: the bytes 'a', 0xFF,
    // 'b' give three units.
    wide.clear();
    for (const char c : text)
        wide.push_back(static_cast<unsigned char>(c) < 0x80 ? static_cast<char16_t>(c) : u'\uFFFD');
    return wide;
}

// At most count units from first on, never starting or ending inside a
// surrogate pair.
std::u16string Columns(const std::u16string& line, std::size_t first, std::size_t count)
{
    // substr throws when first lies beyond the end, so callers must check that before; a count
    // that reaches past the end is merely cut. With the units D83D DE00 'a' and first 1, the cut
    // leaves DE00 'a', and the lone second half is dropped, leaving 'a'.
    std::u16string part = line.substr(first, count);
    if (!part.empty() && part.front() >= 0xDC00 && part.front() <= 0xDFFF)
        part.erase(part.begin());
    // Emptiness is tested again because the erase above may have removed the last unit, and back()
    // on an empty string is undefined.
    if (!part.empty() && part.back() >= 0xD800 && part.back() <= 0xDBFF)
        part.pop_back();
    return part;
}

// Scroll distances are computed in 64 bits and saturate here, so a huge step ends at the int limit
// instead of wrapping round into the opposite direction.
int ClampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// Holds the buffer's lock for a scope, so each early exit releases it. OnChanged creates one while
// its caller already holds the same lock, which needs a lock that its owning thread can take
// again.
class BufferLock
{
public:
    explicit BufferLock(const ConsoleOutputBuffer& buffer) : m_buffer(buffer) { m_buffer.Lock(); }
    ~BufferLock() { m_buffer.Unlock(); }
    // A copy would unlock the buffer a second time, so copying is ruled out.
    BufferLock(const BufferLock&) = delete;
    BufferLock& operator=(const BufferLock&) = delete;

private:
    const ConsoleOutputBuffer& m_buffer;
};

paint::RectF Rect(int x, int y, int width, int height)
{
    return paint::RectF{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                        static_cast<float>(height)};
}

paint::PointF Pt(int x, int y)
{
    return paint::PointF{static_cast<float>(x), static_cast<float>(y)};
}

} // namespace

// The pens and brushes are built from the colour members, which works because the header declares
// the colours before them; members are initialised in declaration order, not in the order of this
// list. The white type brushes merely fill the array until the colours are set in the body.
ConsoleOutputWindow::ConsoleOutputWindow()
    : TopLevelWindow(true), m_frameColor(kOpaqueBlack), m_normalColor(kOpaqueBlack),
      m_highlightColor(kHighlightColor), m_normalPen(m_normalColor, kPenWidth),
      m_highlightPen(m_highlightColor, kPenWidth), m_normalBrush(m_normalColor),
      m_highlightBrush(m_highlightColor), m_backgroundBrush(kOpaqueBlack),
      m_typeBrushes{paint::Brush(paint::Color::Rgb(255, 255, 255)),
                    paint::Brush(paint::Color::Rgb(255, 255, 255)),
                    paint::Brush(paint::Color::Rgb(255, 255, 255)),
                    paint::Brush(paint::Color::Rgb(255, 255, 255)),
                    paint::Brush(paint::Color::Rgb(255, 255, 255)),
                    paint::Brush(paint::Color::Rgb(255, 255, 255)),
                    paint::Brush(paint::Color::Rgb(255, 255, 255))},
      m_titleFont(FamilyOr("Tahoma", paint::FontFamily::GenericSansSerif()), kFontSize,
                  paint::FontStyle::e_bold),
      m_titleFormat{paint::TextAlignment::e_center, paint::TextAlignment::e_center, true},
      m_textFont(FamilyOr("Courier New", paint::FontFamily::GenericMonospace()), kFontSize),
      m_textFormat{paint::TextAlignment::e_near, paint::TextAlignment::e_center, false}
{
    {
        const CriticalSectionSentry guard(m_gadgetLock);
        m_columnGadget.SetBarPosX(static_cast<int>(kTextMargin));
        m_columnGadget.SetBarWidth(kBarWidth);
        m_columnGadget.SetMinThumbLength(kMinThumbLength);
        m_columnGadget.EnableMaxPixelsPerStep(false);
        m_lineGadget.SetBarPosY(static_cast<int>(kBandHeight + 8));
        m_lineGadget.SetBarWidth(kBarWidth);
        m_lineGadget.SetMinThumbLength(kMinThumbLength);
        m_lineGadget.EnableMaxPixelsPerStep(false);
    }

    // WS_POPUP brings no system frame or caption, and WS_EX_APPWINDOW gives such a window its
    // taskbar button. WS_VISIBLE is left out, so creation does not show it.
    CreateSystemWindow(0, platform::WS_POPUP, platform::WS_EX_APPWINDOW);
    EnableSystemCommandEmulation(true);
    EnableCloseThroughAltF4(m_closeGadget);
    SetMinSize(kSplashWidth, kSplashHeight);
    UpdateMaximizedPlacement();
    CenterOnDesktop(kSplashWidth, kSplashHeight);

    SetOutputTypeColor(OutputStream::e_ot_info, color4b::GREEN);
    SetOutputTypeColor(OutputStream::e_ot_warning, color4b(255, 128, 0, 255));
    SetOutputTypeColor(OutputStream::e_ot_error, color4b::RED);
    SetOutputTypeColor(OutputStream::e_ot_attention, color4b::YELLOW);
    SetOutputTypeColor(OutputStream::e_ot_query, color4b::GREEN);
    SetOutputTypeColor(OutputStream::e_ot_echo, color4b::WHITE);
    SetOutputTypeColor(OutputStream::e_ot_debug, color4b::CYAN);

    // Until this has run there is no back buffer graphics, and Render returns without drawing.
    SetupBackBuffer();
    OnSystemColorsChanged();

    m_title = ToWide(GetText());
    m_status = ToWide("powered by " + library_info::GetLibraryName());
}

ConsoleOutputWindow::~ConsoleOutputWindow()
{
    // Detaches while the object is still whole, since a report from a writer's thread would use
    // the gadgets and their lock. The graphics goes before the bitmap it draws into.
    UnhookFromTextSource();
    m_backBufferGraphics.reset();
    m_backBuffer.reset();
}

void ConsoleOutputWindow::SetTextSource(ConsoleOutputBuffer* source)
{
    // Has to precede the assignment, because the observer is removed from whatever m_textSource
    // points to at that moment.
    UnhookFromTextSource();
    m_textSource = source;
    {
        const CriticalSectionSentry guard(m_gadgetLock);
        m_columnGadget.ResetLogicalParameters();
        m_lineGadget.ResetLogicalParameters();
    }
    HookToTextSource();
    // Runs the layout again so that the freshly reset gadgets get their visible sizes back. Its
    // own hooking step does nothing here, as the window is already attached or the source is null.
    OnResized(e_resize_restored);
}

void ConsoleOutputWindow::SetTitleText(const std::string& text)
{
    m_title = ToWide(text);
    PostRepaint();
}

void ConsoleOutputWindow::SetStatusText(const std::string& text)
{
    m_status = ToWide(text);
    PostRepaint();
}

void ConsoleOutputWindow::SetOutputTypeColor(OutputStream::eOutputType type, const color4b& color)
{
    if (type >= kOutputTypes)
        return;
    // The alpha of the given colour is not used. No repaint is posted, so text already on screen
    // changes colour with the next paint.
    m_typeBrushes[type].SetColor(paint::Color::Rgb(color.red, color.green, color.blue));
}

void ConsoleOutputWindow::SetMouseWheelStep(unsigned int lines)
{
    m_wheelStep = lines;
}

void ConsoleOutputWindow::EnableCloseGadget(bool enable)
{
    // Hit testing, the Escape key and the frame painting all read this flag; Alt+F4 is handled by
    // the base class and has to be told separately.
    m_closeGadget = enable;
    EnableCloseThroughAltF4(enable);
    PostRepaint();
}

void ConsoleOutputWindow::FocusOnLastLine()
{
    {
        const CriticalSectionSentry guard(m_gadgetLock);
        m_lineGadget.SetPositionToMax();
    }
    PostRepaint();
}

void ConsoleOutputWindow::FocusOnLine(unsigned int line)
{
    {
        const CriticalSectionSentry guard(m_gadgetLock);
        m_lineGadget.SetPosition(static_cast<int>(std::min<unsigned int>(line, INT32_MAX)));
    }
    PostRepaint();
}

bool ConsoleOutputWindow::IsSplashSized() const
{
    return GetWidth() == kSplashWidth && GetHeight() == kSplashHeight;
}

ScrollGadget ConsoleOutputWindow::GetLineGadget() const
{
    const CriticalSectionSentry guard(m_gadgetLock);
    return m_lineGadget;
}

ScrollGadget ConsoleOutputWindow::GetColumnGadget() const
{
    const CriticalSectionSentry guard(m_gadgetLock);
    return m_columnGadget;
}

bool ConsoleOutputWindow::IsTextAreaShown() const
{
    const CriticalSectionSentry guard(m_gadgetLock);
    return m_textAreaShown;
}

void ConsoleOutputWindow::HookToTextSource()
{
    // The flag makes this repeatable: every restoring or maximising layout calls it, yet the
    // window is registered once. Call it without the gadget lock, since it calls into the buffer.
    if (m_textSource && !m_hooked)
    {
        m_hooked = true;
        m_textSource->AddObserver(*this);
    }
}

void ConsoleOutputWindow::UnhookFromTextSource()
{
    if (m_textSource && m_hooked)
    {
        m_hooked = false;
        m_textSource->RemoveObserver(*this);
    }
}

void ConsoleOutputWindow::UpdateMaximizedPlacement()
{
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int left = 0;
    unsigned int top = 0;
    // If the work area can't be found, the previous maximised placement stays in force. Otherwise
    // a maximised window is limited to the work area, which leaves the taskbar free.
    if (!platform_info::GetWorkArea(&width, &height, &left, &top))
        return;
    SetMaximizedPosition(static_cast<int>(left), static_cast<int>(top));
    SetMaxSize(width, height);
}

void ConsoleOutputWindow::UpdateSizeAfterDisplayChange()
{
    // The size stays marked as invalid while minimised; OnResized sees the mark when the window is
    // restored and calls this again.
    if (IsMinimized())
        return;
    // Valid first: restoring lays the window out again, which would come back here.
    m_sizeValidForDisplay = true;
    Restore();
    UpdateMaximizedPlacement();
    CenterOnDesktop(kSplashWidth, kSplashHeight);
    // Comes last because the desktop may have grown, and the buffer is sized from the current
    // window and desktop.
    SetupBackBuffer();
}

void ConsoleOutputWindow::SetupBackBuffer()
{
    unsigned int width = GetWidth();
    unsigned int height = GetHeight();
    platform::DisplaySettings desktop;
    // Taking the larger of window and desktop means that sizing within the desktop needs no new
    // bitmap: a 432 by 96 window on a 1920 by 1080 desktop gets 1920 by 1080. Without a display
    // mode the window's own size is used.
    if (platform_info::GetDesktopDisplayMode(desktop))
    {
        width = std::max(width, desktop.width);
        height = std::max(height, desktop.height);
    }
    // The old graphics refers to the old bitmap, so it must be gone before that bitmap is
    // replaced.
    m_backBufferGraphics.reset();
    m_backBuffer = std::make_unique<paint::Bitmap>(width, height);
    m_backBufferGraphics = std::make_unique<paint::Graphics>(*m_backBuffer);
}

ConsoleOutputWindow::eWindowArea ConsoleOutputWindow::MouseHitTest(const win_utils::Point& p,
                                                                   unsigned int& subCode)
{
    subCode = 0;
    const int width = static_cast<int>(GetWidth());
    const int height = static_cast<int>(GetHeight());
    if (p.y < static_cast<int>(kBandHeight))
        return e_area_move;
    // The top band is already ruled out, so p.y is at least 48 here. In a window 400 high, rows 48
    // to 352 count as client area and the bottom band's tests start at 353.
    if (static_cast<unsigned int>(p.y) <=
        static_cast<unsigned int>(height - static_cast<int>(kBandHeight)))
        return e_area_client;
    // These offsets repeat the ones in RenderFrameArea and must change with them. At 432 by 96 the
    // gadgets start at y 64, with x 400 for sizing, 368 for maximise, 336 for minimise and 16 for
    // close.
    const int gy = height - 32;
    const int size = static_cast<int>(kGadgetSize);
    if (p.HitTestRectangle(width - 32, gy, size, size))
        return e_area_size_both;
    if (p.HitTestRectangle(width - 64, gy, size, size))
        return e_area_maximize;
    if (p.HitTestRectangle(width - 96, gy, size, size))
        return e_area_minimize;
    if (m_closeGadget && p.HitTestRectangle(16, gy, size, size))
        return e_area_close;
    // The rest of the bottom band drags the window, as does the close gadget's place while that
    // gadget is off.
    return e_area_move;
}

void ConsoleOutputWindow::OnSystemColorsChanged()
{
    paint::Color frame = win_utils::GetSystemColor(win_utils::e_color_desktop);
    // The bands fade from the frame colour to black, and the status text and idle gadgets are
    // drawn in it too, so a near-black desktop colour would make them vanish. A black desktop has
    // luminance 0 and gets the fallback.
    if (color4f(win_utils::GdiplusConvertColor(frame)).Luminance() <= kDarkDesktopLuminance)
        frame = kDarkDesktopFrameColor;
    m_frameColor = frame;
    m_normalColor = frame;
    m_normalBrush.SetColor(frame);
    m_normalPen.SetColor(frame);
}

void ConsoleOutputWindow::OnSystemSettingsChanged()
{
    // The work area can change with the system settings, for instance when the taskbar is moved.
    UpdateMaximizedPlacement();
}

void ConsoleOutputWindow::OnDisplaySettingsChanged()
{
    m_sizeValidForDisplay = false;
    UpdateSizeAfterDisplayChange();
}

void ConsoleOutputWindow::OnActivated(bool)
{
    // Activation changes the title's colour, and the area under the mouse is passed on as if just
    // entered, so that its highlight is drawn anew.
    OnMouseEnter(GetCurrentMouseArea(), GetCurrentMouseAreaSubCode());
    PostRepaint();
}

void ConsoleOutputWindow::OnResized(eResizeAction action)
{
    // The flag is set before detaching, so a report already on its way in from a writer's thread
    // can still see it and return early.
    if (action == e_resize_minimized)
    {
        m_minimized = true;
        UnhookFromTextSource();
        return;
    }
    if (action != e_resize_restored && action != e_resize_maximized)
        return;
    m_minimized = IsMinimized();
    // Catches up on a display change that came while the window was minimised. It may alter the
    // size, so width and height are read afterwards.
    if (!m_sizeValidForDisplay)
        UpdateSizeAfterDisplayChange();
    // Calls into the buffer, and therefore stands before the gadget lock is taken.
    HookToTextSource();

    const int width = static_cast<int>(GetWidth());
    const int height = static_cast<int>(GetHeight());
    const int textWidth = std::max(width - 2 * static_cast<int>(kTextMargin), 0);
    // A height of 400 leaves 304 pixels between the bands, which is 19 rows. At the splash height
    // of 96 nothing is left, and zero rows switch the text area off.
    const int rows =
        std::max(height - 2 * static_cast<int>(kBandHeight), 0) / static_cast<int>(kLineHeight);
    const CriticalSectionSentry guard(m_gadgetLock);
    // Must be asked before the sizes change: a view standing at the last line is moved to the new
    // end below, while a reader further up is not pulled along.
    const bool atMaximum = m_lineGadget.IsPositionAtMaximum();
    // The fraction is cut off: a 432 pixel window has 400 pixels for text, and 400 / 10.25 gives
    // 39 columns.
    m_columnGadget.SetVisibleSize(
        static_cast<unsigned int>(static_cast<float>(textWidth) / kColumnWidth));
    // The thumb is 4 pixels thick, so 52 above the bottom edge puts it directly on top of the 48
    // pixel status band.
    m_columnGadget.SetBarPosY(height - 52);
    m_columnGadget.SetBarLength(static_cast<unsigned int>(textWidth));
    m_textAreaShown = rows > 0;
    // One less than the row count, so 19 rows give 18. Zero rows are handled apart, because -1
    // converted to unsigned would be a huge size.
    m_lineGadget.SetVisibleSize(rows > 0 ? static_cast<unsigned int>(rows - 1) : 0u);
    m_lineGadget.SetBarPosX(width - 12);
    m_lineGadget.SetBarLength(static_cast<unsigned int>(height - 112));
    if (atMaximum)
        m_lineGadget.SetPositionToMax();
    else
        m_lineGadget.OffsetPosition(0);
}

void ConsoleOutputWindow::OnPaint()
{
    Render();
}

void ConsoleOutputWindow::OnMouseEnter(eWindowArea, unsigned int)
{
    PostRepaint();
}

void ConsoleOutputWindow::OnMouseWheel(int steps, const win_utils::Point&, unsigned int keyFlags)
{
    {
        const CriticalSectionSentry guard(m_gadgetLock);
        // When the view holds fewer lines than the wheel step, it moves by one, so no line is
        // jumped over. The line gadget decides this for sideways scrolling with Ctrl as well.
        const unsigned int step = m_lineGadget.GetVisibleSize() < m_wheelStep ? 1u : m_wheelStep;
        // A positive step moves towards the start: two steps of three lines give -6. Widening
        // before the negation keeps even the smallest int from overflowing.
        const int delta = ClampToInt(-std::int64_t{steps} * step);
        if (keyFlags & platform::MK_CONTROL)
            m_columnGadget.OffsetPosition(delta);
        else
            m_lineGadget.OffsetPosition(delta);
    }
    PostRepaint();
}

void ConsoleOutputWindow::OnKeyDown(unsigned int virtualKey, long)
{
    const bool shift = IsKeyDown(platform::VK_SHIFT) != 0;
    const bool control = IsKeyDown(platform::VK_CONTROL) != 0;
    // Scrolls one gadget under the lock; the window calls stay outside it.
    auto scroll = [this](ScrollGadget& gadget, int pages, int items)
    {
        const CriticalSectionSentry guard(m_gadgetLock);
        // A page is the gadget's visible size, read under the same lock as the move: with 18
        // visible, one page up is -18. The 64-bit product can't overflow before it is clamped.
        gadget.OffsetPosition(ClampToInt(std::int64_t{pages} * gadget.GetVisibleSize() + items));
    };
    // Shift (with Ctrl: moves, without: sizes) decides first, then Ctrl pages.
    auto arrow = [&](ScrollGadget& gadget, int direction, int dx, int dy)
    {
        // For example, Left alone scrolls one column, with Ctrl a page, with Shift it narrows the
        // window by 32 pixels, and with both it shifts the window 32 pixels to the left.
        if (shift && control)
            UpdatePosition(dx, dy);
        else if (shift)
            UpdateSize(dx, dy);
        else if (control)
            scroll(gadget, direction, 0);
        else
            scroll(gadget, 0, direction);
    };
    switch (virtualKey)
    {
    case platform::VK_ESCAPE:
        if (m_closeGadget)
            PostQuit();
        break;
    case platform::VK_SPACE:
        if (control)
            Minimize();
        else if (shift)
        {
            // Leaves the maximised state first, so that the splash size is applied to the normal
            // window.
            if (IsMaximized())
                Restore();
            SetSize(kSplashWidth, kSplashHeight);
        }
        else if (IsMaximized())
            Restore();
        else
            Maximize();
        break;
    case platform::VK_PRIOR:
        scroll(m_lineGadget, -1, 0);
        break;
    case platform::VK_NEXT:
        scroll(m_lineGadget, 1, 0);
        break;
    case platform::VK_END:
    {
        // The braces limit the guard to this case; leaving them with break releases the lock
        // before PostRepaint is called.
        const CriticalSectionSentry guard(m_gadgetLock);
        m_lineGadget.SetPositionToMax();
        break;
    }
    case platform::VK_HOME:
    {
        const CriticalSectionSentry guard(m_gadgetLock);
        m_lineGadget.SetPosition(0);
        break;
    }
    case platform::VK_LEFT:
        arrow(m_columnGadget, -1, -32, 0);
        break;
    case platform::VK_RIGHT:
        arrow(m_columnGadget, 1, 32, 0);
        break;
    case platform::VK_UP:
        arrow(m_lineGadget, -1, 0, -32);
        break;
    case platform::VK_DOWN:
        arrow(m_lineGadget, 1, 0, 32);
        break;
    case 'C':
        // A maximised window keeps its place. Returning here, as for unknown keys, also skips the
        // repaint.
        if (IsMaximized())
            return;
        CenterOnDesktop(kSplashWidth, kSplashHeight);
        break;
    default:
        return;
    }
    PostRepaint();
}

void ConsoleOutputWindow::OnChanged(const ConsoleOutputBuffer& buffer)
{
    // Writers' threads ask the flag, not the window system.
    if (m_minimized)
        return;
    // The buffer is locked by its caller for the whole report.
    const BufferLock lock(buffer);
    // Both counts are fetched before the gadget lock is taken, which keeps calls into the buffer
    // outside it.
    const unsigned int columns = buffer.GetMaxColumns();
    const unsigned int lines = buffer.GetNumLines();
    bool repaint = false;
    {
        const CriticalSectionSentry guard(m_gadgetLock);
        // Read before the total grows, since afterwards the old end would no longer be the
        // maximum. This is what makes the view follow new lines until the user scrolls up.
        const bool atMaximum = m_lineGadget.IsPositionAtMaximum();
        m_columnGadget.SetTotalSize(columns);
        m_lineGadget.SetTotalSize(lines);
        if (atMaximum)
            m_lineGadget.SetPositionToMax();
        // Copied out under the lock so that the repaint can be posted after its release. At splash
        // size there is no text to update and no repaint is needed.
        repaint = m_textAreaShown;
    }
    if (repaint)
        PostRepaint();
}

void ConsoleOutputWindow::Render()
{
    if (!m_backBufferGraphics || !m_backBufferGraphics->IsValid())
        return;
    const int width = static_cast<int>(GetWidth());
    const int height = static_cast<int>(GetHeight());
    // The order matters: the frame's title band reaches one pixel into the text area, and the text
    // background painted next covers that row.
    RenderFrameArea(*m_backBufferGraphics, width, height);
    if (IsTextAreaShown())
        RenderTextArea(*m_backBufferGraphics, width, height);

    platform::WindowPixels pixels;
    // Without access to the window's pixels the finished picture stays in the back buffer, and the
    // next paint tries again.
    if (!platform::GetDCPixels(GetHDC(), pixels))
        return;
    paint::Graphics window(
        paint::PixelBuffer{pixels.pixels, pixels.width, pixels.height, pixels.stride, true});
    // The back buffer may be far larger than the window, so just its top left part of the window's
    // size is copied.
    window.DrawBitmap(*m_backBuffer, 0, 0, 0, 0, width, height);
}

void ConsoleOutputWindow::RenderFrameArea(paint::Graphics& g, int width, int height)
{
    const int gy = height - 32;
    const int band = static_cast<int>(kBandHeight);
    // The gradient runs to black at the text area's edge, and the bottom band mirrors it, so both
    // blend into the black text background.
    g.FillRectangle(paint::Brush::VerticalGradient(0.0f, band + 1.0f, m_frameColor, kOpaqueBlack),
                    Rect(0, 0, width, band + 1));
    g.FillRectangle(paint::Brush::VerticalGradient(static_cast<float>(height - band),
                                                   static_cast<float>(height + 1), kOpaqueBlack,
                                                   m_frameColor),
                    Rect(0, height - band, width, band + 1));
    if (m_closeGadget)
    {
        const paint::Pen& pen = IsMouseInArea(e_area_close) ? m_highlightPen : m_normalPen;
        g.DrawLine(pen, Pt(16, gy), Pt(32, gy + 16));
        g.DrawLine(pen, Pt(32, gy), Pt(16, gy + 16));
    }
    g.FillRectangle(IsMouseInArea(e_area_minimize) ? m_highlightBrush : m_normalBrush,
                    Rect(width - 96, gy + 13, 16, 3));
    const paint::Pen& maximizePen = IsMouseInArea(e_area_maximize) ? m_highlightPen : m_normalPen;
    const bool maximized = IsMaximized();
    // Two small squares stand for restoring and one large square for maximising. The sizing
    // triangle is left out while the window is maximised.
    if (maximized)
    {
        g.DrawRectangle(maximizePen, Rect(width - 56, gy, 8, 8));
        g.DrawRectangle(maximizePen, Rect(width - 64, gy + 8, 8, 8));
    }
    else
    {
        g.DrawRectangle(maximizePen, Rect(width - 64, gy, 16, 16));
        g.FillTriangle(IsMouseInArea(e_area_size_both) ? m_highlightBrush : m_normalBrush,
                       Pt(width - 32, gy + 16), Pt(width - 16, gy + 16), Pt(width - 16, gy));
    }
    // The texts are drawn after the gradients, which would otherwise paint over them.
    g.DrawString(m_status, m_titleFont, Rect(0, height - band, width, band), m_titleFormat,
                 m_normalBrush);
    g.DrawString(m_title, m_titleFont, Rect(0, 0, width, band), m_titleFormat,
                 IsActive() ? m_highlightBrush : m_normalBrush);
}

void ConsoleOutputWindow::RenderTextArea(paint::Graphics& g, int width, int height)
{
    const int band = static_cast<int>(kBandHeight);
    // Done even without a source, so that lines of a buffer no longer shown are wiped from the
    // back buffer.
    g.FillRectangle(m_backgroundBrush, Rect(0, band, width, height - 2 * band));
    if (!m_textSource)
        return;
    ScrollGadget lines;
    ScrollGadget columns;
    {
        const CriticalSectionSentry guard(m_gadgetLock);
        // The thumbs are worked out on the shared gadgets and then copied. Drawing from the copies
        // lets the gadget lock go before the buffer's lock is taken, the reverse of which order
        // could deadlock with OnChanged.
        m_lineGadget.UpdateThumbParameters();
        m_columnGadget.UpdateThumbParameters();
        lines = m_lineGadget;
        columns = m_columnGadget;
    }
    // A thumb appears when there is more than fits. Its offset is added to the bar's start, so an
    // offset of 20 puts the line thumb at y 76.
    if (lines.IsVisibleLessThanTotal())
        g.FillRectangle(
            m_normalBrush,
            Rect(lines.GetBarPosX(), lines.GetBarPosY() + static_cast<int>(lines.GetThumbOffset()),
                 static_cast<int>(lines.GetBarWidth()), static_cast<int>(lines.GetThumbLength())));
    if (columns.IsVisibleLessThanTotal())
        g.FillRectangle(m_normalBrush,
                        Rect(columns.GetBarPosX() + static_cast<int>(columns.GetThumbOffset()),
                             columns.GetBarPosY(), static_cast<int>(columns.GetThumbLength()),
                             static_cast<int>(columns.GetBarWidth())));

    const std::size_t firstColumn = columns.GetPosition();
    const std::size_t visibleColumns = columns.GetVisibleSize();
    // Held through the whole loop so that the count and the lines belong together. The buffer may
    // have shrunk since the gadgets were copied, which is why the loop also checks i against
    // count.
    const BufferLock lock(*m_textSource);
    const unsigned int count = m_textSource->GetNumLines();
    int y = band;
    for (unsigned int i = lines.GetPosition(); i <= lines.GetLastVisiblePosition() && i < count;
         ++i, y += static_cast<int>(kLineHeight))
    {
        unsigned int type = OutputStream::e_ot_info;
        const std::u16string line = ToWide(m_textSource->GetLine(i, type));
        // Skips empty lines and those scrolled out to the left, and keeps Columns within its
        // precondition. The loop header still advances y, so a skipped line keeps its blank row.
        if (line.size() <= firstColumn)
            continue;
        // A type outside the array falls back to the first brush instead of reading past the end.
        const paint::Brush& brush =
            type >= 1 && type < kOutputTypes ? m_typeBrushes[type] : m_typeBrushes[0];
        // With position 10 and 39 visible columns, units 10 to 48 of the line are drawn, starting
        // at the left margin.
        g.DrawString(Columns(line, firstColumn, visibleColumns), m_textFont,
                     Rect(static_cast<int>(kTextMargin), y,
                          width - 2 * static_cast<int>(kTextMargin), static_cast<int>(kLineHeight)),
                     m_textFormat, brush);
    }
}

} // namespace quillomard
