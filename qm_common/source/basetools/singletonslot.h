// The registration every process-wide singleton shares (the kernel, the
// framework profiler, the GUI manager, ...). The object registers itself in
// its constructor and leaves in its destructor. The debug variant reports a
// second registration, a departure of an unregistered object and a look-up
// before creation with an assertion naming the class. A reference look-up
// before creation also throws InvalidUsageException in every variant, so a
// release build never goes on with a null reference.
#pragma once

#include "basetools/assertion.h"
#include "basetools/exception.h"
#include "platform/typename.h"

#include <string>
#include <typeinfo>

namespace quillomard
{

// "quillomard::Kernel singleton is not created." and its companions.
std::string MakeSingletonMessage(const std::type_info& type, const char* what);
[[noreturn]] void ThrowSingletonNotCreated(const std::type_info& type);

// One per singleton class, defined in that class's source file (never in a
// header), so that every shared object sees the same slot.
template <class T>
class SingletonSlot
{
public:
    constexpr SingletonSlot() = default;
    SingletonSlot(const SingletonSlot&) = delete;
    SingletonSlot& operator=(const SingletonSlot&) = delete;

    // A second object replaces the first (after the assertion).
    void Register(T* object)
    {
        ASSERT(m_instance == nullptr,
               MakeSingletonMessage(typeid(T), " singleton already created."));
        m_instance = object;
    }

    // Only the registered object empties the slot: a replaced object that
    // goes later leaves its successor reachable.
    void Unregister(const T* object)
    {
        ASSERT(m_instance != nullptr,
               "Destructing non-existent " + MakeSingletonMessage(typeid(T), " singleton."));
        if (m_instance == object)
            m_instance = nullptr;
    }

    // Null when none exists (after the debug assertion).
    T* GetPtr() const
    {
        ASSERT(m_instance != nullptr,
               MakeSingletonMessage(typeid(T), " singleton is not created."));
        return m_instance;
    }

    // Throws InvalidUsageException when none exists, in every variant.
    T& Get() const
    {
        T* instance = GetPtr();
        if (instance == nullptr)
            ThrowSingletonNotCreated(typeid(T));
        return *instance;
    }

    // Without any check, for code that runs with or without the singleton.
    T* Peek() const { return m_instance; }

private:
    T* m_instance = nullptr;
};

} // namespace quillomard
