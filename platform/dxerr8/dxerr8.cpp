/*
 * Turns a result code into fixed text by searching one compile-time table. Both public functions
 * go through the same lookup and differ only in which field of the entry they return. A code
 * without a row gets a fallback entry, so callers receive a valid string for every value. Nothing
 * here changes at run time, so calls need no lock and no order. The build itself checks that no
 * two rows share a code.
 */
#include "platform/dxerr8/dxerr8.h"

#include "platform/d3d8/d3d8types.h"
#include "platform/dinput/dinput.h"

#include <algorithm>
#include <iterator>

namespace quillomard::platform
{

namespace
{

// One row of the table. Its strings are literals, so the pointers handed to callers stay valid for
// the whole run and must not be freed.
struct ErrorText
{
    HRESULT code;
    const char* name;
    const char* description;
};

// Where layers share a value, the entry carries the common component name and
// a description that covers what each layer means by it.
constexpr ErrorText kErrorTexts[] = {
    // ---- Success codes
    {S_OK, "S_OK", "The call succeeded."},
    {S_FALSE, "S_FALSE",
     "The call succeeded but changed nothing: the device is not attached, the property or "
     "effect had no effect, or buffered data overflowed."},
    {DI_POLLEDDEVICE, "DI_POLLEDDEVICE",
     "The call succeeded; the device must be polled to deliver data."},

    // ---- Common component results
    {E_NOTIMPL, "E_NOTIMPL", "The operation is not supported by this object or device."},
    {E_NOINTERFACE, "E_NOINTERFACE", "The object does not support the requested interface."},
    {E_POINTER, "E_POINTER", "A required pointer argument was null."},
    {E_FAIL, "E_FAIL", "An unspecified failure occurred."},
    {E_UNEXPECTED, "E_UNEXPECTED", "The call came at a time the object did not expect it."},
    {E_PENDING, "E_PENDING", "The device has no data yet; try again later."},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY", "There is not enough memory to complete the call."},
    {E_INVALIDARG, "E_INVALIDARG", "An argument was invalid or out of range."},
    {E_ACCESSDENIED, "E_ACCESSDENIED",
     "Access was denied: another user of the device has priority, the property is read-only, "
     "or the handle is already set."},
    {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION", "The object cannot be aggregated."},
    {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG",
     "The device or class is not registered with the system."},

    // ---- DirectInput layer
    {DIERR_NOTFOUND, "DIERR_NOTFOUND", "The requested device or object was not found."},
    {DIERR_NOTACQUIRED, "DIERR_NOTACQUIRED",
     "The device is not acquired: it must be acquired before it can be read."},
    {DIERR_NOTINITIALIZED, "DIERR_NOTINITIALIZED", "The object has not been initialised."},
    {DIERR_INPUTLOST, "DIERR_INPUTLOST",
     "Access to the device was lost; it must be acquired again."},
    {DIERR_BADDRIVERVER, "DIERR_BADDRIVERVER",
     "The device's driver is of a version that cannot be used."},
    {DIERR_ACQUIRED, "DIERR_ACQUIRED",
     "The operation cannot be done while the device is acquired."},
    {DIERR_OLDDIRECTINPUTVERSION, "DIERR_OLDDIRECTINPUTVERSION",
     "The requested DirectInput version is older than the version the layer implements."},
    {DIERR_BETADIRECTINPUTVERSION, "DIERR_BETADIRECTINPUTVERSION",
     "The requested DirectInput version is newer than the version the layer implements."},
    {DIERR_ALREADYINITIALIZED, "DIERR_ALREADYINITIALIZED", "The object is already initialised."},
    {DIERR_NOTEXCLUSIVEACQUIRED, "DIERR_NOTEXCLUSIVEACQUIRED",
     "The operation needs the device acquired in exclusive mode."},
    {DIERR_NOTBUFFERED, "DIERR_NOTBUFFERED", "The device is not set up for buffered data."},
    {DIERR_UNPLUGGED, "DIERR_UNPLUGGED", "The device has been unplugged."},

    // ---- Software device (Direct3D role)
    {D3DERR_WRONGTEXTUREFORMAT, "D3DERR_WRONGTEXTUREFORMAT",
     "The texture's pixel format cannot be used for this operation."},
    {D3DERR_UNSUPPORTEDCOLOROPERATION, "D3DERR_UNSUPPORTEDCOLOROPERATION",
     "The device does not support the colour operation of a texture stage."},
    {D3DERR_CONFLICTINGRENDERSTATE, "D3DERR_CONFLICTINGRENDERSTATE",
     "The current render states cannot be used together."},
    {D3DERR_DRIVERINTERNALERROR, "D3DERR_DRIVERINTERNALERROR", "The device met an internal error."},
    {D3DERR_NOTFOUND, "D3DERR_NOTFOUND", "The requested item was not found."},
    {D3DERR_MOREDATA, "D3DERR_MOREDATA", "There is more data than the given buffer can hold."},
    {D3DERR_DEVICELOST, "D3DERR_DEVICELOST",
     "The device is lost and cannot be reset yet; rendering is not possible."},
    {D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET", "The device was lost and can now be reset."},
    {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE",
     "The requested format, type or feature is not available."},
    {D3DERR_INVALIDDEVICE, "D3DERR_INVALIDDEVICE", "The requested device type is not valid."},
    {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL",
     "The call is invalid: an argument or the object's state does not allow it."},
    {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY",
     "There is not enough display memory to complete the call."},
    {D3DERR_WASSTILLDRAWING, "D3DERR_WASSTILLDRAWING",
     "The surface is still being drawn to; try again later."},
};

// Compares each pair of rows once, since the inner loop starts just after the outer one: three
// rows give the pairs 1-2, 1-3 and 2-3. At the last row the inner loop starts at the end and does
// nothing.
constexpr bool AllCodesDiffer()
{
    for (auto a = std::begin(kErrorTexts); a != std::end(kErrorTexts); ++a)
        for (auto b = a + 1; b != std::end(kErrorTexts); ++b)
            if (a->code == b->code)
                return false;
    return true;
}
// A row for a second name of an existing value stops the build here. Without this check the search
// would stop at the first row and the later one could never be reached. Extend the text of the
// existing row instead.
static_assert(AllCodesDiffer(), "every code has exactly one entry");

// The code 0 is only a filler that no lookup compares. It equals S_OK, but a result of 0 finds the
// S_OK row in the table and never ends up here.
constexpr ErrorText kUnknown{0, "Unknown", "Unknown result code."};

// Returns a reference into static storage, either a table row or the fallback, so it outlives the
// call.
const ErrorText& Find(HRESULT result)
{
    // The whole value must match; severity and facility are not looked at separately, so an
    // unlisted success code also counts as unknown. As codes are unique, the order of the rows
    // does not affect the result.
    const auto found = std::find_if(std::begin(kErrorTexts), std::end(kErrorTexts),
                                    [result](const ErrorText& e) { return e.code == result; });
    // The end position is not a row, so it must be ruled out before the iterator is dereferenced.
    return found != std::end(kErrorTexts) ? *found : kUnknown;
}

} // namespace

const char* DXGetErrorString8A(HRESULT result)
{
    return Find(result).name;
}

// Takes its text from the same row as DXGetErrorString8A, so name and description for one code
// always belong together.
const char* DXGetErrorDescription8A(HRESULT result)
{
    return Find(result).description;
}

} // namespace quillomard::platform
