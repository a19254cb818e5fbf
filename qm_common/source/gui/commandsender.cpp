/*
 * Passes messages to the target's dispatcher and returns its answer; the command message is a
 * local object, so a handler must not keep its address.
 */
#include "gui/commandsender.h"

#include "gui/messagehandler.h"
#include "gui/messages.h"

namespace quillomard::gui
{

CommandSender::~CommandSender() = default;

bool CommandSender::SendMessageToTarget(Message& message)
{
    return m_target != nullptr && m_target->DispatchMessage(message);
}

bool CommandSender::SendCommandMessageToTarget()
{
    if (m_target == nullptr)
        return false;
    Message_Command command(m_commandID);
    return m_target->DispatchMessage(command);
}

} // namespace quillomard::gui
