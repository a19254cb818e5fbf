// One tile of a tile texture (a logo) shown as a flat card that turns about
// the widget's centre, like a coin spinning on its edge. The widget keeps
// the orientation (three angles in degrees, each in (-180, 180]) and turns
// it by its speed in every frame while it and all its ancestors are
// visible; hidden, it stops where it is. It prepares what its look,
// "cs0/LogoSpinner", draws: the resolved tile texture, a front and a back
// rectangle centred on the origin and the transform that turns them and
// moves them to the centre. The back rectangle covers the front's area from
// its right edge leftwards: it is wound the other way, so under face culling
// exactly one face shows, and with the front's texture area it carries the
// tile mirrored, so that after half a turn the tile reads the right way
// round on the back too.
//
// A left click sends the command, a double click turns the card back to its
// reference orientation, a right click reverses the spin; the spinner acts
// when the button goes down and takes no capture. The tile must name a
// registered tile texture by the manager's next sync (an empty name, the
// default, included): otherwise the sync fails.
#pragma once

#include "gui/baseshader.h"
#include "gui/commandsender.h"
#include "gui/component.h"
#include "gui/rectangle.h"
#include "gui/tileparams.h"
#include "gui/transform.h"
#include "mathtools/vector2.h"
#include "mathtools/vector3.h"

#include <string>

namespace quillomard::gui
{
class TileTexture;
} // namespace quillomard::gui

namespace quillomard::gui_cs0
{

class LogoSpinner : public gui::Component, public gui::CommandSender
{
public:
    // What draws logo spinners; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    struct GeomParams
    {
        vec2 size = vec2(48.0f, 48.0f);
    };

    LogoSpinner(gui::Component* parent = nullptr, gui::MessageHandler* target = nullptr,
                unsigned int commandID = 0);
    ~LogoSpinner() override;
    LogoSpinner(const LogoSpinner&) = delete;
    LogoSpinner& operator=(const LogoSpinner&) = delete;

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetGeomParams(const GeomParams& params);
    // The tile texture is resolved again at the manager's next sync.
    void SetTileParams(const gui::TileParams& tile);
    const gui::TileParams& GetTileParams() const { return m_tileParams; }
    // The card shows this orientation at once and turns on from it.
    void SetRotationRefPosition(const vec3& angles);
    const vec3& GetRotationRefPosition() const { return m_rotationRefPosition; }
    // Degrees per second about each axis; the orientation is kept.
    void SetRotationSpeed(const vec3& speed);
    const vec3& GetRotationSpeed() const { return m_rotationSpeed; }

    // For the look. The transform's angles are the orientation now.
    const gui::Transform& GetDrawTransform() const { return m_drawTransform; }
    // Null until resolved.
    const gui::TileTexture* GetTileTexture() const { return m_tileTexture; }
    // Writable also through a const spinner: looks colour them before drawing.
    gui::RectangleCT& GetTileRectangleFront() const { return m_tileRectangleFront; }
    gui::RectangleCT& GetTileRectangleBack() const { return m_tileRectangleBack; }

protected:
    bool CacheTileTextureHandles(gui::Manager& manager) override;
    // The tile's area and transform on both faces (the areas stay as they
    // were without a texture).
    void PostCacheTileTextureHandles() override;
    void RecalcSize() override;
    // Centres both faces on the origin and the transform on the widget.
    void UpdateGeometryCache() override;
    bool CheckShader(const gui::BaseShader* shader) const override;
    bool OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int repeatCount,
                       const vec2& position) override;
    // Turns by the speed over the step; nothing while the branch is hidden.
    void OnTimeDelta(double seconds) override;
    void OnChangedBranchVisible(bool branchVisible) override;
    void OnChangedVisible() override;

private:
    // The front's texture area and transform.
    void CopyFrontTileOntoBack();

    GeomParams m_geomParams;
    gui::TileParams m_tileParams;
    vec3 m_rotationRefPosition = vec3::ZERO;
    vec3 m_rotationSpeed = vec3(0.0f, 90.0f, 0.0f);
    const gui::TileTexture* m_tileTexture = nullptr;
    mutable gui::RectangleCT m_tileRectangleFront;
    mutable gui::RectangleCT m_tileRectangleBack;
    gui::Transform m_drawTransform;
};

} // namespace quillomard::gui_cs0
