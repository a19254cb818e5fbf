/*
 * Keeps the chain of running walks that hangs off a list. A walk links itself in at its start and
 * unlinks at its end; in between, the first change makes it copy the entries it has yet to hand
 * out, and the list's destruction cuts it loose.
 */
#include "gui/walkablelist.h"

#include "basetools/assertion.h"

namespace quillomard::gui
{

WalkableListBase::~WalkableListBase()
{
    for (WalkBase* walk = m_walks; walk != nullptr; walk = walk->m_nextWalk)
        walk->m_list = nullptr;
}

std::vector<WalkableListBase::Entry>& WalkableListBase::WalkBase::Scratch()
{
    thread_local std::vector<Entry> scratch;
    return scratch;
}

WalkableListBase::WalkBase::WalkBase(const WalkableListBase& list, std::size_t count,
                                     CopyEntries copy)
    : m_list(&list), m_nextWalk(list.m_walks), m_copy(copy), m_scratch(&Scratch()),
      m_base(m_scratch->size()), m_count(count)
{
    // The snapshot's place, filled only when the list changes.
    m_scratch->resize(m_base + m_count);
    list.m_walks = this;
}

WalkableListBase::WalkBase::~WalkBase()
{
    ASSERT(m_scratch->size() == m_base + m_count,
           "Walks must end in reverse order of their start.");
    m_scratch->resize(m_base);
    if (m_list == nullptr)
        return;
    // Walks over one list end in reverse order too, so this one heads the chain.
    ASSERT(m_list->m_walks == this, "Walks must end in reverse order of their start.");
    m_list->m_walks = m_nextWalk;
}

void WalkableListBase::CopyForWalks()
{
    for (WalkBase* walk = m_walks; walk != nullptr; walk = walk->m_nextWalk)
    {
        // One copy per walk: after the first change its index and count no longer fit the list.
        if (walk->m_copied)
            continue;
        walk->m_copied = true;
        // The address is worked out afresh because a nested walk's resize may have moved the
        // scratch storage.
        walk->m_copy(*this, walk->m_index, walk->m_count - walk->m_index,
                     walk->m_scratch->data() + walk->m_base + walk->m_index);
    }
}

} // namespace quillomard::gui
