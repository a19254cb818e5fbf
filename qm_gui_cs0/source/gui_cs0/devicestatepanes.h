// The six device state panes, one per controller kind, each writing its
// controller's readings below the device lines of HIDControllerPane, or its
// not-found line while it has no controller of its kind:
//
// - MouseStatePane ("Mouse"): the pressed buttons, the wheel, the deltas and
//   sensitivity in relative mode, else the position, the cursor sync, the
//   speed and the acceleration.
// - KeyboardStatePane ("Keyboard"): character mapping, the key counts and the
//   pressed key with the lowest code and its character.
// - PositionTrackerStatePane ("PositionTracker"): the position.
// - GloveStatePane ("Glove"): the hand, angle measurement and up to four
//   active standard gestures.
// - GameControllerStatePane ("GameController"): the first eight buttons, the
//   six axes, two sliders and two point-of-view hats.
// - OrientationTrackerStatePane ("OrientationTracker"): what the tracker
//   offers, its sampling mode and the raw reading of that mode; R resets the
//   orientation, H the head, S switches between Euler angles and the
//   quaternion, T the tool tip (first presses without a key modifier).
//
// Each is made with its controller name (by default the interface name), the
// ordinal, draw parameters and text attributes, and sized for its lines.
#pragma once

#include "framework/gestureanalyzer.h"
#include "gui_cs0/hidcontrollerpane.h"

#include <string>

namespace quillomard
{
class GameController;
class Glove;
class Keyboard;
class Mouse;
class OrientationTracker;
class PositionTracker;
} // namespace quillomard

namespace quillomard::gui_cs0
{

class MouseStatePane : public HIDControllerPane
{
public:
    explicit MouseStatePane(
        const std::string& hidControllerName = "Mouse", unsigned int ordinal = 0,
        const DrawParams& params = DrawParams(),
        const gui::TextAttributes& attributes = TopLevelPane::DefaultTextAttributes());

    Mouse* GetMouse() const { return m_mouse; }

protected:
    void DrawInfoText(gui::Renderer& renderer, const gui::Font& font, gui::DrawTextParams& params,
                      const DrawParams& drawParams, float lineStep) override;
    bool CacheHIDController(HIDController* controller) override;

private:
    Mouse* m_mouse = nullptr;
};

class KeyboardStatePane : public HIDControllerPane
{
public:
    explicit KeyboardStatePane(
        const std::string& hidControllerName = "Keyboard", unsigned int ordinal = 0,
        const DrawParams& params = DrawParams(),
        const gui::TextAttributes& attributes = TopLevelPane::DefaultTextAttributes());

    Keyboard* GetKeyboard() const { return m_keyboard; }

protected:
    void DrawInfoText(gui::Renderer& renderer, const gui::Font& font, gui::DrawTextParams& params,
                      const DrawParams& drawParams, float lineStep) override;
    bool CacheHIDController(HIDController* controller) override;

private:
    Keyboard* m_keyboard = nullptr;
};

class PositionTrackerStatePane : public HIDControllerPane
{
public:
    explicit PositionTrackerStatePane(
        const std::string& hidControllerName = "PositionTracker", unsigned int ordinal = 0,
        const DrawParams& params = DrawParams(),
        const gui::TextAttributes& attributes = TopLevelPane::DefaultTextAttributes());

    PositionTracker* GetPositionTracker() const { return m_tracker; }

protected:
    void DrawInfoText(gui::Renderer& renderer, const gui::Font& font, gui::DrawTextParams& params,
                      const DrawParams& drawParams, float lineStep) override;
    bool CacheHIDController(HIDController* controller) override;

private:
    PositionTracker* m_tracker = nullptr;
};

class GloveStatePane : public HIDControllerPane
{
public:
    explicit GloveStatePane(
        const std::string& hidControllerName = "Glove", unsigned int ordinal = 0,
        const DrawParams& params = DrawParams(),
        const gui::TextAttributes& attributes = TopLevelPane::DefaultTextAttributes());

    Glove* GetGlove() const { return m_glove; }

protected:
    void DrawInfoText(gui::Renderer& renderer, const gui::Font& font, gui::DrawTextParams& params,
                      const DrawParams& drawParams, float lineStep) override;
    bool CacheHIDController(HIDController* controller) override;

private:
    // The standard gestures, in their order.
    static_gestures::GestureAnalyzer m_analyzer;
    Glove* m_glove = nullptr;
};

class GameControllerStatePane : public HIDControllerPane
{
public:
    explicit GameControllerStatePane(
        const std::string& hidControllerName = "GameController", unsigned int ordinal = 0,
        const DrawParams& params = DrawParams(),
        const gui::TextAttributes& attributes = TopLevelPane::DefaultTextAttributes());

    GameController* GetGameController() const { return m_gameController; }

protected:
    void DrawInfoText(gui::Renderer& renderer, const gui::Font& font, gui::DrawTextParams& params,
                      const DrawParams& drawParams, float lineStep) override;
    bool CacheHIDController(HIDController* controller) override;

private:
    GameController* m_gameController = nullptr;
};

class OrientationTrackerStatePane : public HIDControllerPane
{
public:
    explicit OrientationTrackerStatePane(
        const std::string& hidControllerName = "OrientationTracker", unsigned int ordinal = 0,
        const DrawParams& params = DrawParams(),
        const gui::TextAttributes& attributes = TopLevelPane::DefaultTextAttributes());

    OrientationTracker* GetOrientationTracker() const { return m_tracker; }
    bool IsToolTipEnabled() const { return m_toolTipEnabled; }

protected:
    void DrawInfoText(gui::Renderer& renderer, const gui::Font& font, gui::DrawTextParams& params,
                      const DrawParams& drawParams, float lineStep) override;
    bool CacheHIDController(HIDController* controller) override;
    // R, H, S and T are taken also without a tracker.
    bool OnKeyboardKey(bool down, eKey key, unsigned int repeatCount, char character) override;
    bool OnQueryToolTipParams(gui::ToolTipParams& params) override;

private:
    bool m_toolTipEnabled = true;
    OrientationTracker* m_tracker = nullptr;
};

} // namespace quillomard::gui_cs0
