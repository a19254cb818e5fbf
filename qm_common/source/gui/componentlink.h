// A pointer to a component that turns null when the component is destroyed.
// Widgets hold by it what they do not own alone: a part the application may
// delete, a partner such as a label's buddy, and themselves across a call
// into code that may delete them (a command, a hook, an observer):
//
//     const gui::ComponentLink<> alive(this);
//     SendCommandMessageToTarget();
//     if (alive == nullptr)
//         return true;
//
// It reads as the pointer it holds. The manager keeps every link that points
// to a component and clears those to one whose destruction it is told of:
// before any children of it are deleted, and at the end of its destructor,
// when its life guards die too. Links allocate nothing; while one points to a
// component it costs a step of every component's deletion. Not copied (a
// derived link that copies takes a new link to the same component, as
// TargetLink does); kernel thread only.
#pragma once

namespace quillomard::gui
{

class Component;
class Manager;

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
    void Reset(Component* component, void* object);
    void* GetObject() const { return m_object; }

private:
    friend class Manager;

    // Clears every link of the list that points to the component.
    static void Forget(ComponentLinkBase*& links, const Component& component);
    void Unlist(ComponentLinkBase*& links);

    Component* m_component = nullptr;
    void* m_object = nullptr;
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

    T* Get() const { return static_cast<T*>(GetObject()); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
};

} // namespace quillomard::gui
