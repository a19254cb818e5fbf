// Event objects: signalled or not, reset by hand (manual reset) or by the one
// waiter each signal releases (auto reset). Named events are process-local:
// creating an event under a name that another open event of this process
// carries opens that event, and both handles then share its mode and state.
#pragma once

#include <string>

namespace quillomard::platform
{

struct EventObject;
using EventHandle = EventObject*;

// Wait time without a limit, and the results of a wait.
inline constexpr unsigned int INFINITE = 0xFFFFFFFF;
inline constexpr unsigned int WAIT_OBJECT_0 = 0x00000000;
inline constexpr unsigned int WAIT_TIMEOUT = 0x00000102;
inline constexpr unsigned int WAIT_FAILED = 0xFFFFFFFF;

// An empty name creates an unnamed event. alreadyExisted (optional) tells
// whether a named event was opened rather than created. Null on failure.
EventHandle CreateEvent(bool manualReset, bool initialState, const std::string& name,
                        bool* alreadyExisted = nullptr);
bool SetEvent(EventHandle event);
bool ResetEvent(EventHandle event);
// WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED for a null handle. A wait that
// finds an auto-reset event signalled resets it.
unsigned int WaitForSingleObject(EventHandle event, unsigned int milliseconds);
bool CloseHandle(EventHandle event);

} // namespace quillomard::platform
