// An object that others point to without owning it (an input device, a
// statistics collector). Its watchers hear from its destructor that it goes,
// and forget their pointers to it and to its parts: by then the derived parts
// are gone, so a watcher reads nothing of it. A watcher that goes first
// leaves with RemoveWatcher. A copy starts unwatched. Watching belongs to
// the thread that creates and deletes the objects (the kernel thread).
#pragma once

#include <vector>

namespace quillomard
{

class Watchable
{
public:
    class Watcher
    {
    public:
        virtual void OnWatchedGone(const Watchable& watched) = 0;

    protected:
        Watcher() = default;
        Watcher(const Watcher&) = default;
        Watcher& operator=(const Watcher&) = default;
        ~Watcher() = default;
    };

    // Once per watcher; the list grows only here.
    void AddWatcher(Watcher& watcher);
    // An unknown watcher is passed over.
    void RemoveWatcher(Watcher& watcher);
    bool IsWatchedBy(const Watcher& watcher) const;

protected:
    Watchable() = default;
    Watchable(const Watchable&) {}
    Watchable& operator=(const Watchable&) { return *this; }
    // Tells every watcher, in the order they came.
    ~Watchable();

private:
    std::vector<Watcher*> m_watchers;
};

} // namespace quillomard
