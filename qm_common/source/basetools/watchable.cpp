#include "basetools/watchable.h"

#include <algorithm>
#include <utility>

namespace quillomard
{

void Watchable::AddWatcher(Watcher& watcher)
{
    if (!IsWatchedBy(watcher))
        m_watchers.push_back(&watcher);
}

void Watchable::RemoveWatcher(Watcher& watcher)
{
    m_watchers.erase(std::remove(m_watchers.begin(), m_watchers.end(), &watcher), m_watchers.end());
}

bool Watchable::IsWatchedBy(const Watcher& watcher) const
{
    return std::find(m_watchers.begin(), m_watchers.end(), &watcher) != m_watchers.end();
}

Watchable::~Watchable()
{
    // Taken out first: a watcher that leaves while it is told changes nothing here.
    const std::vector<Watcher*> watchers = std::exchange(m_watchers, {});
    for (Watcher* watcher : watchers)
        watcher->OnWatchedGone(*this);
}

} // namespace quillomard
