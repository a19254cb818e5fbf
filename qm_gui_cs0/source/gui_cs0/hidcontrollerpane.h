// The base of the panes that show the live state of one input-device
// controller: the controller is the ordinal-th one (counted from 0 over the
// kernel's devices) of an interface name ("Mouse", "Keyboard", ...), looked
// up at each input-device reconfiguration the kernel reports, and the title
// reads "<name> (<ordinal>) State". Below the top-level pane's look the pane
// writes two lines about the controller's device (DirectInput in use, the
// asynchronous sample rate), then the derived pane's own lines, all read in
// one hold of the device's sampled data while the device samples on its own
// thread. The pane holds no device alive: it watches the device of its
// controller and forgets both when the device goes, as when a
// reconfiguration finds the controller gone; then the derived pane writes
// its not-found line. A change of name or ordinal retitles the pane at once
// and finds the controller at the next reconfiguration. Numbers that are no
// number print as text ("nan", "inf").
#pragma once

#include "basetools/watchable.h"
#include "framework/kernelobservers.h"
#include "gui/textmetrics.h"
#include "gui_cs0/toplevelpane.h"
#include "mathtools/color.h"
#include "mathtools/vector2.h"

#include <string>

namespace quillomard
{
class HIDController;
class HumanInterfaceDevice;
} // namespace quillomard

namespace quillomard::gui
{
class Font;
struct DrawTextParams;
} // namespace quillomard::gui

namespace quillomard::gui_cs0
{

class HIDControllerPane : public TopLevelPane, public ReconfigObserver, public Watchable::Watcher
{
public:
    struct DrawParams
    {
        DrawParams();

        // The first line's top-left corner in the pane.
        vec2 textPos = vec2(10.0f, 26.0f);
        // Steps of indentation (the glove's gesture list is two deep).
        float indent = 10.0f;
        // Added to the text height from one line to the next.
        float lineSpacing = 6.0f;
        color4b textColor = color4b(255, 255, 255, 160);
        color4b textColorActive = color4b(255, 255, 255, 255);
        // Wins over the active colour.
        color4b textColorMouseOver = color4b(255, 255, 255, 255);

        color4b ChooseTextColor(const HIDControllerPane& pane) const;
    };

    ~HIDControllerPane() override;
    HIDControllerPane(const HIDControllerPane&) = delete;
    HIDControllerPane& operator=(const HIDControllerPane&) = delete;

    const DrawParams& GetDrawParams() const { return m_drawParams; }
    void SetDrawParams(const DrawParams& params) { m_drawParams = params; }
    const std::string& GetHIDControllerName() const { return m_hidControllerName; }
    void SetHIDControllerName(const std::string& name);
    unsigned int GetControllerOrdinalNumber() const { return m_controllerOrdinalNumber; }
    void SetControllerOrdinalNumber(unsigned int ordinal);
    const std::string& GetControllerInterfaceName() const { return m_controllerInterfaceName; }
    // Null while none is bound.
    HIDController* GetHIDController() const { return m_controller; }

    void OnHIDReconfig() override;
    void OnWatchedGone(const Watchable& watched) override;

protected:
    // Registers with the kernel as reconfiguration observer; no controller
    // until the next input-device reconfiguration.
    HIDControllerPane(const std::string& controllerInterfaceName, unsigned int ordinal,
                      const std::string& hidControllerName, const DrawParams& params,
                      const gui::TextAttributes& attributes);

    void SetControllerInterfaceName(const std::string& name) { m_controllerInterfaceName = name; }
    void UpdatePaneTitle();
    // Draws the text's glyphs (the text is UTF-8, utf8glyphs.h, as device and
    // gesture names are) and moves the position down by lineStep.
    void DrawOneLine(const std::string& text, gui::Renderer& renderer, const gui::Font& font,
                     gui::DrawTextParams& params, float lineStep);
    // The derived panes' reusable line: cleared, with the label.
    std::string& StartLine(const char* label);

    void PostCacheFontHandles() override;
    void DrawSelf(gui::Renderer& renderer) override;

    // The derived pane's lines, from params' position on; with the device's
    // sampled data held while it samples asynchronously.
    virtual void DrawInfoText(gui::Renderer& renderer, const gui::Font& font,
                              gui::DrawTextParams& params, const DrawParams& drawParams,
                              float lineStep);
    virtual void RecalcInfoTextCache();
    // Keeps the controller as the derived pane's kind, null when it is of
    // another kind or null; true when kept.
    virtual bool CacheHIDController(HIDController* controller);

private:
    // Binds to the controller (null: none) and watches its device.
    void Bind(HIDController* controller);

    std::string m_hidControllerName;
    DrawParams m_drawParams;
    std::string m_controllerInterfaceName;
    unsigned int m_controllerOrdinalNumber = 0;
    HIDController* m_controller = nullptr;
    HumanInterfaceDevice* m_device = nullptr;
    std::string m_line;
    // The glyphs of the line being drawn; the storage stays from draw to draw.
    std::string m_glyphs;
};

} // namespace quillomard::gui_cs0
