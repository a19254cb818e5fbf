// The system-command emulation of TopLevelWindow: areas, cursors, drags.
#include "basetools/assertion.h"
#include "basetools/toplevelwindow.h"
#include "basetools/winutils.h"

#include <algorithm>

namespace quillomard
{

using namespace platform;

namespace
{

constexpr long kGadgetSize = 20;

// Indexed by eWindowArea in ResetMouseCursorShapes, so the entries must keep the order of the
// enumeration.
constexpr win_utils::eStockCursor kDefaultAreaCursors[TopLevelWindow::kAreaCount] = {
    win_utils::e_cursor_arrow,   win_utils::e_cursor_size_all,  win_utils::e_cursor_size_ns,
    win_utils::e_cursor_size_we, win_utils::e_cursor_size_nwse, win_utils::e_cursor_hand,
    win_utils::e_cursor_hand,    win_utils::e_cursor_hand,      win_utils::e_cursor_hand,
    win_utils::e_cursor_hand,    win_utils::e_cursor_arrow};

} // namespace

void TopLevelWindow::EnableSystemCommandEmulation(bool enable)
{
    // A drag in progress is ended first; otherwise its flag and the mouse capture would outlast
    // the mode that serves them.
    if (m_emulation)
        ExitSizeMove();
    // Only a popup window can have the emulation; for other windows a request to enable leaves it
    // off.
    m_emulation = enable && m_popup;
    m_armMouseLeaveTracking = true;
}

bool TopLevelWindow::IsMouseInCommandArea(unsigned int subCode) const
{
    return m_currentArea == e_area_command && m_currentSubCode == subCode;
}

void TopLevelWindow::ShowMouseCursor(bool show)
{
    // ShowCursor keeps a display counter in the system, so it is called only on a real change;
    // repeated calls with the same value would unbalance it.
    if (show && !m_cursorVisible)
        ShowCursor(true);
    else if (!show && m_cursorVisible)
        ShowCursor(false);
    m_cursorVisible = show;
}

void TopLevelWindow::SetMouseCursorShape(eWindowArea area, HCURSOR cursor)
{
    // The unsigned cast turns a negative value into a large one, so one comparison rejects both
    // ends of the range before the array is indexed.
    if (static_cast<unsigned int>(area) >= kAreaCount)
    {
        ASSERT(false, "Invalid enumeration value.");
        return;
    }
    if (!cursor)
        cursor = win_utils::LoadStockCursor(win_utils::e_cursor_arrow);
    m_areaCursors[area] = cursor;
    m_activeCursor = m_areaCursors[m_currentArea];
    // Under emulation the shape is set at once, but only if the mouse is in the changed area.
    // Without it only the client area's shape has an effect, through the window class.
    if (m_emulation)
    {
        if (area == m_currentArea)
            SetCursor(cursor);
    }
    else if (area == e_area_client)
        SetWindowClassMouseCursor(cursor);
}

void TopLevelWindow::ResetMouseCursorShapes()
{
    for (unsigned int area = 0; area < kAreaCount; ++area)
        m_areaCursors[area] = win_utils::LoadStockCursor(kDefaultAreaCursors[area]);
    m_activeCursor = m_areaCursors[m_currentArea];
}

void TopLevelWindow::SynthesizeMouseMove()
{
    const HWND hwnd = GetHWND();
    if (!hwnd)
        return;
    win_utils::Point point;
    GetMousePositionClient(point);
    PostMessage(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
}

bool TopLevelWindow::GetMousePositionClient(win_utils::Point& point) const
{
    // If the cursor position cannot be read, point stays as the caller passed it. Otherwise it is
    // written even when the mouse is outside the window, which only the result tells.
    POINT screen;
    if (!GetCursorPos(screen))
        return false;
    int x = 0;
    int y = 0;
    GetCurrentPosition(x, y);
    // The test compares screen coordinates, so it must come before ScreenToClient overwrites them.
    const bool inside = win_utils::Point(screen).HitTestRectangle(x, y, m_width, m_height);
    ScreenToClient(GetHWND(), screen);
    point = screen;
    return inside;
}

void TopLevelWindow::ActivateMouseLeaveTracking()
{
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = GetHWND();
    track.dwHoverTime = 0;
    // Windows drops the request once it has posted WM_MOUSELEAVE. Clearing the flag keeps
    // EmulatedMouseMove from asking again on every move.
    TrackMouseEvent(track);
    m_armMouseLeaveTracking = false;
}

void TopLevelWindow::ChangeActiveMouseCursor()
{
    eWindowArea shown = m_currentArea;
    // A move or size area that cannot act now shows the client cursor. The range test relies on
    // the sizing areas being adjacent in the enumeration. m_currentArea itself stays unchanged.
    if ((shown == e_area_move && !CanMoveWindow()) ||
        (shown >= e_area_size_vertical && shown <= e_area_size_both && !CanSizeWindow()))
        shown = e_area_client;
    m_activeCursor = m_areaCursors[shown];
}

void TopLevelWindow::SetWindowClassMouseCursor(HCURSOR cursor)
{
    SetClassLongPtr(GetHWND(), GCL_HCURSOR, cursor);
}

void TopLevelWindow::EnterSizeMove(const win_utils::Point& point)
{
    POINT screen{point.x, point.y};
    ClientToScreen(GetHWND(), screen);
    // The start is kept in screen coordinates because client coordinates shift with the window
    // while it is dragged. The capture keeps mouse messages coming when the pointer leaves the
    // window.
    m_lastDragPoint = screen;
    SetCapture(GetHWND());
}

bool TopLevelWindow::ExitSizeMove()
{
    if (!m_moving && !m_sizing)
        return false;
    // Both flags are cleared before ReleaseCapture, which sends WM_CAPTURECHANGED: a nested call
    // from there finds no drag and returns false.
    m_moving = false;
    m_sizing = false;
    ReleaseCapture();
    return true;
}

void TopLevelWindow::ExtractSizingStates(const win_utils::Point& point)
{
    m_sizeHeight = m_currentArea == e_area_size_vertical || m_currentArea == e_area_size_both;
    m_sizeWidth = m_currentArea == e_area_size_horizontal || m_currentArea == e_area_size_both;
    // The distance from the mouse to the right and bottom edges at the press. Adding it to later
    // positions keeps the edge from jumping to the pointer.
    m_sizingOffset = win_utils::Point(static_cast<long>(m_width) - point.x,
                                      static_cast<long>(m_height) - point.y);
}

void TopLevelWindow::EmulatedMouseMove(const win_utils::Point& point, unsigned int keyFlags)
{
    if (m_moving)
    {
        POINT screen{point.x, point.y};
        ClientToScreen(GetHWND(), screen);
        const win_utils::Point delta = win_utils::Point(screen) - m_lastDragPoint;
        // Each step is measured from the previous one, so the reference point advances even if the
        // window's position is not changed.
        m_lastDragPoint = screen;
        if (delta != win_utils::Point())
        {
            int x = 0;
            int y = 0;
            GetCurrentPosition(x, y);
            SetPosition(x + delta.x, y + delta.y);
        }
        return;
    }
    if (m_sizing)
    {
        // With width 300 and a press at x = 290 the offset is 10, so x = 350 gives 360, while x =
        // -50 gives -40 and is raised to 0. The wide signed type keeps a negative result from
        // wrapping before the clamp; an axis not being sized keeps its present value.
        const long long width =
            m_sizeWidth ? std::max(static_cast<long long>(point.x) + m_sizingOffset.x, 0ll)
                        : static_cast<long long>(m_width);
        const long long height =
            m_sizeHeight ? std::max(static_cast<long long>(point.y) + m_sizingOffset.y, 0ll)
                         : static_cast<long long>(m_height);
        if (width != m_width || height != m_height)
            SetSize(static_cast<unsigned int>(width), static_cast<unsigned int>(height));
        return;
    }
    if (m_armMouseLeaveTracking)
        ActivateMouseLeaveTracking();
    unsigned int subCode = 0;
    const eWindowArea area = MouseHitTest(point, subCode);
    // The sub-code counts too, so passing from one command area straight to another is reported as
    // an entry although the area value is the same.
    if (area != m_currentArea || subCode != m_currentSubCode)
    {
        m_currentArea = area;
        m_currentSubCode = subCode;
        ChangeActiveMouseCursor();
        OnMouseEnter(area, subCode);
    }
    if (m_currentArea == e_area_client)
        OnMouseMove(point, keyFlags);
}

void TopLevelWindow::EmulatedAreaClick(const win_utils::Point& point)
{
    switch (m_currentArea)
    {
    case e_area_move:
        if (CanMoveWindow())
        {
            m_moving = true;
            EnterSizeMove(point);
        }
        break;
    case e_area_size_vertical:
    case e_area_size_horizontal:
    case e_area_size_both:
        if (CanSizeWindow())
        {
            // ExitSizeMove acts only when one of the drag flags is set, so the flag must accompany
            // the capture taken by EnterSizeMove.
            m_sizing = true;
            EnterSizeMove(point);
            ExtractSizingStates(point);
        }
        break;
    case e_area_minimize:
        Minimize();
        break;
    case e_area_maximize:
        if (IsZoomed(GetHWND()))
            Restore();
        else
            Maximize();
        // The window has changed under a resting mouse, so the recorded area may no longer be the
        // one below it.
        SynthesizeMouseMove();
        break;
    case e_area_always_on_top:
        SetAlwaysOnTop(!m_alwaysOnTop);
        // Passes on the member after the call rather than the requested value.
        OnAlwaysOnTop(m_alwaysOnTop);
        break;
    case e_area_close:
        // Posted rather than sent, so the close is handled after this click has returned.
        PostMessage(GetHWND(), WM_CLOSE, 0, 0);
        break;
    case e_area_command:
        OnCommandAreaActivated(m_currentSubCode);
        break;
    default:
        break;
    }
}

TopLevelWindow::eWindowArea TopLevelWindow::MouseHitTest(const win_utils::Point& point,
                                                         unsigned int&)
{
    const long w = static_cast<long>(m_width);
    const long h = static_cast<long>(m_height);
    struct Gadget
    {
        long x, y;
        eWindowArea area;
    };
    const Gadget gadgets[] = {
        {0, 0, e_area_move},
        {w - kGadgetSize, h - kGadgetSize, e_area_size_both},
        {w - 3 * kGadgetSize, 0, e_area_minimize},
        {w - 2 * kGadgetSize, 0, e_area_maximize},
        {kGadgetSize, 0, e_area_always_on_top},
        {w - kGadgetSize, 0, e_area_close},
    };
    // The first match wins. At w = 200 and h = 20 the sizing corner and the close gadget both
    // start at (180, 0), and the corner is taken because it stands earlier in the table.
    for (const Gadget& gadget : gadgets)
        if (point.HitTestRectangle(gadget.x, gadget.y, kGadgetSize, kGadgetSize))
            return gadget.area;
    return e_area_client;
}

} // namespace quillomard
