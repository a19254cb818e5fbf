// The GUI manager's two placeholder components. Both are made and deleted by
// the manager, never enter its top-level list and have the void command area.
#pragma once

#include "gui/component.h"
#include "gui/manager.h"

namespace quillomard
{
class Application;
} // namespace quillomard

namespace quillomard::gui
{

// Answers no message (its hooks aside), so whatever reaches a target that
// must not receive anything is dropped. The default keyboard-focus target.
class Manager::NullTarget final : public Component
{
public:
    NullTarget();

protected:
    bool HandleMessage(Message& message) override;
};

// Stands for the application wherever a component could: it can be activated,
// run modally, hold the capture or the focus and be under the mouse where no
// component is. It forwards what it receives to the application's message
// handler while one is connected and forwarding is on.
class Manager::ComponentToApplicationAdapter final : public Component
{
public:
    ComponentToApplicationAdapter();

    void SetApplication(Application* application) { m_application = application; }
    Application* GetApplication() const { return m_application; }
    void EnableApplicationDispatch(bool enable) { m_applicationDispatch = enable; }
    bool IsEnabledApplicationDispatch() const { return m_applicationDispatch; }

protected:
    bool HandleMessage(Message& message) override;

private:
    Application* m_application = nullptr;
    bool m_applicationDispatch = true;
};

} // namespace quillomard::gui
