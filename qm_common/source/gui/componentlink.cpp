/*
 * Threads the links to one component into a doubly linked list headed in that component, so either
 * side can go first.
 */
#include "gui/componentlink.h"

#include "gui/component.h"

namespace quillomard::gui
{

void ComponentLinkBase::Reset(const Component* component, const void* object)
{
    if (component == m_component)
        return;
    // Must run before m_component changes, since unlisting the head writes to the old component.
    if (m_component != nullptr)
        Unlist();
    m_component = component;
    m_object = object;
    if (m_component == nullptr)
        return;
    ComponentLinkBase*& links = m_component->m_links;
    // Pushed at the front; m_previous is already null here, which marks the head.
    m_next = links;
    if (links != nullptr)
        links->m_previous = this;
    links = this;
}

void ComponentLinkBase::Forget(const Component& component)
{
    for (ComponentLinkBase* link = component.m_links; link != nullptr;)
    {
        ComponentLinkBase* const next = link->m_next;
        // With this null, the link's own destructor later returns early in Reset and never touches
        // the destroyed component.
        link->m_component = nullptr;
        link->m_object = nullptr;
        link->m_previous = nullptr;
        link->m_next = nullptr;
        link = next;
    }
    component.m_links = nullptr;
}

void ComponentLinkBase::Unlist()
{
    if (m_previous != nullptr)
        m_previous->m_next = m_next;
    else
        m_component->m_links = m_next;
    if (m_next != nullptr)
        m_next->m_previous = m_previous;
    m_previous = nullptr;
    m_next = nullptr;
}

} // namespace quillomard::gui
