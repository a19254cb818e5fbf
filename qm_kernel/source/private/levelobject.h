// One object of a start-up level: owned by the level for its whole run and
// reachable through the kernel's plain pointer to it exactly while it exists.
// Declared in creation order, a level's objects go in the reverse order.
#pragma once

#include "basetools/constructs.h"

template <typename T>
class LevelObject
{
public:
    LevelObject(T*& field, T* object) : m_field(field), m_object(object) { m_field = object; }
    ~LevelObject() { m_field = nullptr; }
    LevelObject(const LevelObject&) = delete;
    LevelObject& operator=(const LevelObject&) = delete;

    T* operator->() const { return m_object.Get(); }
    T& operator*() const { return *m_object; }
    T* Get() const { return m_object.Get(); }

private:
    T*& m_field;
    quillomard::AutoPtr<T> m_object;
};
