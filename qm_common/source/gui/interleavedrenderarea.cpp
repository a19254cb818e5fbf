#include "gui/interleavedrenderarea.h"

#include "framework/application.h"
#include "framework/kernel.h"
#include "gui/renderer.h"

namespace quillomard::gui
{

void InterleavedRenderArea::DrawSelf(Renderer& renderer) const
{
    renderer.BeginInterleaved();
    Kernel::Instance().GetApplication().FrameRenderArea(*this);
    renderer.EndInterleaved();
}

} // namespace quillomard::gui
