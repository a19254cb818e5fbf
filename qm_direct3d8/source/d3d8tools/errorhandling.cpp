/*
 * Turns Direct3D 8 result codes into a report, handed back as text or thrown as a D3D8Exception.
 * Both checks build their text through FormatD3DError, and only after a failure.
 */
#include "d3d8tools/errorhandling.h"

#include "d3d8tools/d3d8exception.h"
#include "framework/libwrapperdxerr8.h"

namespace quillomard::d3d8_tools
{

std::string FormatD3DError(long resultCode, const std::string& call, const std::string& location)
{
    std::string text = "Direct3D8 " + call +
                       " failed with code: " + LibWrapperDXErr8::DXGetErrorDescription8(resultCode);
    if (!location.empty())
        text += " @ " + location;
    return text;
}

bool D3DErrorCheck(long resultCode, const std::string& call, const std::string& location,
                   std::string* text)
{
    if (resultCode == 0)
        return false;
    // A null text skips the formatting; the return value still tells of the failure.
    if (text != nullptr)
        *text = FormatD3DError(resultCode, call, location);
    return true;
}

void D3DErrorCheckE(long resultCode, const std::string& call, const std::string& location)
{
    // Not through D3DErrorCheckThrow: the exception names this file.
    if (resultCode != 0)
        QM_THROW(D3D8Exception, FormatD3DError(resultCode, call, location));
}

} // namespace quillomard::d3d8_tools
