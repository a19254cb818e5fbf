// The Direct3D 8 direct-access video renderer: the library's Direct3D 8
// renderer base with the Direct3D 8 GUI renderer attached at construction
// (and deleted with the renderer). Applications draw with the device of
// GetD3DDevice. It takes no plug-in parameters.
#pragma once

#include "framework/videorendererdirect3d8.h"

namespace quillomard
{

class d3d8_renderer : public VideoRendererDirect3D8
{
public:
    d3d8_renderer();
    ~d3d8_renderer() override;
};

} // namespace quillomard
