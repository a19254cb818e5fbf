// An area of the GUI inside which the application draws its own 3-D content
// in the middle of the GUI's draw order: the application's FrameRenderArea
// hook receives the area and tells its areas apart by the area code. No
// shader draws it.
#pragma once

#include "gui/component.h"

namespace quillomard::gui
{

class Renderer;

class InterleavedRenderArea : public Component
{
public:
    // Attached to the parent when one is given.
    explicit InterleavedRenderArea(Component* parent = nullptr, unsigned int areaCode = 0);
    explicit InterleavedRenderArea(unsigned int areaCode) : InterleavedRenderArea(nullptr, areaCode)
    {
    }
    InterleavedRenderArea(const InterleavedRenderArea&) = default;
    InterleavedRenderArea& operator=(const InterleavedRenderArea&) = default;

    // Free for the application to tell its areas apart.
    void SetAreaCode(unsigned int areaCode) { m_areaCode = areaCode; }
    unsigned int GetAreaCode() const { return m_areaCode; }

    // The renderer's BeginInterleaved, the application's FrameRenderArea with
    // this area (the application of the running kernel), EndInterleaved.
    void DrawSelf(Renderer& renderer) override;

private:
    unsigned int m_areaCode;
};

} // namespace quillomard::gui
