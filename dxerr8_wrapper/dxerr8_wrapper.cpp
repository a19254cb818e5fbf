/*
 * Registers the address of the platform's error-text function for shared use.
 */
#include "dxerr8_wrapper.h"

#include "platform/dxerr8/dxerr8.h"

namespace quillomard
{

void dxerr8_wrapper::Initialize()
{
    SetProcAddresses(&platform::DXGetErrorDescription8A);
}

} // namespace quillomard
