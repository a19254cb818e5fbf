// A button showing one tile of a tile texture, centred in it. It presses,
// toggles and sends its command as gui::Button does; its size is the one of
// its geometry. The tile texture is resolved by name at the manager's
// tile-texture caching (an empty name means no icon and is no error); the
// button keeps the icon rectangle (tile area, position and size in its own
// coordinates), whose colour its look sets when drawing. The look is chosen
// by the style given at construction: "cs0/IconButton.Press" for style 0,
// ".Push" for style 1 and ".Toggle" for the others.
#pragma once

#include "gui/baseshader.h"
#include "gui/button.h"
#include "gui/rectangle.h"
#include "gui/tileparams.h"
#include "mathtools/vector2.h"

#include <string>

namespace quillomard::gui
{
class TileTexture;
} // namespace quillomard::gui

namespace quillomard::gui_cs0
{

class IconButton : public gui::Button
{
public:
    // What draws icon buttons; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    struct GeomParams
    {
        vec2 size = vec2(36.0f, 36.0f);
        // The icon rectangle's size, centred in the button.
        vec2 iconSize = vec2(28.0f, 28.0f);
    };

    IconButton(gui::Component* parent = nullptr, gui::MessageHandler* target = nullptr,
               unsigned int commandID = 0, eStyle style = e_s_command_at_release,
               unsigned int groupID = 0, const gui::TileParams& tile = gui::TileParams());
    ~IconButton() override;
    IconButton(const IconButton&) = delete;
    IconButton& operator=(const IconButton&) = delete;

    // The tile texture is resolved again at the manager's next sync.
    void SetTileParams(const gui::TileParams& tile);
    const gui::TileParams& GetTileParams() const { return m_tileParams; }
    // Null while the name is empty or not resolved.
    const gui::TileTexture* GetTileTexture() const { return m_tileTexture; }
    // Writable also through a const button: looks colour it before drawing.
    gui::RectangleCT& GetTileRectangle() const { return m_tileRectangle; }

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetGeomParams(const GeomParams& params);

protected:
    bool CacheTileTextureHandles(gui::Manager& manager) override;
    void PostCacheTileTextureHandles() override;
    void RecalcSize() override;
    // Centres the icon rectangle in the button.
    void UpdateGeometryCache() override;
    bool CheckShader(const gui::BaseShader* shader) const override;

private:
    GeomParams m_geomParams;
    gui::TileParams m_tileParams;
    const gui::TileTexture* m_tileTexture = nullptr;
    mutable gui::RectangleCT m_tileRectangle;
};

} // namespace quillomard::gui_cs0
