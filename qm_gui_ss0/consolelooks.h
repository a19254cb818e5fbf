// The looks a console and its parts are drawn with, made and registered with
// the GUI manager (which owns them) under the console's standard look names:
// the frame, its icon and text buttons (translucent, no box), the output
// background (a gradient without a frame), the command line (dark boxes, the
// console font) and the scroll bars (frames only on a grabbed thumb and a
// pressed button), as the standard set (ShaderFactory) makes them. The GUI
// manager must exist.
#pragma once

namespace quillomard::gui_ss0
{

void CreateConsoleLooks();

} // namespace quillomard::gui_ss0
