// A pointer to a component that turns null when the component is destroyed.
// Widgets hold by it what they do not own alone: a part the application may
// delete, a partner such as a label's buddy, and themselves across a call
// into code that may delete them (a command, a hook, an observer); the GUI
// manager watches the components it calls into the same way:
//
//     const gui::ComponentLink<> alive(this);
//     SendCommandMessageToTarget();
//     if (alive == nullptr)
//         return true;
//
// It reads as the pointer it holds. Each component keeps the list of the
// links that point to it and clears them when it is destroyed: before any of
// its children are deleted, and once more at the end of its destructor. So
// making, moving or clearing a link, and a component's deletion, cost a step
// per link of that component only; links allocate nothing and need no
// manager. Not copied (a derived link that copies takes a new link to the
// same component, as TargetLink does); kernel thread only.
#pragma once

namespace quillomard::gui
{

class Component;

class ComponentLinkBase
{
public:
    ComponentLinkBase(const ComponentLinkBase&) = delete;
    ComponentLinkBase& operator=(const ComponentLinkBase&) = delete;

protected:
    ComponentLinkBase() = default;
    ~ComponentLinkBase() { Reset(nullptr, nullptr); }

    // Points to the component from now on (nothing for null); object is the
    // same component as the derived link's type, so that reading it needs no
    // complete type.
    void Reset(const Component* component, const void* object);
    const void* GetObject() const { return m_object; }

private:
    friend class Component;

    // Clears every link that points to the component (its destructor's).
    static void Forget(const Component& component);
    void Unlist();

    const Component* m_component = nullptr;
    const void* m_object = nullptr;
    ComponentLinkBase* m_previous = nullptr;
    ComponentLinkBase* m_next = nullptr;
};

template <typename T = Component>
class ComponentLink : public ComponentLinkBase
{
public:
    ComponentLink() = default;
    explicit ComponentLink(T* component) { Reset(component, component); }

    ComponentLink& operator=(T* component)
    {
        Reset(component, component);
        return *this;
    }

    T* Get() const { return static_cast<T*>(const_cast<void*>(GetObject())); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
};

} // namespace quillomard::gui
