// A small pane that shows one figure of a frame statistics collector at a
// time, as a label and its value on one line: the immediate or smoothed
// frame rate or its minimum or maximum, the frame count or the total time.
// The right button and the wheel cycle the figures; R resets the collector,
// H switches its history evaluation and T switches the pane's tool tip. The
// pane's look draws its background (the top-level pane's); the pane draws
// its text on it. It keeps no collector alive: it forgets the one it shows
// when that goes, and then reads "Collector == 0" as without one. Values
// that are no number print as text ("nan", "inf").
#pragma once

#include "basetools/watchable.h"
#include "gui/textmetrics.h"
#include "gui_cs0/glyphtext.h"
#include "gui_cs0/toplevelpane.h"
#include "mathtools/color.h"
#include "mathtools/vector2.h"

#include <array>
#include <string>

namespace quillomard
{
class FrameStatisticsCollector;
} // namespace quillomard

namespace quillomard::gui_cs0
{

class FrameStatisticsPane : public TopLevelPane, public Watchable::Watcher
{
public:
    // The figure shown.
    enum eInfoMode : unsigned int
    {
        FpsImmediate = 0,
        FpsImmediateMin = 1,
        FpsImmediateMax = 2,
        FpsSmooth = 3,
        FpsSmoothMin = 4,
        FpsSmoothMax = 5,
        FrameCount = 6,
        TotalTime = 7,
    };
    static constexpr unsigned int kNumInfoModes = 8;

    struct DrawParams
    {
        DrawParams();

        // Where the label starts, in the pane.
        vec2 textPos = vec2(10.0f, 10.0f);
        // Between the label and the value.
        float labelSpacing = 10.0f;
        color4b colorNormal = color4b(255, 255, 255, 160);
        color4b colorActive = color4b(255, 255, 255, 255);
        // Wins over the active colour.
        color4b colorMouseOver = color4b(255, 255, 255, 255);
        // Decimals of the six frame rates and of the total time.
        unsigned int fpsDecimals = 2;
        unsigned int timeDecimals = 3;
    };

    // Shows the smoothed frame rate; without a title, the close button only
    // while the mouse is over the pane.
    explicit FrameStatisticsPane(
        FrameStatisticsCollector* collector = nullptr, const DrawParams& params = DrawParams(),
        const gui::TextAttributes& attributes = TopLevelPane::DefaultTextAttributes());
    ~FrameStatisticsPane() override;
    FrameStatisticsPane(const FrameStatisticsPane&) = delete;
    FrameStatisticsPane& operator=(const FrameStatisticsPane&) = delete;

    // Watched, not owned; null shows the no-collector text.
    void SetCollector(FrameStatisticsCollector* collector);
    FrameStatisticsCollector* GetCollector() const { return m_collector; }
    void SetDrawParams(const DrawParams& params) { m_drawParams = params; }
    const DrawParams& GetDrawParams() const { return m_drawParams; }
    // A value that names no figure is refused: the figure stays.
    void SetInfoMode(eInfoMode mode);
    eInfoMode GetInfoMode() const { return m_infoMode; }
    bool IsToolTipEnabled() const { return m_toolTipEnabled; }
    // The no-collector text and the eight labels in eInfoMode order, UTF-8:
    // the pane measures and draws their glyphs.
    void SetText(const std::string& noCollector, const std::string& fpsImmediate,
                 const std::string& fpsImmediateMin, const std::string& fpsImmediateMax,
                 const std::string& fpsSmooth, const std::string& fpsSmoothMin,
                 const std::string& fpsSmoothMax, const std::string& frameCount,
                 const std::string& totalTime);
    const std::string& GetNoCollectorText() const { return m_noCollectorText.GetText(); }
    const std::string& GetInfoText(eInfoMode mode) const;
    // Measured in the pane's font; 0 while it has none.
    float GetInfoTextWidth(eInfoMode mode) const;

    void OnWatchedGone(const Watchable& watched) override;

protected:
    void CalcTextWidths();
    // The keys' help, with H's line while a collector is set; asks the tool
    // tip again while the mouse is on the pane.
    void SetupToolTipText();

    void PostCacheFontHandles() override;
    void DrawSelf(gui::Renderer& renderer) override;
    bool OnMouseWheel(int delta, const vec2& position) override;
    bool OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int repeatCount,
                       const vec2& position) override;
    bool OnKeyboardKey(bool down, eKey key, unsigned int repeatCount, char character) override;
    bool OnQueryToolTipParams(gui::ToolTipParams& params) override;

private:
    // The figure after (forward) or before the one shown, around the eight.
    void CycleInfoMode(bool forward);

    DrawParams m_drawParams;
    GlyphText m_noCollectorText;
    std::array<GlyphText, kNumInfoModes> m_infoTexts;
    eInfoMode m_infoMode = FpsSmooth;
    bool m_toolTipEnabled = true;
    FrameStatisticsCollector* m_collector = nullptr;
    std::array<float, kNumInfoModes> m_infoTextWidths{};
    // The value's text, built again at each draw in the same buffer.
    std::string m_value;
};

} // namespace quillomard::gui_cs0
