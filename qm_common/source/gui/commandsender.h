// Mix-in of everything that sends a command message (id 3) to a target
// handler: buttons, rubber bands and many widgets. The target is not owned.
#pragma once

namespace quillomard::gui
{

class Message;
class MessageHandler;

class CommandSender
{
public:
    virtual ~CommandSender();

    MessageHandler* GetCommandTarget() const { return m_target; }
    void SetCommandTarget(MessageHandler* target) { m_target = target; }
    unsigned int GetCommandID() const { return m_commandID; }
    void SetCommandID(unsigned int commandID) { m_commandID = commandID; }

    // The target's dispatch result; false when there is no target.
    bool SendMessageToTarget(Message& message);
    // Dispatches Message_Command with the command id to the target; false,
    // and no message built, when there is no target.
    bool SendCommandMessageToTarget();

protected:
    explicit CommandSender(MessageHandler* target = nullptr, unsigned int commandID = 0)
        : m_target(target), m_commandID(commandID)
    {
    }
    CommandSender(const CommandSender&) = default;
    CommandSender& operator=(const CommandSender&) = default;

private:
    MessageHandler* m_target;
    unsigned int m_commandID;
};

} // namespace quillomard::gui
