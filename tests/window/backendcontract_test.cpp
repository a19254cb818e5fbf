// The window back ends' contract suite (see backendcontract.h), and the
// headless back end's harness.
#include "backendcontract.h"
#include "inputscenario.h"
#include "windowprobe.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace quillomard::testing
{

namespace
{

using namespace platform;

// The headless back end: its windows are the layer's own, and every event is
// a posted message, so pumping them settles.
class HeadlessContract final : public ContractBackend
{
public:
    // The last argument lets this replace a value the process inherited. It has to run before the
    // first call into the window layer, since the choice is made only once.
    void Start() override { setenv("QM_WINDOW_BACKEND", "headless", 1); }
    bool Settle() override
    {
        Pump();
        return true;
    }
    DisplaySettings Desktop() const override { return DisplaySettings{1024, 768, 32, 60}; }
    std::string SystemGeometry(HWND hwnd) override
    {
        // With no window system outside the layer this is the layer's own rectangle, so the
        // suite's two geometry checks read the same source here.
        RECT r;
        return GetWindowRect(hwnd, r) ? GeometryText(r) : "no window";
    }
};

// A window that records its geometry, show-state and activation messages.
class ContractWindow
{
public:
    // Turns the edges of r into a position and a size. A popup has no frame, so the client size in
    // WM_SIZE is the size asked for here. The window stays hidden until the test shows it.
    ContractWindow(const std::string& title, const RECT& r)
    {
        WNDCLASSEX windowClass;
        windowClass.lpfnWndProc = &Procedure;
        windowClass.className = "ContractWindow";
        RegisterClassEx(windowClass); // fails harmlessly for the second window
        // Messages sent from inside CreateWindowEx arrive before the handle's user data is set;
        // for that time Procedure finds the object here.
        s_creating = this;
        m_hwnd = CreateWindowEx(0, "ContractWindow", title, WS_POPUP, r.left, r.top,
                                r.right - r.left, r.bottom - r.top, 0, nullptr);
        s_creating = nullptr;
        // From here on Procedure finds the object by its handle, which keeps the logs of two live
        // windows apart.
        SetWindowLongPtr(m_hwnd, GWLP_USERDATA, reinterpret_cast<std::intptr_t>(this));
        log.clear();
    }
    ~ContractWindow()
    {
        // Messages sent while the window is destroyed still reach Procedure and the log, which
        // works because the members outlive the destructor's body.
        DestroyWindow(m_hwnd);
        UnregisterClass("ContractWindow"); // fails while another window of it lives
    }
    ContractWindow(const ContractWindow&) = delete;
    ContractWindow& operator=(const ContractWindow&) = delete;

    HWND Handle() const { return m_hwnd; }
    std::string Geometry() const
    {
        RECT r;
        return GetWindowRect(m_hwnd, r) ? GeometryText(r) : "no window";
    }

    // One text for each recorded message, in order of arrival. Tests compare the whole vector, so
    // an extra, missing or swapped message fails them.
    std::vector<std::string> log;

private:
    static LRESULT Procedure(HWND hwnd, unsigned int message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<ContractWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
        if (!self)
            self = s_creating;
        if (!self)
            return DefWindowProc(hwnd, message, wParam, lParam);
        // Positions are signed: a window at -25,-15 must be logged as such, where LOWORD would
        // give 65511 for -25.
        const auto point = [](LPARAM l)
        {
            return std::to_string(GET_X_LPARAM(l)) + "," + std::to_string(GET_Y_LPARAM(l));
        };
        const auto size = [](LPARAM l)
        {
            return std::to_string(LOWORD(l)) + "," + std::to_string(HIWORD(l));
        };
        switch (message)
        {
        case WM_MOVE:
            self->log.push_back("move " + point(lParam));
            break;
        case WM_SIZE:
            self->log.push_back("size " + std::to_string(wParam) + " " + size(lParam));
            break;
        case WM_ACTIVATE:
            // The state is in the low word; anything but WA_INACTIVE, activation by a click
            // included, counts as active.
            self->log.push_back(LOWORD(wParam) == WA_INACTIVE ? "inactive" : "active");
            break;
        default:
            break;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }

    static inline ContractWindow* s_creating = nullptr;
    HWND m_hwnd = 0;
};

// The right and bottom edges are exclusive: Rect(100, 80, 200, 150) ends at 300 and 230.
RECT Rect(int x, int y, int width, int height)
{
    return RECT{x, y, x + width, y + height};
}

// The text Procedure logs for WM_SIZE; the two formats have to change together.
std::string Size(unsigned int kind, int width, int height)
{
    return "size " + std::to_string(kind) + " " + std::to_string(width) + "," +
           std::to_string(height);
}

// A window shows and paints, a person types 'a' and clicks into it: the
// messages, the character and the pixels shown are the same on every back end.
TEST_P(WindowBackendContract, TypingAndClickingReachTheWindowAndItsPaintShows)
{
    const InputScenario run = RunInputScenario();
    EXPECT_TRUE(run.painted);
    EXPECT_EQ(run.messages, ExpectedScenarioMessages());
    EXPECT_EQ(run.shown, scenario::kPaintColour) << "the window system shows the painted pixels";
}

TEST_P(WindowBackendContract, TheDesktopIsTheBackEndsAt32BitsAndHoldsTheWorkArea)
{
    DisplaySettings desktop;
    ASSERT_TRUE(GetDesktopDisplaySettings(desktop));
    EXPECT_EQ(desktop.width, Backend().Desktop().width);
    EXPECT_EQ(desktop.height, Backend().Desktop().height);
    EXPECT_EQ(desktop.bitsPerPixel, 32u);
    EXPECT_GT(desktop.frequency, 0u);
    // Starting at -1 makes the checks below fail if the call reports success without writing the
    // values.
    int left = -1, top = -1, right = -1, bottom = -1;
    ASSERT_TRUE(GetDesktopWorkArea(left, top, right, bottom));
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0);
    EXPECT_LE(right, static_cast<int>(desktop.width));
    EXPECT_LE(bottom, static_cast<int>(desktop.height));
    EXPECT_LT(left, right);
    EXPECT_LT(top, bottom);
}

TEST_P(WindowBackendContract, TheCursorIsWhereItWasPut)
{
    ASSERT_TRUE(SetCursorPos(123, 45));
    POINT at;
    ASSERT_TRUE(GetCursorPos(at));
    EXPECT_EQ(at.x, 123);
    EXPECT_EQ(at.y, 45);
}

// WM_MOVE and WM_SIZE come before SetWindowPos returns; what the window
// system reports back afterwards adds nothing, and it has the window where
// the layer has it.
TEST_P(WindowBackendContract, SetWindowPosMovesTheWindowAndItsEchoesAddNothing)
{
    ContractWindow window("geometry", Rect(100, 80, 200, 150));
    ShowWindow(window.Handle(), SW_SHOW);
    // Showing the window brings messages of its own; they are let in and dropped so that the first
    // case starts with an empty log.
    ASSERT_TRUE(Backend().Settle());
    window.log.clear();
    struct Case
    {
        const char* name;
        RECT target;
        unsigned int flags;
        std::vector<std::string> expected;
    };
    // The cases build on each other: each starts from the rectangle the one before left. With
    // SWP_NOSIZE or SWP_NOMOVE the ignored half of the target therefore repeats the current value,
    // as the geometry checks compare the whole rectangle. The last case has neither flag and still
    // expects no message, because nothing changes.
    const Case cases[] = {
        {"move and size", Rect(40, 30, 320, 240), 0, {"move 40,30", Size(SIZE_RESTORED, 320, 240)}},
        {"move only", Rect(60, 50, 320, 240), SWP_NOSIZE, {"move 60,50"}},
        {"size only", Rect(60, 50, 90, 70), SWP_NOMOVE, {Size(SIZE_RESTORED, 90, 70)}},
        {"partly off the screen", Rect(-25, -15, 90, 70), SWP_NOSIZE, {"move -25,-15"}},
        {"the same again", Rect(-25, -15, 90, 70), 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const RECT& r = c.target;
        ASSERT_TRUE(SetWindowPos(window.Handle(), 0, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, c.flags | SWP_NOZORDER | SWP_NOACTIVATE));
        // Checked with no pumping in between: the messages have to be sent during the call, not
        // posted.
        EXPECT_EQ(window.log, c.expected) << "delivered before SetWindowPos returns";
        ASSERT_TRUE(Backend().Settle());
        EXPECT_EQ(window.log, c.expected) << "the window system's reports add nothing";
        EXPECT_EQ(window.Geometry(), GeometryText(r));
        EXPECT_EQ(Backend().SystemGeometry(window.Handle()), GeometryText(r));
        window.log.clear();
    }
}

// Maximising fills the work area and restoring returns; minimising empties
// the client and keeps the rectangle. Nothing the window system reports
// back changes that.
TEST_P(WindowBackendContract, ShowStatesGiveTheirSizesAndMaximisingFillsTheWorkArea)
{
    const RECT normal = Rect(100, 80, 200, 150);
    ContractWindow window("show states", normal);
    ShowWindow(window.Handle(), SW_SHOW);
    ASSERT_TRUE(Backend().Settle());
    RECT area;
    // The back ends may have different work areas, so the maximised case is built from the one
    // reported now.
    ASSERT_TRUE(GetDesktopWorkArea(area.left, area.top, area.right, area.bottom));
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    struct Case
    {
        const char* name;
        int command;
        std::vector<std::string> expected;
        RECT rect;
        bool emptyClient;
    };
    // The order matters, as each command starts from the state the one before left. Coming back
    // from maximised moves the window to 100,80 again, while coming back from minimised logs no
    // move, since the rectangle was kept all along. Only minimising takes the activation away, so
    // only the second restore logs "active".
    const Case cases[] = {
        {"maximised",
         SW_SHOWMAXIMIZED,
         {"move " + std::to_string(area.left) + "," + std::to_string(area.top),
          Size(SIZE_MAXIMIZED, width, height)},
         area,
         false},
        {"restored", SW_RESTORE, {"move 100,80", Size(SIZE_RESTORED, 200, 150)}, normal, false},
        {"minimised", SW_MINIMIZE, {Size(SIZE_MINIMIZED, 0, 0), "inactive"}, normal, true},
        {"restored again", SW_RESTORE, {Size(SIZE_RESTORED, 200, 150), "active"}, normal, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        window.log.clear();
        ShowWindow(window.Handle(), c.command);
        ASSERT_TRUE(Backend().Settle());
        EXPECT_EQ(window.log, c.expected);
        EXPECT_EQ(window.Geometry(), GeometryText(c.rect));
        RECT client;
        ASSERT_TRUE(GetClientRect(window.Handle(), client));
        EXPECT_EQ(GeometryText(client), c.emptyClient
                                            ? "0,0 0,0"
                                            : GeometryText(Rect(0, 0, c.rect.right - c.rect.left,
                                                                c.rect.bottom - c.rect.top)));
    }
}

// Activation moves from window to window as asked, one message each, and
// the window system's focus reports agree.
TEST_P(WindowBackendContract, ActivationMovesAsAskedAndTheWindowSystemAgrees)
{
    ContractWindow first("first", Rect(10, 10, 100, 80));
    ContractWindow second("second", Rect(200, 10, 100, 80));
    ShowWindow(first.Handle(), SW_SHOW);
    ShowWindow(second.Handle(), SW_SHOW);
    ASSERT_TRUE(Backend().Settle());
    EXPECT_EQ(GetForegroundWindow(), second.Handle());
    // The window shown last is active when the loop starts, and each step targets the one that is
    // inactive at that moment, so both logs must change every time.
    for (ContractWindow* target : {&first, &second, &first})
    {
        ContractWindow* other = target == &first ? &second : &first;
        first.log.clear();
        second.log.clear();
        ASSERT_TRUE(SetForegroundWindow(target->Handle()));
        ASSERT_TRUE(Backend().Settle());
        EXPECT_EQ(GetForegroundWindow(), target->Handle());
        EXPECT_EQ(target->log, std::vector<std::string>{"active"});
        EXPECT_EQ(other->log, std::vector<std::string>{"inactive"});
    }
}

// A plain function, because ContractEntry holds a function pointer. It only makes the harness; the
// fixture calls Start on it afterwards.
std::unique_ptr<ContractBackend> MakeHeadless()
{
    return std::make_unique<HeadlessContract>();
}

// Every back end of the layer; the X11 one where Xvfb is installed.
INSTANTIATE_TEST_SUITE_P(Backends, WindowBackendContract,
                         ::testing::Values(ContractEntry{"headless", &MakeHeadless},
                                           ContractEntry{"x11", &MakeX11Contract}),
                         [](const ::testing::TestParamInfo<ContractEntry>& info)
                         { return std::string(info.param.name); });

} // namespace

} // namespace quillomard::testing
