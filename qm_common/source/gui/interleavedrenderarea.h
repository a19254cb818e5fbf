// An area of the GUI inside which the application draws its own 3-D content
// in the middle of the GUI's draw order: the application's FrameRenderArea
// hook receives the area and tells its areas apart by the area code.
//
// The area becomes a component (it derives from Component, is attached to a
// parent given to its constructor, and its DrawSelf brackets the
// application's FrameRenderArea between the renderer's BeginInterleaved and
// EndInterleaved) together with the component base and the kernel interface.
#pragma once

namespace quillomard::gui
{

class InterleavedRenderArea
{
public:
    InterleavedRenderArea() = default;

    // Free for the application to tell its areas apart.
    void SetAreaCode(unsigned int areaCode) { m_areaCode = areaCode; }
    unsigned int GetAreaCode() const { return m_areaCode; }

private:
    unsigned int m_areaCode = 0;
};

} // namespace quillomard::gui
