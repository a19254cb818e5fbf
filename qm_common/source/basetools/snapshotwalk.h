// A walk over a list of pointers whose calls may change the list: it hands
// out, in order, each item the list held when the walk started that is still
// in the list when its turn comes. Items added meanwhile are not handed out,
// removed (and so deleted) ones are never touched, and none is handed out
// twice. Items are told apart by address only: an item removed, deleted and
// replaced by a new one at the same address during the walk is taken for the
// old one. The snapshot is the caller's, so a caller that walks often keeps
// its capacity; the list must outlive the walk.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace quillomard
{

template <typename T>
class SnapshotWalk
{
public:
    SnapshotWalk(const std::vector<T*>& list, std::vector<T*>& snapshot)
        : m_list(list), m_snapshot(snapshot)
    {
        m_snapshot.assign(list.begin(), list.end());
    }
    SnapshotWalk(const SnapshotWalk&) = delete;
    SnapshotWalk& operator=(const SnapshotWalk&) = delete;

    // The next item of the snapshot that is still listed; null at the end.
    T* Next()
    {
        while (m_index < m_snapshot.size())
        {
            T* const item = m_snapshot[m_index++];
            if (IsListed(item))
                return item;
        }
        return nullptr;
    }

    // Whether the item is in the list now (after a call, say).
    bool IsListed(const T* item) const
    {
        return std::find(m_list.begin(), m_list.end(), item) != m_list.end();
    }

private:
    const std::vector<T*>& m_list;
    std::vector<T*>& m_snapshot;
    std::size_t m_index = 0;
};

} // namespace quillomard
