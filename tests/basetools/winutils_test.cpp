/*
 * Exercises the layer between the program's own types and the platform's: identifiers, points,
 * colours, cursors, COM start-up, the message loop and painting start-up. The value tests push
 * known bits through a conversion and compare the fields or the way back, while the guard tests
 * open a scope and compare a count inside and after it. The thread's COM starts, its message queue
 * and the painting start count outlive a single statement, so the tests that touch them check that
 * they end as they began. The window procedure reports to its test through a global vector.
 */
#include "basetools/winutils.h"

#include "basetools/exception.h"
#include "basetools/serialization.h"
#include "platform/paint/startup.h"
#include "platform/thread.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <set>
#include <sstream>
#include <thread>

namespace quillomard::win_utils
{
namespace
{

TEST(WinUtils, GuidAndUidConvertBothWays)
{
    // The four words read as one run of hex digits, high end first. The second, 0xCA471067, splits
    // into Data2 0xCA47 and Data3 0x1067; the last two fill Data4 byte by byte, so 0xB31D00DD
    // gives B3 1D 00 DD.
    const UID uid(0x6B29FC40, 0xCA471067, 0xB31D00DD, 0x010662DA);
    const Guid guid(uid);
    const platform::GUID& g = guid.GetGUID();
    EXPECT_EQ(g.Data1, 0x6B29FC40u);
    EXPECT_EQ(g.Data2, 0xCA47);
    EXPECT_EQ(g.Data3, 0x1067);
    const std::uint8_t bytes[8] = {0xB3, 0x1D, 0x00, 0xDD, 0x01, 0x06, 0x62, 0xDA};
    EXPECT_TRUE(std::equal(bytes, bytes + 8, g.Data4));
    EXPECT_EQ(guid,
              Guid(0x6B29FC40, 0xCA47, 0x1067, 0xB3, 0x1D, 0x00, 0xDD, 0x01, 0x06, 0x62, 0xDA));

    UID back;
    guid.CopyTo(back);
    EXPECT_EQ(back, uid);

    Guid assigned;
    EXPECT_EQ(assigned, Guid(platform::GUID{}));
    assigned = uid;
    EXPECT_EQ(assigned, guid);
    // A zero value over a non-zero one shows that assigning the platform type really replaces the
    // old contents.
    assigned = platform::GUID{};
    EXPECT_NE(assigned, guid);
}

TEST(WinUtils, GuidsDifferInEveryField)
{
    const Guid base(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);
    // Each variant changes one part of base. The last differs in the sixteenth byte alone, which a
    // comparison that stopped short would miss.
    const Guid variants[] = {
        Guid(9, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11), Guid(1, 9, 3, 4, 5, 6, 7, 8, 9, 10, 11),
        Guid(1, 2, 9, 4, 5, 6, 7, 8, 9, 10, 11), Guid(1, 2, 3, 9, 5, 6, 7, 8, 9, 10, 11),
        Guid(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 99),
    };
    for (const Guid& other : variants)
    {
        EXPECT_NE(base, other);
        EXPECT_FALSE(base == other);
    }
    EXPECT_EQ(base, Guid(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
}

TEST(WinUtils, GuidTextIsTheRegistryForm)
{
    std::ostringstream zero;
    // The text is 38 characters long, 32 digits, 4 dashes and 2 braces, so a width of 50 puts 12
    // spaces before it. It must reach the stream as one piece: written field by field, the width
    // would pad the first field instead.
    zero << std::setw(50) << Guid();
    EXPECT_EQ(zero.str(), std::string(12, ' ') + "{00000000-0000-0000-0000-000000000000}");
    std::ostringstream text;
    // The 255 at the end would come out in hex digits if printing the Guid left the stream in hex
    // mode.
    text << std::dec
         << Guid(0x6B29FC40, 0xCA47, 0x1067, 0xB3, 0x1D, 0x00, 0xDD, 0x01, 0x06, 0x62, 0xDA) << ' '
         << 255;
    EXPECT_EQ(text.str(), "{6B29FC40-CA47-1067-B31D-00DD010662DA} 255")
        << "the stream's own flags are left alone";
}

TEST(WinUtils, GuidBinaryFormRoundTripsAndCutReadsChangeNothing)
{
    const Guid guid(0xA1B2C3D4, 0xE5F6, 0x0718, 0x29, 0x3A, 0x4B, 0x5C, 0x6D, 0x7E, 0x8F, 0x90);
    std::stringstream stream;
    {
        const serializer_parameters::OutputStreamByteOrderSentry bigEndian(true);
        stream <= guid;
    }
    const std::string bytes = stream.str();
    ASSERT_EQ(bytes.size(), 16u);
    // The three integer fields come out high byte first, so 0xE5F6 is E5 F6. Data4 is a byte array
    // already and keeps its order.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\xA1\xB2\xC3\xD4\xE5\xF6\x07\x18", 8));
    EXPECT_EQ(bytes.substr(8), std::string("\x29\x3A\x4B\x5C\x6D\x7E\x8F\x90", 8));

    Guid read;
    {
        const serializer_parameters::InputStreamByteOrderSentry bigEndian(true);
        stream >= read;
    }
    EXPECT_EQ(read, guid);

    // Fifteen bytes cover Data1 to Data3 and seven bytes of Data4, so the read fails only at its
    // very end. Reading straight into the target would have changed most of it by then.
    std::istringstream cut(bytes.substr(0, 15));
    Guid untouched(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);
    {
        const serializer_parameters::InputStreamByteOrderSentry bigEndian(true);
        cut >= untouched;
    }
    EXPECT_FALSE(cut);
    EXPECT_EQ(untouched, Guid(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
}

TEST(WinUtils, PointsUnpackAddAndHitTest)
{
    struct Packed
    {
        // The low 16 bits are x and the next 16 are y, both signed: 0xFFFF0001 gives x = 1 and y =
        // -1, and 0x0000FFFF gives x = -1 and y = 0.
        platform::LPARAM packed;
        Point expected;
    } packs[] = {
        {0xFFFF0001, Point(1, -1)},
        {0x80007FFF, Point(32767, -32768)},
        {0x0000FFFF, Point(-1, 0)},
        {static_cast<platform::LPARAM>(0xABCD000200030004), Point(4, 3)}, // high bits ignored
    };
    for (const Packed& p : packs)
    {
        EXPECT_EQ(Point(p.packed), p.expected) << std::hex << p.packed;
        // Starting from (7, 7) shows a coordinate that the assignment fails to write.
        Point assigned(7, 7);
        assigned = p.packed;
        EXPECT_EQ(assigned, p.expected);
    }

    Point p(10, 20);
    p += Point(5, -25);
    EXPECT_EQ(p, Point(15, -5));
    p -= Point(20, 5);
    EXPECT_EQ(p, Point(-5, -10));
    EXPECT_EQ(Point(1, 2) + Point(3, 4), Point(4, 6));
    EXPECT_EQ(Point(1, 2) - Point(3, 4), Point(-2, -2));
    p.Set(8, 9);
    EXPECT_EQ(p.x, 8);
    EXPECT_EQ(p.y, 9);
    EXPECT_EQ(Point(), Point(0, 0));

    struct Hit
    {
        // The rectangle is half open: from 0 with a size of 20, coordinate 19 is inside and 20 is
        // outside.
        Point point;
        bool inside;
    } hits[] = {
        {Point(0, 0), true},   {Point(19, 19), true}, {Point(20, 0), false},
        {Point(0, 20), false}, {Point(-1, 5), false}, {Point(5, -1), false},
    };
    for (const Hit& h : hits)
        EXPECT_EQ(h.point.HitTestRectangle(0, 0, 20, 20), h.inside)
            << h.point.x << "," << h.point.y;
    // A width of 0 holds no point, not even the rectangle's own corner.
    EXPECT_FALSE(Point(5, 5).HitTestRectangle(5, 5, 0, 10));
    // Left plus width is 2147483700, beyond the largest int, 2147483647. The distance from the
    // left edge is just 47, well below the width of 100.
    EXPECT_TRUE(Point(2147483647, 0).HitTestRectangle(2147483600, 0, 100, 1)) << "no overflow";
}

TEST(WinUtils, ComGuardsNestOnTheirThread)
{
    {
        COMGuard outer;
        EXPECT_TRUE(outer.IsInitialized());
        COMGuard inner; // the second start of a thread counts as success too
        EXPECT_TRUE(inner.IsInitialized());
        // S_FALSE means that COM was already started on this thread. It still counts as a start,
        // so it needs the CoUninitialize that follows; without it the S_OK check after the block
        // would fail.
        EXPECT_EQ(platform::CoInitialize(nullptr), platform::S_FALSE);
        platform::CoUninitialize();
    }
    EXPECT_EQ(platform::CoInitialize(nullptr), platform::S_OK) << "every start was ended";
    platform::CoUninitialize();
}

// A COM object on the stack that does nothing but count. Release never deletes, so the tests can
// read the count after the owner is gone. It starts at 1, the reference its creator would hold.
class CountingUnknown : public platform::IUnknown
{
public:
    platform::HRESULT QueryInterface(const platform::GUID&, void** object) override
    {
        *object = nullptr;
        return platform::E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return ++references; }
    std::uint32_t Release() override { return --references; }

    std::uint32_t references = 1;
};

TEST(WinUtils, AutoCleanupReleasesWhatItOwns)
{
    CountingUnknown object;
    {
        AutoCleanupIUnknown owner(&object);
        EXPECT_EQ(owner.Get(), &object);
        // Raises the count to 2, so the owner's single release at the end of the block leaves 1.
        object.AddRef();
    }
    EXPECT_EQ(object.references, 1u);
    {
        // With false the holder takes no ownership, and its destructor must leave the count at 1.
        AutoCleanupIUnknown borrower(&object, false);
    }
    EXPECT_EQ(object.references, 1u);
    {
        AutoCleanupIUnknown nothing;
        EXPECT_EQ(nothing.Get(), nullptr);
    }
    // The handler drops the last reference, from 1 to 0.
    CleanupHandlerIUnknown()(object);
    EXPECT_EQ(object.references, 0u);
}

TEST(WinUtils, ColoursConvertWordForWord)
{
    // The arguments are red, green, blue and alpha, while the packed word has alpha on top:
    // 0x78123456.
    const color4b byteColor(0x12, 0x34, 0x56, 0x78);
    const platform::paint::Color paintColor = GdiplusConvertColor(byteColor);
    EXPECT_EQ(paintColor.ToArgb(), static_cast<unsigned int>(byteColor));
    EXPECT_EQ(paintColor.ToArgb(), 0x78123456u);
    const color4b back = GdiplusConvertColor(paintColor);
    EXPECT_EQ(static_cast<unsigned int>(back), 0x78123456u);
    EXPECT_EQ(GdiplusConvertColor(color4b::YELLOW), platform::paint::Color::Rgb(255, 255, 0));
}

TEST(WinUtils, SystemColoursAreOpaque)
{
    EXPECT_EQ(GetSystemColor(e_color_desktop), platform::paint::Color::Rgb(0, 0, 0));
    EXPECT_EQ(GetSystemColor(static_cast<eSystemColor>(7)).a, 255);
}

TEST(WinUtils, StockCursorsAreTheSystemCursors)
{
    // The order must match eStockCursor, because the loop casts the index to that type.
    const unsigned int ids[] = {
        platform::IDC_ARROW,      platform::IDC_IBEAM,   platform::IDC_WAIT,
        platform::IDC_CROSS,      platform::IDC_UPARROW, platform::IDC_SIZENWSE,
        platform::IDC_SIZENESW,   platform::IDC_SIZEWE,  platform::IDC_SIZENS,
        platform::IDC_SIZEALL,    platform::IDC_NO,      platform::IDC_HAND,
        platform::IDC_APPSTARTING};
    // A set drops duplicates, so its final size proves that no two entries share a cursor.
    std::set<platform::HCURSOR> handles;
    for (unsigned int i = 0; i < std::size(ids); ++i)
    {
        const platform::HCURSOR cursor = LoadStockCursor(static_cast<eStockCursor>(i));
        EXPECT_NE(cursor, 0u) << i;
        EXPECT_EQ(cursor, platform::LoadCursor(ids[i])) << i;
        EXPECT_EQ(cursor, LoadStockCursor(static_cast<eStockCursor>(i))) << "shared";
        handles.insert(cursor);
    }
    EXPECT_EQ(handles.size(), std::size(ids));
    // One past the last index, 12, gives a null handle.
    EXPECT_EQ(LoadStockCursor(static_cast<eStockCursor>(13)), 0u);
}

// Global because a window procedure is a plain function pointer and cannot capture the test's
// locals.
std::vector<unsigned int> g_delivered;

platform::LRESULT RecordingProcedure(platform::HWND hwnd, unsigned int message,
                                     platform::WPARAM wParam, platform::LPARAM lParam)
{
    g_delivered.push_back(message);
    return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(WinUtils, MessageLoopDispatchesUntilQuitWithoutDispatchingIt)
{
    platform::WNDCLASSEX windowClass;
    windowClass.lpfnWndProc = RecordingProcedure;
    windowClass.className = "WinUtilsLoopTest";
    ASSERT_TRUE(platform::RegisterClassEx(windowClass));
    const platform::HWND hwnd =
        platform::CreateWindowEx(0, "WinUtilsLoopTest", "loop", 0, 0, 0, 100, 100, 0, nullptr);
    ASSERT_NE(hwnd, 0u);
    // Drops whatever arrived while the window was made, so the counts cover the loop alone.
    g_delivered.clear();
    platform::PostMessage(hwnd, platform::WM_USER, 0, 0);
    // The quit is not an entry in the queue: it is handed out once the posted messages are used
    // up. So the message posted after it is still dispatched.
    platform::PostQuitMessage(3);
    platform::PostMessage(hwnd, platform::WM_USER + 1, 0, 0);
    RunStandardMessageLoop();
    EXPECT_EQ(std::count(g_delivered.begin(), g_delivered.end(), platform::WM_USER), 1);
    EXPECT_EQ(std::count(g_delivered.begin(), g_delivered.end(), platform::WM_USER + 1), 1)
        << "the quit request comes after the messages queued before it";
    EXPECT_EQ(std::count(g_delivered.begin(), g_delivered.end(), platform::WM_QUIT), 0);
    platform::MSG msg;
    // The loop has taken the quit off as well; one left behind would end the next loop at once.
    EXPECT_FALSE(platform::PeekMessage(msg, platform::PM_REMOVE));

    // A loop that waits ends with a quit posted by another thread.
    const unsigned int self = platform::GetCurrentThreadId();
    // The id is taken beforehand on the looping thread, since the poster would get its own. The
    // post may land before or after the loop starts to wait, and either way ends it.
    std::thread poster([self] { platform::PostThreadMessage(self, platform::WM_QUIT, 5, 0); });
    RunStandardMessageLoop();
    poster.join();
    // The window goes first, as a class cannot be unregistered while a window of it exists.
    EXPECT_TRUE(platform::DestroyWindow(hwnd));
    EXPECT_TRUE(platform::UnregisterClass("WinUtilsLoopTest"));
}

TEST(WinUtils, PaintingGuardsCountAndFontNamesAreListed)
{
    // Compared relatively, since painting may already have been started elsewhere.
    const unsigned int before = platform::paint::GetPaintingStartupCount();
    {
        const GdiplusGuard outer;
        const GdiplusGuard inner;
        EXPECT_EQ(platform::paint::GetPaintingStartupCount(), before + 2);
        EXPECT_EQ(GdiplusGuard::GetActiveCount(), 2u);
        EXPECT_NE(outer.GetToken(), inner.GetToken());
    }
    EXPECT_EQ(GdiplusGuard::GetActiveCount(), 0u);
    EXPECT_EQ(platform::paint::GetPaintingStartupCount(), before);

    // The old entry shows that the function replaces the vector's contents and does not append.
    std::vector<std::string> names{"stale"};
    GdiplusGetFontFamilyNames(names);
    EXPECT_EQ(std::count(names.begin(), names.end(), "stale"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Arial"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Courier New"), 1);
    EXPECT_EQ(platform::paint::GetPaintingStartupCount(), before);
}

} // namespace
} // namespace quillomard::win_utils
