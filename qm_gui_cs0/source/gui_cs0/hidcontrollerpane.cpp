/*
 * Ties a pane to one input-device controller and draws text about it. OnHIDReconfig looks the
 * controller up by interface name and ordinal and hands it to Bind, which asks the derived pane to
 * accept it before watching its device. The controller and device pointers are set and cleared
 * together, so DrawSelf tests only the controller before using both. Derived panes add their lines
 * through DrawInfoText, which runs with or without a controller as long as there is a font.
 */
#include "gui_cs0/hidcontrollerpane.h"

#include "framework/hidcontroller.h"
#include "framework/humaninterfacedevice.h"
#include "framework/kernel.h"
#include "framework/samplereadsentry.h"
#include "gui/renderer.h"
#include "gui_cs0/numbertext.h"
#include "gui_cs0/utf8glyphs.h"

#include <optional>

namespace quillomard::gui_cs0
{

HIDControllerPane::DrawParams::DrawParams() = default;

color4b HIDControllerPane::DrawParams::ChooseTextColor(const HIDControllerPane& pane) const
{
    if (pane.IsMouseOver())
        return textColorMouseOver;
    return pane.IsActive() ? textColorActive : textColor;
}

HIDControllerPane::HIDControllerPane(const std::string& controllerInterfaceName,
                                     unsigned int ordinal, const std::string& hidControllerName,
                                     const DrawParams& params,
                                     const gui::TextAttributes& attributes)
    : TopLevelPane("")
{
    SetTextAttributes(attributes);
    SetDrawParams(params);
    SetHIDControllerName(hidControllerName);
    // Does not look the controller up; OnHIDReconfig does that with the name and ordinal stored by
    // then.
    SetControllerInterfaceName(controllerInterfaceName);
    SetControllerOrdinalNumber(ordinal);
    Kernel::Instance().RegisterReconfigObserver(this);
}

HIDControllerPane::~HIDControllerPane()
{
    if (m_device != nullptr)
        m_device->RemoveWatcher(*this);
}

void HIDControllerPane::SetHIDControllerName(const std::string& name)
{
    m_hidControllerName = name;
    UpdatePaneTitle();
}

void HIDControllerPane::SetControllerOrdinalNumber(unsigned int ordinal)
{
    m_controllerOrdinalNumber = ordinal;
    UpdatePaneTitle();
}

void HIDControllerPane::OnHIDReconfig()
{
    Bind(Kernel::Instance().GetHIDController(m_controllerInterfaceName, m_controllerOrdinalNumber));
}

void HIDControllerPane::OnWatchedGone(const Watchable&)
{
    // The device has let go of its watchers already.
    m_device = nullptr;
    m_controller = nullptr;
    CacheHIDController(nullptr);
}

void HIDControllerPane::Bind(HIDController* controller)
{
    // Leaving the old device first keeps the pane from being registered twice when the same
    // controller is found again.
    if (m_device != nullptr)
        m_device->RemoveWatcher(*this);
    m_device = nullptr;
    m_controller = nullptr;
    // Also called with null, so that the derived pane drops the pointer it kept from the last
    // binding.
    if (!CacheHIDController(controller))
        return;
    m_controller = controller;
    m_device = &controller->GetParentHID();
    m_device->AddWatcher(*this);
}

void HIDControllerPane::UpdatePaneTitle()
{
    std::string title = m_hidControllerName + " (";
    AppendDecimal(title, m_controllerOrdinalNumber);
    SetTitleText(title + ") State");
}

void HIDControllerPane::DrawOneLine(const std::string& text, gui::Renderer& renderer,
                                    const gui::Font& font, gui::DrawTextParams& params,
                                    float lineStep)
{
    MakeGlyphs(text, m_glyphs);
    renderer.DrawText(font, m_glyphs, params);
    params.position.y += lineStep;
}

// Returns the shared line itself, so text appended to the result is in m_line, and starting
// another line overwrites it.
std::string& HIDControllerPane::StartLine(const char* label)
{
    m_line.assign(label);
    return m_line;
}

void HIDControllerPane::PostCacheFontHandles()
{
    TopLevelPane::PostCacheFontHandles();
    RecalcInfoTextCache();
}

void HIDControllerPane::DrawSelf(gui::Renderer& renderer)
{
    gui::Component::DrawSelf(renderer);
    const gui::Font* const font = GetFont();
    if (font == nullptr)
        return;
    const gui::TextMetrics& metrics = GetTextAttributes().metrics;
    gui::DrawTextParams params(m_drawParams.ChooseTextColor(*this), m_drawParams.textPos, metrics);
    // With a text height of 16 and the default spacing of 6 the step is 22: the two device lines
    // start at y 26 and 48, the derived pane's at 70, or at 26 without a controller.
    const float lineStep = metrics.height + m_drawParams.lineSpacing;
    std::optional<AsyncSampleReadSentry> hold;
    if (m_controller != nullptr)
    {
        AppendBool(StartLine("Using DInput: "), m_device->IsUsingDirectInput());
        DrawOneLine(m_line, renderer, *font, params, lineStep);
        std::string& rate = StartLine("Async rate: ");
        if (m_device->IsAsyncSamplingActive())
            AppendFixed(rate, m_device->GetAverageSampleRate(), 0, 2, false, false);
        else
            rate += "NA";
        DrawOneLine(m_line, renderer, *font, params, lineStep);
        // Declared outside this block so that the hold lasts until the function returns and covers
        // DrawInfoText.
        hold.emplace(*m_device, true);
    }
    DrawInfoText(renderer, *font, params, m_drawParams, lineStep);
}

void HIDControllerPane::DrawInfoText(gui::Renderer&, const gui::Font&, gui::DrawTextParams&,
                                     const DrawParams&, float)
{
}

void HIDControllerPane::RecalcInfoTextCache() {}

// Accepts nothing, so a pane that does not override this stays unbound.
bool HIDControllerPane::CacheHIDController(HIDController*)
{
    return false;
}

} // namespace quillomard::gui_cs0
