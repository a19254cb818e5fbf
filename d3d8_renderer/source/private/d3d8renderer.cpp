/*
 * Attaches a heap-allocated GUI renderer during construction, once the base class is complete.
 */
#include "d3d8renderer.h"

#include "framework/guirendererdirect3d8.h"

namespace quillomard
{

d3d8_renderer::d3d8_renderer()
{
    AttachGUIRenderer(*new GUIRendererDirect3D8(*this));
}

d3d8_renderer::~d3d8_renderer() = default;

} // namespace quillomard
