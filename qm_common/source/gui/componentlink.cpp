#include "gui/componentlink.h"

#include "gui/manager.h"

namespace quillomard::gui
{

void ComponentLinkBase::Reset(Component* component, void* object)
{
    if (component == m_component)
        return;
    // Only a link that points somewhere is listed: an empty one needs no
    // manager. Without a manager every component is gone and every link was
    // cleared; a link's destructor must not throw for want of one anyway.
    if (m_component != nullptr)
        if (Manager* const manager = Manager::InstancePeek())
            Unlist(manager->m_componentLinks);
    m_component = component;
    m_object = object;
    if (m_component == nullptr)
        return;
    ComponentLinkBase*& links = Manager::Instance().m_componentLinks;
    m_next = links;
    if (links != nullptr)
        links->m_previous = this;
    links = this;
}

void ComponentLinkBase::Forget(ComponentLinkBase*& links, const Component& component)
{
    for (ComponentLinkBase* link = links; link != nullptr;)
    {
        ComponentLinkBase* const next = link->m_next;
        if (link->m_component == &component)
        {
            link->Unlist(links);
            link->m_component = nullptr;
            link->m_object = nullptr;
        }
        link = next;
    }
}

void ComponentLinkBase::Unlist(ComponentLinkBase*& links)
{
    if (m_previous != nullptr)
        m_previous->m_next = m_next;
    else
        links = m_next;
    if (m_next != nullptr)
        m_next->m_previous = m_previous;
    m_previous = nullptr;
    m_next = nullptr;
}

} // namespace quillomard::gui
