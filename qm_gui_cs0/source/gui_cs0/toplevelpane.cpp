/*
 * Runs a small floating panel whose whole surface can be dragged. The constructor makes the close
 * button, then feeds the default look, texts and geometry through the public setters, which hand
 * the button its share while it exists. The button's command and the close key both end in
 * OnCommand, which hides the pane before calling OnPaneClosed. Mouse enter, mouse leave and
 * deactivation switch the title and the button according to the four flags that
 * SetTLPSubcomponentLayout stores. Opening the pane and resizing the window both pass its position
 * through KeepInWorkArea.
 */
#include "gui_cs0/toplevelpane.h"

#include "framework/keyboard.h"
#include "framework/mouse.h"
#include "gui/manager.h"
#include "gui/messages.h"
#include "gui/stdfonts.h"
#include "gui/stdtiletextures.h"
#include "gui_cs0/framecommands.h"
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/livingparts.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"
#include "gui_cs0/workarea.h"

#include <algorithm>

namespace quillomard::gui_cs0
{

namespace
{

// The tile of "std/set0" on the close button.
constexpr unsigned int kPaneCloseTile = 0;

} // namespace

TopLevelPane::Shader::~Shader() = default;

TopLevelPane::TopLevelPane(const std::string& title)
{
    SetVisible(false);
    SetCanFocus(true);
    // Made before the setters below run: they skip a null button, so its size, tool tip, tile and
    // look would otherwise be lost.
    m_closeButton = new IconButton(this, this, e_fc_close, gui::Button::e_s_command_at_release, 0,
                                   gui::TileParams());
    m_closeButton->SetVisible(false);
    SetTitleText(title);
    SetGeomParams(GeomParams());
    SetSize(240.0f, 120.0f);
    SetTextAttributes(gui::TextAttributes());
    SetTLPSubcomponentLayout(true, false, true, true);
    SetTLPSubcomponentToolTipText("Close");
    SetTLPSubcomponentTileParams(gui::std_tile_textures::MakeTileParams(kPaneCloseTile));
    SetTLPShaderNames(DefaultShaderName(e_shader_top_level_pane),
                      DefaultShaderName(e_shader_top_level_pane_icon_button));
    SetClosePaneOnKey(true, Key_Escape);
}

TopLevelPane::~TopLevelPane()
{
    ForgetCommandTarget(*this, {m_closeButton});
}

gui::TextAttributes TopLevelPane::DefaultTextAttributes()
{
    return gui::TextAttributes(gui::std_fonts::FontName_Default,
                               gui::TextMetricsL(gui::TextMetrics(16.0f, true), 1.0f));
}

void TopLevelPane::SetTextAttributes(const gui::TextAttributes& attributes)
{
    m_textAttributes = attributes;
    RequestFontRecache();
}

void TopLevelPane::SetTitleText(const std::string& text)
{
    m_title.Set(text);
}

void TopLevelPane::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    IconButton::GeomParams close;
    close.size = vec2(m_geomParams.closeSize, m_geomParams.closeSize);
    close.iconSize = vec2(m_geomParams.closeIconSize, m_geomParams.closeIconSize);
    if (m_closeButton != nullptr)
        m_closeButton->SetGeomParams(close);
    // closeOffset is read only in RecalcLayout, so a change shows once the layout has run again.
    ReportDirtyGeometry();
}

void TopLevelPane::SetTLPShaderNames(const std::string& pane, const std::string& closeButton)
{
    SetShaderName(pane);
    if (m_closeButton != nullptr)
        m_closeButton->SetShaderName(closeButton);
}

void TopLevelPane::SetTLPSubcomponentLayout(bool titleEnabled, bool titleOnlyWhenMouseOver,
                                            bool closeButtonEnabled, bool closeOnlyWhenMouseOver)
{
    m_titleEnabled = titleEnabled;
    m_titleOnlyWhenMouseOver = titleOnlyWhenMouseOver;
    m_closeButtonEnabled = closeButtonEnabled;
    m_closeOnlyWhenMouseOver = closeOnlyWhenMouseOver;
    // With the constructor's flags and the mouse elsewhere, the title gives true && (false ||
    // true) and shows, while the button gives true && (false || false) and stays hidden.
    m_titleVisible = titleEnabled && (IsMouseOver() || !titleOnlyWhenMouseOver);
    SetPartVisible(*this, m_closeButton,
                   closeButtonEnabled && (IsMouseOver() || !closeOnlyWhenMouseOver));
}

void TopLevelPane::SetTLPSubcomponentToolTipText(const std::string& close)
{
    if (m_closeButton != nullptr)
        m_closeButton->SetToolTipText(close);
}

void TopLevelPane::SetTLPSubcomponentTileParams(const gui::TileParams& close)
{
    if (m_closeButton != nullptr)
        m_closeButton->SetTileParams(close);
}

void TopLevelPane::SetClosePaneOnKey(bool onKey, eKey key)
{
    m_closeOnKey = onKey;
    m_closeKey = key;
}

void TopLevelPane::CalcTLPMainArea(float& top, float& height) const
{
    // The lower of the title's end and the button's end wins. By default the title ends at 0 + 16
    // = 16 and the button at 14, so a pane 120 high leaves 104. The button counts even while
    // hidden, so content does not jump when the mouse enters. The height is not clamped: it is
    // negative for a pane shorter than top.
    top = m_geomParams.titleOffset.y + m_geomParams.titleTextHeight;
    if (m_closeButton != nullptr)
        top = std::max(m_closeButton->CalcEndPositionY(), top);
    height = GetSize().y - top;
}

bool TopLevelPane::CacheFontHandles(gui::Manager& manager)
{
    return gui::FindFontByName(manager, m_textAttributes.fontName, m_font);
}

void TopLevelPane::RecalcLayout()
{
    if (m_closeButton == nullptr)
        return;
    // With the default sizes x is 240 - 14 - 0 = 226; a closeOffset.x of 4 makes it 222.
    m_closeButton->SetPosition(GetSize().x - m_closeButton->GetSize().x -
                                   m_geomParams.closeOffset.x,
                               m_geomParams.closeOffset.y);
}

gui::eCommandArea TopLevelPane::HitTestCommandAreaSelf(const vec2&)
{
    return gui::e_ca_caption;
}

bool TopLevelPane::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

bool TopLevelPane::OnCommand(unsigned int commandID)
{
    if (commandID != e_fc_close)
        return false;
    // Hiding activates another window, whose handlers may delete this one.
    const gui::ComponentLink<> alive(this);
    ShowTopLevel(false, true);
    if (alive != nullptr)
        OnPaneClosed();
    // Reached even when the pane is gone, so no member may be used here.
    return true;
}

bool TopLevelPane::OnDeactivate(bool)
{
    // The mouse may still be over the pane; the hidden parts then return with the next enter or
    // layout call.
    HideMouseOverParts();
    return true;
}

bool TopLevelPane::OnMouseEnterExit(bool enter, bool, const vec2&)
{
    if (!enter)
    {
        HideMouseOverParts();
        return true;
    }
    // The only-when-over flags need no test here, as a part without one is already showing.
    if (m_closeButtonEnabled)
        SetPartVisible(*this, m_closeButton, true);
    if (m_titleEnabled)
        m_titleVisible = true;
    return true;
}

void TopLevelPane::HideMouseOverParts()
{
    if (m_closeButtonEnabled && m_closeOnlyWhenMouseOver)
        SetPartVisible(*this, m_closeButton, false);
    if (m_titleEnabled && m_titleOnlyWhenMouseOver)
        m_titleVisible = false;
}

bool TopLevelPane::OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int,
                                 const vec2&)
{
    if (!down || button != MouseButton_Left || !doubleClick)
        return false;
    OnPaneDock();
    return true;
}

bool TopLevelPane::OnKeyboardQueryFocus(bool byMouse, eMouseButton button, bool& wantFocus,
                                        bool& needCharacterData)
{
    DefaultProcessQueryFocus(byMouse, button, wantFocus, needCharacterData);
    return true;
}

bool TopLevelPane::OnKeyboardKey(bool down, eKey key, unsigned int repeatCount, char)
{
    if (!down || repeatCount != 0 || !m_closeOnKey || key != m_closeKey)
        return false;
    // Sent as a command so that the key takes the same path as the button. Handlers may delete the
    // pane on the way, so no member is used afterwards.
    gui::Message_Command close(e_fc_close);
    SendMessageToSelf(close);
    return true;
}

// Placed where it was hidden, or by the application before the window last
// shrank, a pane could open at the window's edge with a line of it showing.
void TopLevelPane::OnChangedVisible()
{
    if (!IsVisible())
        return;
    // Moved before the hook runs, so OnPaneOpened finds the pane in its corrected place.
    KeepInWorkArea(*this, GetSize().y);
    OnPaneOpened();
}

void TopLevelPane::OnWindowResize(unsigned int width, unsigned int height)
{
    Component::OnWindowResize(width, height);
    // Has to follow the base call, whose position rule could otherwise undo the correction.
    KeepInWorkArea(*this, GetSize().y);
}

void TopLevelPane::OnPaneDock()
{
    const gui::Manager& manager = gui::Manager::Instance();
    OnWindowResize(manager.GetWindowWidth(), manager.GetWindowHeight());
    UpdateGeometry(true);
}

void TopLevelPane::OnPaneOpened() {}

void TopLevelPane::OnPaneClosed() {}

} // namespace quillomard::gui_cs0
