// A command target for tests: it keeps the id of every command message it
// receives, in order, and runs an optional check at each (for example to
// read the sender's state at the moment the command arrives).
#pragma once

#include "gui/messagehandler.h"
#include "gui/messages.h"

#include <functional>
#include <utility>
#include <vector>

namespace quillomard::testing_support
{

class CommandCounter : public gui::MessageHandler
{
public:
    std::vector<unsigned int> commands;
    std::function<void()> onCommand;

    // The ids received since the last call.
    std::vector<unsigned int> Take() { return std::exchange(commands, {}); }

protected:
    bool HandleMessage(gui::Message& message) override
    {
        if (message.id != gui::e_mid_command)
            return false;
        commands.push_back(gui::MessageView<gui::Message_Command>(message)->GetCommandID());
        if (onCommand)
            onCommand();
        return true;
    }
};

} // namespace quillomard::testing_support
