// The component-object basics the framework uses: result codes, interface
// identifiers, the root interface every component interface derives from, and
// the per-thread start of the component library. Nothing needs starting on
// this platform; the calls keep the counting rules a component user relies on.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace quillomard::platform
{

using HRESULT = std::int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);

inline constexpr bool SUCCEEDED(HRESULT result)
{
    return result >= 0;
}
inline constexpr bool FAILED(HRESULT result)
{
    return result < 0;
}

// An interface or class identifier, in its 16-byte memory layout.
struct GUID
{
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {0, 0, 0, 0, 0, 0, 0, 0};

    bool operator==(const GUID&) const = default;
};

// The registry form: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case
// hexadecimal, written to the stream as one string.
std::ostream& operator<<(std::ostream& out, const GUID& guid);

// The interface every object answers to.
inline constexpr GUID IID_IUnknown{
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Objects count their references and delete themselves on the last Release;
// nobody deletes them through this interface.
class IUnknown
{
public:
    virtual HRESULT QueryInterface(const GUID& interfaceId, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    IUnknown() = default;
    IUnknown(const IUnknown&) = default;
    IUnknown& operator=(const IUnknown&) = default;
    ~IUnknown() = default;
};

// S_OK for the calling thread's first start, S_FALSE for each further one;
// every successful start wants one CoUninitialize on the same thread.
HRESULT CoInitialize(void* reserved);
// Ends one start of the calling thread; without one it does nothing.
void CoUninitialize();

} // namespace quillomard::platform
