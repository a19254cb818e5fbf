/*
 * Draws a label and one live figure read from a frame statistics collector at each draw.
 * m_infoMode ties the parts together: it indexes the labels, their measured widths and, for the
 * frame rates, the table of readers. Widths depend on both the texts and the font, so SetText and
 * PostCacheFontHandles each measure them again, and DrawSelf uses them to place the value. The
 * collector is held through a plain pointer kept valid by the watcher registration: SetCollector
 * and the destructor undo it, and OnWatchedGone clears the pointer.
 */
#include "gui_cs0/framestatisticspane.h"

#include "framework/framestatisticscollector.h"
#include "framework/keyboard.h"
#include "framework/mouse.h"
#include "gui/font.h"
#include "gui/messages.h"
#include "gui/renderer.h"
#include "gui_cs0/numbertext.h"
#include "gui_cs0/tooltiprequery.h"

namespace quillomard::gui_cs0
{

namespace
{

// The six frame rates, in eInfoMode order from the first. Plain functions:
// calls through a table of member-function pointers draw a false warning of
// an uninitialised read from the sanitized debug build's compiler.
using FrameRateReader = double (*)(const FrameStatisticsCollector& collector);
// Holds only the modes 0 to 5. FrameCount and TotalTime lie past its end, so they must be dealt
// with before it is indexed.
constexpr FrameRateReader kFrameRates[] = {
    [](const FrameStatisticsCollector& c) { return c.GetFrameRateImmediate(); },
    [](const FrameStatisticsCollector& c) { return c.GetFrameRateImmediateMin(); },
    [](const FrameStatisticsCollector& c) { return c.GetFrameRateImmediateMax(); },
    [](const FrameStatisticsCollector& c) { return c.GetFrameRateSmooth(); },
    [](const FrameStatisticsCollector& c) { return c.GetFrameRateSmoothMin(); },
    [](const FrameStatisticsCollector& c) { return c.GetFrameRateSmoothMax(); },
};

// GetInfoText returns a reference, so its answer for an invalid mode has to be an object that
// outlives the call.
const std::string kNoText;

} // namespace

FrameStatisticsPane::DrawParams::DrawParams() = default;

FrameStatisticsPane::FrameStatisticsPane(FrameStatisticsCollector* collector,
                                         const DrawParams& params,
                                         const gui::TextAttributes& attributes)
    : TopLevelPane("")
{
    SetCollector(collector);
    SetTextAttributes(attributes);
    SetDrawParams(params);
    SetInfoMode(FpsSmooth);
    // The font may not be resolved yet, in which case the widths measured by this call are 0 until
    // PostCacheFontHandles measures them again.
    SetText("Collector == 0",
            "FpsI:", "FpsMinI:", "FpsMaxI:", "Fps:", "FpsMin:", "FpsMax:", "Frame:", "Time:");
    SetSize(260.0f, 36.0f);
    SetTLPSubcomponentLayout(false, false, true, true);
}

FrameStatisticsPane::~FrameStatisticsPane()
{
    // Without this the collector would keep a watcher that no longer exists.
    if (m_collector != nullptr)
        m_collector->RemoveWatcher(*this);
}

void FrameStatisticsPane::SetCollector(FrameStatisticsCollector* collector)
{
    // The old registration goes before the new one is made, so setting the same collector twice
    // still leaves the pane registered once.
    if (m_collector != nullptr)
        m_collector->RemoveWatcher(*this);
    m_collector = collector;
    if (m_collector != nullptr)
        m_collector->AddWatcher(*this);
    SetupToolTipText();
}

void FrameStatisticsPane::SetInfoMode(eInfoMode mode)
{
    // DrawSelf indexes the labels and widths with m_infoMode unchecked, so the mode must stay
    // below 8. This test and the remainder in CycleInfoMode keep it there.
    if (mode < kNumInfoModes)
        m_infoMode = mode;
}

void FrameStatisticsPane::SetText(const std::string& noCollector, const std::string& fpsImmediate,
                                  const std::string& fpsImmediateMin,
                                  const std::string& fpsImmediateMax, const std::string& fpsSmooth,
                                  const std::string& fpsSmoothMin, const std::string& fpsSmoothMax,
                                  const std::string& frameCount, const std::string& totalTime)
{
    m_noCollectorText.Set(noCollector);
    m_infoTexts = {GlyphText(fpsImmediate), GlyphText(fpsImmediateMin), GlyphText(fpsImmediateMax),
                   GlyphText(fpsSmooth),    GlyphText(fpsSmoothMin),    GlyphText(fpsSmoothMax),
                   GlyphText(frameCount),   GlyphText(totalTime)};
    // Has to follow the assignment above: widths left from the old labels would put the values at
    // the wrong distance.
    CalcTextWidths();
}

const std::string& FrameStatisticsPane::GetInfoText(eInfoMode mode) const
{
    return mode < kNumInfoModes ? m_infoTexts[mode].GetText() : kNoText;
}

float FrameStatisticsPane::GetInfoTextWidth(eInfoMode mode) const
{
    return mode < kNumInfoModes ? m_infoTextWidths[mode] : 0.0f;
}

void FrameStatisticsPane::OnWatchedGone(const Watchable&)
{
    // Clearing the pointer keeps the destructor and a later SetCollector from calling
    // RemoveWatcher on an object that is gone. It comes before the tip text is built, since that
    // reads the collector.
    m_collector = nullptr;
    SetupToolTipText();
}

// All eight labels are measured at once, so a change of figure needs no measuring and drawing only
// looks a width up.
void FrameStatisticsPane::CalcTextWidths()
{
    const gui::Font* const font = GetFont();
    for (unsigned int mode = 0; mode < kNumInfoModes; ++mode)
        m_infoTextWidths[mode] =
            font != nullptr
                ? font->CalcTextWidth(GetTextAttributes().metrics, m_infoTexts[mode].GetGlyphs())
                : 0.0f;
}

void FrameStatisticsPane::SetupToolTipText()
{
    std::string text = "RMB, Wheel - cycle info\nT - tooltip on/off\nR - reset collector\n";
    // The line names what H would do next, the opposite of the present state, so the text must be
    // built again after each switch.
    if (m_collector != nullptr)
        text += m_collector->IsEnabledHistoryEvaluation() ? "H - disable history evaluation"
                                                          : "H - enable history evaluation";
    SetToolTipText(text);
    RequeryToolTip(*this);
}

void FrameStatisticsPane::PostCacheFontHandles()
{
    // The base class goes first, so that the widths are measured after its own work on the new
    // font handles.
    TopLevelPane::PostCacheFontHandles();
    CalcTextWidths();
}

void FrameStatisticsPane::DrawSelf(gui::Renderer& renderer)
{
    gui::Component::DrawSelf(renderer);
    const gui::Font* const font = GetFont();
    if (font == nullptr)
        return;
    // Tested in order of priority, so a pane that is both active and under the mouse takes the
    // mouse-over colour.
    const color4b color = IsMouseOver() ? m_drawParams.colorMouseOver
                          : IsActive()  ? m_drawParams.colorActive
                                        : m_drawParams.colorNormal;
    gui::DrawTextParams params(color, m_drawParams.textPos, GetTextAttributes().metrics);
    if (m_collector == nullptr)
    {
        renderer.DrawText(*font, m_noCollectorText.GetGlyphs(), params);
        return;
    }
    renderer.DrawText(*font, m_infoTexts[m_infoMode].GetGlyphs(), params);
    // The value starts after the label and the spacing: from x = 10, a label 40 wide and a spacing
    // of 10 put it at 60.
    params.position.x += m_infoTextWidths[m_infoMode] + m_drawParams.labelSpacing;
    m_value.clear();
    // The count and the time are picked out first because the last branch uses the mode as an
    // index into the six frame rates.
    if (m_infoMode == FrameCount)
        AppendDecimal(m_value, m_collector->GetTotalFrameCount());
    else if (m_infoMode == TotalTime)
        AppendFixed(m_value, m_collector->GetTotalFrameTime(), 0, m_drawParams.timeDecimals, false,
                    false);
    else
        AppendFixed(m_value, kFrameRates[m_infoMode](*m_collector), 0, m_drawParams.fpsDecimals,
                    false, false);
    renderer.DrawText(*font, m_value, params);
}

bool FrameStatisticsPane::OnMouseWheel(int delta, const vec2&)
{
    // Only the sign counts: a negative delta goes one figure forward and any other goes one back,
    // however large it is.
    CycleInfoMode(delta < 0);
    return true;
}

bool FrameStatisticsPane::OnMouseButton(bool down, eMouseButton button, bool doubleClick,
                                        unsigned int repeatCount, const vec2& position)
{
    // The top-level pane has first claim on the button; only a press it leaves can change the
    // figure.
    if (TopLevelPane::OnMouseButton(down, button, doubleClick, repeatCount, position))
        return true;
    if (!down || button != MouseButton_Right || repeatCount != 0)
        return false;
    CycleInfoMode(true);
    return true;
}

bool FrameStatisticsPane::OnKeyboardKey(bool down, eKey key, unsigned int repeatCount,
                                        char character)
{
    // The pane takes its own keys before the base class, the reverse of the mouse buttons. Only a
    // first press counts, so holding T or H does not flip the setting back and forth; releases and
    // repeats go on to the base class.
    if (down && repeatCount == 0)
    {
        switch (key)
        {
        case Key_R:
            // The key counts as handled even without a collector, so R does not reach the base
            // class on its first press.
            if (m_collector != nullptr)
                m_collector->Reset();
            return true;
        case Key_T:
            // Only the flag changes; OnQueryToolTipParams reads it when the tip is next asked for.
            m_toolTipEnabled = !m_toolTipEnabled;
            return true;
        case Key_H:
            if (m_collector != nullptr)
                m_collector->EnableHistoryEvaluation(!m_collector->IsEnabledHistoryEvaluation());
            SetupToolTipText();
            return true;
        default:
            break;
        }
    }
    return TopLevelPane::OnKeyboardKey(down, key, repeatCount, character);
}

bool FrameStatisticsPane::OnQueryToolTipParams(gui::ToolTipParams& params)
{
    // While the tip is off the base class is not asked at all, and params stays as it came.
    return m_toolTipEnabled && gui::Component::OnQueryToolTipParams(params);
}

void FrameStatisticsPane::CycleInfoMode(bool forward)
{
    // Adding 7 and taking the remainder by 8 steps back by one without going below zero: 3 gives 2
    // and 0 gives 7. Forward, 7 gives 0.
    m_infoMode = eInfoMode((m_infoMode + (forward ? 1 : kNumInfoModes - 1)) % kNumInfoModes);
}

} // namespace quillomard::gui_cs0
