// Watches one component while the manager calls into handlers that may delete
// it: the manager's notification of a destroyed component marks every guard
// on it dead. Guards are scoped and nest; they allocate nothing.
#pragma once

#include "gui/manager.h"

namespace quillomard::gui
{

class Manager::LifeGuard
{
public:
// The manager holds the guard's address only until the guard's destructor
// takes it back out (g++'s check of dangling pointers; clang has none).
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
    LifeGuard(Manager& manager, const Component& component)
        : m_manager(manager), m_component(&component), m_next(manager.m_lifeGuards)
    {
        manager.m_lifeGuards = this;
    }
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    ~LifeGuard()
    {
        m_manager.m_lifeGuards = m_next;
    }
    LifeGuard(const LifeGuard&) = delete;
    LifeGuard& operator=(const LifeGuard&) = delete;

    bool Alive() const
    {
        return m_alive;
    }

    static void Dead(LifeGuard* guards, const Component& component)
    {
        for (LifeGuard* guard = guards; guard != nullptr; guard = guard->m_next)
        {
            if (guard->m_component == &component)
                guard->m_alive = false;
        }
    }

private:
    Manager& m_manager;
    const Component* m_component;
    LifeGuard* m_next;
    bool m_alive = true;
};

} // namespace quillomard::gui
