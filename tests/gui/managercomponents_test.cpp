// The GUI manager's component lists: layers and z-order, the draw order with
// overlays, broadcasts, the cycle queue, the targets that a deleted component
// leaves, activation and modal runs, and walks whose handlers create, delete
// or unregister components meanwhile.
#include "gui/manager.h"

#include "gui/component.h"
#include "gui/messages.h"
#include "support/guimanagertest.h"
#include "support/testkernel.h"
#include "support/testvideorenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui;
using testing_support::GUILog;
using testing_support::GUITestBed;
using testing_support::RecordingComponent;
using testing_support::ResourceComponent;
using testing_support::TestKernel;
using testing_support::TestVideoRenderer;

namespace
{

using Order = std::vector<std::string>;

// Adds two readers to the shared fixture, so that tests can compare whole orders at once: TopLevel
// reads the manager's list as it is now, sorted or not, and Who reads the order of events from the
// log.
class ManagerComponentsTest : public testing_support::GUIManagerTest
{
protected:
    // Index 0 is the component furthest back and the last entry lies in front. NameOf is applied
    // to each entry, so the tests here put only recording components at the top level.
    Order TopLevel() const
    {
        Order names;
        for (unsigned int i = 0; i < manager.GetNumTopLevelComponents(); ++i)
            names.push_back(RecordingComponent::NameOf(*manager.GetTopLevelComponent(i)));
        return names;
    }

    // The names of the log entries with the event, in log order.
    Order Who(const std::string& event) const
    {
        Order names;
        for (const std::string& entry : log)
        {
            // The colon is part of the match, so an event name that merely ends in the same
            // letters is not taken. For "T1:draw" and "draw", 7 - 4 - 1 leaves the first 2
            // characters, "T1".
            if (entry.ends_with(":" + event))
                names.push_back(entry.substr(0, entry.size() - event.size() - 1));
        }
        return names;
    }
};

// ---- Layers and z-order
// ------------------------------------------------------------------------------

TEST_F(ManagerComponentsTest, TheTopLevelListIsSortedByLayerAndOrderedWithinOne)
{
    Make("A").SetLayer(1);
    ResourceComponent& b = Make("B");
    Make("C").SetLayer(1);
    // Fetched by index before the first sync, while the list is still in the order of creation: A
    // at 0, B at 1, C at 2.
    Component& a = *manager.GetTopLevelComponent(0);
    Component& c = *manager.GetTopLevelComponent(2);
    manager.SyncObjectStates();
    // Sorting by layer keeps the order within a layer: B moves to the back, and A stays before C.
    EXPECT_EQ(TopLevel(), (Order{"B", "A", "C"}));

    manager.BringToFront(a);
    EXPECT_EQ(TopLevel(), (Order{"B", "C", "A"}));
    // Moves B to the end at once, in spite of its lower layer. The list is sorted by layer again
    // only at the next sync, so both states are checked.
    manager.BringToFront(b);
    EXPECT_EQ(TopLevel(), (Order{"C", "A", "B"}));
    manager.SyncObjectStates();
    EXPECT_EQ(TopLevel(), (Order{"B", "C", "A"})) << "B stays behind the layer-1 components";

    // The first argument has to end up in front of the second, that is, later in the list. If it
    // lies there already, nothing moves.
    manager.SetZOrder(a, c);
    EXPECT_EQ(TopLevel(), (Order{"B", "C", "A"})) << "A lies in front of C already";
    manager.SetZOrder(c, a);
    EXPECT_EQ(TopLevel(), (Order{"B", "A", "C"}));
    manager.SetZOrder(a, c);
    EXPECT_EQ(TopLevel(), (Order{"B", "C", "A"}));
    manager.SetZOrder(b, a);
    EXPECT_EQ(TopLevel(), (Order{"B", "C", "A"})) << "across layers nothing happens";

    // As with BringToFront, the move ignores layers until the sync: A goes to index 0 first and
    // then returns to its layer, now behind C.
    manager.SendToBack(a);
    EXPECT_EQ(TopLevel(), (Order{"A", "B", "C"}));
    manager.SyncObjectStates();
    EXPECT_EQ(TopLevel(), (Order{"B", "A", "C"}));
    ResourceComponent& child = Make("child", &a);
    manager.BringToFront(child);
    manager.SendToBack(child);
    EXPECT_EQ(TopLevel(), (Order{"B", "A", "C"})) << "children are not in the list";
}

// ---- Draw order and broadcasts
// ---------------------------------------------------------------------------

TEST_F(ManagerComponentsTest, OverlaysAreDrawnAfterTheirTreeAndHiddenBranchesNotAtAll)
{
    // T1 holds an overlay o between a and b, and o holds a plain child o1 and an overlay oo of its
    // own. T2 is hidden itself, while T3 is visible with a hidden branch that contains an overlay.
    ResourceComponent& t1 = Make("T1");
    Make("a", &t1);
    ResourceComponent& o = Make("o", &t1);
    o.SetOverlay(true);
    Make("o1", &o);
    Make("oo", &o).SetOverlay(true);
    Make("b", &t1);
    ResourceComponent& t2 = Make("T2");
    Make("x", &t2);
    t2.SetVisible(false);
    ResourceComponent& t3 = Make("T3");
    ResourceComponent& hidden = Make("h", &t3);
    Make("ho", &hidden).SetOverlay(true);
    hidden.SetVisible(false);

    TestVideoRenderer renderer;
    manager.ConnectVideoRenderer(renderer);
    log.clear();
    manager.Draw();
    // The overlay o waits until T1's other children are drawn, and within its own tree oo waits
    // for o1 in the same way. The hidden T2 takes x with it, and ho is not drawn because its
    // parent is hidden, although it is an overlay.
    EXPECT_EQ(Who("draw"), (Order{"T1", "a", "b", "o", "o1", "oo", "T3"}));

    // Broadcasts reach every component, hidden or not, but none made since the sync.
    Make("late");
    // No sync runs between making "late" and the broadcast, so it must be missing from the list
    // below.
    log.clear();
    Message message(e_mid_send_command);
    manager.BroadcastMessage(message);
    // A broadcast follows the plain order of the trees: o and its children come between a and b,
    // since the overlay flag matters only for drawing. The log writes e_mid_send_command as msg27.
    EXPECT_EQ(Who("msg27"), (Order{"T1", "a", "o", "o1", "oo", "b", "T2", "x", "T3", "h", "ho"}));
    manager.DisconnectVideoRenderer();
}

TEST_F(ManagerComponentsTest, HierarchyDumpsListTheTopLevelComponentsOrTheirTrees)
{
    ResourceComponent& window = Make("w");
    Make("c", &window);
    std::ostringstream all, top;
    manager.DumpComponentHierarchy(all, 1, false, true, false);
    manager.DumpComponentHierarchy(top, 0, true, false, false);
    // The expected text comes from the window's own dump, so the test does not depend on the line
    // format. The line counts below then show that one dump goes down to the child and the other
    // stops at the window.
    std::ostringstream expectedAll, expectedTop;
    window.DumpHierarchy(expectedAll, 1, true, false, 0, false, 0);
    window.DumpHierarchy(expectedTop, 0, false, false, 0, true, 0);
    const std::string allText = all.str(), topText = top.str();
    EXPECT_EQ(allText, expectedAll.str());
    EXPECT_EQ(topText, expectedTop.str());
    EXPECT_EQ(std::count(allText.begin(), allText.end(), '\n'), 2);
    EXPECT_EQ(std::count(topText.begin(), topText.end(), '\n'), 1);
}

// ---- Cycle queue
// ----------------------------------------------------------------------------------------

TEST_F(ManagerComponentsTest, TheCycleQueueActivatesTheNextVisibleMemberBothWays)
{
    ResourceComponent& w1 = Make("W1");
    ResourceComponent& w2 = Make("W2");
    ResourceComponent& w3 = Make("W3");
    Make("child", &w1);
    w2.SetVisible(false);
    manager.SyncObjectStates();
    // Collects all active windows and not just the first, so two active ones at the same time
    // would fail the comparison.
    const auto active = [&]
    {
        Order names;
        for (Component* c : {&w1, &w2, &w3})
        {
            if (c->IsActive())
                names.push_back(RecordingComponent::NameOf(*c));
        }
        return names;
    };
    std::ostringstream queue;
    manager.DumpCycleQueue(queue, 0);
    const std::string queueText = queue.str();
    EXPECT_EQ(std::count(queueText.begin(), queueText.end(), '\n'), 4)
        << "the adapter and the three windows, not the child";

    // The queue is now adapter, W1, W2 (hidden), W3. With no active member, going backwards starts
    // from the end and finds W3.
    manager.CycleQueueActivate(false);
    EXPECT_EQ(active(), Order{"W3"}) << "none active: the last visible member";
    manager.CycleQueueActivate(true);
    EXPECT_EQ(active(), Order{}) << "after W3 comes the adapter, first in the queue";
    EXPECT_TRUE(manager.IsApplicationActive());
    manager.CycleQueueActivate(true);
    EXPECT_EQ(active(), Order{"W1"});
    manager.CycleQueueActivate(true);
    EXPECT_EQ(active(), Order{"W3"}) << "the hidden W2 is passed over";

    // Hiding the active window activates the next visible member.
    w3.SetVisible(false);
    // W3 was the last member, so the search for a successor wraps around to the adapter, and the
    // application becomes the active one.
    EXPECT_TRUE(manager.IsApplicationActive());
    w3.SetVisible(true);

    // Clearing removes the adapter too, so from here on the queue holds only what the test
    // inserts. The double insertion of W1 must give it a single place, which the member list
    // further down confirms.
    manager.CycleQueueClear();
    manager.CycleQueueInsert(w1);
    manager.CycleQueueInsert(w1);
    manager.CycleQueueActivate(true);
    manager.CycleQueueActivate(false);
    EXPECT_EQ(active(), Order{"W1"}) << "one visible member, active or not, is activated";

    // W2 is still hidden. Visibility decides who can be activated, not who may be in the queue.
    manager.CycleQueueInsert(w2);
    manager.CycleQueueInsert(w3);
    // The queue's dump line by line, each line named after its component.
    const auto members = [&]
    {
        std::ostringstream dump;
        manager.DumpCycleQueue(dump, 0);
        std::istringstream lines(dump.str());
        Order names;
        for (std::string line; std::getline(lines, line);)
        {
            for (Component* c : {&w1, &w2, &w3})
            {
                // A component's own dump, made with the same settings as the queue's, identifies
                // its line. getline drops the newline, so it is added again before comparing.
                std::ostringstream own;
                c->DumpHierarchy(own, 0, false, false, 0, true, 0);
                if (own.str() == line + "\n")
                    names.push_back(RecordingComponent::NameOf(*c));
            }
        }
        return names;
    };
    EXPECT_EQ(members(), (Order{"W1", "W2", "W3"}));
    // Exchanges the two places and does not insert one before the other: W1, W2, W3 becomes W3,
    // W2, W1, with W2 still in the middle.
    manager.CycleQueueOrder(w3, w1);
    EXPECT_EQ(members(), (Order{"W3", "W2", "W1"}));
    manager.CycleQueueOrder(w3, w1);
    EXPECT_EQ(members(), (Order{"W3", "W2", "W1"})) << "already in order";
    manager.CycleQueueOrderToStart(w2);
    EXPECT_EQ(members(), (Order{"W2", "W3", "W1"}));
    manager.CycleQueueOrderToEnd(w2);
    EXPECT_EQ(members(), (Order{"W3", "W1", "W2"}));
}

// ---- Activation, modal runs and the targets of deleted components
// ------------------------------------------

TEST_F(ManagerComponentsTest, ActivationDeactivatesEveryOtherComponentAndOnlyTopLevelOnesRun)
{
    ResourceComponent& w1 = Make("W1");
    ResourceComponent& child = Make("c", &w1);
    ResourceComponent& w2 = Make("W2");
    manager.SyncObjectStates();
    // Makes the child active beforehand, so that its deactivation by the next call can be seen.
    child.SetActive(true);
    manager.ActivateTopLevel(w1, true);
    EXPECT_TRUE(w1.IsActive());
    EXPECT_FALSE(child.IsActive()) << "descendants of the activated component are deactivated";
    EXPECT_EQ(manager.GetActiveTopLevel(), &w1);
    // W1 was made first and thus lay behind W2; its activation has moved it to the front.
    EXPECT_EQ(TopLevel(), (Order{"W2", "W1"}));

    log.clear();
    manager.ActivateTopLevel(child, true);
    manager.RunModal(child);
    EXPECT_EQ(log, GUILog{}) << "children neither activate nor run modally";
    EXPECT_FALSE(manager.IsRunningModal());

    // Nested runs: ending the inner one activates the outer one again, in front.
    w1.RunModal();
    w2.RunModal();
    EXPECT_EQ(manager.GetModalTarget(), &w2);
    // While W2 is the modal target, components outside its tree are refused the mouse capture and
    // the keyboard focus, even W1, whose own run is only waiting.
    EXPECT_FALSE(w1.RequestMouseCapture()) << "outside the modal tree";
    EXPECT_FALSE(child.RequestKeyboardFocus());
    // Puts W2 surely in front, so that the order W2, W1 after the inner run ends proves that W1
    // was brought forward again.
    manager.BringToFront(w2);
    // Has no effect on W1's waiting run either: W1 is still there to take over when W2 ends.
    w1.EndModal();
    EXPECT_EQ(manager.GetModalTarget(), &w2) << "only the modal target ends its run";
    w2.EndModal();
    EXPECT_EQ(manager.GetModalTarget(), &w1);
    EXPECT_TRUE(w1.IsActive());
    EXPECT_FALSE(w2.IsActive());
    EXPECT_EQ(TopLevel(), (Order{"W2", "W1"}));
    w1.EndModal();
    EXPECT_FALSE(manager.IsRunningModal());
    EXPECT_TRUE(w1.IsActive()) << "the last run ends without activating anything";
}

TEST_F(ManagerComponentsTest, ADeletedComponentLeavesEveryTarget)
{
    ResourceComponent& w1 = Make("W1");
    ResourceComponent& w2 = Make("W2");
    ResourceComponent& focused = Make("f", &w2);
    focused.SetCanFocus(true);
    // Answers only the focus query, by stating in the message that the component wants the focus;
    // other messages are returned as not handled.
    focused.onMessage = [&focused](Message& m)
    {
        if (m.id != e_mid_keyboard_query_focus)
            return false;
        MessageView<Message_KeyboardQueryFocus>(m).Get().SetWantFocus(true);
        return true;
    };
    Component* const nullTarget = manager.GetKeyboardFocusTarget();
    // Both windows run modally with W2 on top. The focused component lies in W2's tree, so its
    // requests for focus and capture are granted.
    w1.RunModal();
    w2.RunModal();
    EXPECT_TRUE(focused.RequestKeyboardFocus());
    EXPECT_EQ(manager.GetKeyboardFocusTarget(), &focused);
    EXPECT_TRUE(focused.RequestMouseCapture());

    delete &focused;
    // The focus goes back to the null target remembered above and not to the deleted component's
    // parent.
    EXPECT_EQ(manager.GetKeyboardFocusTarget(), nullTarget);
    EXPECT_FALSE(manager.IsMouseCaptured());
    delete &w2;
    EXPECT_EQ(manager.GetModalTarget(), &w1) << "modality goes back to the previous run";
    // W1's run was the last one, so deleting it ends modality altogether.
    delete &w1;
    EXPECT_FALSE(manager.IsRunningModal());
    EXPECT_EQ(manager.GetNumTopLevelComponents(), 0u);
}

TEST_F(ManagerComponentsTest, AComponentHoldsOnePlaceOnTheModalStack)
{
    TestKernel kernel;
    ResourceComponent& w1 = Make("W1");
    ResourceComponent& w2 = Make("W2");
    w1.RunModal();
    w1.RunModal();
    // One EndModal has to undo both calls of RunModal.
    w1.EndModal();
    EXPECT_FALSE(manager.IsRunningModal()) << "a second run adds no second entry";

    // A, B, A: the second run of A moves it to the top; deleting it hands
    // modality to B, never to a copy of A.
    w1.RunModal();
    w2.RunModal();
    w1.RunModal();
    EXPECT_EQ(manager.GetModalTarget(), &w1);
    delete &w1;
    EXPECT_EQ(manager.GetModalTarget(), &w2);
    // Runs an input step after the deletion, which would come upon any entry of W1 still left on
    // the stack.
    manager.DispatchInputEvents();
    w2.EndModal();
    EXPECT_FALSE(manager.IsRunningModal());

    // W2, W3, W2: ending the top run goes back to W3, and ending that ends
    // every run.
    ResourceComponent& w3 = Make("W3");
    w2.RunModal();
    w3.RunModal();
    w2.RunModal();
    // The stack was W2, W3 and became W3, W2 with the second run of W2. Ending W2 leaves only W3,
    // so W2 does not come back once W3 ends too.
    w2.EndModal();
    EXPECT_EQ(manager.GetModalTarget(), &w3);
    EXPECT_TRUE(w3.IsActive());
    w3.EndModal();
    EXPECT_FALSE(manager.IsRunningModal());
}

TEST_F(ManagerComponentsTest, HidingTheActiveWindowSurvivesTheNextOneDeletingIt)
{
    // Hiding the active top-level window activates a visible one of the
    // cycle queue; that one's activation deletes the window being hidden,
    // which must not be touched afterwards (the sanitized variant sees it).
    for (const bool viaShowTopLevel : {false, true})
    {
        ResourceComponent& w1 = Make("W1");
        ResourceComponent& w2 = Make("W2");
        manager.SyncObjectStates();
        // Without the adapter in the queue, W2 is the only visible member left when W1 is hidden,
        // so it is the one to be activated.
        manager.CycleQueueClear();
        manager.CycleQueueInsert(w1);
        manager.CycleQueueInsert(w2);
        w1.ActivateTopLevel(false);
        ASSERT_TRUE(w1.IsActive());
        bool deleted = false;
        w2.onMessage = [&](Message& message)
        {
            // The flag keeps W1 from being deleted twice should W2 get another activation message.
            if (message.id == e_mid_activate && !deleted)
            {
                deleted = true;
                // Runs while W1's own ShowTopLevel or SetVisible is still on the call stack, so
                // neither may use its object after the activation returns.
                delete &w1;
            }
            return false;
        };
        if (viaShowTopLevel)
            w1.ShowTopLevel(false, true);
        else
            w1.SetVisible(false);
        EXPECT_TRUE(deleted);
        EXPECT_TRUE(w2.IsActive());
        EXPECT_EQ(TopLevel(), Order{"W2"});
        // Empties the top-level list for the second pass, and also drops the handler, which refers
        // to locals of this pass.
        delete &w2;
    }
}

// ---- Handlers that change the trees during a walk
// ------------------------------------------------------------

TEST_F(ManagerComponentsTest, WalksSurviveHandlersThatDeleteCreateOrUnregister)
{
    TestKernel kernel;
    TestVideoRenderer renderer;
    manager.ConnectVideoRenderer(renderer);

    struct Case
    {
        const char* walk;
        // The event of the first component that deletes the second and makes a new one.
        const char* event;
        // Starts the walk. The lambdas capture first and second by reference, because the
        // components are made anew for each case, long after this table is built.
        std::function<void()> run;
    };
    ResourceComponent* first = nullptr;
    ResourceComponent* second = nullptr;
    const Case cases[] = {
        {"broadcast", "msg27",
         [&]
         {
             Message message(e_mid_send_command);
             manager.BroadcastMessage(message);
         }},
        {"draw", "draw",
         [&]
         {
             manager.Draw();
         }},
        {"time", "time 0.000000",
         [&]
         {
             // Registers inside run, since the components do not exist earlier. No frame has run
             // on the kernel, hence the time of 0.000000 in the event.
             manager.TimeNotifyRegister(*first, true);
             manager.TimeNotifyRegister(*second, true);
             manager.DispatchInputEvents();
         }},
        {"window size", "resize 8x8",
         [&]
         {
             manager.OnWindowResize(8, 8);
             manager.SyncObjectStates();
         }},
        {"shader list", "shader list",
         [&]
         {
             manager.AddShaderAlias("a", "b");
             manager.SyncObjectStates();
         }},
        {"tile list", "tile list",
         [&]
         {
             manager.ClearAllTileTextureAliases();
             manager.SyncObjectStates();
         }},
        {"deactivation", "msg6",
         [&]
         {
             // A third window, at index 2 after first and second. Its activation deactivates the
             // others, and the first one's handler reacts to the message logged as msg6.
             Make("active");
             manager.SyncObjectStates();
             manager.ActivateTopLevel(*manager.GetTopLevelComponent(2), true);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.walk);
        // Removes what the previous case left behind, so that first and second are the only
        // components again, at index 0 and 1.
        manager.DeleteAllComponents();
        first = &Make("first");
        second = &Make("second");
        // Finishes the work queued by the creation, so that the events seen later stem from the
        // case's own walk.
        manager.SyncObjectStates();
        log.clear();
        first->action = [&, event = std::string(c.event)](const std::string& happened)
        {
            // The null check makes the handler act once, even if the walk brings the same event to
            // the first component again.
            if (happened != event || second == nullptr)
                return;
            delete second;
            second = nullptr;
            Make("new");
        };
        c.run();
        EXPECT_EQ(second, nullptr) << "the handler ran";
        // The second component was deleted before its turn, and the new one came too late for this
        // walk, so neither may have logged the event.
        EXPECT_EQ(std::count(log.begin(), log.end(), "second:" + std::string(c.event)), 0);
        EXPECT_EQ(std::count(log.begin(), log.end(), "new:" + std::string(c.event)), 0);
        // The component lives on after this pass, while the handler refers to locals, so it is
        // removed before a later event can call it.
        first->action = nullptr;
    }
    manager.DisconnectVideoRenderer();
}

} // namespace
