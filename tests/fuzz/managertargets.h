// A property of the GUI manager that the GUI fuzz targets check after every
// operation: the modal, capture, command-mode, focus and mouse-over targets
// and the active top-level component are each null, the manager's null
// target, the application or a component that lives (lives answers).
#pragma once

#include "properties.h"

#include "gui/component.h"
#include "gui/manager.h"

namespace quillomard::fuzzing
{

template <typename Lives>
void CheckManagerTargets(const gui::Manager& manager, const gui::Component* nullTarget,
                         const Lives& lives)
{
    const auto valid = [&](const gui::Component* target, bool application)
    {
        return target == nullptr || target == nullTarget || application || lives(target);
    };
    Check(valid(manager.GetModalTarget(), manager.IsModalTargetApplication()),
          "the modal target lives");
    Check(valid(manager.GetMouseCaptureTarget(), manager.IsMouseCapturedByApplication()),
          "the capture target lives");
    Check(valid(manager.GetCommandTarget(), false), "the command-mode target lives");
    Check(valid(manager.GetKeyboardFocusTarget(), manager.IsKeyboardFocusTargetApplication()),
          "the focus target lives");
    Check(valid(manager.GetMouseOverTarget(), manager.IsMouseOverTargetApplication()),
          "the mouse-over target lives");
    Check(valid(manager.GetActiveTopLevel(), false), "the active top-level component lives");
}

} // namespace quillomard::fuzzing
