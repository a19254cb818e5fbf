// The failure of a Direct3D 8 call or of a Direct3D 8 object's set-up. Thrown
// by value (QM_THROW) and caught by reference, like every framework exception;
// handlers that only tell renderer failures apart catch VideoRendererException.
#pragma once

#include "framework/frameworkexceptions.h"

namespace quillomard::d3d8_tools
{

class D3D8Exception : public VideoRendererException
{
public:
    D3D8Exception() = default;
    D3D8Exception(const D3D8Exception&) = default;
    D3D8Exception& operator=(const D3D8Exception&) = default;
    ~D3D8Exception() override;
};

} // namespace quillomard::d3d8_tools
