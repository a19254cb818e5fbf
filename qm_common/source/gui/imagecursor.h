// A cursor that draws one tile of a registered tile texture, tinted with its
// active colour, so one image can hold a whole set of cursor shapes. The tile
// texture is found by name at the manager's tile-texture caching pass.
#pragma once

#include "gui/cursor.h"
#include "gui/rectangle.h"
#include "gui/tileparams.h"

namespace quillomard::gui
{

class TileTexture;

class ImageCursor : public Cursor
{
public:
    // No texture name, tile (0, 0), no transform, hot spot (0, 0), 16 x 16, white.
    ImageCursor();
    ImageCursor(const std::string& name, const TileParams& tileParams, const vec2& hotSpot,
                const vec2& size, color4b color);

    const TileParams& GetTileParams() const { return m_tileParams; }
    // The tile texture is looked up again at the manager's next sync.
    void SetTileParams(const TileParams& tileParams);
    // Null until the texture was found.
    const TileTexture* GetTileTexture() const { return m_tileTexture; }
    // What DrawSelf draws: at (0, 0) with the active size and colour.
    const RectangleCT& GetRectangle() const { return m_rectangle; }

    // Nothing while the tile texture is not resolved.
    void DrawSelf(Renderer& renderer) override;

protected:
    // A renderer change drops the handle; the next caching pass finds it again.
    void OnVideoRendererChanged(VideoRenderer* renderer) override;
    // False when the texture name is not registered.
    bool CacheTileTextureHandles(Manager& manager) override;
    // The tile's texture coordinates and the transform into the rectangle.
    void PostCacheTileTextureHandles() override;
    void UpdateColorCache() override;
    void UpdateGeometryCache() override;
    virtual void InvalidateTileTextureHandles();

private:
    TileParams m_tileParams;
    const TileTexture* m_tileTexture = nullptr;
    RectangleCT m_rectangle;
};

} // namespace quillomard::gui
