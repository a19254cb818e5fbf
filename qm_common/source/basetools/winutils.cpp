/*
 * Wraps platform services in scope guards, table lookups, a message loop and GUID conversions.
 * RunStandardMessageLoop repeats PumpMessage and acts on its result, and the font listing runs
 * under a GdiplusGuard of its own. The GUID stream operators depend on each other: both must go
 * through the fields in the same order. The one piece of shared state is the guard counter, which
 * is atomic so that guards on different threads can change it.
 */
#include "basetools/winutils.h"

#include "basetools/exception.h"
#include "basetools/serialization.h"
#include "platform/paint/font.h"
#include "platform/paint/startup.h"
#include "platform/systemcolors.h"
#include "platform/window/window.h"

#include <atomic>
#include <istream>
#include <iterator>
#include <ostream>

namespace quillomard::win_utils
{

namespace
{

// The system colour index of each eSystemColor.
constexpr int kSystemColorIndices[] = {platform::COLOR_DESKTOP};

// The system cursor of each eStockCursor.
constexpr unsigned int kSystemCursors[] = {
    platform::IDC_ARROW,      platform::IDC_IBEAM,    platform::IDC_WAIT,     platform::IDC_CROSS,
    platform::IDC_UPARROW,    platform::IDC_SIZENWSE, platform::IDC_SIZENESW, platform::IDC_SIZEWE,
    platform::IDC_SIZENS,     platform::IDC_SIZEALL,  platform::IDC_NO,       platform::IDC_HAND,
    platform::IDC_APPSTARTING};

std::atomic<unsigned int> g_activeGuards{0};

// One step of the message loop.
enum ePumpResult
{
    e_pump_none = 0,       // no message waiting
    e_pump_quit = 1,       // WM_QUIT arrived, not dispatched
    e_pump_dispatched = 2, // a message was translated and dispatched
};

int PumpMessage(platform::MSG& msg)
{
    if (!platform::PeekMessage(msg, platform::PM_REMOVE))
        return e_pump_none;
    if (msg.message == platform::WM_QUIT)
        return e_pump_quit;
    platform::TranslateMessage(msg);
    platform::DispatchMessage(msg);
    return e_pump_dispatched;
}

} // namespace

GdiplusGuard::GdiplusGuard()
{
    if (!platform::paint::StartupPainting(m_token))
        QM_THROW(SystemResourceException, "Gdiplus startup failed.");
    // Counted only after a successful start-up: when the constructor throws, the destructor does
    // not run and nothing would take the count back.
    ++g_activeGuards;
}

GdiplusGuard::~GdiplusGuard()
{
    platform::paint::ShutdownPainting(m_token);
    --g_activeGuards;
}

unsigned int GdiplusGuard::GetActiveCount()
{
    return g_activeGuards.load();
}

platform::paint::Color GetSystemColor(eSystemColor color)
{
    // A value beyond the table falls back to 0, which comes out as opaque black.
    const platform::COLORREF value = color < std::size(kSystemColorIndices)
                                         ? platform::GetSysColor(kSystemColorIndices[color])
                                         : 0;
    return platform::paint::Color::Rgb(platform::GetRValue(value), platform::GetGValue(value),
                                       platform::GetBValue(value));
}

platform::HCURSOR LoadStockCursor(eStockCursor cursor)
{
    if (cursor >= std::size(kSystemCursors))
        return 0;
    return platform::LoadCursor(kSystemCursors[cursor]);
}

void RunStandardMessageLoop()
{
    platform::MSG msg;
    for (;;)
    {
        switch (PumpMessage(msg))
        {
        case e_pump_none:
            // Sleeps until a message arrives; without this the loop would spin on an empty queue.
            platform::WaitMessage();
            break;
        case e_pump_quit:
            return;
        default:
            break;
        }
    }
}

void GdiplusGetFontFamilyNames(std::vector<std::string>& names)
{
    names.clear();
    // Has to outlive the query below, so that painting is started while the fonts are listed.
    const GdiplusGuard guard;
    platform::paint::GetInstalledFontFamilyNames(names);
}

// CoInitialize also succeeds, with S_FALSE, when the thread is already initialized, and that call
// needs its CoUninitialize too. Only a failed call must not be balanced, hence the flag.
COMGuard::COMGuard() : m_initialized(platform::SUCCEEDED(platform::CoInitialize(nullptr))) {}

COMGuard::~COMGuard()
{
    if (m_initialized)
        platform::CoUninitialize();
}

// Splits the words by shifts, so the result does not depend on the machine's byte order. A word 1
// of 0x12345678 gives Data2 = 0x1234 and Data3 = 0x5678; a word 2 of 0xAABBCCDD gives the bytes
// AA, BB, CC, DD, with shifts of 24, 16, 8 and 0.
void Guid::CopyFrom(const UID& uid)
{
    m_guid.Data1 = uid[0];
    m_guid.Data2 = static_cast<std::uint16_t>(uid[1] >> 16);
    m_guid.Data3 = static_cast<std::uint16_t>(uid[1]);
    for (int i = 0; i < 4; ++i)
    {
        m_guid.Data4[i] = static_cast<std::uint8_t>(uid[2] >> (24 - 8 * i));
        m_guid.Data4[4 + i] = static_cast<std::uint8_t>(uid[3] >> (24 - 8 * i));
    }
}

void Guid::CopyTo(UID& uid) const
{
    uid[0] = m_guid.Data1;
    uid[1] = (static_cast<unsigned int>(m_guid.Data2) << 16) | m_guid.Data3;
    // Cleared first because the loop ORs the bytes in.
    uid[2] = 0;
    uid[3] = 0;
    for (int i = 0; i < 4; ++i)
    {
        uid[2] |= static_cast<unsigned int>(m_guid.Data4[i]) << (24 - 8 * i);
        uid[3] |= static_cast<unsigned int>(m_guid.Data4[4 + i]) << (24 - 8 * i);
    }
}

// The using declaration is needed because this operator hides those of the enclosing namespace,
// which write the single fields.
std::ostream& operator<=(std::ostream& out, const Guid& guid)
{
    using quillomard::operator<=;
    const platform::GUID& g = guid.GetGUID();
    const unsigned int data1 = g.Data1;
    const unsigned short data2 = g.Data2;
    const unsigned short data3 = g.Data3;
    out <= data1 <= data2 <= data3;
    for (const unsigned char& byte : g.Data4)
        out <= byte;
    return out;
}

std::istream& operator>=(std::istream& in, Guid& guid)
{
    using quillomard::operator>=;
    return ReadAllOrNothing(in, guid,
                            [](std::istream& parts, Guid& read)
                            {
                                unsigned int data1 = 0;
                                unsigned short data2 = 0;
                                unsigned short data3 = 0;
                                unsigned char bytes[8] = {};
                                parts >= data1 >= data2 >= data3;
                                for (unsigned char& byte : bytes)
                                    parts >= byte;
                                // Built only after the last read, from locals that start at zero.
                                read = Guid(data1, data2, data3, bytes[0], bytes[1], bytes[2],
                                            bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]);
                            });
}

std::ostream& operator<<(std::ostream& out, const Guid& guid)
{
    return platform::operator<<(out, guid.GetGUID());
}

} // namespace quillomard::win_utils
