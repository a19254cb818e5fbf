// An ordered list of object pointers that can be walked while the calls made
// during the walk change it: a component's children, the manager's component
// lists and its time-notification lists.
//
// A walk hands out, in order, each object the list held when the walk
// started that is still in the list when its turn comes: objects added
// meanwhile are not visited, removed ones (and so deleted ones, which every
// list drops) are never touched, and none is visited twice. An object that
// was removed and added again is visited once, in its old turn. Objects tell
// their lives apart with GetLifeSerial, so a new object made at the address
// of a deleted one is not taken for it. When the list itself is destroyed
// during the walk (its owner was deleted), the walk ends.
//
// Until the list changes a walk reads the list itself: most walks see no
// change, and a step then costs a read. The list's first change during a walk
// (every change tells the walks before it is made) copies what the walk has
// yet to hand out into the walk's snapshot, whose place the walk took when it
// started: snapshots live in one scratch stack per thread that only grows, so
// walks allocate nothing once it is large enough; walks may nest and end in
// reverse order of their start, as scoped objects do.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace quillomard::gui
{

class WalkableListBase
{
public:
    WalkableListBase() = default;
    // Copies and assignments take the items only; walks stay with their list.
    WalkableListBase(const WalkableListBase& other) : m_serials(other.m_serials) {}
    WalkableListBase& operator=(const WalkableListBase& other)
    {
        BeforeChange();
        m_serials = other.m_serials;
        return *this;
    }
    ~WalkableListBase();

protected:
    struct Entry
    {
        // Left unset: the place a walk takes is filled only when its list changes.
        Entry() {}
        Entry(const void* anItem, std::uint64_t aSerial) : item(anItem), serial(aSerial) {}

        const void* item;
        std::uint64_t serial;
    };

    class WalkBase
    {
    public:
        WalkBase(const WalkBase&) = delete;
        WalkBase& operator=(const WalkBase&) = delete;

        // False once the list was destroyed.
        bool IsListAlive() const { return m_list != nullptr; }

    protected:
        // Copies the list's entries from index first on, count of them, to out.
        using CopyEntries = void (*)(const WalkableListBase& list, std::size_t first,
                                     std::size_t count, Entry* out);

        WalkBase(const WalkableListBase& list, std::size_t count, CopyEntries copy);
        ~WalkBase();

        // True at the snapshot's end or once the list is gone.
        bool AtEnd() const { return m_list == nullptr || m_index == m_count; }
        // While the list has not changed, the snapshot is the list itself,
        // whose next entry is certainly still listed.
        bool ReadsList() const { return !m_copied; }
        std::size_t NextIndex() { return m_index++; }
        const Entry& NextCopiedEntry() { return (*m_scratch)[m_base + m_index++]; }

    private:
        friend class WalkableListBase;

        static std::vector<Entry>& Scratch();

        const WalkableListBase* m_list;
        WalkBase* m_nextWalk;
        CopyEntries m_copy;
        // The thread's stack, looked up once per walk rather than per step.
        std::vector<Entry>* m_scratch;
        std::size_t m_base;
        std::size_t m_count;
        std::size_t m_index = 0;
        bool m_copied = false;
    };

    // Every change calls it before it changes anything, so the walks that
    // still read the list copy what they have yet to hand out.
    void BeforeChange()
    {
        if (m_walks != nullptr)
            CopyForWalks();
    }

    // The life serial of each item, in list order.
    std::vector<std::uint64_t> m_serials;

private:
    void CopyForWalks();

    mutable WalkBase* m_walks = nullptr;
};

// T provides GetLifeSerial () (every VideoResourceUser does).
template <typename T>
class WalkableList : public WalkableListBase
{
public:
    class Walk : public WalkBase
    {
    public:
        explicit Walk(const WalkableList& list)
            : WalkBase(list, list.m_items.size(), &CopyListEntries), m_list(list)
        {
        }
        // The next object of the snapshot that is still listed; null at the end.
        T* Next()
        {
            while (!AtEnd())
            {
                if (ReadsList())
                    return m_list.m_items[NextIndex()];
                const Entry& entry = NextCopiedEntry();
                T* const item = static_cast<T*>(const_cast<void*>(entry.item));
                if (m_list.ContainsLife(item, entry.serial))
                    return item;
            }
            return nullptr;
        }

    private:
        static void CopyListEntries(const WalkableListBase& list, std::size_t first,
                                    std::size_t count, Entry* out)
        {
            const auto& self = static_cast<const WalkableList&>(list);
            for (std::size_t i = first; i < first + count; ++i)
                *out++ = Entry{self.m_items[i], self.m_serials[i]};
        }

        const WalkableList& m_list;
    };

    using const_iterator = typename std::vector<T*>::const_iterator;

    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    T* operator[](std::size_t index) const { return m_items[index]; }
    T* front() const { return m_items.front(); }
    T* back() const { return m_items.back(); }

    bool Contains(const T* item) const { return IndexOf(item) != m_items.size(); }
    // The index of the first occurrence, or size () when absent.
    std::size_t IndexOf(const T* item) const
    {
        return static_cast<std::size_t>(std::find(m_items.begin(), m_items.end(), item) -
                                        m_items.begin());
    }

    void PushBack(T* item) { Insert(m_items.size(), item); }
    void PushBackUnique(T* item)
    {
        if (!Contains(item))
            PushBack(item);
    }
    void Insert(std::size_t index, T* item)
    {
        BeforeChange();
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), item);
        m_serials.insert(m_serials.begin() + static_cast<std::ptrdiff_t>(index),
                         item->GetLifeSerial());
    }
    void EraseAt(std::size_t index)
    {
        BeforeChange();
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        m_serials.erase(m_serials.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Removes the first occurrence; false when absent.
    bool Remove(const T* item)
    {
        const std::size_t index = IndexOf(item);
        if (index == m_items.size())
            return false;
        EraseAt(index);
        return true;
    }
    // Removes every occurrence (lists that may hold an object twice).
    void RemoveAll(const T* item)
    {
        while (Remove(item))
        {
        }
    }
    void Swap(std::size_t a, std::size_t b)
    {
        BeforeChange();
        std::swap(m_items[a], m_items[b]);
        std::swap(m_serials[a], m_serials[b]);
    }
    void Clear()
    {
        BeforeChange();
        m_items.clear();
        m_serials.clear();
    }
    void Assign(const WalkableList& other) { *this = other; }
    template <typename Less>
    void StableSort(Less less)
    {
        std::vector<std::pair<T*, std::uint64_t>> pairs;
        pairs.reserve(m_items.size());
        for (std::size_t i = 0; i < m_items.size(); ++i)
            pairs.emplace_back(m_items[i], m_serials[i]);
        std::stable_sort(pairs.begin(), pairs.end(),
                         [&less](const auto& a, const auto& b) { return less(a.first, b.first); });
        BeforeChange();
        for (std::size_t i = 0; i < pairs.size(); ++i)
        {
            m_items[i] = pairs[i].first;
            m_serials[i] = pairs[i].second;
        }
    }

private:
    // That very object: its address and its life.
    bool ContainsLife(const T* item, std::uint64_t serial) const
    {
        for (std::size_t i = 0; i < m_items.size(); ++i)
        {
            if (m_items[i] == item && m_serials[i] == serial)
                return true;
        }
        return false;
    }

    std::vector<T*> m_items;
};

// Deletes the listed objects front to back until the list is empty; each
// leaves the list before its deletion, so a destructor that deletes another
// listed object leaves nothing to be deleted twice.
template <typename T>
void DeleteEach(WalkableList<T>& list)
{
    while (!list.empty())
    {
        T* const object = list.front();
        list.EraseAt(0);
        delete object;
    }
}

} // namespace quillomard::gui
