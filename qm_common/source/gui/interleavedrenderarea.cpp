/*
 * Gives the application its turn in the middle of the GUI's drawing; BeginInterleaved and
 * EndInterleaved bracket the hook, so GUI drawing resumes after it returns.
 */
#include "gui/interleavedrenderarea.h"

#include "framework/application.h"
#include "framework/kernel.h"
#include "gui/renderer.h"

namespace quillomard::gui
{

InterleavedRenderArea::InterleavedRenderArea(Component* parent, unsigned int areaCode)
    : m_areaCode(areaCode)
{
    if (parent != nullptr)
        AttachTo(*parent);
}

void InterleavedRenderArea::DrawSelf(Renderer& renderer)
{
    renderer.BeginInterleaved();
    Kernel::Instance().GetApplication().FrameRenderArea(*this);
    renderer.EndInterleaved();
}

} // namespace quillomard::gui
