/*
 * Lets a caption stand in for the control it names. Text and geometry changes mark the geometry
 * dirty, and RecalcSize then measures the text with the current look. A click passes through
 * ProcessButtonRelease to the buddy first and to the label's own target second, and tool-tip
 * queries try the buddy in the same way.
 */
#include "gui_cs0/label.h"

#include "gui/axiswise.h"
#include "gui/messages.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"

namespace quillomard::gui_cs0
{

Label::Shader::~Shader() = default;

// Attached last: the label is complete when its parent hears of it.
Label::Label(gui::Component* parent, gui::MessageHandler* target, unsigned int commandID,
             const std::string& text, gui::Component* buddy, bool ghost)
    : PushButton(nullptr), CommandSender(target, commandID), m_buddy(buddy)
{
    SetShaderName(
        DefaultShaderName(m_buddy != nullptr ? e_shader_label_active : e_shader_label_static));
    SetGhost(ghost);
    SetText(text);
    SetGeomParams(GeomParams());
    if (parent != nullptr)
        AttachTo(*parent);
}

Label::~Label() = default;

void Label::SetBuddy(gui::Component* buddy)
{
    // With itself as buddy, a click would make ProcessButtonRelease send the message back to the
    // label.
    m_buddy = buddy != this ? buddy : nullptr;
}

void Label::SetText(const std::string& text)
{
    m_text.Set(text);
    ReportDirtyGeometry();
}

void Label::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    ReportDirtyGeometry();
}

void Label::RecalcSize()
{
    // The minimum holds on each axis by itself: text measuring 50 by 18 with the default minimum
    // of (0, 24) gives a label of 50 by 24.
    if (m_text.Measure(ShaderHandle<Shader>(GetBaseShader()), m_geomParams.textHeight,
                       m_geomParams.lineSpacing))
        SetSize(gui::MaxPerAxis(m_geomParams.minSize, m_text.GetSize()));
}

bool Label::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

bool Label::OnQueryToolTipParams(gui::ToolTipParams& params)
{
    if (m_buddy == nullptr || m_buddy->GetToolTipText().empty())
        return PushButton::OnQueryToolTipParams(params);
    params.valid = true;
    params.text = m_buddy->GetToolTipText();
    params.areaPosition = GetAbsolutePosition();
    params.areaSize = GetSize();
    return true;
}

// The buddy's command may delete the label.
void Label::ProcessButtonRelease()
{
    if (m_buddy != nullptr && m_buddy->IsEnabled())
    {
        // The link turns null if the buddy's handling deletes the label; returning then keeps the
        // label's own command from being sent through a destroyed object.
        const gui::ComponentLink<> alive(this);
        gui::Message_SendCommand sendCommand;
        SendMessageTo(*m_buddy, sendCommand);
        if (alive == nullptr)
            return;
    }
    SendCommandMessageToTarget();
}

} // namespace quillomard::gui_cs0
