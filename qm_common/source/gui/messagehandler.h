// The receiving end of every GUI message: components and the application
// plug-in are message handlers.
//
// Other handlers can be installed as hooks: dispatching a message asks the
// hooks in order, each through its own HandleMessage (the hooks of a hook are
// not asked), and the first that answers true swallows it; otherwise the
// handler's own HandleMessage answers. A handler neither owns its hooks nor
// hears of their destruction: whoever installs a hook uninstalls it before
// destroying it. A handler can also provide a numbered service, reached
// through the GUI manager. Used on the GUI thread only; nothing is locked.
#pragma once

#include <vector>

namespace quillomard::gui
{

class Manager;
class Message;

class MessageHandler
{
public:
    virtual ~MessageHandler();

    // Sets the message's target to this handler, asks the hooks (their count
    // is read again before every step, so hooks installed or removed during
    // the dispatch count at once), then the handler itself. A hook that
    // destroys the handler ends the dispatch, which answers true: the message
    // was acted on, and nothing that is gone is asked or bubbled to.
    bool DispatchMessage(Message& message);

    // Moves the hook when it is installed already: to the front when atFront,
    // else just ahead of the installed hook insertBefore, else to the end.
    // Installing the handler on itself does nothing.
    void InstallMessageHook(MessageHandler& hook, bool atFront = false,
                            const MessageHandler* insertBefore = nullptr);
    // Nothing when the hook is not installed.
    void UninstallMessageHook(MessageHandler& hook);
    void UninstallAllMessageHooks() { m_hooks.clear(); }
    unsigned int GetNumMessageHooks() const { return static_cast<unsigned int>(m_hooks.size()); }
    // In dispatch order; index below GetNumMessageHooks.
    MessageHandler& GetMessageHook(unsigned int index);
    const MessageHandler& GetMessageHook(unsigned int index) const;

    bool SendMessageTo(MessageHandler& receiver, Message& message)
    {
        return receiver.DispatchMessage(message);
    }
    bool SendMessageToSelf(Message& message) { return DispatchMessage(message); }

    // Through the GUI manager's instance; these are defined with the manager.
    // False when no provider is registered for the service.
    bool SendMessageToServiceProvider(unsigned int serviceID, Message& message);
    // To every component the manager keeps; true when any of them answered true.
    bool BroadcastMessage(Message& message);
    bool IsRegisteredAsServiceProvider(unsigned int serviceID) const;
    void RegisterAsServiceProvider(unsigned int serviceID);
    void UnregisterAsServiceProvider(unsigned int serviceID);

protected:
    MessageHandler() = default;
    // A copy takes the hooks, not the dispatches under way.
    MessageHandler(const MessageHandler& other) : m_hooks(other.m_hooks) {}
    MessageHandler& operator=(const MessageHandler& other)
    {
        m_hooks = other.m_hooks;
        return *this;
    }

    // The handler's own reaction; true when it handled the message.
    virtual bool HandleMessage(Message& message);

    // Told by the manager after this handler became or stopped being the
    // provider of a service, and once per frame around the input dispatch
    // while it is a provider.
    virtual void OnRegisteredAsServiceProvider(unsigned int serviceID);
    virtual void OnUnregisteredAsServiceProvider(unsigned int serviceID);
    virtual void ServiceProviderPreEventDispatch(double timeDelta);
    virtual void ServiceProviderPostEventDispatch(double timeDelta);

private:
    friend class Manager;

    // One dispatch under way on this handler; the destructor marks them all.
    struct Dispatch
    {
        Dispatch* outer;
        bool handlerAlive;
    };

    std::vector<MessageHandler*> m_hooks;
    // Innermost first.
    Dispatch* m_dispatches = nullptr;
};

} // namespace quillomard::gui
