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

WalkableListBase::WalkBase::~WalkBase()
{
    ASSERT(Scratch().size() == m_base + m_count, "Walks must end in reverse order of their start.");
    Scratch().resize(m_base);
    if (m_list == nullptr)
        return;
    // Walks over one list end in reverse order too, so this one heads the chain.
    ASSERT(m_list->m_walks == this, "Walks must end in reverse order of their start.");
    m_list->m_walks = m_nextWalk;
}

bool WalkableListBase::WalkBase::NextEntry(Entry& entry, bool& unchanged)
{
    if (m_list == nullptr || m_index == m_count)
        return false;
    unchanged = m_list->m_changes == m_changes;
    entry = Scratch()[m_base + m_index++];
    return true;
}

} // namespace quillomard::gui
