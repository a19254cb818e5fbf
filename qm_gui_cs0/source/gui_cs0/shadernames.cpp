/*
 * Turns a look slot into its name by using the enumerator's value as the index into a constant
 * table. The table and the enum must therefore list the slots in the same order.
 */
#include "gui_cs0/shadernames.h"

#include <iterator>

namespace quillomard::gui_cs0
{

namespace
{

// In slot order.
constexpr const char* kNames[] = {
    "cs0/Dummy",
    "cs0/Label.Static",
    "cs0/Label.Active",
    "cs0/Label.Link",
    "cs0/TextButton.Press",
    "cs0/TextButton.Push",
    "cs0/TextButton.Toggle",
    "cs0/IconButton.Press",
    "cs0/IconButton.Push",
    "cs0/IconButton.Toggle",
    "cs0/CheckBox",
    "cs0/RadioButton",
    "cs0/EditBox",
    "cs0/ComboBox",
    "cs0/ScrollBar",
    "cs0/HorzSeparator",
    "cs0/HorzTextSeparator",
    "cs0/ControlGroupFrame",
    "cs0/LogoSpinner",
    "cs0/ToolTip",
    "cs0/RubberBand",
    "cs0/MenuBar",
    "cs0/MenuBar/IconButton.BarControl",
    "cs0/MenuTitle",
    "cs0/MenuPane",
    "cs0/MenuSeparator",
    "cs0/MenuItem",
    "cs0/PixelOffsetControlPane",
    "cs0/PixelOffsetControlPane/IconButton",
    "cs0/PixelOffsetControlPane/Label",
    "cs0/PropertyTab",
    "cs0/PropertyPage",
    "cs0/Console/OutputBgr",
    "cs0/Console/EditBox",
    "cs0/Console/ScrollBar",
    "cs0/TopLevelFrame",
    "cs0/TopLevelFrame/IconButton.FrameControl.Push",
    "cs0/TopLevelFrame/IconButton.FrameControl.Toggle",
    "cs0/TopLevelFrame/TextButton.FrameControl.Push",
    "cs0/TopLevelFrame/TextButton.FrameControl.Toggle",
    "cs0/TopLevelPane",
    "cs0/TopLevelPane/IconButton.PaneControl",
    "cs0/Overlay/Label.Static",
    "cs0/Overlay/TextButton.Press",
    "cs0/Overlay/TextButton.Push",
    "cs0/Overlay/TextButton.Toggle",
    "cs0/Overlay/IconButton.Press",
    "cs0/Overlay/IconButton.Push",
    "cs0/Overlay/IconButton.Toggle",
    "cs0/Overlay/CheckBox",
};

// This catches a missing or surplus name, but not two names that changed places: a new slot has to
// go to the same position in both lists, or the slots after it get their neighbours' looks.
static_assert(std::size(kNames) == e_shader_count, "every slot has its name");

} // namespace

std::string DefaultShaderName(eShader slot)
{
    // The enum is unsigned, so one upper bound is enough. Slot 14 gives "cs0/ScrollBar";
    // e_shader_count, which is 50, gives the empty string.
    return slot < std::size(kNames) ? kNames[slot] : std::string();
}

} // namespace quillomard::gui_cs0
