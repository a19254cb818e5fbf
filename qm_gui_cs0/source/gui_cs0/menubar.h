// A top-level strip of menu titles, looked up as "cs0/MenuBar". Docked, it
// lies at the window's top-left corner across the whole window width; with
// undocking enabled the user drags it by its free area (neither a title nor
// its close button), and where it is dropped decides: inside the dock sensor
// square around the window's top-left corner, or wholly outside the window,
// it docks, elsewhere it floats as a strip just wide enough for its titles.
// An optional close button ("cs0/MenuBar/IconButton.BarControl") at the
// right end hides the bar.
//
// The bar closes its open menu (every title leaves menu mode) when it is
// activated or deactivated, pressed on its free area, dragged, hidden, and
// when its close button is pressed: it watches the button's presses as a
// message hook on it. Menus follow the mouse only; no menu class handles keys.
#pragma once

#include "gui/baseshader.h"
#include "gui/component.h"
#include "gui/componentlink.h"
#include "gui/rectangle.h"
#include "gui_cs0/iconbutton.h"
#include "mathtools/vector2.h"

#include <string>

namespace quillomard::gui_cs0
{

class MenuBar : public gui::Component
{
public:
    // What draws menu bars; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    struct GeomParams
    {
        float height = 28.0f;
        // Before the first title; also at the right end while the close
        // button is hidden.
        float marginLeft = 12.0f;
        // Between the close button and the right end.
        float marginRight = 4.0f;
        // Between the last title and the close button.
        float buttonSpacing = 20.0f;
        float titleSpacing = 12.0f;
        // Half the side of the dock sensor square centred on the window's
        // top-left corner.
        float dockRange = 28.0f;
    };

    // Docked at (0, 0), undocking enabled, the close button hidden.
    MenuBar();
    ~MenuBar() override;
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetGeomParams(const GeomParams& params);

    void SetMenuBarShaderNames(const std::string& bar, const std::string& closeButton);
    // Shows or hides the close button.
    void SetMenuBarSubcomponentLayout(bool showCloseButton);
    void SetMenuBarSubcomponentToolTipText(const std::string& closeButton);
    // Null once the close button was deleted.
    const IconButton* GetCloseButton() const { return m_closeButton; }

    // Disabling docks a floating bar at once and makes the free area a
    // client area, which cannot be dragged.
    void EnableUndock(bool enable);
    bool IsEnabledUndock() const { return m_undockEnabled; }
    bool IsDocked() const { return m_docked; }
    // While a drag is under way with the bar's corner in the dock sensor area.
    bool IsMovingInDockSensorArea() const { return m_movingInDockSensorArea; }
    // Places the bar as a drop there would (RealizeDock).
    void SetMenuBarPosition(bool dock, const vec2& position);

    // The close button's geometry: 18 x 18 with a 16 x 16 icon.
    static IconButton::GeomParams DefaultGeomParams_IconButton();

protected:
    // Every title leaves menu mode, so every pane hides. False when a hook
    // deleted the bar meanwhile: every caller looks.
    [[nodiscard]] bool CloseMenu();
    // Docked when asked (or when undocking is disabled), when the position
    // lies in the dock sensor area, or when the bar placed there would not
    // meet the window; docked means at (0, 0) across the window.
    void RealizeDock(bool dock, const vec2& position);

    // Docked: the window's width; floating: its titles, spacings and margins.
    void RecalcSize() override;
    void RecalcLayout() override;
    void UpdateGeometryCache() override;
    void OnDetachedChild(gui::Component& child) override;
    // A docked bar takes the new width; a floating one that no longer meets
    // the window docks.
    void OnWindowResize(unsigned int width, unsigned int height) override;
    gui::eCommandArea HitTestCommandAreaSelf(const vec2& position) override;
    bool CheckShader(const gui::BaseShader* shader) const override;
    // 7, from the close button, hides the bar; nothing else is handled.
    bool OnCommand(unsigned int commandID) override;
    bool OnGeometryUpdateByManager(bool& confirm, gui::eGeometryUpdateEvent event,
                                   gui::eCommandArea area, eMouseButton button,
                                   const vec2& newPosition, const vec2& newSize) override;
    bool OnActivate(bool byMouse, eMouseButton button, const vec2& position,
                    gui::Component* clickedDescendant, bool& autoBringToFront,
                    bool& autoActivate) override;
    bool OnDeactivate(bool byMouse) override;
    // As the close button's hook: any press on it closes the menu and goes
    // on to the button.
    bool OnMouseButton(gui::MessageHandler* source, bool down, eMouseButton button,
                       bool doubleClick, unsigned int repeatCount, const vec2& position) override;
    bool OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int repeatCount,
                       const vec2& position) override;
    void OnChangedVisible() override;

private:
    bool InDockSensorArea() const { return m_dockSensorArea.HitTest(GetPosition()); }

    // Null once the application deleted or detached it.
    gui::ComponentLink<IconButton> m_closeButton;
    GeomParams m_geomParams;
    bool m_undockEnabled = true;
    bool m_docked = false;
    bool m_movingInDockSensorArea = false;
    // In window coordinates, edges included.
    gui::Rectangle m_dockSensorArea{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace quillomard::gui_cs0
