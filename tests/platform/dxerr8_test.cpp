/*
 * Checks that result codes from the DirectInput and Direct3D layers turn into the right names and
 * into readable descriptions. A table pairs each constant with its expected name, and one test
 * walks it while the other tries codes outside it. Several constants share one numeric value, and
 * the lookup sees only the number, so such aliases are all expected to give the same name.
 * DI_NOTATTACHED and DI_NOEFFECT, for example, both read as S_FALSE.
 */
#include "platform/dxerr8/dxerr8.h"

#include "platform/d3d8/d3d8types.h"
#include "platform/dinput/dinput.h"

#include <gtest/gtest.h>

#include <string>

namespace quillomard::platform
{
namespace
{

// Every result constant the layers declare, with the name its code reads as
// (codes that several names share read as the common component name).
const struct
{
    // Need not be unique in the table: DIERR_READONLY and DIERR_HANDLEEXISTS both carry the value
    // of E_ACCESSDENIED.
    HRESULT code;
    const char* name;
} kDeclaredResults[] = {
    {S_OK, "S_OK"},
    {S_FALSE, "S_FALSE"},
    {E_NOINTERFACE, "E_NOINTERFACE"},
    {E_POINTER, "E_POINTER"},
    {E_UNEXPECTED, "E_UNEXPECTED"},
    {E_NOTIMPL, "E_NOTIMPL"},
    {E_FAIL, "E_FAIL"},
    {E_ACCESSDENIED, "E_ACCESSDENIED"},
    {E_INVALIDARG, "E_INVALIDARG"},
    {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION"},
    {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG"},
    {E_PENDING, "E_PENDING"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
    // DirectInput layer
    {DI_OK, "S_OK"},
    {DI_NOTATTACHED, "S_FALSE"},
    {DI_BUFFEROVERFLOW, "S_FALSE"},
    {DI_PROPNOEFFECT, "S_FALSE"},
    {DI_NOEFFECT, "S_FALSE"},
    {DI_POLLEDDEVICE, "DI_POLLEDDEVICE"},
    {DIERR_OLDDIRECTINPUTVERSION, "DIERR_OLDDIRECTINPUTVERSION"},
    {DIERR_BETADIRECTINPUTVERSION, "DIERR_BETADIRECTINPUTVERSION"},
    {DIERR_BADDRIVERVER, "DIERR_BADDRIVERVER"},
    {DIERR_DEVICENOTREG, "REGDB_E_CLASSNOTREG"},
    {DIERR_NOTFOUND, "DIERR_NOTFOUND"},
    {DIERR_OBJECTNOTFOUND, "DIERR_NOTFOUND"},
    {DIERR_INVALIDPARAM, "E_INVALIDARG"},
    {DIERR_NOINTERFACE, "E_NOINTERFACE"},
    {DIERR_GENERIC, "E_FAIL"},
    {DIERR_OUTOFMEMORY, "E_OUTOFMEMORY"},
    {DIERR_UNSUPPORTED, "E_NOTIMPL"},
    {DIERR_NOTINITIALIZED, "DIERR_NOTINITIALIZED"},
    {DIERR_ALREADYINITIALIZED, "DIERR_ALREADYINITIALIZED"},
    {DIERR_NOAGGREGATION, "CLASS_E_NOAGGREGATION"},
    {DIERR_OTHERAPPHASPRIO, "E_ACCESSDENIED"},
    {DIERR_INPUTLOST, "DIERR_INPUTLOST"},
    {DIERR_ACQUIRED, "DIERR_ACQUIRED"},
    {DIERR_NOTACQUIRED, "DIERR_NOTACQUIRED"},
    {DIERR_READONLY, "E_ACCESSDENIED"},
    {DIERR_HANDLEEXISTS, "E_ACCESSDENIED"},
    {DIERR_NOTEXCLUSIVEACQUIRED, "DIERR_NOTEXCLUSIVEACQUIRED"},
    {DIERR_NOTBUFFERED, "DIERR_NOTBUFFERED"},
    {DIERR_UNPLUGGED, "DIERR_UNPLUGGED"},
    // Software device
    {D3D_OK, "S_OK"},
    {D3DERR_WRONGTEXTUREFORMAT, "D3DERR_WRONGTEXTUREFORMAT"},
    {D3DERR_UNSUPPORTEDCOLOROPERATION, "D3DERR_UNSUPPORTEDCOLOROPERATION"},
    {D3DERR_CONFLICTINGRENDERSTATE, "D3DERR_CONFLICTINGRENDERSTATE"},
    {D3DERR_DRIVERINTERNALERROR, "D3DERR_DRIVERINTERNALERROR"},
    {D3DERR_NOTFOUND, "D3DERR_NOTFOUND"},
    {D3DERR_MOREDATA, "D3DERR_MOREDATA"},
    {D3DERR_DEVICELOST, "D3DERR_DEVICELOST"},
    {D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET"},
    {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE"},
    {D3DERR_INVALIDDEVICE, "D3DERR_INVALIDDEVICE"},
    {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL"},
    {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY"},
    {D3DERR_WASSTILLDRAWING, "D3DERR_WASSTILLDRAWING"},
};

TEST(DXErrorTexts, EveryDeclaredResultHasItsNameAndADescription)
{
    // The text for an undeclared code serves as the reference, so a constant that is missing from
    // the descriptions shows up as equal to it.
    const std::string unknown = DXGetErrorDescription8A(0x7FFFFFFF);
    for (const auto& result : kDeclaredResults)
    {
        // Compares the characters, not the pointers. A failure prints the code in hexadecimal, the
        // way such codes are usually written.
        EXPECT_STREQ(DXGetErrorString8A(result.code), result.name) << std::hex << result.code;
        // Copied into a string so that the comparison below goes by content and the last character
        // can be read.
        const std::string description = DXGetErrorDescription8A(result.code);
        EXPECT_NE(description, unknown) << result.name;
        EXPECT_EQ(description.back(), '.') << result.name;
    }
}

TEST(DXErrorTexts, CodesNoLayerReturnsReadAsUnknown)
{
    // Tries a small success code, a failure code and the value with all bits set. The middle one
    // needs a cast because it lies above the range of a signed 32-bit HRESULT, and braces would
    // reject the narrowing.
    for (const HRESULT code : {HRESULT{3}, static_cast<HRESULT>(0x88760000u), HRESULT{-1}})
    {
        // An unknown code still gives a printable text rather than null, so callers can put it
        // straight into a message.
        EXPECT_STREQ(DXGetErrorString8A(code), "Unknown") << code;
        EXPECT_STREQ(DXGetErrorDescription8A(code), "Unknown result code.") << code;
    }
}

} // namespace
} // namespace quillomard::platform
