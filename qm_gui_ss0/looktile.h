// The tile a look draws: the tile texture, resolved by name at the manager's
// tile-texture caching, and a textured rectangle showing the tile, which the
// look places and colours before each draw. A look holding one is drawn
// from a const Shade, so the rectangle stays writable there.
#pragma once

#include "gui/rectangle.h"

namespace quillomard::gui
{
class Manager;
class Renderer;
class TileTexture;
struct TileParams;
} // namespace quillomard::gui

namespace quillomard::gui_ss0
{

class LookTile
{
public:
    LookTile();

    // False when no tile texture has the tile's name (an empty name included).
    bool Cache(gui::Manager& manager, const gui::TileParams& tile);
    // The tile's texture area when the texture is resolved, its transform always.
    void PostCache(const gui::TileParams& tile);

    // Null until resolved.
    const gui::TileTexture* GetTexture() const { return m_texture; }
    gui::RectangleCT& GetRectangle() const { return m_rectangle; }
    // The rectangle as it is; the texture must be resolved.
    void Draw(gui::Renderer& renderer) const;

private:
    const gui::TileTexture* m_texture = nullptr;
    mutable gui::RectangleCT m_rectangle;
};

} // namespace quillomard::gui_ss0
