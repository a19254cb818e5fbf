/*
 * Finds the window area below the docked menu bars and moves top-level components into it, working
 * the area out anew on each call.
 */
#include "gui_cs0/workarea.h"

#include "gui/axiswise.h"
#include "gui/manager.h"
#include "gui_cs0/menubar.h"

#include <algorithm>

namespace quillomard::gui_cs0
{

gui::Rectangle CalcWorkArea(const vec2& windowSize)
{
    const gui::Manager& manager = gui::Manager::Instance();
    float top = 0.0f;
    for (unsigned int i = 0; i < manager.GetNumTopLevelComponents(); ++i)
    {
        const auto* bar = dynamic_cast<const MenuBar*>(manager.GetTopLevelComponent(i));
        if (bar != nullptr && bar->IsVisible() && bar->IsDocked())
            top = std::max(top, bar->CalcEndPositionY());
    }
    // Bars reaching below the window's bottom leave a height of 0, not a negative one.
    top = std::min(top, windowSize.y);
    return gui::Rectangle(0.0f, top, windowSize.x, windowSize.y - top);
}

void KeepInWorkArea(gui::Component& component, float bandHeight)
{
    const gui::Manager& manager = gui::Manager::Instance();
    if (!component.IsTopLevel() || manager.GetVideoRenderer() == nullptr)
        return;
    const gui::Rectangle area = CalcWorkArea(manager.GetWindowSize());
    const vec2 start(area.x, area.y);
    const vec2 band(component.GetSize().x, std::min(bandHeight, component.GetSize().y));
    // The last allowed position: an 800 x 600 window with bars down to 20 and a 300 x 24 band give
    // (500, 576).
    const vec2 end = start + vec2(area.width, area.height) - band;
    component.SetPosition(gui::ClampPerAxis(component.GetPosition(), start, end));
}

} // namespace quillomard::gui_cs0
