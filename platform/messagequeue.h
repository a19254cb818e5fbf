// Per-thread message queues. A thread's queue appears with its first call of
// PeekMessage, GetMessage or WaitMessage and goes with the thread; posting to
// a thread without a queue fails. Posted messages come out in the order they
// were posted; a quit requested by PostQuitMessage comes after every message
// queued before it (and after later ones too, once the queue is empty).
#pragma once

#include "platform/messages.h"

namespace quillomard::platform
{

// Most messages a queue holds; a post to a full queue fails.
inline constexpr unsigned int kMessageQueueLimit = 10000;

// False when the thread has no queue or its queue is full. Wakes the thread
// when it waits for messages.
bool PostThreadMessage(unsigned int threadId, unsigned int message, WPARAM wParam, LPARAM lParam);

// The calling thread's queue: the first message, when there is one.
bool PeekMessage(MSG& msg, unsigned int removeFlags);
// Waits for the next message and takes it; false when it is WM_QUIT.
bool GetMessage(MSG& msg);
// Returns when the calling thread's queue holds a message.
void WaitMessage();
// Asks the calling thread's message loop to end with WM_QUIT (wParam = exitCode).
void PostQuitMessage(int exitCode);

} // namespace quillomard::platform
