#include "platform/event.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace quillomard::platform
{

namespace
{

struct EventState
{
    std::mutex mutex;
    std::condition_variable signal;
    bool manualReset = false;
    bool signalled = false;
    std::string name;
};

// Named events of the process; an entry lives while a handle refers to it.
struct NamedEvents
{
    std::mutex mutex;
    std::unordered_map<std::string, std::weak_ptr<EventState>> byName;
};

// Never destroyed, so that events closed during static destruction still find it.
NamedEvents& Names()
{
    static NamedEvents* names = new NamedEvents;
    return *names;
}

} // namespace

struct EventObject
{
    std::shared_ptr<EventState> state;
};

EventHandle CreateEvent(bool manualReset, bool initialState, const std::string& name,
                        bool* alreadyExisted)
{
    if (alreadyExisted)
        *alreadyExisted = false;
    auto create = [&]
    {
        auto state = std::make_shared<EventState>();
        state->manualReset = manualReset;
        state->signalled = initialState;
        state->name = name;
        return state;
    };
    if (name.empty())
        return new EventObject{create()};

    NamedEvents& names = Names();
    std::lock_guard lock(names.mutex);
    std::weak_ptr<EventState>& entry = names.byName[name];
    if (std::shared_ptr<EventState> existing = entry.lock())
    {
        if (alreadyExisted)
            *alreadyExisted = true;
        return new EventObject{existing};
    }
    std::shared_ptr<EventState> state = create();
    entry = state;
    return new EventObject{state};
}

bool SetEvent(EventHandle event)
{
    if (!event)
        return false;
    // A waiter released here may close the event before this call returns:
    // keep the state alive until the lock is given back.
    const std::shared_ptr<EventState> keep = event->state;
    EventState& state = *keep;
    std::lock_guard lock(state.mutex);
    state.signalled = true;
    if (state.manualReset)
        state.signal.notify_all();
    else
        state.signal.notify_one();
    return true;
}

bool ResetEvent(EventHandle event)
{
    if (!event)
        return false;
    EventState& state = *event->state;
    std::lock_guard lock(state.mutex);
    state.signalled = false;
    return true;
}

unsigned int WaitForSingleObject(EventHandle event, unsigned int milliseconds)
{
    if (!event)
        return WAIT_FAILED;
    EventState& state = *event->state;
    std::unique_lock lock(state.mutex);
    auto signalled = [&state]
    {
        return state.signalled;
    };
    if (milliseconds == INFINITE)
        state.signal.wait(lock, signalled);
    else if (!state.signal.wait_for(lock, std::chrono::milliseconds(milliseconds), signalled))
        return WAIT_TIMEOUT;
    if (!state.manualReset)
        state.signalled = false;
    return WAIT_OBJECT_0;
}

bool CloseHandle(EventHandle event)
{
    if (!event)
        return false;
    if (!event->state->name.empty())
    {
        // Under the names lock nobody can open the event between the last
        // close and the removal of its entry.
        NamedEvents& names = Names();
        std::lock_guard lock(names.mutex);
        if (event->state.use_count() == 1)
            names.byName.erase(event->state->name);
        delete event;
        return true;
    }
    delete event;
    return true;
}

} // namespace quillomard::platform
