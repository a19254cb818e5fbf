// How the settings dialogs lay their controls out in a row layouter: rows of
// one height, a control and its caption a fixed gap apart, and cells at the
// control's own width, at a fixed width or at a share of the width left,
// each control at the start of its cell and centred across the row.
#pragma once

namespace quillomard::gui
{
class Component;
} // namespace quillomard::gui

namespace quillomard::gui::layouters
{
class Row;
} // namespace quillomard::gui::layouters

namespace quillomard::gui_cs0
{

inline constexpr float kSettingsRowHeight = 32.0f;
inline constexpr float kCaptionSpacing = 10.0f;

// Each appends the cell and returns the row, so calls chain.
gui::layouters::Row& OwnWidthCell(gui::layouters::Row& row, gui::Component* control);
gui::layouters::Row& SharedWidthCell(gui::layouters::Row& row, gui::Component* control,
                                     float fraction);
gui::layouters::Row& FixedWidthCell(gui::layouters::Row& row, gui::Component* control, float width);

} // namespace quillomard::gui_cs0
