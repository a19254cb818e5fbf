/*
 * Writes the current readings of six kinds of input controller as lines of text, one kind to a
 * pane. CacheHIDController narrows the controller it is given to the pane's own kind and keeps the
 * pointer, or null if it doesn't fit. DrawInfoText tests that pointer on each call and either
 * draws a single not-found text or asks the device for its values and writes them from top to
 * bottom. A labelled line is begun with StartLine, filled by an Append function and drawn before
 * the next one is begun. The orientation pane also takes keys, which act on the tracker or switch
 * the tool tip.
 */
#include "gui_cs0/devicestatepanes.h"

#include "framework/gamecontroller.h"
#include "framework/gesture.h"
#include "framework/glove.h"
#include "framework/keyboard.h"
#include "framework/mouse.h"
#include "framework/orientationtracker.h"
#include "framework/positiontracker.h"
#include "gui/manager.h"
#include "gui/renderer.h"
#include "gui_cs0/numbertext.h"
#include "mathtools/quaternion.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace quillomard::gui_cs0
{

namespace
{

// What each pane writes without its controller.
constexpr const char* kMouseNotFound = "Mouse not found";
constexpr const char* kKeyboardNotFound = "Keyboard not found";
// Used by both the position and the orientation tracker panes.
constexpr const char* kTrackerNotFound = "Tracker not found";
constexpr const char* kGloveNotFound = "Glove not found";
constexpr const char* kGameControllerNotFound = "GameController not found";

// The marks of the pressed mouse buttons, by eMouseButton.
constexpr const char* kMouseButtonMarks[] = {"L ", "R ", "M ", "X1 ", "X2"};

// The gestures and game-controller buttons listed at most.
constexpr unsigned int kMaxGestures = 4;
constexpr unsigned int kMaxButtonsShown = 8;

// The index is cast to GameController::eAxis, so the order here must follow that enum. The leading
// blanks make each label four characters long, like "Rx: ".
constexpr const char* kAxisLabels[] = {" X: ", " Y: ", " Z: ", "Rx: ", "Ry: ", "Rz: "};
// The index goes to GetSliderPosition as it is, and the length of the table sets how many sliders
// are read.
constexpr const char* kSliderLabels[] = {"Slider0: ", "Slider1: "};
constexpr const char* kPOVHatLabels[] = {"POVHat0: ", "POVHat1: "};

// By OrientationTracker::eSamplingMode; any other mode has no name.
constexpr const char* kSamplingModeNames[] = {"unknown", "euler", "quaternion"};
// In the order in which GetOrientationRaw fills its three angles. The blanks at the end bring each
// label to ten characters.
constexpr const char* kEulerLabels[] = {"RawHead:  ", "RawPitch: ", "RawRoll:  "};
// In the order x, y, z, w, the same as the components array in DrawInfoText.
constexpr const char* kQuaternionLabels[] = {
    "RawQuatX: ", "RawQuatY: ", "RawQuatZ: ", "RawQuatW: "};

// The number forms of the lines: the general one, and fixed ones with the
// sign and the padding after it.
constexpr unsigned int kGeneralDigits = 6;
// Keeps the two flags in one place, so that the callers differ only in width and precision.
void AppendSigned(std::string& text, double value, unsigned int width, unsigned int precision)
{
    AppendFixed(text, value, width, precision, true, true);
}

// Where the lines would start, and the position stays.
void DrawNotFound(gui::Renderer& renderer, const gui::Font& font, const gui::DrawTextParams& params,
                  const char* text)
{
    // The length is counted in bytes, which equals the number of characters because the not-found
    // texts are plain ASCII.
    renderer.DrawText(font, static_cast<unsigned int>(std::strlen(text)), text, params);
}

} // namespace

// ---- Mouse -------------------------------------------------------------------------

MouseStatePane::MouseStatePane(const std::string& hidControllerName, unsigned int ordinal,
                               const DrawParams& params, const gui::TextAttributes& attributes)
    : HIDControllerPane("Mouse", ordinal, hidControllerName, params, attributes)
{
    SetSize(320.0f, 250.0f);
}

// The cast gives null for a null controller as well as for one of another kind, so a mouse kept
// earlier is dropped in both cases. The pane keeps a bare pointer and doesn't delete the device.
bool MouseStatePane::CacheHIDController(HIDController* controller)
{
    m_mouse = dynamic_cast<Mouse*>(controller);
    return m_mouse != nullptr;
}

// The buttons and the wheel are written in both modes. Relative mode then adds four lines and
// returns, six in all; absolute mode adds six, which makes eight.
void MouseStatePane::DrawInfoText(gui::Renderer& renderer, const gui::Font& font,
                                  gui::DrawTextParams& params, const DrawParams&, float lineStep)
{
    if (m_mouse == nullptr)
        return DrawNotFound(renderer, font, params, kMouseNotFound);
    // Captures params by reference, so a position that DrawOneLine changes holds for the next line
    // too.
    const auto draw = [&](const std::string& line)
    {
        DrawOneLine(line, renderer, font, params, lineStep);
    };
    std::string& buttons = StartLine("Buttons: ");
    // The table's length bounds the loop, and its index becomes the button, so a new mark must
    // stand at its enum value. With buttons 0 and 2 pressed, "L M " is added.
    for (unsigned int button = 0; button < std::size(kMouseButtonMarks); ++button)
        if (m_mouse->ButtonPressed(eMouseButton(button)) != 0)
            buttons += kMouseButtonMarks[button];
    draw(buttons);
    // A pointer, because it is set to the string of each new line in turn, which a reference can't
    // be.
    std::string* line = &StartLine("Wheel: ");
    AppendDecimal(*line, m_mouse->GetDeltaWheel());
    draw(*line);
    if (m_mouse->IsActiveRelativeMode())
    {
        // The first argument starts the new line and points line at it. Both arguments are
        // evaluated before AppendDecimal begins, in whichever order, so the number goes into the
        // new line.
        AppendDecimal(*(line = &StartLine("DeltaX: ")), m_mouse->GetDeltaX());
        draw(*line);
        AppendDecimal(*(line = &StartLine("DeltaY: ")), m_mouse->GetDeltaY());
        draw(*line);
        // Set to zero first, so both have a defined value before the call fills them by reference.
        float x = 0.0f;
        float y = 0.0f;
        m_mouse->GetRelativeModeSensitivity(x, y);
        AppendGeneral(*(line = &StartLine("SensitivityX: ")), x, kGeneralDigits);
        draw(*line);
        AppendGeneral(*(line = &StartLine("SensitivityY: ")), y, kGeneralDigits);
        draw(*line);
        // Keeps the absolute-mode lines below out of relative mode.
        return;
    }
    AppendDecimal(*(line = &StartLine("PositionX: ")), m_mouse->GetPositionX());
    draw(*line);
    AppendDecimal(*(line = &StartLine("PositionY: ")), m_mouse->GetPositionY());
    draw(*line);
    AppendBool(*(line = &StartLine("SysCursorSync: ")), m_mouse->IsActiveSyncWithSystemCursor());
    draw(*line);
    AppendGeneral(*(line = &StartLine("Speed: ")), m_mouse->GetAbsoluteModeSpeed(), kGeneralDigits);
    draw(*line);
    AppendDecimal(*(line = &StartLine("AccelLevel: ")),
                  m_mouse->GetAbsoluteModeAccelerationLevel());
    draw(*line);
    float first = 0.0f;
    float second = 0.0f;
    m_mouse->GetAbsoluteModeAccelerationThresholds(first, second);
    // Both thresholds share one line, with a blank between them so that the two numbers don't run
    // together.
    line = &StartLine("AccelThresh: ");
    AppendGeneral(*line, first, kGeneralDigits);
    *line += ' ';
    AppendGeneral(*line, second, kGeneralDigits);
    draw(*line);
}

// ---- Keyboard ----------------------------------------------------------------------

KeyboardStatePane::KeyboardStatePane(const std::string& hidControllerName, unsigned int ordinal,
                                     const DrawParams& params,
                                     const gui::TextAttributes& attributes)
    : HIDControllerPane("Keyboard", ordinal, hidControllerName, params, attributes)
{
    SetSize(450.0f, 210.0f);
}

// The result of the cast replaces the old pointer even when it is null, so DrawInfoText never goes
// on with an earlier keyboard after a failed match.
bool KeyboardStatePane::CacheHIDController(HIDController* controller)
{
    m_keyboard = dynamic_cast<Keyboard*>(controller);
    return m_keyboard != nullptr;
}

// Writes six lines whatever is pressed: the mapping, four counts and the pressed key.
void KeyboardStatePane::DrawInfoText(gui::Renderer& renderer, const gui::Font& font,
                                     gui::DrawTextParams& params, const DrawParams&, float lineStep)
{
    if (m_keyboard == nullptr)
        return DrawNotFound(renderer, font, params, kKeyboardNotFound);
    const auto draw = [&](const std::string& line)
    {
        DrawOneLine(line, renderer, font, params, lineStep);
    };
    std::string* line = &StartLine("CharacterMappingEnabled: ");
    AppendBool(*line, m_keyboard->IsEnabledCharacterMapping());
    draw(*line);
    // The four counts are read while the array is built, before the first of them is drawn. The
    // order of the entries is the order of the lines.
    const std::pair<const char*, unsigned int> counts[] = {
        {"NumPressed: ", m_keyboard->NumKeysPressed()},
        {"NumDown: ", m_keyboard->NumKeysDown()},
        {"NumUp: ", m_keyboard->NumKeysUp()},
        {"NumKeyModifiersPressed: ", m_keyboard->NumKeyModifiersPressed()},
    };
    for (const auto& [label, count] : counts)
    {
        AppendDecimal(*(line = &StartLine(label)), count);
        draw(*line);
    }
    line = &StartLine("Pressed: ");
    // Goes up from code 0 and stops at the first pressed key: with codes 5 and 9 pressed, only 5
    // is named. Key_None is the end of the scan, so a key with a higher code would not be found.
    for (unsigned int code = 0; code < Key_None; ++code)
    {
        const eKey key = eKey(code);
        if (m_keyboard->KeyPressed(key) == 0)
            continue;
        char character = 0;
        m_keyboard->MapKeyToCharacter(key, character);
        *line += GetKeyName(key);
        *line += ", ";
        *line += character;
        break;
    }
    // Drawn also when the scan found nothing; the label then stands alone and the pane keeps its
    // number of lines.
    draw(*line);
}

// ---- Position tracker --------------------------------------------------------------

PositionTrackerStatePane::PositionTrackerStatePane(const std::string& hidControllerName,
                                                   unsigned int ordinal, const DrawParams& params,
                                                   const gui::TextAttributes& attributes)
    : HIDControllerPane("PositionTracker", ordinal, hidControllerName, params, attributes)
{
    SetSize(350.0f, 140.0f);
}

// False means that the controller is null or no position tracker, and the pane then shows its
// not-found text.
bool PositionTrackerStatePane::CacheHIDController(HIDController* controller)
{
    m_tracker = dynamic_cast<PositionTracker*>(controller);
    return m_tracker != nullptr;
}

void PositionTrackerStatePane::DrawInfoText(gui::Renderer& renderer, const gui::Font& font,
                                            gui::DrawTextParams& params, const DrawParams&,
                                            float lineStep)
{
    if (m_tracker == nullptr)
        return DrawNotFound(renderer, font, params, kTrackerNotFound);
    const vec3& position = m_tracker->GetPosition();
    // The values are copied with their labels, so the three lines show one reading of the
    // position.
    const std::pair<const char*, float> axes[] = {
        {"X: ", position.x}, {"Y: ", position.y}, {"Z: ", position.z}};
    for (const auto& [label, value] : axes)
    {
        std::string& line = StartLine(label);
        // The same width and precision for the three axes, and labels of equal length, give the
        // numbers the same form.
        AppendSigned(line, value, 12, 4);
        DrawOneLine(line, renderer, font, params, lineStep);
    }
}

// ---- Glove -------------------------------------------------------------------------

GloveStatePane::GloveStatePane(const std::string& hidControllerName, unsigned int ordinal,
                               const DrawParams& params, const gui::TextAttributes& attributes)
    : HIDControllerPane("Glove", ordinal, hidControllerName, params, attributes)
{
    SetSize(350.0f, 230.0f);
}

// Only the glove is replaced here; the analyzer belongs to the pane and is given the glove anew
// with each query.
bool GloveStatePane::CacheHIDController(HIDController* controller)
{
    m_glove = dynamic_cast<Glove*>(controller);
    return m_glove != nullptr;
}

// Writes the hand and the angle measurement, then a heading with the active gestures, or a
// substitute line, set in below it.
void GloveStatePane::DrawInfoText(gui::Renderer& renderer, const gui::Font& font,
                                  gui::DrawTextParams& params, const DrawParams& drawParams,
                                  float lineStep)
{
    if (m_glove == nullptr)
        return DrawNotFound(renderer, font, params, kGloveNotFound);
    const auto draw = [&](const std::string& line)
    {
        DrawOneLine(line, renderer, font, params, lineStep);
    };
    std::string* line = &StartLine("LeftHanded: ");
    AppendBool(*line, m_glove->IsLeftHanded());
    draw(*line);
    AppendBool(*(line = &StartLine("AngleMeasurement: ")), m_glove->IsSupportedAngleMeasurement());
    draw(*line);
    draw(StartLine("ActiveGestures:"));
    // Moves the lines that follow to the right by two indents; an indent of 10 gives 20. The shift
    // isn't taken back, and params is the caller's, so a line added after the gestures would start
    // from the shifted position too.
    params.position.x += 2.0f * drawParams.indent;
    unsigned int listed = 0;
    // GetNextActiveGesture isn't told which gesture came before, so the walk has to begin with
    // GetFirstActiveGesture on the same analyzer. The count is tested before drawing but raised
    // after the next gesture is fetched: with six active, four are drawn, the fifth is fetched and
    // the loop ends.
    for (const static_gestures::Gesture* gesture = m_analyzer.GetFirstActiveGesture(*m_glove);
         gesture != nullptr && listed < kMaxGestures;
         gesture = m_analyzer.GetNextActiveGesture(*m_glove), ++listed)
        draw(gesture->GetName());
    // Tells an empty list from a missing one; it is drawn with the same shift as a gesture's name.
    if (listed == 0)
        draw(StartLine("[no active gestures]"));
}

// ---- Game controller ---------------------------------------------------------------

GameControllerStatePane::GameControllerStatePane(const std::string& hidControllerName,
                                                 unsigned int ordinal, const DrawParams& params,
                                                 const gui::TextAttributes& attributes)
    : HIDControllerPane("GameController", ordinal, hidControllerName, params, attributes)
{
    SetSize(350.0f, 320.0f);
}

// As in the other panes, a controller of another kind clears the pointer instead of leaving the
// old one.
bool GameControllerStatePane::CacheHIDController(HIDController* controller)
{
    m_gameController = dynamic_cast<GameController*>(controller);
    return m_gameController != nullptr;
}

// Writes eleven lines for any game controller: the buttons, six axes, two sliders and two hats.
void GameControllerStatePane::DrawInfoText(gui::Renderer& renderer, const gui::Font& font,
                                           gui::DrawTextParams& params, const DrawParams&,
                                           float lineStep)
{
    if (m_gameController == nullptr)
        return DrawNotFound(renderer, font, params, kGameControllerNotFound);
    const auto draw = [&](const std::string& line)
    {
        DrawOneLine(line, renderer, font, params, lineStep);
    };
    std::string* line = &StartLine("Buttons: ");
    // A controller with 12 buttons is read up to index 7, one with 6 only up to index 5, so no
    // button beyond its own count is asked for.
    const unsigned int buttons = std::min(m_gameController->GetNumButtons(), kMaxButtonsShown);
    // Lists the indices of the pressed buttons, counted from 0. The limit of eight keeps each
    // index a single digit.
    for (unsigned int button = 0; button < buttons; ++button)
        if (m_gameController->ButtonPressed(button) != 0)
            AppendDecimal(*line, button);
    draw(*line);
    // One line for each label, with the label's place in the table as the axis number. The sliders
    // and hats below follow the same pattern, with the same width and precision.
    for (unsigned int axis = 0; axis < std::size(kAxisLabels); ++axis)
    {
        line = &StartLine(kAxisLabels[axis]);
        AppendSigned(*line, m_gameController->GetAxisPosition(GameController::eAxis(axis)), 10, 4);
        draw(*line);
    }
    for (unsigned int slider = 0; slider < std::size(kSliderLabels); ++slider)
    {
        line = &StartLine(kSliderLabels[slider]);
        AppendSigned(*line, m_gameController->GetSliderPosition(slider), 10, 4);
        draw(*line);
    }
    // Adding a label here also adds a read of the hat with that index.
    for (unsigned int hat = 0; hat < std::size(kPOVHatLabels); ++hat)
    {
        line = &StartLine(kPOVHatLabels[hat]);
        AppendSigned(*line, m_gameController->GetPOVHatPosition(hat), 10, 4);
        draw(*line);
    }
}

// ---- Orientation tracker -----------------------------------------------------------

OrientationTrackerStatePane::OrientationTrackerStatePane(const std::string& hidControllerName,
                                                         unsigned int ordinal,
                                                         const DrawParams& params,
                                                         const gui::TextAttributes& attributes)
    : HIDControllerPane("OrientationTracker", ordinal, hidControllerName, params, attributes)
{
    SetSize(380.0f, 270.0f);
    // Names the keys that OnKeyboardKey handles, so the two must be changed together.
    SetToolTipText("R - reset orientation\nH - reset head\nS - change sampling mode\nT - tooltip "
                   "on/off");
}

// The keys as well as the drawing depend on this pointer: while it is null, OnKeyboardKey takes
// its four keys without acting on them.
bool OrientationTrackerStatePane::CacheHIDController(HIDController* controller)
{
    m_tracker = dynamic_cast<OrientationTracker*>(controller);
    return m_tracker != nullptr;
}

// Four ability lines and the mode are written for any tracker. The Euler mode adds three lines and
// the quaternion mode four, so there are eight, nine, or five for another mode.
void OrientationTrackerStatePane::DrawInfoText(gui::Renderer& renderer, const gui::Font& font,
                                               gui::DrawTextParams& params, const DrawParams&,
                                               float lineStep)
{
    if (m_tracker == nullptr)
        return DrawNotFound(renderer, font, params, kTrackerNotFound);
    const auto draw = [&](const std::string& line)
    {
        DrawOneLine(line, renderer, font, params, lineStep);
    };
    // All four abilities are asked for before the first line is drawn, and they are written in
    // this order.
    const std::pair<const char*, bool> abilities[] = {
        {"CanSampleEuler: ", m_tracker->IsSupportedSamplingMode(OrientationTracker::EulerMode)},
        {"CanSampleQuaternion: ",
         m_tracker->IsSupportedSamplingMode(OrientationTracker::QuaternionMode)},
        {"CanResetAll: ", m_tracker->IsSupportedResetOrientation()},
        {"CanResetHead: ", m_tracker->IsSupportedResetHead()},
    };
    for (const auto& [label, able] : abilities)
    {
        std::string& line = StartLine(label);
        AppendBool(line, able);
        draw(line);
    }
    // Read once, so that the name written and the choice of the raw reading below rest on the same
    // mode.
    const OrientationTracker::eSamplingMode mode = m_tracker->GetSamplingMode();
    std::string& name = StartLine("SamplingMode: ");
    // Keeps the index inside the table of three names: a mode of 3 leaves the label without a
    // name.
    if (mode < std::size(kSamplingModeNames))
        name += kSamplingModeNames[mode];
    draw(name);
    if (mode == OrientationTracker::EulerMode)
    {
        // Zeroed first, then filled by the overload with three angles; the other overload takes a
        // quaternion.
        float angles[3] = {};
        m_tracker->GetOrientationRaw(angles[0], angles[1], angles[2]);
        for (unsigned int i = 0; i < std::size(kEulerLabels); ++i)
        {
            std::string& line = StartLine(kEulerLabels[i]);
            // A sign, three digits, the point and two decimals, as in -179.25, make seven
            // characters, the width asked for.
            AppendSigned(line, angles[i], 7, 2);
            draw(line);
        }
    }
    else if (mode == OrientationTracker::QuaternionMode)
    {
        quat q;
        m_tracker->GetOrientationRaw(q);
        // Put in an array so that one index serves both the component and its label.
        const float components[] = {q.x, q.y, q.z, q.w};
        for (unsigned int i = 0; i < std::size(kQuaternionLabels); ++i)
        {
            std::string& line = StartLine(kQuaternionLabels[i]);
            // A sign, one digit, the point and five decimals, as in -0.70711, make eight
            // characters, the width asked for.
            AppendSigned(line, components[i], 8, 5);
            draw(line);
        }
    }
}

// Acts on the first press of R, H, S or T without a key modifier. Other keys, and the releases and
// repeats of these four, go to the base class, whose answer is returned.
bool OrientationTrackerStatePane::OnKeyboardKey(bool down, eKey key, unsigned int repeatCount,
                                                char character)
{
    const bool handled = key == Key_R || key == Key_H || key == Key_S || key == Key_T;
    // A repeat count other than 0 is passed on, so holding S changes the mode once instead of
    // switching it back and forth. The manager is asked about modifiers last, only for a first
    // press of one of the four keys.
    if (!handled || !down || repeatCount != 0 || gui::Manager::Instance().IsKeyModifierPressed())
        return HIDControllerPane::OnKeyboardKey(down, key, repeatCount, character);
    // Without a tracker the four keys are taken and do nothing, T too.
    if (m_tracker == nullptr)
        return true;
    // The last branch can only be S, since other keys have left above. It goes from Euler to
    // quaternion, and from any other mode, also an unnamed one, to Euler.
    if (key == Key_T)
        m_toolTipEnabled = !m_toolTipEnabled;
    else if (key == Key_R)
        m_tracker->ResetOrientation();
    else if (key == Key_H)
        m_tracker->ResetHead();
    else
        m_tracker->SetSamplingMode(m_tracker->GetSamplingMode() == OrientationTracker::EulerMode
                                       ? OrientationTracker::QuaternionMode
                                       : OrientationTracker::EulerMode);
    // Reports the key as handled whichever of the four actions ran.
    return true;
}

// While T has switched the tip off, the answer is false and params stays untouched. Otherwise
// gui::Component decides; it is called by name, so an override in a class between it and this pane
// would be passed over.
bool OrientationTrackerStatePane::OnQueryToolTipParams(gui::ToolTipParams& params)
{
    return m_toolTipEnabled && gui::Component::OnQueryToolTipParams(params);
}

} // namespace quillomard::gui_cs0
