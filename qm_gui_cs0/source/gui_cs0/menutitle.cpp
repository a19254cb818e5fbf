/*
 * Keeps the titles of a bar in step by flag messages and derives each pane's visibility from the
 * result. A press sends one opened value to the title and its siblings, MakeActive moves the
 * active bit to a single title, and OnChangedFlags shows or hides the pane from both bits.
 */
#include "gui_cs0/menutitle.h"

#include "gui/componentlink.h"
#include "gui/font.h"
#include "gui/messages.h"
#include "gui_cs0/menubar.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"

namespace quillomard::gui_cs0
{

MenuTitle::Shader::~Shader() = default;

MenuTitle::MenuTitle(MenuBar* bar, const std::string& text)
{
    SetShaderName(DefaultShaderName(e_shader_menu_title));
    m_text.Set(text);
    SetCanDisable(true);
    SetGeomParams(GeomParams());
    if (bar != nullptr)
        AttachToMenuBar(*bar);
}

MenuTitle::~MenuTitle() = default;

void MenuTitle::AttachToMenuBar(MenuBar& bar)
{
    AttachTo(bar);
}

void MenuTitle::SetText(const std::string& text)
{
    m_text.Set(text);
    ReportDirtyGeometry();
}

void MenuTitle::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    ReportDirtyGeometry();
}

void MenuTitle::RecalcSize()
{
    const ShaderHandle<Shader> look(GetBaseShader());
    if (look == nullptr || look->GetFont() == nullptr)
        return;
    const float height = m_geomParams.textHeight;
    SetSize(look->GetFont()->CalcTextWidth(look->GetTextMetricsL(height, 1.0f), m_text.GetGlyphs()),
            height);
}

// The bar centres its titles: the pane goes to the bar's bottom edge.
void MenuTitle::RecalcLayout()
{
    if (GetNumChildren() == 0)
        return;
    // Measured from the title's top: in a bar 28 high a title 20 high has 4 above it, so the bar's
    // bottom lies at 4 + 20 = 24, and the default offset lifts the pane to 23.
    const float barBottom = (GetParentSize().y - GetSize().y) * 0.5f + GetSize().y;
    GetChild(0).SetPosition(vec2(0.0f, barBottom) + m_geomParams.paneOffset);
}

bool MenuTitle::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

bool MenuTitle::OnMouseEnterExit(bool enter, bool, const vec2&)
{
    // Outside menu mode hovering does nothing, and entering the title that is already active sends
    // no messages.
    if (!enter || !IsEnabled() || !IsTitleOpened() || IsTitleActive())
        return false;
    MakeActive();
    return true;
}

bool MenuTitle::OnMouseButton(bool down, eMouseButton button, bool, unsigned int repeatCount,
                              const vec2&)
{
    // Only the first press toggles; a repeated one would flip the menu back.
    if (!down || button != eMouseButton(0) || repeatCount != 0)
        return false;
    // Hooks hear the message and may delete the title (the bar with it).
    const gui::ComponentLink<> alive(this);
    // The new value is worked out once from this title and sent as it is, so siblings that
    // differed end up equal instead of each being flipped.
    gui::Message_FlagsOnOff opened(kOpenedFlag, !IsTitleOpened());
    SendMessageToSelfAndSiblings(opened);
    if (alive != nullptr && IsTitleOpened())
        MakeActive();
    return true;
}

bool MenuTitle::OnMsgFlagsOnOff(unsigned int flags, bool on)
{
    // Closing with flags 1 becomes 3, so both bits go off in one call. Opening is passed on
    // unchanged, as the active title is chosen separately.
    if ((flags & kOpenedFlag) != 0 && !on)
        flags |= kActiveFlag;
    return Component::OnMsgFlagsOnOff(flags, on);
}

bool MenuTitle::OnMsgPreCommandExecute(unsigned int)
{
    // Sent to the siblings too, since they all hold the opened bit; OnMsgFlagsOnOff drops the
    // active one with it.
    gui::Message_FlagsOnOff close(kOpenedFlag, false);
    SendMessageToSelfAndSiblings(close);
    return true;
}

void MenuTitle::OnChangedFlags()
{
    if (GetNumChildren() != 0)
        GetChild(0).SetVisible(IsTitleOpened() && IsTitleActive());
}

void MenuTitle::MakeActive()
{
    const gui::ComponentLink<> alive(this);
    gui::Message_FlagsOnOff others(kActiveFlag, false);
    // The siblings go first, so that the old pane is hidden before the new one shows.
    SendMessageToSiblings(others);
    if (alive == nullptr)
        return;
    gui::Message_FlagsOnOff self(kActiveFlag, true);
    SendMessageToSelf(self);
}

} // namespace quillomard::gui_cs0
