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
    ASSERT(m_scratch->size() == m_base + m_count,
           "Walks must end in reverse order of their start.");
    m_scratch->resize(m_base);
    if (m_list == nullptr)
        return;
    // Walks over one list end in reverse order too, so this one heads the chain.
    ASSERT(m_list->m_walks == this, "Walks must end in reverse order of their start.");
    m_list->m_walks = m_nextWalk;
}

} // namespace quillomard::gui
