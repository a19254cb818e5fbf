// How a kernel walks its observer lists (frame and reconfiguration
// observers), for every implementation of the kernel interface. An observer
// may be deleted during its own call or another's (its base destructor
// unregisters it) and may register others, so the lists change under a
// walk. A walk tells the observers registered when it starts, by index, each
// once unless it is gone before its turn. While a walk runs, a removal
// leaves a null in the entry, so no index moves and a gone observer is never
// called; an addition is appended and first told by the next walk. The
// outermost walk drops the nulls at its end, also when a call throws.
//
// The list's changes-allowed flag is clear exactly while a walk runs (the
// kernel's registration operations report a change made then, in the debug
// variant). Kernel thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace quillomard::observer_walk
{

// Call(observer) returns true when the observer leaves the list after its
// call (a frame observer's remove flag).
template <typename Observer, typename Call>
void Walk(std::vector<Observer*>& list, bool& changesAllowed, Call call)
{
    // Nested walks (an observer that starts another) leave the compaction
    // to the outermost, so no index of a walk under way moves.
    class Scope
    {
    public:
        Scope(std::vector<Observer*>& list, bool& changesAllowed)
            : m_list(list), m_changesAllowed(changesAllowed), m_outermost(changesAllowed)
        {
            m_changesAllowed = false;
        }
        ~Scope()
        {
            if (!m_outermost)
                return;
            std::erase(m_list, nullptr);
            m_changesAllowed = true;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::vector<Observer*>& m_list;
        bool& m_changesAllowed;
        bool m_outermost;
    } scope(list, changesAllowed);

    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Observer* observer = list[i];
        // The entry, not the observer, after the call: it may be gone.
        if (observer != nullptr && call(*observer))
            list[i] = nullptr;
    }
}

// Appends an observer that is not in the list yet; null is no observer.
template <typename Observer>
void Add(std::vector<Observer*>* list, Observer* observer)
{
    if (list != nullptr && observer != nullptr &&
        std::find(list->begin(), list->end(), observer) == list->end())
        list->push_back(observer);
}

// The first entry only: Add never makes a second. During a walk the entry
// becomes null.
template <typename Observer>
void Remove(std::vector<Observer*>* list, Observer* observer, bool changesAllowed)
{
    if (list == nullptr || observer == nullptr)
        return;
    const auto found = std::find(list->begin(), list->end(), observer);
    if (found == list->end())
        return;
    if (changesAllowed)
        list->erase(found);
    else
        *found = nullptr;
}

template <typename Observer>
void RemoveAll(std::vector<Observer*>* list, bool changesAllowed)
{
    if (list == nullptr)
        return;
    if (changesAllowed)
        list->clear();
    else
        std::fill(list->begin(), list->end(), nullptr);
}

} // namespace quillomard::observer_walk
