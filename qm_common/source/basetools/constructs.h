// Small building blocks: an owning pointer whose ownership travels with copies,
// a base that forbids copying, and an abstract prototype.
#pragma once

namespace quillomard
{

// Holds a pointer and whether it owns the pointee (never for null). Copying or
// assigning hands the ownership over: the source keeps the pointer but owns
// it no longer. An owned pointee is deleted when the AutoPtr is destroyed,
// deleted, or assigned or reset to a different pointer; assigning the pointer
// it already holds merges the ownership instead.
template <typename T>
class AutoPtr
{
public:
    explicit AutoPtr(T* pointer = nullptr, bool owns = true)
        : m_pointer(pointer), m_owns(owns && pointer != nullptr)
    {
    }
    AutoPtr(AutoPtr& source) : m_pointer(source.m_pointer), m_owns(source.m_owns)
    {
        source.Release();
    }
    template <typename U>
    AutoPtr(AutoPtr<U>& source) : m_pointer(source.Get()), m_owns(source.Owns())
    {
        source.Release();
    }
    // Moving hands over just like copying; it lets functions return an AutoPtr.
    AutoPtr(AutoPtr&& source) : AutoPtr(source) {}

    ~AutoPtr()
    {
        if (m_owns)
            delete m_pointer;
    }

    AutoPtr& operator=(AutoPtr& source)
    {
        if (&source != this)
            TakeFrom(source);
        return *this;
    }
    template <typename U>
    AutoPtr& operator=(AutoPtr<U>& source)
    {
        TakeFrom(source);
        return *this;
    }
    AutoPtr& operator=(AutoPtr&& source) { return *this = source; }

    T* Get() const { return m_pointer; }
    bool Owns() const { return m_owns; }
    T* operator->() const { return m_pointer; }
    T& operator*() const { return *m_pointer; }
    bool operator!() const { return m_pointer == nullptr; }

    // Gives up the ownership; the pointer stays held.
    T* Release()
    {
        m_owns = false;
        return m_pointer;
    }

    // Assigns AutoPtr(pointer, owns) and returns the pointer now held.
    T* Reset(T* pointer = nullptr, bool owns = true)
    {
        AutoPtr replacement(pointer, owns);
        *this = replacement;
        return m_pointer;
    }

    // Deletes the pointee if owned; the pointer becomes null in any case.
    void Delete()
    {
        T* const pointer = m_pointer;
        const bool owns = m_owns;
        m_pointer = nullptr;
        m_owns = false;
        if (owns)
            delete pointer;
    }

private:
    // The source may live inside the old pointee (head = head->next): it is
    // read and released before the old pointee goes.
    template <typename U>
    void TakeFrom(AutoPtr<U>& source)
    {
        T* const incoming = source.Get();
        const bool incomingOwned = source.Owns();
        source.Release();
        T* const old = m_pointer;
        const bool oldOwned = m_owns;
        m_pointer = incoming;
        m_owns = incomingOwned || (incoming == old && oldOwned);
        if (incoming != old && oldOwned)
            delete old;
    }

    T* m_pointer;
    bool m_owns;
};

// Derive from it to forbid copying.
class NoCopy
{
public:
    NoCopy() = default;
    NoCopy(const NoCopy&) = delete;
    NoCopy& operator=(const NoCopy&) = delete;
};

// An object that can make a copy of itself; the caller owns the copy.
class Prototype
{
public:
    Prototype() = default;
    virtual ~Prototype();
    virtual Prototype* Clone() const = 0;

protected:
    Prototype(const Prototype&) = default;
    Prototype& operator=(const Prototype&) = default;
};

} // namespace quillomard
