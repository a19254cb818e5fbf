#include "gui_cs0/tooltip.h"

#include "gui/axiswise.h"
#include "gui/componentlink.h"
#include "gui/cursor.h"
#include "gui/manager.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"

#include <algorithm>
#include <limits>

namespace quillomard::gui_cs0
{

namespace
{

// A fade time as stored: 0 (at once) for a negative time and for NaN.
double FadeTime(double seconds)
{
    return seconds > 0.0 ? seconds : 0.0;
}

// Per second, from a stored time; negative (at once) for 0 and for a time so
// short that its rate is no float (it would make the level NaN).
float FadeRate(double seconds)
{
    const double rate = seconds > 0.0 ? 1.0 / seconds : -1.0;
    return rate <= std::numeric_limits<float>::max() ? static_cast<float>(rate) : -1.0f;
}

// The level after a time step of a fade at a rate (not negative): within 0
// and 1 for any step; a step that is not a positive number (0, negative,
// NaN, or the product of an endless fade's rate 0 and an endless step)
// leaves it.
float Faded(float level, float rate, double seconds, bool in)
{
    const double step = static_cast<double>(rate) * seconds;
    if (!(step > 0.0))
        return level;
    return static_cast<float>(in ? std::min(level + step, 1.0) : std::max(level - step, 0.0));
}

} // namespace

ToolTip::Shader::~Shader() = default;

ToolTip::ToolTip()
{
    SetShaderName(DefaultShaderName(e_shader_tool_tip));
    SetMinHoverTime(0.5);
    // The times were single-precision values once; widened they stay as they were.
    SetFadeTimes(0.2f, 0.2f);
    SetGhost(true);
    SetGeomParams(GeomParams());
    SetText("ToolTip");
    Hide();
    gui::Manager::Instance().CycleQueueRemove(*this);
}

ToolTip::~ToolTip() = default;

void ToolTip::SetFadeTimes(double fadeIn, double fadeOut)
{
    m_fadeInTime = FadeTime(fadeIn);
    m_fadeOutTime = FadeTime(fadeOut);
    m_fadeInRate = FadeRate(m_fadeInTime);
    m_fadeOutRate = FadeRate(m_fadeOutTime);
}

void ToolTip::GetFadeTimes(double& fadeIn, double& fadeOut) const
{
    fadeIn = m_fadeInTime;
    fadeOut = m_fadeOutTime;
}

void ToolTip::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    ReportDirtyGeometry();
}

void ToolTip::SetText(const std::string& text)
{
    m_text.SetUnmeasured(text);
    m_minimumSize = vec2::ZERO;
    RecalcSize();
}

void ToolTip::UpdateTranslucencyCache()
{
    m_translucency = static_cast<unsigned char>(static_cast<int>(m_fadeLevel * 255.0f));
}

void ToolTip::Show(const vec2& position, const vec2& areaPosition, const vec2& areaSize)
{
    m_hoverArea.Set(areaPosition, areaSize);
    const gui::Manager& manager = gui::Manager::Instance();
    // The box's end no further than the window's, its start no further than 0.
    SetPosition(gui::ClampPerAxis(position, vec2::ZERO, manager.GetWindowSize() - GetSize()));
    m_fadeState = e_fade_in;
    if (!IsVisible())
        m_fadeLevel = 0.0f;
    UpdateTranslucencyCache();
    // Showing activates the tip, and the handlers told may delete it.
    const gui::ComponentLink<> alive(this);
    ShowTopLevel(true, true);
    // Once shown: the cache of a hidden component is not updated.
    if (alive != nullptr)
        UpdateAbsolutePositionCache();
}

void ToolTip::Hide()
{
    ShowTopLevel(false, true);
}

bool ToolTip::HandleMessage(gui::Message& message)
{
    if (message.id == gui::e_mid_service_command)
    {
        const auto& command = gui::MessageView<gui::Message_ServiceCommand>(message).Get();
        if (command.GetServiceID() == gui::ToolTipServiceID &&
            command.GetServiceCommandID() == gui::e_ttsc_tip_changed)
        {
            m_lastTarget = Target();
            m_queriedTarget = Target();
            return true;
        }
    }
    return Component::HandleMessage(message);
}

void ToolTip::ServiceProviderPreEventDispatch(double timeDelta)
{
    if (!IsVisible())
        return;
    const gui::Manager& manager = gui::Manager::Instance();
    switch (m_fadeState)
    {
    case e_fade_in:
        m_fadeLevel =
            m_fadeInRate < 0.0f ? 1.0f : Faded(m_fadeLevel, m_fadeInRate, timeDelta, true);
        if (m_fadeLevel >= 1.0f)
            m_fadeState = e_shown;
        UpdateTranslucencyCache();
        // While fading in, what ends a shown tip ends it too.
        [[fallthrough]];
    case e_shown:
        if (manager.IsKeyDown() || manager.IsButtonDown() ||
            !m_hoverArea.HitTest(manager.GetMousePosition()))
            m_fadeState = e_fade_out;
        break;
    case e_fade_out:
        m_fadeLevel =
            m_fadeOutRate < 0.0f ? 0.0f : Faded(m_fadeLevel, m_fadeOutRate, timeDelta, false);
        UpdateTranslucencyCache();
        // Last: hiding activates another window, whose handlers may delete the tip.
        if (m_fadeLevel <= 0.0f)
            Hide();
        break;
    }
}

void ToolTip::ServiceProviderPostEventDispatch(double)
{
    gui::Manager& manager = gui::Manager::Instance();
    gui::Component* const component = manager.GetMouseOverTarget();
    if (component == nullptr)
    {
        m_lastTarget = Target();
        m_queriedTarget = Target();
        return;
    }
    const Target target{component, component->GetLifeSerial()};
    if (target != m_lastTarget)
        m_queriedTarget = Target();
    if (target == m_queriedTarget)
        return;
    m_lastTarget = target;
    // While a tip shows, the next component is asked at once.
    if (!IsVisible() && manager.GetMouseHoverTime() < m_minHoverTime)
        return;
    m_queriedTarget = target;

    const vec2 mouse = manager.GetMousePosition();
    gui::ToolTipParams& params = m_toolTipParams;
    params.valid = false;
    params.placeBelowCursor = true;
    params.position = mouse;
    params.areaPosition = mouse;
    params.areaSize = vec2::ONE;
    params.minimumSize = vec2::ZERO;
    gui::Message_ServiceCommand_ToolTip query(gui::e_ttsc_query_params, &params);
    // The component's answer is the application's code: it may delete the tip.
    const gui::ComponentLink<> alive(this);
    if (!SendMessageTo(*component, query) || alive == nullptr || !params.valid)
        return;

    SetText(params.text);
    m_minimumSize = params.minimumSize;
    SetSize(gui::MaxPerAxis(GetSize(), m_minimumSize));
    if (params.placeBelowCursor)
    {
        // The box's top touches the bottom of the cursor's picture.
        const gui::Cursor& cursor = *manager.GetActiveCursor();
        const float height = GetSize().y;
        params.position.x = mouse.x;
        params.position.y = mouse.y + (1.0f - cursor.GetHotSpot().y) * cursor.GetActiveSize().y;
        if (static_cast<float>(manager.GetWindowHeight()) <= params.position.y + height)
            params.position.y = mouse.y - height - 2.0f;
    }
    Show(params.position, params.areaPosition, params.areaSize);
}

void ToolTip::RecalcSize()
{
    const ShaderHandle<Shader> look(GetBaseShader());
    if (look == nullptr)
        return;
    // The look's own metrics: the tip's text height is the look's.
    const gui::TextMetricsL& metrics = look->GetTextMetricsL();
    if (m_text.Measure(look, metrics.height, metrics.lineSpacing))
        SetSize(gui::MaxPerAxis(m_text.GetSize() + m_geomParams.margin * 2.0f, m_minimumSize));
}

bool ToolTip::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

} // namespace quillomard::gui_cs0
