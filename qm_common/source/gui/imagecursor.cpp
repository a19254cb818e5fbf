/*
 * Draws a cursor as one textured rectangle that is kept ready between frames. Colour and geometry
 * updates write straight into it, while its texture part is filled in two steps: the cache pass
 * finds the tile texture by name, and the post pass reads the tile's coordinates from it.
 */
#include "gui/imagecursor.h"

#include "gui/manager.h"
#include "gui/renderer.h"
#include "gui/tiletexture.h"

namespace quillomard::gui
{

ImageCursor::ImageCursor()
    : ImageCursor(std::string(), TileParams(), vec2::ZERO, vec2(16.0f, 16.0f), color4b::WHITE)
{
}

ImageCursor::ImageCursor(const std::string& name, const TileParams& tileParams, const vec2& hotSpot,
                         const vec2& size, color4b color)
    : Cursor(name, hotSpot, size, color), m_tileParams(tileParams),
      m_rectangle(0.0f, 0.0f, 0.0f, 0.0f)
{
    m_rectangle.SetStandardTexCoords();
    // Overrides cannot be reached from the base class constructor, so the rectangle gets its first
    // size and colour here.
    UpdateGeometryCache();
    UpdateColorCache();
}

void ImageCursor::SetTileParams(const TileParams& tileParams)
{
    m_tileParams = tileParams;
    RequestTileTextureRecache();
}

void ImageCursor::DrawSelf(Renderer& renderer)
{
    if (m_tileTexture != nullptr)
        renderer.DrawRectangle(*m_tileTexture, m_rectangle);
}

void ImageCursor::OnVideoRendererChanged(VideoRenderer*)
{
    InvalidateTileTextureHandles();
}

bool ImageCursor::CacheTileTextureHandles(Manager& manager)
{
    m_tileTexture = manager.GetTileTexture(m_tileParams.tileTextureName);
    return m_tileTexture != nullptr;
}

void ImageCursor::PostCacheTileTextureHandles()
{
    // An unregistered name leaves the handle null after the cache pass; the rectangle then keeps
    // its old texture coordinates and DrawSelf draws nothing.
    if (m_tileTexture == nullptr)
        return;
    m_tileTexture->GetTileCoords(static_cast<float>(m_tileParams.row),
                                 static_cast<float>(m_tileParams.column), m_rectangle);
    m_rectangle.SetTexTransform(m_tileParams.texTransform);
}

void ImageCursor::UpdateColorCache()
{
    m_rectangle.SetColor(GetActiveColor());
}

void ImageCursor::UpdateGeometryCache()
{
    m_rectangle.Set(vec2::ZERO, GetActiveSize());
}

void ImageCursor::InvalidateTileTextureHandles()
{
    m_tileTexture = nullptr;
}

} // namespace quillomard::gui
