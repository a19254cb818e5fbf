// One report text for every failed Direct3D 8 call, and the checks that build
// it. Success is a result of 0 and nothing else: positive results count as
// failures too. A result's text comes from the error-text
// extension (LibWrapperDXErr8), "LibWrapperDXErr8 not initialized" while none
// has lent its function. The checks never log; that is the caller's choice.
//
// call names the method as interface "::" method ("IDirect3D8::CreateDevice");
// location is free text, left out of the report when empty.
#pragma once

#include "basetools/exception.h"

#include <string>

namespace quillomard::d3d8_tools
{

// "Direct3D8 " call " failed with code: " description, then " @ " location
// when the location is not empty.
std::string FormatD3DError(long resultCode, const std::string& call, const std::string& location);

// True when the call failed; then text, when not null, receives the report.
// On success text is left alone.
bool D3DErrorCheck(long resultCode, const std::string& call, const std::string& location,
                   std::string* text = nullptr);

// Throws D3D8Exception with the report when the call failed; the recorded
// source position is this check's.
void D3DErrorCheckE(long resultCode, const std::string& call, const std::string& location);

// As D3DErrorCheckE with an exception class of the caller's choice (derived
// from Exception); the recorded source position is this header's.
template <class E>
void D3DErrorCheckThrow(long resultCode, const std::string& call, const std::string& location)
{
    if (resultCode != 0)
        QM_THROW(E, FormatD3DError(resultCode, call, location));
}

} // namespace quillomard::d3d8_tools
