// An area of the GUI inside which the application draws its own 3-D content
// in the middle of the GUI's draw order: the application's FrameRenderArea
// hook receives the area and tells its areas apart by the area code.
//
// The component base (a parent given to the constructor, DrawSelf as the
// override the GUI's draw order calls) comes with the component classes; until
// then the area is drawn by calling DrawSelf directly.
#pragma once

namespace quillomard::gui
{

class Renderer;

class InterleavedRenderArea
{
public:
    InterleavedRenderArea() = default;
    explicit InterleavedRenderArea(unsigned int areaCode) : m_areaCode(areaCode) {}

    // Free for the application to tell its areas apart.
    void SetAreaCode(unsigned int areaCode) { m_areaCode = areaCode; }
    unsigned int GetAreaCode() const { return m_areaCode; }

    // The renderer's BeginInterleaved, the application's FrameRenderArea with
    // this area (the application of the running kernel), EndInterleaved.
    void DrawSelf(Renderer& renderer) const;

private:
    unsigned int m_areaCode = 0;
};

} // namespace quillomard::gui
