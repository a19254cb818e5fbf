/*
 * Exercises a gui component through a real manager: its place in the tree, state flags, geometry
 * pass, hit tests, message sends, copying and text dump. Most tests build a small tree of named
 * recording components, which append "name:event" entries to one shared log, and compare that log,
 * whole or filtered, with an expected order. The log is usually cleared after the set-up, because
 * creating and attaching components writes to it too. Hooks placed on a component run in the
 * middle of an operation, which is how the tests delete or move components while a walk or
 * notification is under way. Deferred work, such as shader names and reported geometry, is checked
 * after a sync of the manager.
 */
#include "gui/component.h"

#include "basetools/exception.h"
#include "gui/baseshader.h"
#include "gui/componentlink.h"
#include "gui/cursor.h"
#include "gui/manager.h"
#include "gui/renderer.h"
#include "platform/typename.h"
#include "support/guiinput.h"
#include "support/guitestbed.h"
#include "support/recordingcomponent.h"
#include "support/testkernel.h"
#include "support/testvideorenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui;
using testing_support::GUITestBed;
using testing_support::RecordingComponent;

namespace
{

using Log = RecordingComponent::Log;

// Picks one component's entries and drops the name in front: with who "c", the entry "c:focused"
// comes back as "focused". Use it where the order among different components does not matter.
std::vector<std::string> Events(const Log& log, const std::string& who)
{
    return RecordingComponent::EventsOf(log, who);
}

// The entries of the log that end with the suffix.
std::vector<std::string> Only(const Log& log, const std::string& suffix)
{
    std::vector<std::string> kept;
    for (const std::string& entry : log)
    {
        // The length test has to come first: sizes are unsigned, so the subtraction would wrap for
        // an entry shorter than the suffix, and compare would throw for a start beyond the end.
        if (entry.size() >= suffix.size() &&
            entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0)
            kept.push_back(entry);
    }
    return kept;
}

// Formats an address through a stream so that the text can be compared with what a dump writes.
// The dump test also checks that the result carries exactly one 0x at its start.
std::string Pointer(const void* p)
{
    std::ostringstream out;
    out << p;
    return out.str();
}

// A shader whose hit test, command area and drawing are what a test sets.
class TestShader : public BaseShader
{
public:
    explicit TestShader(const std::string& name) : BaseShader(name) {}

    bool hit = false;
    // Differs from the e_ca_client a component answers by default, so a test can tell whether the
    // shader or the component gave the answer.
    eCommandArea area = e_ca_caption;
    // Addresses of the components drawn, in call order, for comparison and not for ownership. It
    // is mutable because Shade is const.
    mutable std::vector<const Component*> shaded;

    void Shade(const Component& component, Renderer&) const override
    {
        shaded.push_back(&component);
    }
    // The position is ignored: a test switches the answer for the whole plane, so a miss outside
    // the rectangle must come from the component itself.
    bool HitTest(const Component&, const vec2&) const override { return hit; }
    eCommandArea HitTestCommandArea(eCommandArea, const vec2&) const override { return area; }
};

// Accepts no shader at all.
class PickyComponent : public Component
{
public:
    using Component::GetBaseShader;

protected:
    // Refuses a null pointer as well, so even having no shader does not satisfy this component.
    // That makes a sync throw, where a Plain with an unknown shader name just ends up without one.
    bool CheckShader(const BaseShader*) const override { return false; }
};

// Adds no behaviour to Component and records nothing; the using declarations make these members
// callable from the tests.
class Plain : public Component
{
public:
    using Component::DrawSelf;
    using Component::GetBaseShader;
    using Component::SetCanDisable;
    using Component::SetCanFocus;
};

class ComponentTest : public ::testing::Test
{
protected:
    // Before the test bed: the components left over write to it when the
    // manager deletes them.
    Log log;
    // Members are destroyed in reverse order of declaration, so standing after the log makes the
    // test bed go first. Swapping the two would let the last delete events write into a destroyed
    // vector.
    GUITestBed gui;

    RecordingComponent& Make(const std::string& name, Component* parent = nullptr)
    {
        // A null parent leaves the new component top-level. The reference dies with the component,
        // so a test that deletes one must not use it afterwards; components a test does not delete
        // are left to the manager.
        return gui.Make<RecordingComponent>(name, log, parent);
    }
};

} // namespace

// ---- Construction and tree ---------------------------------------------------------------------

TEST_F(ComponentTest, NewComponentHasTheDefaults)
{
    const Component& c = gui.Make<Plain>();
    EXPECT_TRUE(c.IsVisible());
    EXPECT_TRUE(c.IsEnabled());
    EXPECT_FALSE(c.IsFocused());
    EXPECT_FALSE(c.IsActive());
    EXPECT_FALSE(c.IsGhost());
    EXPECT_FALSE(c.IsOverlay());
    EXPECT_FALSE(c.CanDisable());
    EXPECT_FALSE(c.CanFocus());
    EXPECT_FALSE(c.IsMouseOver());
    EXPECT_EQ(c.GetPosition(), vec2::ZERO);
    EXPECT_EQ(c.GetSize(), vec2::ONE);
    EXPECT_EQ(c.GetMinSize(), vec2::ZERO);
    EXPECT_EQ(c.GetMaxSize(), vec2::INFINITY);
    EXPECT_EQ(c.GetLayer(), 0u);
    EXPECT_EQ(c.GetFlags(), 0u);
    EXPECT_EQ(c.GetDefaultCommandArea(), e_ca_client);
    EXPECT_EQ(c.GetActiveGeomUpdateEvent(), eGeometryUpdateEvent(0));
    EXPECT_EQ(c.GetActiveGeomUpdateEventCommandArea(), e_ca_client);
    eAutoPosition h, v;
    // Both offsets start at 1 so that the checks for 0 prove the getter wrote them.
    float ho = 1, vo = 1;
    c.GetAutoPositionOnWindowResize(h, v, ho, vo);
    EXPECT_EQ(h, e_ap_keep_inside);
    EXPECT_EQ(v, e_ap_keep_inside);
    EXPECT_EQ(ho, 0.0f);
    EXPECT_EQ(vo, 0.0f);
    EXPECT_FALSE(c.IsEnabledShaderHitTest());
    EXPECT_TRUE(c.IsTopLevel());
    EXPECT_TRUE(c.IsLeaf());
    EXPECT_EQ(gui.manager.GetNumTopLevelComponents(), 1u);

    // The default is static and read when a component is constructed: the later one gets it, while
    // the existing one keeps its own setting. It is put back straight after the construction, as
    // it would otherwise leak into the tests that follow.
    Component::SetDefaultEnableShaderHitTest(true);
    const Component& later = gui.Make<Plain>();
    Component::SetDefaultEnableShaderHitTest(false);
    EXPECT_TRUE(later.IsEnabledShaderHitTest());
    EXPECT_FALSE(c.IsEnabledShaderHitTest());
}

TEST_F(ComponentTest, AttachNotifiesParentThenChildAndMovesFromAnotherParent)
{
    RecordingComponent& a = Make("a");
    RecordingComponent& b = Make("b");
    RecordingComponent& c = Make("c");
    log.clear();

    a.Attach(c);
    // The parent is told before the child, and the visibility notice for the branch comes last.
    // The top-level count falls from 3 to 2 because the child leaves the manager's list.
    EXPECT_EQ(log, (Log{"a:attached c", "c:attached to parent", "c:branch shown"}));
    EXPECT_TRUE(c.IsChildOf(a));
    EXPECT_TRUE(a.IsParentOf(c));
    EXPECT_EQ(gui.manager.GetNumTopLevelComponents(), 2u);

    log.clear();
    // Attaching to the parent it already has is a no-op: no notification and no second entry in
    // the child list.
    a.Attach(c);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(a.GetNumChildren(), 1u);

    log.clear();
    c.AttachTo(b);
    // A move is a full detach followed by a full attach. The child is briefly top-level between
    // the two, so its branch is reported shown twice, once on each side of the move.
    EXPECT_EQ(log, (Log{"c:detached from parent", "a:detached c", "c:branch shown", "b:attached c",
                        "c:attached to parent", "c:branch shown"}));
    EXPECT_TRUE(a.IsLeaf());
    EXPECT_EQ(&b.GetChild(0), &c);

    log.clear();
    b.Detach(c);
    // A detach tells the child first and then the parent, the reverse of an attach. The detached
    // child returns to the manager's list, which is back at 3.
    EXPECT_EQ(log, (Log{"c:detached from parent", "b:detached c", "c:branch shown"}));
    EXPECT_TRUE(c.IsTopLevel());
    EXPECT_EQ(gui.manager.GetNumTopLevelComponents(), 3u);
}

// The tree and visibility notifications call into handlers that may delete
// the component told, or the other side of an attach or detach: whatever is
// gone is told nothing more, and what lives is told the rest.
TEST_F(ComponentTest, NotificationsThatDeleteAComponentEndWhatConcernsIt)
{
    struct Case
    {
        const char* who;   // whose event deletes
        const char* event; // at which event
        const char* doomed;
        // A plain function pointer: the lambdas below capture nothing, so they convert to it, and
        // the loop can recognise the attach cases by comparing with one of them.
        void (*act)(RecordingComponent& parent, RecordingComponent& child);
        Log expected;
    };
    const auto attach = [](RecordingComponent& parent, RecordingComponent& child)
    {
        parent.Attach(child);
    };
    const auto detach = [](RecordingComponent& parent, RecordingComponent& child)
    {
        parent.Detach(child);
    };
    const auto hideChild = [](RecordingComponent&, RecordingComponent& child)
    {
        child.SetVisible(false);
    };
    const auto hideParent = [](RecordingComponent& parent, RecordingComponent&)
    {
        parent.ShowTopLevel(false, false);
    };
    // In the first row the child is already in the list when the parent is told, so it goes down
    // with the parent and never hears "attached to parent". In the second the child is deleted at
    // that same moment, and the parent, which lives, is still told of the loss.
    const Case cases[] = {
        {"parent",
         "attached child",
         "parent",
         attach,
         {"parent:attached child", "parent:delete", "child:detached from parent",
          "child:branch shown", "child:delete"}},
        {"parent",
         "attached child",
         "child",
         attach,
         {"parent:attached child", "child:delete", "parent:detached child"}},
        {"child",
         "attached to parent",
         "parent",
         attach,
         {"parent:attached child", "child:attached to parent", "parent:delete",
          "child:detached from parent", "child:branch shown", "child:delete"}},
        {"child",
         "detached from parent",
         "parent",
         detach,
         {"child:detached from parent", "parent:delete", "child:branch shown"}},
        {"child",
         "detached from parent",
         "child",
         detach,
         {"child:detached from parent", "child:delete"}},
        {"child",
         "visible",
         "child",
         hideChild,
         {"child:visible", "child:delete", "parent:detached child"}},
        {"parent",
         "visible",
         "parent",
         hideParent,
         {"parent:visible", "parent:delete", "child:detached from parent", "child:branch shown",
          "child:delete"}},
    };
    for (const Case& c : cases)
    {
        RecordingComponent* parent = &Make("parent");
        // An attach case needs a child that is still top-level; the other cases start with the
        // child in place under the parent.
        RecordingComponent* child = &Make("child", c.act == attach ? nullptr : parent);
        // References to the pointer variables, not copies of the pointers, so that emptying the
        // slot in the hook also sets parent or child itself to null for the code after the call.
        RecordingComponent*& teller = std::string(c.who) == "parent" ? parent : child;
        RecordingComponent*& doomed = std::string(c.doomed) == "parent" ? parent : child;
        const std::string event = c.event;
        RecordingComponent** doomedSlot = &doomed;
        // The event name and the slot address are captured by value. The slot points at a local of
        // this loop round, which outlives the act and the clean-up below.
        teller->action = [event, doomedSlot](const std::string& happened)
        {
            // The null check makes the hook fire once. Events that the deletion raises, or a later
            // deletion of the survivor, find the slot empty and return.
            if (happened != event || *doomedSlot == nullptr)
                return;
            // The victim is copied to a local and the slot is emptied before the delete, because
            // the deletion can call back into this hook. The victim may also be the component that
            // owns the hook, so nothing captured is read after the delete.
            RecordingComponent* victim = *doomedSlot;
            *doomedSlot = nullptr;
            delete victim;
        };
        log.clear();
        c.act(*parent, *child);
        EXPECT_EQ(log, c.expected) << c.who << " deletes " << c.doomed << " at " << c.event;
        // The child goes with a deleted parent.
        if (parent == nullptr)
            child = nullptr;
        // Deleting a null pointer does nothing, so this removes whatever the case left alive
        // before the next round reuses the names.
        delete parent;
        delete child;
    }
}

// A parent's OnDetachedChild may delete the child it lost, attach it
// elsewhere or delete the parent itself while an attach or a detach or
// deletion of all children is under way: the call then leaves alone what its
// hook took over (a deleted child is deleted once, a moved one stays where it
// went, in one list) and ends with the parent.
TEST_F(ComponentTest, DetachHooksThatDeleteOrMoveTheChildEndWhatConcernsIt)
{
    enum eCall
    {
        e_attach, // the child to "new"
        e_delete_all,
        e_detach_all
    };
    enum eHook
    {
        e_delete_child,
        e_move_child, // to "other"
        e_delete_parent
    };
    struct Case
    {
        // The operation under test, and what the old parent's hook does in the middle of it.
        eCall call;
        eHook hook;
        // Expected ":delete" entries in order. They show both that a component is deleted once and
        // that nothing is deleted which the hook took elsewhere.
        Log deleted;
        unsigned int left; // children the old parent keeps when it lives
    };
    // In the attach rows c leaves and d stays, hence 1 child left. In the last row children are
    // detached from the last to the first, so d is already out when losing c makes the parent
    // delete itself, and only the parent is deleted.
    const Case cases[] = {
        {e_attach, e_delete_child, {"c:delete"}, 1},
        {e_attach, e_move_child, {}, 1},
        {e_delete_all, e_delete_child, {"c:delete", "d:delete"}, 0},
        {e_delete_all, e_move_child, {"d:delete"}, 0},
        // The child was detached to be deleted; the parent's own deletion
        // took the rest.
        {e_delete_all, e_delete_parent, {"old:delete", "d:delete", "c:delete"}, 0},
        {e_detach_all, e_delete_parent, {"old:delete"}, 0},
    };
    for (const Case& test : cases)
    {
        // Indexed by the enum values, so these texts must keep the order of the enumerators.
        const char* const calls[] = {"attach", "delete all", "detach all"};
        const char* const hooks[] = {"deletes the child", "moves the child", "deletes itself"};
        const std::string what = std::string(calls[test.call]) + ", the parent " + hooks[test.hook];
        RecordingComponent* old = &Make("old");
        RecordingComponent* c = &Make("c", old);
        Make("d", old);
        RecordingComponent& target = Make("new");
        RecordingComponent& other = Make("other");
        const eHook hook = test.hook;
        // The pointers are captured by reference, so the hook's exchange empties the variables
        // that the checks after the call read. The hook must therefore not outlive this loop
        // round.
        old->action = [&old, &c, &other, hook](const std::string& event)
        {
            // Reacts to the loss of c alone; the detach of d passes through without effect.
            if (event != "detached c")
                return;
            // The exchange empties the variable before the delete starts, so no code that runs
            // during the deletion can see or delete the same pointer again.
            if (hook == e_delete_child)
                delete std::exchange(c, nullptr);
            else if (hook == e_move_child)
                other.Attach(*c);
            else
                delete std::exchange(old, nullptr);
        };
        log.clear();
        if (test.call == e_attach)
            target.Attach(*c);
        else if (test.call == e_delete_all)
            old->DeleteAllChildren();
        else
            old->DetachAllChildren();
        EXPECT_EQ(Only(log, ":delete"), test.deleted) << what;
        // Holds for the attach cases as well: once the hook has deleted c or moved it to "other",
        // the attach must not go on and put it into "new".
        EXPECT_TRUE(target.IsLeaf()) << what;
        if (hook == e_move_child)
        {
            // Fatal on purpose, since the next line reads child 0.
            ASSERT_EQ(other.GetNumChildren(), 1u) << what;
            EXPECT_EQ(&other.GetChild(0), c) << what;
            EXPECT_TRUE(c->IsChildOf(other)) << what;
        }
        else
            EXPECT_TRUE(other.IsLeaf()) << what;
        if (old != nullptr)
        {
            // Unhooks the parent before its deletion raises detach events for the child it may
            // still hold.
            old->action = nullptr;
            EXPECT_EQ(old->GetNumChildren(), test.left) << what;
            delete old;
        }
        // Deleting "other" takes a moved c along, so the next round does not meet it.
        delete &target;
        delete &other;
    }
}

TEST_F(ComponentTest, TreeMisuseThrowsAndChangesNothing)
{
    RecordingComponent& root = Make("root");
    RecordingComponent& child = Make("child", &root);
    RecordingComponent& grandchild = Make("grandchild", &child);
    RecordingComponent& stranger = Make("stranger");
    log.clear();

    // Builds the type and address text the messages are compared with. Taking typeid through a
    // reference to a polymorphic object gives the dynamic type, so this names RecordingComponent
    // and not Component.
    const auto name = [](const Component& c)
    {
        return FormatObjectName(platform::TypeName(typeid(c)), &c);
    };
    EXPECT_TRUE(name(root).starts_with("quillomard::testing_support::RecordingComponent@0x"));
    try
    {
        // The root is an ancestor of the grandchild, so this attach would close a cycle in the
        // tree.
        grandchild.Attach(root);
        ADD_FAILURE() << "no exception";
    }
    catch (const GUIException& e)
    {
        EXPECT_EQ(e.GetMessage(),
                  "Attaching ancestor: " + name(root) + " to descendant: " + name(grandchild));
        EXPECT_TRUE(e.ContainsFileLine());
    }
    try
    {
        root.Detach(stranger);
        ADD_FAILURE() << "no exception";
    }
    catch (const GUIException& e)
    {
        EXPECT_EQ(e.GetMessage(),
                  "Detaching non-child: " + name(stranger) + " from: " + name(root));
    }
    // Detach accepts direct children only; a grandchild counts as a non-child just as the stranger
    // does.
    EXPECT_THROW(root.Detach(grandchild), GUIException);
    // No entry at all means the misuse is found before the first notification, so handlers never
    // hear of a change that does not happen.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(root.IsTopLevel());
    EXPECT_EQ(&grandchild.GetTopLevelAncestor(), &root);
    // Depth counts the steps up to the top: root 0, child 1, grandchild 2.
    EXPECT_EQ(grandchild.CalcDepth(), 2u);
    EXPECT_TRUE(grandchild.IsDescendantOf(root));
    EXPECT_TRUE(root.IsAncestorOf(grandchild));
    // The relation is strict: a component is not its own descendant.
    EXPECT_FALSE(root.IsDescendantOf(root));
    EXPECT_FALSE(stranger.IsDescendantOf(root));

    // Attaching a component to itself does nothing.
    root.Attach(root);
    EXPECT_TRUE(log.empty());
}

TEST_F(ComponentTest, DeletingAParentDeletesItsChildrenFirstToLastEachAfterItsDetach)
{
    RecordingComponent* root = &Make("root");
    RecordingComponent& a = Make("a", root);
    Make("a1", &a);
    Make("b", root);
    log.clear();

    delete root;
    // A component's own delete entry comes before those of its children: "a:delete" precedes a1's
    // detach, and b is touched only when the whole branch of a is gone.
    const Log expected = {
        "root:delete", "a:detached from parent", "a:delete", "a1:detached from parent",
        "a1:delete",   "b:detached from parent", "b:delete"};
    // Collected by hand because the order between two kinds of entry matters here, while Only
    // keeps a single suffix.
    Log kept;
    for (const std::string& entry : log)
    {
        if (entry.ends_with(":delete") || entry.ends_with("detached from parent"))
            kept.push_back(entry);
    }
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(gui.manager.GetNumTopLevelComponents(), 0u);

    // Detaching all keeps the children, the last detached first.
    RecordingComponent& parent = Make("p");
    RecordingComponent& x = Make("x", &parent);
    RecordingComponent& y = Make("y", &parent);
    log.clear();
    parent.DetachAllChildren();
    // This runs in the opposite direction to the deletion above: y was attached last and is
    // detached first.
    EXPECT_EQ(Only(log, "detached from parent"),
              (Log{"y:detached from parent", "x:detached from parent"}));
    EXPECT_TRUE(x.IsTopLevel() && y.IsTopLevel());
}

// Links to a component being deleted still name it to its parent's detach,
// but read null once its children go: their destructors must not find what
// it no longer is (what it was beyond a Component is destroyed already).
TEST_F(ComponentTest, LinksToADeletedComponentReadNullBeforeItsChildrenGo)
{
    RecordingComponent& top = Make("top");
    RecordingComponent* const middle = &Make("middle", &top);
    RecordingComponent& bottom = Make("bottom", middle);
    const ComponentLink<> link(middle);
    std::vector<std::string> seen;
    // Samples the link at the moment of the event. The prefix matches both "detached middle",
    // heard by the parent, and "detached from parent", heard by the child.
    const auto look = [&](const std::string& event)
    {
        if (event.starts_with("detached"))
            seen.push_back(event + (link != nullptr ? ": linked" : ": gone"));
    };
    top.action = look;
    bottom.action = look;
    delete middle;
    // Fixes the order inside the deletion: middle leaves its parent while links still reach it,
    // then the links are cleared, then its children are detached.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"detached middle: linked", "detached from parent: gone"}));
}

// Each component keeps the links that point to it: links come and go in any
// order, move from one component to another, and a component's deletion
// clears its own links and leaves every other as it was.
TEST_F(ComponentTest, EachComponentClearsItsOwnLinksWhenItGoes)
{
    RecordingComponent* const a = &Make("a");
    RecordingComponent& b = Make("b");
    // Held by unique_ptr so that a link keeps its address when the vector grows and can be
    // destroyed alone, in whatever order the test wants.
    std::vector<std::unique_ptr<ComponentLink<>>> toA, toB;
    for (int i = 0; i < 5; ++i)
    {
        // Creating links to a and b in turn mixes the two targets in time, so a component that
        // cleared the wrong links would show up below.
        toA.push_back(std::make_unique<ComponentLink<>>(a));
        toB.push_back(std::make_unique<ComponentLink<>>(&b));
    }
    // Out of the middle, the front and the back of a's list.
    toA[2].reset();
    toA[4].reset();
    toA[0].reset();
    // One of b's moves to a, one of a's to b, one is emptied.
    *toB[1] = a;
    *toA[3] = &b;
    *toB[3] = nullptr;
    // A link to a const component is registered and cleared like the others.
    const ComponentLink<const Component> watching(a);

    // At this point a is named by toA[1], toB[1] and watching; b is named by toA[3] and by toB[0],
    // toB[2] and toB[4]. The first three must now read null and the other four must be unchanged.
    delete a;
    EXPECT_EQ(*toA[1], nullptr);
    EXPECT_EQ(*toB[1], nullptr);
    EXPECT_EQ(watching, nullptr);
    EXPECT_EQ(*toA[3], &b);
    for (int i : {0, 2, 4})
        EXPECT_EQ(*toB[i], &b) << i;
    EXPECT_EQ(*toB[3], nullptr);

    // Links of a component that is gone go without touching it.
    toA.clear();
    *toB[0] = &b;
    // Empties b's set of links while b lives, then a single new link checks that the emptied set
    // still works.
    toB.clear();
    const ComponentLink<> last(&b);
    delete &b;
    EXPECT_EQ(last, nullptr);
}

// ---- State --------------------------------------------------------------------------------------

TEST_F(ComponentTest, StateFlagsFollowTheirRules)
{
    RecordingComponent& c = Make("c");
    log.clear();

    // Disabling and focusing need permission first: without SetCanDisable and SetCanFocus both
    // requests are dropped without an event. Setting the flags to the value they already have is
    // silent too.
    c.SetEnabled(false);
    EXPECT_TRUE(c.IsEnabled());
    c.SetFocused(true);
    EXPECT_FALSE(c.IsFocused());
    c.SetFlags(0);
    EXPECT_TRUE(log.empty());

    c.SetCanDisable(true);
    c.SetCanFocus(true);
    c.SetFocused(true);
    c.SetActive(true);
    EXPECT_EQ(Events(log, "c"), (std::vector<std::string>{"focused", "active"}));
    log.clear();
    // Disabling clears the active flag silently.
    c.SetEnabled(false);
    // Focus is lost with a notification while the active flag goes without one, so a handler that
    // tracks activity must also watch "enabled".
    EXPECT_EQ(Events(log, "c"), (std::vector<std::string>{"enabled", "focused"}));
    EXPECT_FALSE(c.IsActive() || c.IsFocused());
    // A disabled component refuses the focus even though SetCanFocus still holds.
    c.SetFocused(true);
    EXPECT_FALSE(c.IsFocused());

    // A disabled component that is still flagged active: cleared silently,
    // then set again with a notification.
    c.SetEnabled(true);
    c.SetActive(true);
    c.SetEnabled(false);
    log.clear();
    c.SetActive(true);
    EXPECT_EQ(Events(log, "c"), (std::vector<std::string>{"active"}));
    EXPECT_TRUE(c.IsActive());

    log.clear();
    c.SetFlagsOn(0x5);
    c.SetFlagsOff(0x1);
    c.SetFlagsOnOff(0x8, true);
    c.SetFlagsOnOff(0x8, true);
    // Traced in hex: 0 with 5 on is 5, with 1 off is 4, with 8 on is C. The second request for 8
    // changes nothing, which is why four calls give three "flags" events.
    EXPECT_EQ(c.GetFlags(), 0xCu);
    // Returns the bits that are set, not a bool: C masked with 6 leaves 4. IsFlagOff is true for 3
    // because neither of its bits is set in C.
    EXPECT_EQ(c.IsFlagOn(0x6), 0x4u);
    EXPECT_TRUE(c.IsFlagOff(0x3));
    EXPECT_EQ(Events(log, "c"), (std::vector<std::string>{"flags", "flags", "flags"}));

    c.SetMouseOver(true, true);
    EXPECT_TRUE(c.IsMouseOver() && c.IsMouseOverDirect());
    // The component is still disabled here; being hot takes both the mouse and the enabled state.
    EXPECT_FALSE(c.IsHot());
    c.SetEnabled(true);
    EXPECT_TRUE(c.IsHot());
}

TEST_F(ComponentTest, HidingDeactivatesTheBranchAndOnlyATopLevelChangeTellsTheBranch)
{
    RecordingComponent& root = Make("root");
    RecordingComponent& child = Make("child", &root);
    RecordingComponent& leaf = Make("leaf", &child);
    // All three start active so that the log shows exactly which of them a hide deactivates.
    for (RecordingComponent* c : {&root, &child, &leaf})
        c->SetActive(true);
    log.clear();

    child.SetVisible(false);
    // Only the hidden component reports "visible"; its whole branch loses the active flag, from
    // the top down. The parent above it is unaffected.
    EXPECT_EQ(log, (Log{"child:visible", "child:active", "leaf:active"}));
    EXPECT_TRUE(root.IsActive());
    // Hiding an ancestor leaves the leaf's own flag set. IsBranchVisible takes the ancestors into
    // account, IsVisible does not.
    EXPECT_FALSE(leaf.IsBranchVisible());
    EXPECT_TRUE(leaf.IsVisible());

    log.clear();
    child.SetVisible(true);
    EXPECT_EQ(log, (Log{"child:visible"}));
    // Showing a component again does not restore the active flags that hiding it cleared.
    EXPECT_FALSE(child.IsActive() || leaf.IsActive());

    log.clear();
    root.SetVisible(false);
    EXPECT_EQ(Only(log, "branch hidden"),
              (Log{"root:branch hidden", "child:branch hidden", "leaf:branch hidden"}));
    log.clear();
    root.ShowTopLevel(true, false);
    EXPECT_EQ(Only(log, "branch shown"),
              (Log{"root:branch shown", "child:branch shown", "leaf:branch shown"}));

    log.clear();
    root.PropagateVisibleToDescendants(false);
    // The propagation leaves out the component it is called on and goes down all levels; the call
    // after it stops at the direct children, so the leaf stays hidden.
    EXPECT_EQ(Only(log, "visible"), (Log{"child:visible", "leaf:visible"}));
    root.PropagateVisibleToChildren(true);
    EXPECT_TRUE(child.IsVisible());
    EXPECT_FALSE(leaf.IsVisible());
}

TEST_F(ComponentTest, SizeBoundsClampEachOtherButNotTheSize)
{
    Component& c = gui.Make<Plain>();
    c.SetMaxSize(vec2(100, 50));
    // The new minimum is cut to the current maximum in x, 120 to 100, and raised to zero in y,
    // from -5 to 0.
    c.SetMinSize(vec2(120, -5));
    EXPECT_EQ(c.GetMinSize(), vec2(100, 0));
    // A maximum below the minimum is raised to it: 80 becomes 100, while 200 in y stands.
    c.SetMaxSize(vec2(80, 200));
    EXPECT_EQ(c.GetMaxSize(), vec2(100, 200));
    c.SetMaxSize(vec2::INFINITY);
    c.SetMinSize(vec2(10, 20));

    c.SetSize(5, 500);
    // The size is stored as given even when it lies outside the bounds; the clamped value has to
    // be asked for with CalcMinMaxClampedSize.
    EXPECT_EQ(c.GetSize(), vec2(5, 500));
    EXPECT_EQ(c.CalcMinMaxClampedSize(c.GetSize()), vec2(10, 500));
    c.SetMaxSize(vec2(300, 300));
    // With bounds (10, 20) to (300, 300), 400 comes down to 300 and 15 goes up to 20.
    EXPECT_EQ(c.CalcMinMaxClampedSize(vec2(400, 15)), vec2(300, 20));
    c.SetPositionX(3);
    c.SetPositionY(4);
    c.SetSizeX(7);
    c.SetSizeY(8);
    // Position plus size: 3 + 7 and 4 + 8.
    EXPECT_EQ(c.CalcEndPosition(), vec2(10, 12));
    EXPECT_EQ(c.CalcEndPositionX(), 10.0f);
    EXPECT_EQ(c.CalcEndPositionY(), 12.0f);
}

// ---- Geometry
// -------------------------------------------------------------------------------------

TEST_F(ComponentTest, GeometryPassSizesUpLaysOutDownAndSkipsHiddenBranches)
{
    RecordingComponent& root = Make("root");
    RecordingComponent& a = Make("a", &root);
    RecordingComponent& a1 = Make("a1", &a);
    RecordingComponent& b = Make("b", &root);
    RecordingComponent& hidden = Make("hidden", &root);
    RecordingComponent& under = Make("under", &hidden);
    root.SetPosition(10, 20);
    a.SetPosition(1, 2);
    a1.SetPosition(100, 200);
    b.SetPosition(-5, 0);
    hidden.SetPosition(7, 7);
    hidden.SetVisible(false);
    log.clear();

    a1.UpdateGeometry(true);
    // Passing true starts from the top-level ancestor. Sizes are computed children first, so a
    // parent can use theirs; layout and the caching of absolute positions go parents first, as a
    // child's position builds on its parent's.
    EXPECT_EQ(log, (Log{"a1:size", "a:size", "b:size", "root:size", "root:layout", "a:layout",
                        "a1:layout", "b:layout", "root:cache", "a:cache", "a1:cache", "b:cache"}));
    EXPECT_EQ(root.GetAbsolutePosition(), vec2(10, 20));
    // Sums of the positions along the path: 10 + 1 + 100 and 20 + 2 + 200.
    EXPECT_EQ(a1.GetAbsolutePosition(), vec2(111, 222));
    EXPECT_EQ(b.GetAbsolutePosition(), vec2(5, 20));
    // Still the initial zero, since the pass does not enter a hidden branch and so caches nothing
    // for it.
    EXPECT_EQ(hidden.GetAbsolutePosition(), vec2::ZERO);
    EXPECT_EQ(under.GetAbsolutePosition(), vec2::ZERO);

    // From the component itself; a branch whose layout is done already is
    // skipped by the layout step, and every flag is clear afterwards.
    log.clear();
    a1.ResetRecalcLayoutFlag(true);
    a.UpdateGeometry(false);
    EXPECT_EQ(log, (Log{"a1:size", "a:size", "a:layout", "a:cache", "a1:cache"}));
    log.clear();
    a.UpdateGeometry(false);
    // The cleared flag of the previous pass did not stick: a1 is laid out again.
    EXPECT_EQ(Only(log, "layout"), (Log{"a:layout", "a1:layout"}));

    // Moving the hidden branch leaves stale positions until it is shown.
    root.SetPosition(0, 0);
    root.UpdateGeometry(false);
    EXPECT_EQ(hidden.GetAbsolutePosition(), vec2::ZERO);
    hidden.SetVisible(true);
    root.UpdateGeometry(false);
    // The root is at 0 now and hidden at 7, with under at its default zero, so both end at (7, 7).
    // Showing a branch needs a geometry pass before its absolute positions can be used.
    EXPECT_EQ(under.GetAbsolutePosition(), vec2(7, 7));

    log.clear();
    // Hiding the root writes entries of its own, hence the second clear before the update under
    // test.
    root.SetVisible(false);
    log.clear();
    a.UpdateGeometry(true);
    EXPECT_TRUE(log.empty());
}

TEST_F(ComponentTest, DirtyGeometryIsUpdatedAtTheNextSyncFromTheTopLevelAncestor)
{
    RecordingComponent& root = Make("root");
    RecordingComponent& child = Make("child", &root);
    RecordingComponent& other = Make("other");
    // Settles what the creation of the components left pending, so that the checks below see only
    // their own changes.
    gui.manager.SyncObjectStates();
    log.clear();

    // Nothing reported: nothing updated.
    child.SetPosition(4, 4);
    gui.manager.SyncObjectStates();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(child.GetAbsolutePosition(), vec2::ZERO);

    // Two reports before a sync lead to one pass: root and child appear once each in the layout
    // entries. The pass starts at the root although the child reported, and the unrelated tree is
    // left out.
    child.ReportDirtyGeometry();
    child.ReportDirtyGeometry();
    EXPECT_TRUE(log.empty());
    gui.manager.SyncObjectStates();
    EXPECT_EQ(Only(log, "layout"), (Log{"root:layout", "child:layout"}));
    EXPECT_EQ(child.GetAbsolutePosition(), vec2(4, 4));
    EXPECT_TRUE(Events(log, "other").empty());
    (void)other;
}

TEST_F(ComponentTest, WindowResizeAutoPositionsTopLevelComponentsByTheirRules)
{
    struct Case
    {
        eAutoPosition rule;
        float position;
        float offset;
        float expected;
    };
    // Window 200 wide, component 50 wide.
    const Case cases[] = {
        {e_ap_keep, 300, 9, 300},        {e_ap_from_start, 80, 9, 9},
        {e_ap_from_end, 80, 9, 141},     {e_ap_centered, 80, 9, 75},
        {e_ap_keep_inside, 199, 9, 199}, {e_ap_keep_inside, 200, 9, 150},
        {e_ap_keep_inside, 250, 0, 150}, {eAutoPosition(7), 80, 9, 80},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.rule << " at " << test.position);
        RecordingComponent& c = Make("c");
        RecordingComponent& child = Make("child", &c);
        // The same rule is given to a child, which must ignore it: a resize positions top-level
        // components only.
        for (RecordingComponent* target : {&c, &child})
        {
            target->SetSize(50, 50);
            target->SetPosition(test.position, test.position);
            target->SetAutoPositionOnWindowResize(test.rule, e_ap_keep, test.offset, test.offset);
            target->OnWindowResize(200, 100);
        }
        // The vertical rule is e_ap_keep in all the cases, so y stays at the starting value while
        // x follows the rule.
        EXPECT_EQ(c.GetPosition(), vec2(test.expected, test.position));
        EXPECT_EQ(child.GetPosition(), vec2(test.position, test.position));
    }
    // Both axes, never to a negative position.
    RecordingComponent& wide = Make("wide");
    wide.SetSize(500, 50);
    wide.SetPosition(300, 300);
    wide.SetAutoPositionOnWindowResize(e_ap_keep_inside, e_ap_from_end, 0, 10);
    wide.OnWindowResize(200, 100);
    // In x, 200 - 500 would be -300 and is raised to 0; in y, 100 - 50 - 10 gives 40.
    EXPECT_EQ(wide.GetPosition(), vec2(0, 40));
}

TEST_F(ComponentTest, TopLevelComponentOutsideTheWindowIsCentredInIt)
{
    Component& c = gui.Make<Plain>();
    c.SetSize(100, 300);
    c.SetPosition(500, 500);
    gui.manager.OnWindowResize(200, 200);
    // Brings the cached absolute position up to date with (500, 500) before the check against the
    // window.
    c.UpdateGeometry(false);
    // Without a video renderer everything counts as inside the window.
    c.ForceTopLevelComponentInsideWindow();
    EXPECT_EQ(c.GetPosition(), vec2(500, 500));

    testing_support::TestVideoRenderer renderer;
    gui.manager.ConnectVideoRenderer(renderer);
    c.ForceTopLevelComponentInsideWindow();
    // In x, (200 - 100) / 2 = 50. In y the component is taller than the window, (200 - 300) / 2 =
    // -50, so it is placed at 0 and its top stays reachable.
    EXPECT_EQ(c.GetPosition(), vec2(50, 0));
    Component& child = gui.Make<Plain>();
    c.Attach(child);
    child.SetPosition(900, 900);
    child.ForceTopLevelComponentInsideWindow();
    EXPECT_EQ(child.GetPosition(), vec2(900, 900));
    // The renderer is a local and the fixture's manager outlives it, so the connection has to end
    // before this scope does.
    gui.manager.DisconnectVideoRenderer();
}

// ---- Hit testing, shaders, cursors
// ------------------------------------------------------------------

TEST_F(ComponentTest, HitTestIsTheHalfOpenRectangleRefinedByTheShaderUnlessAGhost)
{
    // Constructing a shader is enough to make it known by its name; the sync below finds "shape"
    // without further registration.
    TestShader& shader = *new TestShader("shape");
    RecordingComponent& c = Make("c");
    c.SetSize(10, 20);
    struct Case
    {
        vec2 position;
        bool inside;
    };
    // With a size of 10 by 20, the left and top edges belong to the component and the right and
    // bottom ones do not: x = 10 and y = 20 already miss.
    const Case cases[] = {{{0, 0}, true},   {{9.5f, 19.5f}, true}, {{10, 5}, false},
                          {{5, 20}, false}, {{-0.1f, 5}, false},   {{5, -1}, false}};
    for (const Case& test : cases)
    {
        EXPECT_EQ(c.HitTest(test.position), test.inside)
            << test.position.x << "," << test.position.y;
        EXPECT_EQ(c.HitTestSelf(test.position), test.inside);
    }

    // Hidden and disabled components still answer for their rectangle; the
    // manager's walk skips hidden branches.
    c.SetVisible(false);
    c.SetCanDisable(true);
    c.SetEnabled(false);
    EXPECT_TRUE(c.HitTest(vec2(1, 1)));

    // Shader hit testing without a resolved shader: the rectangle decides.
    c.EnableShaderHitTest(true);
    c.SetShaderName("shape");
    EXPECT_TRUE(c.HitTest(vec2(1, 1)));
    EXPECT_EQ(c.HitTestCommandArea(vec2(1, 1)), e_ca_client);
    // The sync turns the name into a shader pointer. From here on the shader, which answers no,
    // can turn a point inside the rectangle into a miss, and it supplies the command area.
    gui.manager.SyncObjectStates();
    EXPECT_EQ(c.GetBaseShader(), &shader);
    EXPECT_FALSE(c.HitTest(vec2(1, 1)));
    EXPECT_EQ(c.HitTestCommandArea(vec2(1, 1)), e_ca_caption);
    shader.hit = true;
    EXPECT_TRUE(c.HitTest(vec2(1, 1)));
    // The shader can only narrow the rectangle: a point outside misses even while the shader
    // answers yes.
    EXPECT_FALSE(c.HitTest(vec2(11, 1)));
    c.EnableShaderHitTest(false);
    shader.hit = false;
    EXPECT_TRUE(c.HitTest(vec2(1, 1)));
    c.SetDefaultCommandArea(e_ca_corner_bottom_right);
    // With shader hit testing off again, the component's own default area is returned, not the
    // shader's caption.
    EXPECT_EQ(c.HitTestCommandArea(vec2(1, 1)), e_ca_corner_bottom_right);

    c.EnableShaderHitTest(true);
    shader.hit = true;
    c.SetGhost(true);
    EXPECT_TRUE(c.IsGhost());
    EXPECT_FALSE(c.HitTest(vec2(1, 1)));
}

// Through the manager's dispatch of a virtual mouse: the component under
// the mouse (the application where none is).
TEST_F(ComponentTest, TreeHitTestSkipsHiddenBranchesAndGhostsButNotDisabledOnes)
{
    using testing_support::SizedComponent;
    testing_support::GUIInput input(gui.manager);
    auto& window = gui.Make<SizedComponent>(nullptr, 100, 100);
    auto& hidden = gui.Make<SizedComponent>(&window, 50, 50);
    auto& underHidden = gui.Make<SizedComponent>(&hidden, 10, 10);
    auto& disabled = gui.Make<SizedComponent>(&window, 50, 50);
    auto& ghost = gui.Make<SizedComponent>(&window, 20, 20);
    auto& inGhost = gui.Make<SizedComponent>(&ghost, 5, 5);
    auto& outside = gui.Make<SizedComponent>(&window, 10, 10);
    window.SetPosition(10, 10);
    disabled.SetPosition(50, 0);
    ghost.SetPosition(0, 60);
    outside.SetPosition(150, 0);
    hidden.SetVisible(false);
    disabled.SetCanDisable(true);
    disabled.SetEnabled(false);
    ghost.SetGhost(true);
    // Turns the relative positions set above into absolute ones; moves made after this pass need
    // another one before the mouse checks.
    window.UpdateGeometry(false);

    // Maps the manager's answer to null when the target is the application itself, so the table
    // can state "no component" as nullptr.
    const auto hitAt = [&](const vec2& position) -> const Component*
    {
        input.Move(position);
        return gui.manager.IsMouseOverTargetApplication() ? nullptr
                                                          : gui.manager.GetMouseOverTarget();
    };
    struct Case
    {
        vec2 position;
        const Component* hit;
    };
    // The window covers 10 to 110. At (15, 15) the hidden child is passed over. The ghost covers
    // 10 to 30 by 70 to 90: its child at (11, 71) is still found, but (25, 85) falls through to
    // the window. The child at x 160 to 170 is hit beyond the window's right edge, so children are
    // not clipped to their parent.
    const Case cases[] = {
        {{15, 15}, &window}, {{65, 15}, &disabled}, {{11, 71}, &inGhost},
        {{25, 85}, &window}, {{165, 15}, &outside}, {{5, 5}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitAt(c.position), c.hit) << c.position.x << "," << c.position.y;
    hidden.SetVisible(true);
    window.UpdateGeometry(false);
    // Now that the branch is visible, the deepest component under the point wins over its parents.
    EXPECT_EQ(hitAt(vec2(15, 15)), &underHidden);
    window.SetVisible(false);
    EXPECT_EQ(hitAt(vec2(15, 15)), nullptr);
}

TEST_F(ComponentTest, ShaderAndCursorNamesAreResolvedAtTheNextSync)
{
    TestShader& shader = *new TestShader("look");
    Cursor& cursor = *new Cursor("hand", vec2::ZERO, vec2::ONE, color4b::WHITE);
    Plain& c = gui.Make<Plain>();
    c.SetShaderName("look");
    c.SetClientAreaCursorName("hand");
    // Setting a name stores just the name; the pointers stay null until the sync.
    EXPECT_EQ(c.GetBaseShader(), nullptr);
    EXPECT_EQ(c.GetClientAreaCursor(), nullptr);
    gui.manager.SyncObjectStates();
    EXPECT_EQ(c.GetBaseShader(), &shader);
    EXPECT_EQ(c.GetClientAreaCursor(), &cursor);
    // An empty cursor name keeps what was cached.
    c.SetClientAreaCursorName("");
    gui.manager.SyncObjectStates();
    EXPECT_EQ(c.GetClientAreaCursor(), &cursor);

    testing_support::TestVideoRenderer videoRenderer;
    c.DrawSelf(videoRenderer.Recorder());
    // Drawing hands the component itself to its shader, once per DrawSelf.
    EXPECT_EQ(shader.shaded, (std::vector<const Component*>{&c}));

    // An unknown shader name leaves no shader and is no error by default.
    c.SetShaderName("nothing");
    gui.manager.SyncObjectStates();
    EXPECT_EQ(c.GetBaseShader(), nullptr);
    c.DrawSelf(videoRenderer.Recorder());
    // Without a shader the draw still succeeds and just shades nothing, so the count stays at 1.
    EXPECT_EQ(shader.shaded.size(), 1u);

    // An unknown cursor name fails the sync, naming the component.
    c.SetClientAreaCursorName("nothing");
    try
    {
        gui.manager.SyncObjectStates();
        ADD_FAILURE() << "no exception";
    }
    catch (const GUIException& e)
    {
        // The message carries the path from the top-level ancestor, which is how a component with
        // a bad name can be found in a large tree.
        EXPECT_EQ(e.GetMessage(), "Missing cursor for: " + c.MakeHierarchyTrace("/"));
    }
    // The failed lookup leaves no cursor behind, not the earlier one. Correcting the name lets the
    // next sync succeed.
    EXPECT_EQ(c.GetClientAreaCursor(), nullptr);
    c.SetClientAreaCursorName("hand");
    gui.manager.SyncObjectStates();
    EXPECT_EQ(c.GetClientAreaCursor(), &cursor);

    // A component that accepts no shader fails the sync when asked to cache one.
    PickyComponent& picky = gui.Make<PickyComponent>();
    Component& leaf = gui.Make<Plain>();
    picky.Attach(leaf);
    picky.SetShaderName("look");
    try
    {
        gui.manager.SyncObjectStates();
        ADD_FAILURE() << "no exception";
    }
    catch (const GUIException& e)
    {
        EXPECT_EQ(e.GetMessage(), "Missing shader for: " + picky.MakeHierarchyTrace("/"));
        EXPECT_EQ(picky.GetBaseShader(), nullptr);
    }
    delete &picky;
    delete &cursor;
}

// ---- Sending
// -------------------------------------------------------------------------------------------

TEST_F(ComponentTest, SendsReachTheirReceiversAndAnswerWhetherAnyHandledIt)
{
    RecordingComponent& parent = Make("p");
    RecordingComponent& a = Make("a", &parent);
    RecordingComponent& b = Make("b", &parent);
    RecordingComponent& c = Make("c", &parent);
    RecordingComponent& only = Make("only", &a);
    RecordingComponent& loner = Make("loner");
    // Only b handles the message, so an answer of true means that b was among the receivers.
    b.onMessage = [](Message&)
    {
        return true;
    };
    // Sends a fresh message against an emptied log, returns who received it and passes the send's
    // own answer out through the reference.
    const auto receivers = [this](const std::function<bool(Message&)>& send, bool& answer)
    {
        log.clear();
        Message message(e_mid_send_command);
        answer = send(message);
        return log;
    };
    struct Case
    {
        const char* what;
        std::function<bool(Message&)> send;
        Log expected;
        bool answer;
    };
    // Handling does not stop a send: after b has answered true, c still gets the message. A sender
    // included in its own send comes first, then the others in child order. The neighbour sends
    // wrap around whatever the flag says, as a reaches c with false; the flag decides whether a
    // component without siblings receives its own message.
    const std::vector<Case> cases = {
        {"parent", [&](Message& m) { return a.SendMessageToParent(m); }, {"p:msg27"}, false},
        {"no parent", [&](Message& m) { return parent.SendMessageToParent(m); }, {}, false},
        {"siblings",
         [&](Message& m) { return a.SendMessageToSiblings(m); },
         {"b:msg27", "c:msg27"},
         true},
        {"no siblings", [&](Message& m) { return only.SendMessageToSiblings(m); }, {}, false},
        {"self and siblings",
         [&](Message& m) { return b.SendMessageToSelfAndSiblings(m); },
         {"b:msg27", "a:msg27", "c:msg27"},
         true},
        {"top-level self",
         [&](Message& m) { return loner.SendMessageToSelfAndSiblings(m); },
         {"loner:msg27"},
         false},
        {"children",
         [&](Message& m) { return parent.SendMessageToChildren(m); },
         {"a:msg27", "b:msg27", "c:msg27"},
         true},
        {"first child",
         [&](Message& m) { return parent.SendMessageToFirstChild(m); },
         {"a:msg27"},
         false},
        {"last child",
         [&](Message& m) { return parent.SendMessageToLastChild(m); },
         {"c:msg27"},
         false},
        {"no child", [&](Message& m) { return loner.SendMessageToLastChild(m); }, {}, false},
        {"previous",
         [&](Message& m) { return b.SendMessageToPreviousSibling(false, m); },
         {"a:msg27"},
         false},
        {"previous wraps",
         [&](Message& m) { return a.SendMessageToPreviousSibling(false, m); },
         {"c:msg27"},
         false},
        {"next",
         [&](Message& m) { return a.SendMessageToNextSibling(false, m); },
         {"b:msg27"},
         true},
        {"next wraps",
         [&](Message& m) { return c.SendMessageToNextSibling(true, m); },
         {"a:msg27"},
         false},
        {"only child to itself",
         [&](Message& m) { return only.SendMessageToNextSibling(true, m); },
         {"only:msg27"},
         false},
        {"only child, no wrap",
         [&](Message& m) { return only.SendMessageToPreviousSibling(false, m); },
         {},
         false},
        {"top-level to itself",
         [&](Message& m) { return loner.SendMessageToPreviousSibling(true, m); },
         {"loner:msg27"},
         false},
    };
    for (const Case& test : cases)
    {
        // Starts as the opposite of the expected answer, so a send that never sets it fails the
        // check.
        bool answer = !test.answer;
        EXPECT_EQ(receivers(test.send, answer), test.expected) << test.what;
        EXPECT_EQ(answer, test.answer) << test.what;
    }
}

// Handlers that create and delete components during a walk over a list of
// components: each component listed when the walk started and still there is
// reached once; added ones are not reached, deleted ones never touched.
TEST_F(ComponentTest, WalksOverChildrenSurviveHandlersThatChangeTheTree)
{
    RecordingComponent& parent = Make("p");
    RecordingComponent& a = Make("a", &parent);
    RecordingComponent& b = Make("b", &parent);
    RecordingComponent* c = &Make("c", &parent);
    Make("d", &parent);
    // While a handles the message, c is deleted, "new" is added, and b is detached and attached
    // again, which moves it to the end of the list. The walk must still reach b once, skip c and
    // "new", and go on to d.
    a.onMessage = [&](Message&)
    {
        delete c;
        Make("new", &parent);
        b.DetachFromParent();
        parent.Attach(b);
        return false;
    };
    log.clear();
    Message message(e_mid_send_command);
    parent.SendMessageToChildren(message);
    EXPECT_EQ(Only(log, ":msg27"), (Log{"a:msg27", "b:msg27", "d:msg27"}));

    // A handler that deletes the parent ends the walk.
    RecordingComponent* doomed = &Make("doomed");
    RecordingComponent& first = Make("first", doomed);
    Make("second", doomed);
    first.onMessage = [&](Message&)
    {
        // This deletes the component whose handler is running along with its parent and sibling,
        // so the handler touches nothing afterwards.
        delete doomed;
        return true;
    };
    log.clear();
    Message again(e_mid_send_command);
    first.SendMessageToSelfAndSiblings(again);
    EXPECT_EQ(Only(log, ":msg27"), (Log{"first:msg27"}));

    // Propagations too: hiding one child deletes its next sibling.
    RecordingComponent& top = Make("top");
    RecordingComponent& x = Make("x", &top);
    RecordingComponent* y = &Make("y", &top);
    RecordingComponent& y1 = Make("y1", y);
    Make("z", &top);
    x.action = [&](const std::string& event)
    {
        // The null check lets the hook run again without a second delete. Deleting y takes y1
        // along, so the propagation must step over the whole branch and continue at z.
        if (event == "visible" && y != nullptr)
        {
            delete y;
            y = nullptr;
        }
    };
    (void)y1;
    log.clear();
    top.PropagateVisibleToDescendants(false);
    EXPECT_EQ(Only(log, ":visible"), (Log{"x:visible", "z:visible"}));
}

TEST_F(ComponentTest, BroadcastsAndTimeNotificationsSurviveHandlersThatChangeTheLists)
{
    testing_support::TestKernel kernel;
    RecordingComponent& a = Make("a");
    RecordingComponent* b = &Make("b");
    RecordingComponent& c = Make("c");
    gui.manager.SyncObjectStates();
    // Runs while the broadcast is at a: b is gone before its turn, and "late" joins too late to be
    // told. The answer true from a does not keep c from being reached.
    a.onMessage = [&](Message&)
    {
        delete b;
        b = nullptr;
        Make("late");
        return true;
    };
    log.clear();
    Message message(e_mid_send_command);
    EXPECT_TRUE(gui.manager.BroadcastMessage(message));
    EXPECT_EQ(Only(log, ":msg27"), (Log{"a:msg27", "c:msg27"}));

    RecordingComponent* d = &Make("d");
    // Registers a twice on purpose; the log below has one entry for it, so a repeated registration
    // does not double the notification. The casts give the list a single element type.
    for (Component* t : {static_cast<Component*>(&a), static_cast<Component*>(&c),
                         static_cast<Component*>(d), static_cast<Component*>(&a)})
        gui.manager.TimeNotifyRegister(*t, true);
    // On the first time notification, d is deleted while still registered and a new component is
    // registered during the walk.
    a.action = [&](const std::string& event)
    {
        if (event.starts_with("time") && d != nullptr)
        {
            delete d;
            d = nullptr;
            gui.manager.TimeNotifyRegister(Make("later"), true);
        }
    };
    kernel.RunFrame(0.5);
    log.clear();
    gui.manager.DispatchInputEvents();
    // d is never touched and "later" has to wait: a registration made during a round takes effect
    // in the next one.
    EXPECT_EQ(Only(log, "0.500000"), (Log{"a:time 0.500000", "c:time 0.500000"}));
    log.clear();
    gui.manager.TimeNotifyRegister(c, false);
    // No further frame has run, so the same 0.5 is delivered again, now to "later" and no longer
    // to c.
    gui.manager.DispatchInputEvents();
    EXPECT_EQ(Only(log, "0.500000"), (Log{"a:time 0.500000", "later:time 0.500000"}));
}

// ---- Services, z-order, copies
// ----------------------------------------------------------------------------

TEST_F(ComponentTest, ZOrderActsOnTopLevelComponentsOnly)
{
    Component& a = gui.Make<Plain>();
    Component& b = gui.Make<Plain>();
    Component& c = gui.Make<Plain>();
    Component& child = gui.Make<Plain>();
    a.Attach(child);
    // Lists the top-level components from the back to the front: BringToFront moves a component to
    // the end, SendToBack to index 0.
    const auto order = [this]
    {
        std::vector<Component*> list;
        for (unsigned int i = 0; i < gui.manager.GetNumTopLevelComponents(); ++i)
            list.push_back(gui.manager.GetTopLevelComponent(i));
        return list;
    };
    // A child has no place in the top-level order, so neither call changes it.
    child.BringToFront();
    child.SendToBack();
    EXPECT_EQ(order(), (std::vector<Component*>{&a, &b, &c}));
    a.BringToFront();
    EXPECT_EQ(order(), (std::vector<Component*>{&b, &c, &a}));
    a.SendToBack();
    EXPECT_EQ(order(), (std::vector<Component*>{&a, &b, &c}));
    // The two trade places instead of a being inserted next to c: a, b, c becomes c, b, a, and b
    // in the middle does not move. SendBehind swaps them back in the same way.
    a.BringInFront(c);
    EXPECT_EQ(order(), (std::vector<Component*>{&c, &b, &a}));
    a.SendBehind(c);
    EXPECT_EQ(order(), (std::vector<Component*>{&a, &b, &c}));

    c.SetLayer(0);
    b.SetLayer(1);
    a.SetLayer(1);
    gui.manager.SyncObjectStates();
    // The sync sorts by layer and keeps the order within one: c is on layer 0 and comes first,
    // then a and b, both on layer 1, as they stood before.
    EXPECT_EQ(order(), (std::vector<Component*>{&c, &a, &b}));
    c.ShowTopLevel(true, true);
    gui.manager.SyncObjectStates();
    // The layer outranks the request made by showing c: after the sync it is behind layer 1 again.
    EXPECT_EQ(order(), (std::vector<Component*>{&c, &a, &b}));
}

TEST_F(ComponentTest, MouseCaptureAndFocusGoThroughTheManager)
{
    Plain& parent = gui.Make<Plain>();
    Plain& child = gui.Make<Plain>();
    parent.Attach(child);
    parent.SetCanFocus(true);
    child.SetCanFocus(true);

    EXPECT_TRUE(child.RequestMouseCapture());
    EXPECT_TRUE(child.IsMouseCaptureTarget());
    // The capture is held by the child, and a request from another component does not take it
    // away.
    EXPECT_FALSE(parent.RequestMouseCapture());
    child.ReleaseMouseCapture();
    EXPECT_FALSE(child.IsMouseCaptureTarget());

    // Plain components do not want the focus; nobody takes it.
    EXPECT_FALSE(child.RequestKeyboardFocusToAncestor(true));
    child.RequestKeyboardFocus();
    EXPECT_FALSE(child.IsKeyboardFocusTarget());
}

TEST_F(ComponentTest, FocusMovesToTheAncestorThatWantsIt)
{
    RecordingComponent& parent = Make("p");
    RecordingComponent& child = Make("c", &parent);
    for (RecordingComponent* c : {&parent, &child})
    {
        c->SetCanFocus(true);
        // The pointer is captured by value because the loop variable changes with each round.
        // Messages other than the focus query are declined.
        c->onMessage = [c](Message& m)
        {
            if (m.id != e_mid_keyboard_query_focus)
                return false;
            // A reference into the message, so the two setters below write the answer where the
            // sender reads it; a copy would lose it.
            auto& query = MessageView<Message_KeyboardQueryFocus>(m).Get();
            bool want = false, characters = false;
            c->DefaultProcessQueryFocus(query.GetFocusByMouse(), query.GetButtonCode(), want,
                                        characters);
            query.SetWantFocus(want);
            query.SetNeedCharacterData(characters);
            return true;
        };
    }
    EXPECT_TRUE(child.RequestKeyboardFocus());
    EXPECT_TRUE(child.IsKeyboardFocusTarget());
    EXPECT_TRUE(child.IsFocused());
    // The parent does not hold the focus, so it has none to pass on.
    EXPECT_FALSE(parent.RequestKeyboardFocusToAncestor(true));
    EXPECT_TRUE(child.RequestKeyboardFocusToAncestor(true));
    EXPECT_TRUE(parent.IsKeyboardFocusTarget());
    EXPECT_FALSE(child.IsFocused());
    // The parent is top-level and has no ancestor to ask. The argument decides what happens then:
    // false keeps the focus where it is, true gives it up and leaves no target.
    EXPECT_FALSE(parent.RequestKeyboardFocusToAncestor(false));
    EXPECT_TRUE(parent.IsKeyboardFocusTarget());
    EXPECT_TRUE(parent.RequestKeyboardFocusToAncestor(true));
    EXPECT_FALSE(parent.IsKeyboardFocusTarget());
}

TEST_F(ComponentTest, ACopyTakesTheSettingsButNotThePlaceInTheTree)
{
    Plain& parent = gui.Make<Plain>();
    RecordingComponent& original = Make("o", &parent);
    Make("kid", &original);
    original.SetPosition(3, 4);
    original.SetSize(30, 40);
    original.SetMaxSize(vec2(50, 60));
    original.SetMinSize(vec2(5, 6));
    original.SetLayer(2);
    original.SetFlags(9);
    original.SetVisible(false);
    original.SetShaderName("look");
    original.SetToolTipText("tip");
    // Has to come before SetEnabled(false), which is ignored for a component that cannot be
    // disabled.
    original.SetCanDisable(true);
    original.SetEnabled(false);
    original.SetAutoPositionOnWindowResize(e_ap_centered, e_ap_from_end, 1, 2);

    // Uses the copy constructor. The copy has neither the parent nor the kid of the original, but
    // it does take over the hidden and disabled states.
    RecordingComponent& copy = gui.Make<RecordingComponent>(original);
    EXPECT_TRUE(copy.IsTopLevel());
    EXPECT_TRUE(copy.IsLeaf());
    EXPECT_EQ(copy.GetPosition(), vec2(3, 4));
    EXPECT_EQ(copy.GetSize(), vec2(30, 40));
    EXPECT_EQ(copy.GetMinSize(), vec2(5, 6));
    EXPECT_EQ(copy.GetMaxSize(), vec2(50, 60));
    EXPECT_EQ(copy.GetLayer(), 2u);
    EXPECT_EQ(copy.GetFlags(), 9u);
    EXPECT_FALSE(copy.IsVisible());
    EXPECT_FALSE(copy.IsEnabled());
    EXPECT_EQ(copy.GetShaderName(), "look");
    EXPECT_EQ(copy.GetToolTipText(), "tip");
    eAutoPosition h, v;
    float ho, vo;
    copy.GetAutoPositionOnWindowResize(h, v, ho, vo);
    EXPECT_EQ(h, e_ap_centered);
    EXPECT_EQ(vo, 2.0f);

    RecordingComponent& target = Make("t");
    // Assignment follows the same rule: the settings come over, and the target keeps its own place
    // as a top-level component.
    target = original;
    EXPECT_EQ(target.GetSize(), vec2(30, 40));
    EXPECT_TRUE(target.IsTopLevel());
}

// ---- Diagnostics
// ---------------------------------------------------------------------------------------------

TEST_F(ComponentTest, DumpWritesOneTabbedLinePerComponent)
{
    Plain& root = gui.Make<Plain>();
    RecordingComponent& a = Make("a", &root);
    RecordingComponent& a1 = Make("a1", &a);
    Plain& b = gui.Make<Plain>();
    root.Attach(b);
    // No shader of this name is created and no sync runs, so the dump writes the name that was
    // set, not a resolved shader.
    a.SetShaderName("frame");
    a1.SetVisible(false);
    const std::string plain = "(anonymous namespace)::Plain";
    const std::string recording = "quillomard::testing_support::RecordingComponent";

    std::ostringstream full;
    // The indentation starts at 1 and grows by one tab per level, next to a depth number that
    // starts at 0. The hidden a1 is still listed and is marked with H.
    root.DumpHierarchy(full, 1, true, true, 0, false, 0);
    EXPECT_EQ(full.str(), "\t0, " + plain + ", " + Pointer(&root) + ", Shader=, Flags=\n" +
                              "\t\t1, " + recording + ", " + Pointer(&a) +
                              ", Shader=frame, Flags=\n" + "\t\t\t2, " + recording + ", " +
                              Pointer(&a1) + ", Shader=, Flags=H\n" + "\t\t1, " + plain + ", " +
                              Pointer(&b) + ", Shader=, Flags=\n");
    EXPECT_TRUE(Pointer(&root).starts_with("0x"));
    EXPECT_EQ(Pointer(&root).find("0x", 1), std::string::npos);

    std::ostringstream shallow;
    // The last two arguments limit the depth: true with 1 stops after the children, so a1 is
    // missing, and true with 0 writes the root alone. In the full dump above, false means that the
    // 0 does not limit anything.
    root.DumpHierarchy(shallow, 0, false, false, 0, true, 1);
    EXPECT_EQ(shallow.str(), plain + ", " + Pointer(&root) + "\n\t" + recording + ", " +
                                 Pointer(&a) + "\n\t" + plain + ", " + Pointer(&b) + "\n");
    std::ostringstream rootOnly;
    root.DumpHierarchy(rootOnly, 0, false, false, 0, true, 0);
    EXPECT_EQ(rootOnly.str(), plain + ", " + Pointer(&root) + "\n");

    const auto name = [](const Component& c)
    {
        return FormatObjectName(platform::TypeName(typeid(c)), &c);
    };
    // The trace runs from the top-level ancestor down to the component, with the separator between
    // names only, so a root yields its bare name.
    EXPECT_EQ(a1.MakeHierarchyTrace(" / "), name(root) + " / " + name(a) + " / " + name(a1));
    EXPECT_EQ(root.MakeHierarchyTrace("/"), name(root));
}
