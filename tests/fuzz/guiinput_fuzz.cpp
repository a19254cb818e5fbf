// Drives the GUI manager's input step with a stream of component operations
// and device input: components made, attached, moved, hidden, disabled,
// deleted, run modally and ended, capturing the mouse and asking for the
// focus, from the outside or from their own handlers while the manager
// dispatches to them; frames of mouse moves, buttons, wheel turns and keys in
// between. Any crash or sanitizer report is a fault (a call into a deleted
// component among them), and so is a broken property, checked after every
// operation:
// - the modal, capture, command-mode, focus and mouse-over targets are each
//   null, the manager's null target, the application or a living component,
//   and so is every top-level component the manager lists;
// - ending the run of the modal target leaves it the modal target no more (a
//   component is on the modal stack once).
//
// Input: FuzzedDataProvider's layout: each operation is a selector byte and
// its arguments, up to 96 operations.
#include "fuzzdevices.h"
#include "managertargets.h"
#include "properties.h"

#include "basetools/exception.h"
#include "gui/component.h"
#include "gui/manager.h"
#include "gui/messages.h"
#include "support/guitestbed.h"
#include "support/testkernel.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace
{

using namespace quillomard;
using testing_support::GUILogStreams;
using testing_support::TestKernel;

using quillomard::fuzzing::Check;
using quillomard::fuzzing::Fault;
using quillomard::fuzzing::FuzzKeyboard;
using quillomard::fuzzing::FuzzMouse;

constexpr int kMaxOperations = 96;
constexpr int kWidth = quillomard::fuzzing::kWindowWidth;
constexpr int kHeight = quillomard::fuzzing::kWindowHeight;

// What a component does when a mouse button or a key goes down on it (or,
// for the deletions of its own tree, when it is activated): the manager is in
// the middle of its dispatch then.
enum Reaction : std::uint8_t
{
    kNothing,
    kDeleteSelf,
    kDeleteParent,
    kDeleteOther,
    kRunModal,
    kEndModal,
    kCapture,
    kRelease,
    kHide,
    kFocus,
    kReactionCount
};

class Session;

class FuzzComponent : public gui::Component
{
public:
    FuzzComponent(Session& session, unsigned int id, gui::Component* parent);
    ~FuzzComponent() override;

    using Component::SetCanDisable;
    using Component::SetCanFocus;

    Reaction reaction = kNothing;
    bool handled = false;
    unsigned int other = 0; // the id kDeleteOther deletes

protected:
    bool HandleMessage(gui::Message& message) override;

private:
    Session& m_session;
    unsigned int m_id;
};

class Session
{
public:
    explicit Session(FuzzedDataProvider& in_) : in(in_) {}

    void Run()
    {
        TestKernel kernel;
        GUILogStreams streams;
        {
            gui::Manager manager;
            Drive(kernel, manager);
            // Whatever is left goes with the manager.
        }
        Check(live.empty(), "the manager deletes the components left");
    }

    void Born(unsigned int id, FuzzComponent& component) { live[id] = &component; }
    void Died(unsigned int id) { live.erase(id); }
    FuzzComponent* Find(unsigned int id) const
    {
        const auto found = live.find(id);
        return found == live.end() ? nullptr : found->second;
    }

private:
    bool IsLive(const gui::Component* component) const
    {
        for (const auto& entry : live)
            if (entry.second == component)
                return true;
        return false;
    }

    FuzzComponent* Pick()
    {
        if (live.empty())
            return nullptr;
        auto entry = live.begin();
        std::advance(entry, in.ConsumeIntegralInRange<std::size_t>(0, live.size() - 1));
        return entry->second;
    }

    void CheckTargets(gui::Manager& manager) const
    {
        fuzzing::CheckManagerTargets(
            manager, nullTarget, [this](const gui::Component* target) { return IsLive(target); });
        for (unsigned int i = 0; i < manager.GetNumTopLevelComponents(); ++i)
            Check(IsLive(manager.GetTopLevelComponent(i)), "listed top-level components live");
    }

    void Frame(TestKernel& kernel, gui::Manager& manager)
    {
        const bool absolute = in.ConsumeBool();
        mouseX = absolute ? in.ConsumeIntegralInRange<int>(-20, kWidth + 20)
                          : mouseX + in.ConsumeIntegralInRange<int>(-64, 64);
        mouseY = absolute ? in.ConsumeIntegralInRange<int>(-20, kHeight + 20)
                          : mouseY + in.ConsumeIntegralInRange<int>(-64, 64);
        const unsigned int buttons = in.ConsumeIntegralInRange<unsigned int>(0, 31);
        const int wheel = in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(-2, 2) * 120 : 0;
        mouse.Take(mouseX, mouseY, 0, 0, wheel, buttons);
        std::vector<eKey> keys;
        const int count = in.ConsumeIntegralInRange<int>(0, 3);
        for (int i = 0; i < count; ++i)
            keys.push_back(static_cast<eKey>(in.ConsumeIntegralInRange<unsigned int>(0, Key_None)));
        keyboard.Take(keys);
        kernel.RunFrame(in.ConsumeBool() ? 0.01 : in.ConsumeFloatingPointInRange(0.0, 2.0));
        manager.DispatchInputEvents();
    }

    void Make(gui::Component* parent)
    {
        auto* component = new FuzzComponent(*this, nextId++, parent);
        component->SetPosition(in.ConsumeFloatingPointInRange<float>(-50.0f, 650.0f),
                               in.ConsumeFloatingPointInRange<float>(-50.0f, 500.0f));
        component->SetSize(in.ConsumeFloatingPointInRange<float>(0.0f, 400.0f),
                           in.ConsumeFloatingPointInRange<float>(0.0f, 300.0f));
        component->SetCanFocus(in.ConsumeBool());
        component->SetCanDisable(in.ConsumeBool());
        component->reaction =
            static_cast<Reaction>(in.ConsumeIntegralInRange<int>(0, kReactionCount - 1));
        component->handled = in.ConsumeBool();
        component->other = in.ConsumeIntegralInRange<unsigned int>(0, nextId);
    }

    void Operate(TestKernel& kernel, gui::Manager& manager)
    {
        const int operation = in.ConsumeIntegralInRange<int>(0, 15);
        if (operation == 0)
        {
            Make(nullptr);
            return;
        }
        if (operation >= 12)
        {
            Frame(kernel, manager);
            return;
        }
        FuzzComponent* c = Pick();
        if (c == nullptr)
            return;
        switch (operation)
        {
        case 1:
            Make(c);
            break;
        case 2:
            delete c;
            break;
        case 3:
            c->RunModal();
            break;
        case 4:
        {
            const bool wasTarget = manager.GetModalTarget() == c;
            c->EndModal();
            Check(!wasTarget || manager.GetModalTarget() != c,
                  "an ended run leaves no second entry of its component");
            break;
        }
        case 5:
            if (in.ConsumeBool())
                c->RequestMouseCapture();
            else
                c->ReleaseMouseCapture();
            break;
        case 6:
            c->RequestKeyboardFocus();
            break;
        case 7:
            c->SetVisible(in.ConsumeBool());
            break;
        case 8:
            c->SetEnabled(in.ConsumeBool());
            break;
        case 9:
            c->ActivateTopLevel(in.ConsumeBool());
            break;
        case 10:
        {
            FuzzComponent* parent = Pick();
            if (parent == nullptr || parent == c || in.ConsumeBool())
                c->DetachFromParent();
            else
            {
                try
                {
                    c->AttachTo(*parent);
                }
                catch (const GUIException&)
                {
                    // An ancestor cannot become a child of its descendant.
                }
            }
            break;
        }
        default:
            c->reaction =
                static_cast<Reaction>(in.ConsumeIntegralInRange<int>(0, kReactionCount - 1));
            c->other = in.ConsumeIntegralInRange<unsigned int>(0, nextId);
            c->SetPosition(in.ConsumeFloatingPointInRange<float>(-50.0f, 650.0f),
                           in.ConsumeFloatingPointInRange<float>(-50.0f, 500.0f));
            break;
        }
    }

    void Drive(TestKernel& kernel, gui::Manager& manager)
    {
        manager.OnWindowResize(kWidth, kHeight);
        manager.BeginConnectHumanInterfaceDevices();
        manager.ConnectHumanInterfaceDevice(mouse);
        manager.ConnectHumanInterfaceDevice(keyboard);
        manager.EndConnectHumanInterfaceDevices();
        nullTarget = manager.GetKeyboardFocusTarget();
        for (int i = 0; i < kMaxOperations && in.remaining_bytes() > 0; ++i)
        {
            Operate(kernel, manager);
            CheckTargets(manager);
        }
        manager.DisconnectHumanInterfaceDevices();
    }

    FuzzedDataProvider& in;
    std::map<unsigned int, FuzzComponent*> live;
    unsigned int nextId = 0;
    const gui::Component* nullTarget = nullptr;
    FuzzMouse mouse;
    FuzzKeyboard keyboard;
    int mouseX = 0;
    int mouseY = 0;
};

FuzzComponent::FuzzComponent(Session& session, unsigned int id, gui::Component* parent)
    : m_session(session), m_id(id)
{
    m_session.Born(m_id, *this);
    if (parent != nullptr)
        AttachTo(*parent);
}

FuzzComponent::~FuzzComponent()
{
    m_session.Died(m_id);
}

bool FuzzComponent::HandleMessage(gui::Message& message)
{
    // An activation only deletes: a run or a focus request answering its own
    // activation would activate again, without end, by its own design.
    bool react = message.id == gui::e_mid_activate &&
                 (reaction == kDeleteSelf || reaction == kDeleteParent || reaction == kDeleteOther);
    if (message.id == gui::e_mid_mouse_button)
        react = gui::MessageView<gui::Message_MouseButton>(message)->GetButtonDown();
    else if (message.id == gui::e_mid_keyboard_key)
        react = gui::MessageView<gui::Message_KeyboardKey>(message)->GetKeyDown();
    if (!react || reaction == kNothing)
        return Component::HandleMessage(message);
    // Nothing of this component is touched after its action: it may be gone.
    const bool answer = handled;
    switch (reaction)
    {
    case kDeleteSelf:
        delete this;
        break;
    case kDeleteParent:
        delete &GetTopLevelAncestor();
        break;
    case kDeleteOther:
        delete m_session.Find(other);
        break;
    case kRunModal:
        RunModal();
        break;
    case kEndModal:
        EndModal();
        break;
    case kCapture:
        RequestMouseCapture();
        break;
    case kRelease:
        ReleaseMouseCapture();
        break;
    case kHide:
        SetVisible(false);
        break;
    default:
        RequestKeyboardFocus();
        break;
    }
    return answer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    Session(in).Run();
    return 0;
}
