// The plain message loop of a thread.
#pragma once

namespace quillomard::win_utils
{

// Takes, translates and dispatches the calling thread's messages, waiting
// when there are none, until WM_QUIT; the quit message is not dispatched.
void RunStandardMessageLoop();

} // namespace quillomard::win_utils
