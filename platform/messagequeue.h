// Per-thread message queues. A thread's queue appears with its first call of
// PeekMessage, GetMessage or WaitMessage (or its first window) and goes with
// the thread; posting to a thread without a queue fails.
//
// A retrieval looks, in this order, at: messages sent from other threads
// (their window procedures run inside the call and nothing is returned for
// them), posted messages in the order they were posted, the quit request
// (so WM_QUIT comes after every message queued before it), WM_PAINT for a
// window of the thread with an invalid area, and WM_TIMER for a due timer.
// WM_PAINT stays until the window is validated; a due timer gives one
// WM_TIMER and is due again one interval after it was taken.
#pragma once

#include "platform/messages.h"

#include <functional>
#include <memory>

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
// Returns when the calling thread's queue holds a message, or once it ran
// work another thread handed to it (a message sent to one of its windows).
void WaitMessage();
// Asks the calling thread's message loop to end with WM_QUIT (wParam = exitCode).
void PostQuitMessage(int exitCode);

// The window layer's access to the queues. Not for other callers.
namespace detail
{

// Work that one thread hands to another thread's queue: it runs on that
// thread inside its next (or current) message call. Abandon runs instead when
// the thread ends with the work still queued.
class QueueTask
{
public:
    virtual ~QueueTask();
    virtual void Run() = 0;
    virtual void Abandon() = 0;
};

// Creates the calling thread's queue when it has none.
void EnsureMessageQueue();
// Posts a complete record (window, time and point included); front puts it
// before every other posted message. False as PostThreadMessage.
bool PostQueueMessage(unsigned int threadId, const MSG& msg, bool front);
bool PostQueueTask(unsigned int threadId, std::shared_ptr<QueueTask> task);
// Runs the calling thread's incoming tasks until done() is true; done is
// checked again after every task and whenever WakeQueue wakes the thread.
void RunTasksUntil(const std::function<bool()>& done);
// Wakes the thread when it waits in a message call.
void WakeQueue(unsigned int threadId);

// Whether the thread's queue offers WM_PAINT for the window.
void SetQueuePaint(unsigned int threadId, HWND hwnd, bool pending);
// A window timer of the thread: WM_TIMER with wParam = id and lParam = the
// procedure (0 for none) every elapse milliseconds. A timer of the same window
// and id is replaced. False when the thread has no queue.
bool SetQueueTimer(unsigned int threadId, HWND hwnd, std::uintptr_t id, unsigned int elapse,
                   LPARAM procedure);
bool KillQueueTimer(unsigned int threadId, HWND hwnd, std::uintptr_t id);
// Removes the window's posted messages, paint request and timers.
void PurgeQueueWindow(unsigned int threadId, HWND hwnd);

// Called on the retrieving thread for every message from
// kFirstRetrievalWatched to kLastRetrievalWatched (the key and mouse
// messages) taken out of its queue (not for peeks that leave it); the window
// layer keeps the keyboard state and the cursor here. Other messages skip
// the call: it does nothing with them.
inline constexpr unsigned int kFirstRetrievalWatched = 0x0100; // WM_KEYDOWN
inline constexpr unsigned int kLastRetrievalWatched = 0x020C;  // WM_XBUTTONUP
void OnMessageRetrieved(const MSG& msg);

} // namespace detail

} // namespace quillomard::platform
