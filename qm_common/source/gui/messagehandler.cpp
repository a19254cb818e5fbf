/*
 * Passes a message through the installed hooks and then to the handler itself, stopping at the
 * first true answer. Each hooked dispatch links a record from its own stack frame into the
 * handler, and the destructor clears the flag in every linked record, so a dispatch still running
 * learns that its handler is gone.
 */
#include "gui/messagehandler.h"

#include "basetools/assertion.h"
#include "gui/manager.h"
#include "gui/message.h"

#include <algorithm>

namespace quillomard::gui
{

// A provider that goes leaves no entry behind for the manager to call.
MessageHandler::~MessageHandler()
{
    for (Dispatch* dispatch = m_dispatches; dispatch != nullptr; dispatch = dispatch->outer)
        dispatch->handlerAlive = false;
    Manager::ForgetServiceProvider(*this);
}

bool MessageHandler::DispatchMessage(Message& message)
{
    message.target = this;
    // Without hooks nothing here touches the handler after HandleMessage returns, so no record is
    // needed.
    if (m_hooks.empty())
        return HandleMessage(message);
    // A hook may destroy the handler: the dispatch then touches it no more.
    struct Sentry
    {
        MessageHandler& handler;
        Dispatch dispatch;
        explicit Sentry(MessageHandler& handler_)
            : handler(handler_), dispatch{handler_.m_dispatches, true}
        {
            handler.m_dispatches = &dispatch;
        }
        ~Sentry()
        {
            // Unlinks the record before its stack frame ends; a destroyed handler has no list to
            // restore.
            if (dispatch.handlerAlive)
                handler.m_dispatches = dispatch.outer;
        }
        Sentry(const Sentry&) = delete;
        Sentry& operator=(const Sentry&) = delete;
    } sentry(*this);
    for (std::size_t i = 0; i < m_hooks.size(); ++i)
    {
        if (m_hooks[i]->HandleMessage(message))
            return true;
        // The flag lives in this frame, so it can still be read when m_hooks no longer can.
        if (!sentry.dispatch.handlerAlive)
            return true;
    }
    return HandleMessage(message);
}

void MessageHandler::InstallMessageHook(MessageHandler& hook, bool atFront,
                                        const MessageHandler* insertBefore)
{
    if (&hook == this)
        return;
    // Removing first prevents a duplicate entry and must precede the search, because erasing
    // invalidates iterators. With hooks A, B, C, installing A before C gives B, A, C; an
    // insertBefore that is not found appends.
    UninstallMessageHook(hook);
    auto position = m_hooks.end();
    if (atFront)
        position = m_hooks.begin();
    else if (insertBefore != nullptr)
        position = std::find(m_hooks.begin(), m_hooks.end(), insertBefore);
    m_hooks.insert(position, &hook);
}

void MessageHandler::UninstallMessageHook(MessageHandler& hook)
{
    const auto found = std::find(m_hooks.begin(), m_hooks.end(), &hook);
    if (found != m_hooks.end())
        m_hooks.erase(found);
}

MessageHandler& MessageHandler::GetMessageHook(unsigned int index)
{
    ASSERT(index < m_hooks.size(), "Index out of range.");
    return *m_hooks[index];
}

const MessageHandler& MessageHandler::GetMessageHook(unsigned int index) const
{
    ASSERT(index < m_hooks.size(), "Index out of range.");
    return *m_hooks[index];
}

bool MessageHandler::HandleMessage(Message&)
{
    return false;
}

void MessageHandler::OnRegisteredAsServiceProvider(unsigned int) {}

void MessageHandler::OnUnregisteredAsServiceProvider(unsigned int) {}

void MessageHandler::ServiceProviderPreEventDispatch(double) {}

void MessageHandler::ServiceProviderPostEventDispatch(double) {}

} // namespace quillomard::gui
