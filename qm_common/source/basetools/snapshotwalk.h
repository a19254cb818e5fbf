// A walk over a list of pointers whose calls may change the list (an
// observer deleting itself, registering another): it hands out, in order,
// each item the list held when the walk started that is still in the list
// when its turn comes. Items added meanwhile wait for the next walk, removed
// (and so deleted) ones are never touched, none is handed out twice, and an
// item moved or removed and added again is handed out once, in its old turn.
// The list may change in any way, even be cleared or reassigned. Items are
// told apart by address only: one removed, deleted and replaced by a new one
// at the same address during the walk is taken for the old one.
//
// The snapshot lives in one scratch stack per thread that only grows, so a
// walk allocates nothing once the stack is large enough. Walks may nest (a
// call that walks the same list again) and end in reverse order of their
// start, as scoped objects do. The list must outlive every call of Next and
// IsListed: when a call deletes the list's owner, the caller calls neither
// again and lets the walk end, which touches only the scratch stack (and the
// flag below).
#pragma once

#include "basetools/assertion.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace quillomard
{

namespace snapshot_walk
{

// This thread's scratch stack.
std::vector<const void*>& Scratch();

} // namespace snapshot_walk

template <typename T>
class SnapshotWalk
{
public:
    explicit SnapshotWalk(const std::vector<T*>& list) : SnapshotWalk(list, nullptr) {}

    // For an owner that checks changes made while its list is walked: the
    // flag is false while the walk runs and gets its earlier value back at
    // the walk's end, also when a call throws. The flag must outlive the walk.
    SnapshotWalk(const std::vector<T*>& list, bool& changesAllowed)
        : SnapshotWalk(list, &changesAllowed)
    {
    }

    ~SnapshotWalk()
    {
        ASSERT(m_scratch.size() == m_base + m_count,
               "Walks must end in reverse order of their start.");
        m_scratch.resize(m_base);
        if (m_changesAllowed != nullptr)
            *m_changesAllowed = m_wereAllowed;
    }

    SnapshotWalk(const SnapshotWalk&) = delete;
    SnapshotWalk& operator=(const SnapshotWalk&) = delete;

    // The next item of the snapshot that is still listed; null at the end.
    T* Next()
    {
        while (m_index < m_count)
        {
            T* const item = static_cast<T*>(const_cast<void*>(m_scratch[m_base + m_index++]));
            if (IsListed(item))
                return item;
        }
        return nullptr;
    }

    // Whether the item is in the list now (after its call, say).
    bool IsListed(const T* item) const
    {
        return std::find(m_list.begin(), m_list.end(), item) != m_list.end();
    }

private:
    SnapshotWalk(const std::vector<T*>& list, bool* changesAllowed)
        : m_list(list), m_scratch(snapshot_walk::Scratch()), m_base(m_scratch.size()),
          m_changesAllowed(changesAllowed)
    {
        // Only the reservation may throw, and it leaves the stack as it was.
        m_scratch.reserve(m_base + list.size());
        m_scratch.insert(m_scratch.end(), list.begin(), list.end());
        m_count = list.size();
        if (m_changesAllowed != nullptr)
        {
            m_wereAllowed = *m_changesAllowed;
            *m_changesAllowed = false;
        }
    }

    const std::vector<T*>& m_list;
    // Indexed, never pointed into: a nested walk may move the stack's storage.
    std::vector<const void*>& m_scratch;
    std::size_t m_base;
    std::size_t m_count = 0;
    std::size_t m_index = 0;
    bool* m_changesAllowed;
    bool m_wereAllowed = true;
};

} // namespace quillomard
