#include "headlessscript.h"

#include "examplegui.h"

#include "gui/component.h"
#include "gui_cs0/menuitem.h"
#include "gui_cs0/menutitle.h"
#include "platform/window/constants.h"

#include <cmath>
#include <iterator>

namespace example
{

namespace
{

using namespace quillomard;

enum eStepKind
{
    // The pointer to the centre of the menu title or item named.
    e_sk_point_at,
    e_sk_press,
    e_sk_release,
    // The key held before goes up, this one down.
    e_sk_key,
    // The held key goes up (so the next press of it is a new one).
    e_sk_key_up,
    // The held key goes up and the pointer goes back to rest.
    e_sk_rest,
};

struct ScriptStep
{
    eStepKind kind;
    const char* target = nullptr;
    unsigned int key = 0;
};

const ScriptStep kScript[] = {
    // Escape closes the menu; the run goes on.
    {e_sk_point_at, "Settings"},
    {e_sk_press},
    {e_sk_release},
    {e_sk_key, nullptr, platform::VK_ESCAPE},
    {e_sk_key_up},
    {e_sk_point_at, "Settings"},
    {e_sk_press},
    {e_sk_release},
    {e_sk_point_at, "Video..."},
    {e_sk_press},
    {e_sk_release},
    {e_sk_key, nullptr, kConsoleKey},
    {e_sk_key, nullptr, 'H'},
    {e_sk_key, nullptr, 'E'},
    {e_sk_key, nullptr, 'L'},
    {e_sk_key, nullptr, 'P'},
    {e_sk_key, nullptr, platform::VK_RETURN},
    // A delayed screenshot, without the console.
    {e_sk_key, nullptr, 'S'},
    {e_sk_key, nullptr, 'C'},
    {e_sk_key, nullptr, 'R'},
    {e_sk_key, nullptr, 'E'},
    {e_sk_key_up},
    {e_sk_key, nullptr, 'E'},
    {e_sk_key, nullptr, 'N'},
    {e_sk_key, nullptr, 'S'},
    {e_sk_key, nullptr, 'H'},
    {e_sk_key, nullptr, 'O'},
    {e_sk_key, nullptr, 'T'},
    {e_sk_key, nullptr, platform::VK_RETURN},
    {e_sk_rest},
};

const gui::Component* FindMenuEntry(const ExampleGUI& gui, const char* text)
{
    if (const gui::Component* title = gui.FindMenuTitle(text))
        return title;
    return gui.FindMenuItem(text);
}

} // namespace

HeadlessScript::HeadlessScript(const ExampleGUI& gui, platform::HWND window, int restX, int restY)
    : m_gui(gui), m_window(window), m_restX(restX), m_restY(restY), m_x(restX), m_y(restY)
{
}

unsigned int HeadlessScript::GetNumSteps()
{
    return static_cast<unsigned int>(std::size(kScript));
}

void HeadlessScript::Play(unsigned int index)
{
    if (index >= GetNumSteps())
        return;
    const ScriptStep& step = kScript[index];
    const platform::LPARAM at = platform::MAKELPARAM(m_x, m_y);
    switch (step.kind)
    {
    case e_sk_point_at:
        if (const gui::Component* entry = FindMenuEntry(m_gui, step.target))
        {
            const vec2 centre = entry->GetAbsolutePosition() + entry->GetSize() * 0.5f;
            PointAt(static_cast<int>(std::lround(centre.x)),
                    static_cast<int>(std::lround(centre.y)));
        }
        break;
    case e_sk_press:
        platform::PostMessage(m_window, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, at);
        break;
    case e_sk_release:
        platform::PostMessage(m_window, platform::WM_LBUTTONUP, 0, at);
        break;
    case e_sk_key:
        ReleaseKey();
        // Repeat count 1, the key up before.
        platform::PostMessage(m_window, platform::WM_KEYDOWN, step.key, 1);
        m_heldKey = step.key;
        break;
    case e_sk_key_up:
        ReleaseKey();
        break;
    case e_sk_rest:
        ReleaseKey();
        PointAt(m_restX, m_restY);
        break;
    }
}

void HeadlessScript::PointAt(int x, int y)
{
    m_x = x;
    m_y = y;
    platform::PostMessage(m_window, platform::WM_MOUSEMOVE, 0, platform::MAKELPARAM(x, y));
}

void HeadlessScript::ReleaseKey()
{
    if (m_heldKey == 0)
        return;
    // Repeat count 1, the key down before, going up.
    platform::PostMessage(m_window, platform::WM_KEYUP, m_heldKey, 1 | 3L << 30);
    m_heldKey = 0;
}

} // namespace example
