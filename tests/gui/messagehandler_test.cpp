/*
 * Checks in what order a dispatch asks the installed hooks and the handler itself, how the hook
 * list may change meanwhile, and how a CommandSender feeds messages into such a dispatch. The
 * probes share one log, so its order shows who was asked across handlers, while targets and ids
 * are kept per handler. A test installs hooks, dispatches a message and compares the log and the
 * returned answer with what it expects; a false answer lets the message travel on, a true one
 * stops it. The log has to outlive the handlers, which keep a plain pointer to it.
 */
#include "gui/commandsender.h"
#include "gui/messagehandler.h"
#include "gui/messages.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui;

namespace
{

// Writes its name to a shared log for every message it is asked about, with
// the message's target at that moment, and answers as told; an optional
// action runs while it handles the message.
class LoggingHandler : public MessageHandler
{
public:
    LoggingHandler(std::string name_, std::vector<std::string>& log_, bool answer_ = false)
        : name(std::move(name_)), log(&log_), answer(answer_)
    {
    }

    std::string name;
    // A pointer rather than a reference, because a reference member would delete the copy
    // assignment that CopiesShareTheListOfHooks uses.
    std::vector<std::string>* log;
    bool answer;
    // Empty by default. It may change the hook list or destroy the hooked handler, but not this
    // handler, whose answer is read after it returns.
    std::function<void()> action;
    // Used for address comparison, so an entry may outlast the handler it points to.
    std::vector<const MessageHandler*> targets;
    std::vector<std::uint32_t> ids;

protected:
    bool HandleMessage(Message& message) override
    {
        // Logged before the action runs, so a nested dispatch started by the action adds its names
        // after this one.
        log->push_back(name);
        targets.push_back(message.target);
        ids.push_back(message.id);
        if (action)
            action();
        return answer;
    }
};

// Adds no HandleMessage of its own, so it shows the inherited answer, which is false.
class BaseHandler : public MessageHandler
{
};

// The downcast is unchecked, so the handler passed in must have LoggingHandlers as its hooks.
std::vector<std::string> HookNames(const MessageHandler& handler)
{
    std::vector<std::string> names;
    for (unsigned int i = 0; i < handler.GetNumMessageHooks(); ++i)
        names.push_back(static_cast<const LoggingHandler&>(handler.GetMessageHook(i)).name);
    return names;
}

} // namespace

TEST(MessageHandler, WithoutHooksAnswersWhatItsOwnHandlerAnswers)
{
    BaseHandler base;
    Message message(e_mid_command);
    EXPECT_FALSE(base.DispatchMessage(message));
    // The target is set even though nobody handled the message.
    EXPECT_EQ(message.target, &base);

    std::vector<std::string> log;
    for (const bool answer : {false, true})
    {
        LoggingHandler handler("h", log, answer);
        EXPECT_EQ(handler.DispatchMessage(message), answer);
        EXPECT_EQ(handler.SendMessageToSelf(message), answer);
        // base does the sending, yet the record names the receiver as its target, not base.
        EXPECT_EQ(base.SendMessageTo(handler, message), answer);
        EXPECT_EQ(message.target, &handler);
    }
}

TEST(MessageHandler, HooksAreAskedInOrderAndTheFirstTrueSwallows)
{
    const struct
    {
        bool h1, h2, own;
        bool result;
        std::vector<std::string> asked;
    } cases[] = {
        {false, false, false, false, {"h1", "h2", "own"}},
        {false, false, true, true, {"h1", "h2", "own"}},
        {false, true, false, true, {"h1", "h2"}},
        {true, false, false, true, {"h1"}},
        {true, true, true, true, {"h1"}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> log;
        LoggingHandler own("own", log, c.own);
        LoggingHandler h1("h1", log, c.h1);
        LoggingHandler h2("h2", log, c.h2);
        // With h2 answering true, as in the third row, h1 passes the message on, h2 ends the walk
        // and own is not asked.
        own.InstallMessageHook(h1);
        own.InstallMessageHook(h2);
        Message_MouseMove move;
        EXPECT_EQ(own.DispatchMessage(move), c.result);
        EXPECT_EQ(log, c.asked);
        // A hook sees the record with its target set to the handler it hooks.
        for (const LoggingHandler* h : {&own, &h1, &h2})
        {
            // A handler that was not asked has an empty list and passes without a check; the log
            // comparison above covers it.
            for (const MessageHandler* target : h->targets)
                EXPECT_EQ(target, &own);
        }
    }
}

TEST(MessageHandler, InstallingPlacesOrMovesTheHook)
{
    std::vector<std::string> log;
    LoggingHandler own("own", log);
    LoggingHandler a("a", log), b("b", log), c("c", log), d("d", log), stranger("x", log);
    LoggingHandler* const byName[] = {&a, &b, &c, &d};
    const struct
    {
        const char* install;
        bool atFront;
        // atFront wins over it, and a handler that is not installed counts as none, which puts the
        // hook at the end.
        const MessageHandler* before;
        std::vector<std::string> order;
    } cases[] = {
        // Starting from a, b, c each time.
        {"d", false, nullptr, {"a", "b", "c", "d"}},
        {"d", true, nullptr, {"d", "a", "b", "c"}},
        {"d", false, &b, {"a", "d", "b", "c"}},
        {"d", true, &c, {"d", "a", "b", "c"}},
        {"d", false, &stranger, {"a", "b", "c", "d"}},
        {"c", true, nullptr, {"c", "a", "b"}},
        {"a", false, nullptr, {"b", "c", "a"}},
        {"c", false, &a, {"c", "a", "b"}},
        {"a", false, &c, {"b", "a", "c"}},
        // Before itself: once taken out it names no installed hook.
        {"b", false, &b, {"a", "c", "b"}},
        {"a", false, &stranger, {"b", "c", "a"}},
    };
    for (const auto& t : cases)
    {
        own.UninstallAllMessageHooks();
        own.InstallMessageHook(a);
        own.InstallMessageHook(b);
        own.InstallMessageHook(c);
        // 'd' - 'a' is 3, which picks d, so byName must stay in letter order.
        LoggingHandler* hook = byName[t.install[0] - 'a'];
        // An installed hook is moved, not listed twice. For a before c, taking a out leaves b, c,
        // and putting it back before c gives b, a, c.
        own.InstallMessageHook(*hook, t.atFront, t.before);
        EXPECT_EQ(HookNames(own), t.order) << t.install << " front " << t.atFront;
    }

    // A handler is never its own hook.
    own.InstallMessageHook(own, true);
    // The last row left b, c, a, and the refused install changes nothing, so the count stays 3.
    EXPECT_EQ(own.GetNumMessageHooks(), 3u);

    // Removing a handler that is not installed leaves the list as it is.
    own.UninstallMessageHook(stranger);
    own.UninstallMessageHook(a);
    EXPECT_EQ(HookNames(own), (std::vector<std::string>{"b", "c"}));
    own.UninstallAllMessageHooks();
    EXPECT_EQ(own.GetNumMessageHooks(), 0u);
}

TEST(MessageHandler, HookChangesDuringADispatchCountAtOnce)
{
    std::vector<std::string> log;
    LoggingHandler own("own", log);
    LoggingHandler h1("h1", log), h2("h2", log), h3("h3", log), late("late", log);
    own.InstallMessageHook(h1);
    own.InstallMessageHook(h2);
    own.InstallMessageHook(h3);

    // h1 leaves: h2 moves up into its place and is not asked this time; a
    // hook appended during the dispatch is asked in the same dispatch.
    h1.action = [&]
    {
        // The walk goes by position. While position 0 is being handled the list turns from h1, h2,
        // h3 into h2, h3, late, so h3 at position 1 is asked next, then late at position 2.
        own.UninstallMessageHook(h1);
        own.InstallMessageHook(late);
    };
    Message message(e_mid_flags);
    EXPECT_FALSE(own.DispatchMessage(message));
    EXPECT_EQ(log, (std::vector<std::string>{"h1", "h3", "late", "own"}));

    log.clear();
    h1.action = nullptr;
    // The list is still h2, h3, late, so this dispatch reaches h2, which the first one skipped.
    EXPECT_FALSE(own.DispatchMessage(message));
    EXPECT_EQ(log, (std::vector<std::string>{"h2", "h3", "late", "own"}));
}

// A hook may destroy the handler it hooks: the dispatch asks nothing more of
// it and answers true, whatever the hook answered, also for a dispatch
// nested in an outer one.
TEST(MessageHandler, AHookThatDestroysItsHandlerEndsTheDispatch)
{
    // With hookAnswer false, a true result cannot come from the hook, so it shows the rule for a
    // destroyed handler.
    for (const bool hookAnswer : {false, true})
    {
        for (const bool nested : {false, true})
        {
            std::vector<std::string> log;
            // On the heap because killer deletes it in the middle of the dispatch; the hooks, the
            // log and the message are locals that outlive it.
            auto* own = new LoggingHandler("own", log);
            LoggingHandler killer("killer", log, hookAnswer), later("later", log);
            own->InstallMessageHook(killer);
            own->InstallMessageHook(later);
            Message message(e_mid_flags);
            bool innerAnswer = false;
            if (nested)
            {
                LoggingHandler outer("outer", log);
                // Placed in front, so the order is outer, killer, later.
                own->InstallMessageHook(outer, true);
                bool once = true;
                outer.action = [&]
                {
                    // The inner dispatch asks outer again. The exchange yields true the first time
                    // and false from then on, so the second call returns at once and the nesting
                    // stops at one level.
                    if (!std::exchange(once, false))
                        return;
                    Message inner(e_mid_flags);
                    innerAnswer = own->DispatchMessage(inner);
                };
                killer.action = [&]
                {
                    delete own;
                };
                // killer runs inside the inner dispatch, so own is already gone when control
                // returns to the outer one, which must stop without touching it. Neither dispatch
                // asks later.
                EXPECT_TRUE(own->DispatchMessage(message));
                EXPECT_TRUE(innerAnswer);
                EXPECT_EQ(log, (std::vector<std::string>{"outer", "outer", "killer"}));
            }
            else
            {
                killer.action = [&]
                {
                    delete own;
                };
                EXPECT_TRUE(own->DispatchMessage(message));
                EXPECT_EQ(log, (std::vector<std::string>{"killer"}));
            }
        }
    }
}

TEST(MessageHandler, TheHooksOfAHookAreNotAsked)
{
    std::vector<std::string> log;
    // hookOfHook answers true, so if it were asked it would both show in the log and swallow the
    // message.
    LoggingHandler own("own", log), hook("hook", log), hookOfHook("hookOfHook", log, true);
    hook.InstallMessageHook(hookOfHook);
    own.InstallMessageHook(hook);
    Message message(e_mid_show);
    EXPECT_FALSE(own.DispatchMessage(message));
    EXPECT_EQ(log, (std::vector<std::string>{"hook", "own"}));
}

TEST(MessageHandler, CopiesShareTheListOfHooks)
{
    std::vector<std::string> log;
    LoggingHandler own("own", log), hook("hook", log);
    own.InstallMessageHook(hook);
    LoggingHandler copy(own);
    EXPECT_EQ(HookNames(copy), (std::vector<std::string>{"hook"}));
    LoggingHandler assigned("assigned", log);
    assigned = own;
    EXPECT_EQ(HookNames(assigned), (std::vector<std::string>{"hook"}));
    // The copy keeps its one hook: clearing the list of one handler is not seen through the other.
    own.UninstallAllMessageHooks();
    EXPECT_EQ(copy.GetNumMessageHooks(), 1u);
}

#if defined(QM_DEBUG)
TEST(MessageHandler, HookIndexOutOfRangeFailsTheCheck)
{
    // Set before EXPECT_EXIT starts its child process, which inherits the variable. It also stays
    // set for later tests in this process.
    setenv("QM_DIALOG_ANSWER", "abort", 1);
    const BaseHandler handler;
    // A handler without hooks has no valid index, so 0 is already out of range. The pattern
    // accepts newlines between the two parts of the failure text.
    EXPECT_EXIT(static_cast<void>(handler.GetMessageHook(0)), testing::KilledBySignal(SIGTRAP),
                "Assert Failed(.|\n)*Index out of range\\.");
}
#endif

namespace
{

// Adds no behaviour, so the tests below exercise CommandSender itself.
class Sender : public CommandSender
{
public:
    explicit Sender(MessageHandler* target = nullptr, unsigned int commandID = 0)
        : CommandSender(target, commandID)
    {
    }
};

} // namespace

TEST(CommandSender, SendsTheCommandToItsTarget)
{
    Sender none;
    EXPECT_EQ(none.GetCommandTarget(), nullptr);
    EXPECT_EQ(none.GetCommandID(), 0u);
    // With no target there is nobody to ask: both sends answer false, and the message keeps its
    // null target.
    EXPECT_FALSE(none.SendCommandMessageToTarget());
    Message message(e_mid_command);
    EXPECT_FALSE(none.SendMessageToTarget(message));
    EXPECT_EQ(message.target, nullptr);

    std::vector<std::string> log;
    for (const bool answer : {false, true})
    {
        LoggingHandler target("target", log, answer);
        // It has to answer false, otherwise it would swallow the command and target.ids would stay
        // empty.
        LoggingHandler hook("hook", log);
        target.InstallMessageHook(hook);
        Sender sender(&target, 42);
        EXPECT_EQ(sender.SendCommandMessageToTarget(), answer);
        ASSERT_EQ(target.ids.size(), 1u);
        EXPECT_EQ(target.ids[0], std::uint32_t(e_mid_command));
        // Sent through the target's dispatch: its hooks see it first.
        EXPECT_EQ(hook.ids, target.ids);
        EXPECT_EQ(target.targets[0], &target);

        Message_Select select(true, 3);
        EXPECT_EQ(sender.SendMessageToTarget(select), answer);
        EXPECT_EQ(select.target, &target);
    }
}

TEST(CommandSender, TheCommandCarriesTheCurrentID)
{
    class CommandReader : public MessageHandler
    {
    public:
        std::vector<unsigned int> commands;

    protected:
        bool HandleMessage(Message& message) override
        {
            // Checked before the record is viewed as a command, because the slots of another kind
            // hold other fields.
            if (message.id != e_mid_command)
                return false;
            commands.push_back(MessageView<Message_Command>(message)->GetCommandID());
            return true;
        }
    };
    CommandReader reader, other;
    Sender sender(&reader, 7);
    EXPECT_TRUE(sender.SendCommandMessageToTarget());
    sender.SetCommandID(8);
    // The copy takes over the target reader and the current ID 8, so its send gives reader the
    // second entry.
    Sender copy(sender);
    EXPECT_TRUE(copy.SendCommandMessageToTarget());
    sender.SetCommandTarget(&other);
    EXPECT_EQ(sender.GetCommandTarget(), &other);
    EXPECT_TRUE(sender.SendCommandMessageToTarget());
    Sender assigned;
    // Assignment carries over other and 8, so other ends with two entries of 8, one from sender
    // and one from assigned.
    assigned = sender;
    EXPECT_TRUE(assigned.SendCommandMessageToTarget());
    EXPECT_EQ(reader.commands, (std::vector<unsigned int>{7, 8}));
    EXPECT_EQ(other.commands, (std::vector<unsigned int>{8, 8}));
}
