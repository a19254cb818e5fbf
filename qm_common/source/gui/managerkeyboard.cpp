// The manager's keyboard dispatch: the focus fall-back, the cycle keys, key
// messages up the focus chain and the repeat of a held key.
#include "gui/manager.h"

#include "framework/keyboard.h"
#include "framework/mouse.h"
#include "gui/component.h"
#include "gui/componentlink.h"
#include "gui/managertargets.h"
#include "gui/messages.h"

#include <cstring>

namespace quillomard::gui
{

namespace
{

// The settings store any modifier code; one beyond the three is never pressed.
bool ModifierPressed(const Keyboard& keyboard, eKeyModifier modifier)
{
    return modifier <= KeyModifier_Alt && keyboard.KeyModifierPressed(modifier) != 0;
}

} // namespace

void Manager::DispatchKeyboardEvents()
{
    Keyboard& keyboard = *m_keyboard;

    // A disabled or hidden focus target hands the focus on; a chain that
    // wants none leaves it where it is, and the query is repeated next time.
    if (!m_keyboardFocusTarget->IsEnabled())
    {
        Component* const parent = m_keyboardFocusTarget->GetParent();
        ChangeKeyboardFocusTarget(parent != nullptr ? *parent : *m_applicationAdapter, false,
                                  MouseButton_None);
    }
    if (!m_keyboardFocusTarget->IsBranchVisible())
        ChangeKeyboardFocusTarget(*m_applicationAdapter, false, MouseButton_None);

    // What went down and up, and what is pressed now. A key seen pressed at
    // the last dispatch that no longer is counts as going up even when the
    // keyboard reports no release: a failed read clears its states.
    // A keyboard without a key pressed, down or up, after a dispatch that saw
    // none pressed, has nothing to tell: the walk over the keys is skipped.
    m_numKeysDown = 0;
    m_numKeysUp = 0;
    const bool anyKeyWasPressed =
        std::memchr(m_keysPressed.data(), true, m_keysPressed.size()) != nullptr;
    if (anyKeyWasPressed || keyboard.KeyPressed() || keyboard.KeyDown() || keyboard.KeyUp())
    {
        for (std::uint32_t code = 0; code < kNumKeys; ++code)
        {
            const eKey key = eKey(code);
            const bool pressed = keyboard.KeyPressed(key) != 0;
            const bool down = keyboard.KeyDown(key) != 0;
            const bool up =
                !down && (keyboard.KeyUp(key) != 0 || (m_keysPressed[code] && !pressed));
            m_keysPressed[code] = pressed;
            if (down)
                m_keysDown[m_numKeysDown++] = KeyEvent{key, 0};
            else if (up)
                m_keysUp[m_numKeysUp++] = KeyEvent{key, 0};
        }
    }

    // The cycle key activates the next (previous) member of the cycle queue,
    // and nothing else happens in that frame.
    if (m_cycleKeysEnabled && m_cycleKey < kNumKeys && keyboard.KeyDown(m_cycleKey) != 0 &&
        (m_cycleModifier == KeyModifier_None || ModifierPressed(keyboard, m_cycleModifier)))
    {
        CycleQueueActivate(!ModifierPressed(keyboard, m_reverseModifier));
        return;
    }

    if (m_characterData)
    {
        const auto map = [&keyboard](KeyEvent& event)
        {
            char character = 0;
            if (keyboard.MapKeyToCharacter(event.key, character))
                event.character = character;
        };
        for (std::uint32_t i = 0; i < m_numKeysDown; ++i)
            map(m_keysDown[i]);
        for (std::uint32_t i = 0; i < m_numKeysUp; ++i)
            map(m_keysUp[i]);
    }

    if (m_numKeysDown > 0)
    {
        for (std::uint32_t i = 0; i < m_numKeysDown; ++i)
            NotifyKeyboardKey(m_keysDown[i].key, true, 0, m_keysDown[i].character);
        m_keyRepeat = KeyRepeatState{m_keysDown[0].key, m_keysDown[0].character, 0, 0.0f, 0.0f};
    }
    else if (m_keyRepeat.key != Key_None)
    {
        // At most one repeat per frame: the first after the delay, the next
        // ones each time the held time has grown by the interval.
        KeyRepeatState& repeat = m_keyRepeat;
        repeat.heldTime = static_cast<float>(repeat.heldTime + m_frameTimeDelta);
        if (keyboard.KeyPressed(repeat.key) != 0)
        {
            const float interval = static_cast<float>(repeat.count == 0 ? m_keyboardRepeatDelay
                                                                        : m_keyboardRepeatInterval);
            if (interval + repeat.lastRepeatTime <= repeat.heldTime)
            {
                repeat.lastRepeatTime = repeat.heldTime;
                ++repeat.count;
                NotifyKeyboardKey(repeat.key, true, repeat.count, repeat.character);
            }
        }
        else
        {
            repeat.key = Key_None;
        }
    }

    for (std::uint32_t i = 0; i < m_numKeysUp; ++i)
        NotifyKeyboardKey(m_keysUp[i].key, false, 0, m_keysUp[i].character);
}

// A receiver deleted by its own handler ends the chain: its ancestors are no
// longer known.
void Manager::NotifyKeyboardKey(eKey key, bool down, unsigned int repeatCount, char character)
{
    Message_KeyboardKey message(key, down, repeatCount, character);
    Component* receiver = m_keyboardFocusTarget;
    while (receiver != nullptr)
    {
        const ComponentLink<> guard(receiver);
        if (receiver->DispatchMessage(message) || guard == nullptr)
            return;
        receiver = receiver->GetParent();
    }
}

void Manager::ResetKeyboardRepeat()
{
    m_keyRepeat = KeyRepeatState{Key_None, 0, 0, 0.0f, 0.0f};
}

} // namespace quillomard::gui
