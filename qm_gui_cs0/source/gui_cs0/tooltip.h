// The tool tip of the component under the mouse. An application makes one
// and registers it with the GUI manager as the provider of the tool-tip
// service (1). After each frame's input dispatch it asks the component under
// the mouse for its tool tip (service command 5 with a ToolTipParams record)
// once the mouse has rested there for the minimum hover time, or at once
// while a tool tip shows. A component that answers with a text gets a box
// with it just below the cursor (above the mouse when it would not fit
// below), kept inside the window; the box fades in, stays while the mouse
// stays in the component's area, and fades out when the mouse leaves that
// area or a key or mouse button goes down. A component is asked once until
// the mouse was over another one, or until service command 2 reaches the
// tool tip (a component whose tool tip changed sends it).
//
// The tool tip is a ghost, stays out of the cycle queue and starts hidden.
// Its size is its text measured with its look's own text attributes, plus
// the margins, at least the minimum size of the last answer. Its look,
// "cs0/ToolTip", draws it with its translucency as alpha.
#pragma once

#include "gui/baseshader.h"
#include "gui/component.h"
#include "gui/messages.h"
#include "gui/rectangle.h"
#include "gui_cs0/widgettext.h"
#include "mathtools/vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillomard::gui_cs0
{

class ToolTip : public gui::Component
{
public:
    // What draws tool tips; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    struct GeomParams
    {
        // Between the text block and the box's edges, on each side.
        vec2 margin = vec2(4.0f, 4.0f);
    };

    ToolTip();
    ~ToolTip() override;
    ToolTip(const ToolTip&) = delete;
    ToolTip& operator=(const ToolTip&) = delete;

    // Seconds; stored as given.
    void SetMinHoverTime(double seconds) { m_minHoverTime = seconds; }
    double GetMinHoverTime() const { return m_minHoverTime; }
    // Seconds; a negative time or NaN is stored as 0, which fades at once, as
    // does a time too short for its rate to be a float. An endless time never
    // fades.
    void SetFadeTimes(double fadeIn, double fadeOut);
    void GetFadeTimes(double& fadeIn, double& fadeOut) const;

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetGeomParams(const GeomParams& params);

    // Cut into lines as WidgetText says, every line measuring 0, and measured
    // at once (without a look or its font the lines stay at 0); the minimum
    // size of the last answer no longer holds.
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_text.GetText(); }
    const std::vector<std::string>& GetTextLines() const { return m_text.GetLines(); }
    // The glyphs of each line, one per character, what the look draws.
    const std::vector<std::string>& GetTextGlyphLines() const { return m_text.GetGlyphLines(); }
    unsigned int GetNumTextLines() const { return m_text.GetNumLines(); }
    // Indexes below GetNumTextLines; not checked.
    const std::string& GetTextLine(unsigned int index) const { return m_text.GetLine(index); }
    float GetTextLineWidth(unsigned int index) const { return m_text.GetLineWidth(index); }
    const vec2& GetTextSize() const { return m_text.GetSize(); }

    // 0 (transparent) to 255: the fade level now.
    unsigned char GetTranslucency() const { return m_translucency; }

    // Shows the box at the position (kept inside the window) for the area
    // (window coordinates) and fades it in, from where it is when it shows
    // already.
    void Show(const vec2& position, const vec2& areaPosition, const vec2& areaSize);
    void Hide();

protected:
    void UpdateTranslucencyCache();

    // Command 2 of the service forgets the components asked.
    bool HandleMessage(gui::Message& message) override;
    // Fades while visible.
    void ServiceProviderPreEventDispatch(double timeDelta) override;
    // Asks the component under the mouse.
    void ServiceProviderPostEventDispatch(double timeDelta) override;
    // Without a look or its font, the size and the measures stay as they were.
    void RecalcSize() override;
    bool CheckShader(const gui::BaseShader* shader) const override;

private:
    // A component the tip remembers, by its life serial too: a component made
    // where a deleted one was is another component.
    struct Target
    {
        const gui::Component* component = nullptr;
        std::uint64_t lifeSerial = 0;

        bool operator==(const Target&) const = default;
    };

    enum eFadeState
    {
        e_fade_in = 0,
        e_shown = 1,
        e_fade_out = 2,
    };

    GeomParams m_geomParams;
    WidgetText m_text;
    double m_minHoverTime = 0.5;
    double m_fadeInTime = 0.0;
    double m_fadeOutTime = 0.0;
    eFadeState m_fadeState = e_shown;
    float m_fadeLevel = 0.0f;
    gui::Rectangle m_hoverArea{0.0f, 0.0f, 0.0f, 0.0f};
    // Under the mouse at the last check, and asked last.
    Target m_lastTarget;
    Target m_queriedTarget;
    // Per second; negative: at once.
    float m_fadeInRate = -1.0f;
    float m_fadeOutRate = -1.0f;
    unsigned char m_translucency = 0;
    // What a query carries to the component and back.
    gui::ToolTipParams m_toolTipParams;
    // The box is never smaller.
    vec2 m_minimumSize = vec2::ZERO;
};

} // namespace quillomard::gui_cs0
