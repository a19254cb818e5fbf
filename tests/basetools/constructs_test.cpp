/*
 * Exercises the owning pointer AutoPtr, the NoCopy base and the Prototype interface. Ownership is
 * watched from outside: a pointee holds a reference to a counter in the test and raises it when
 * destroyed, so the number tells whether and when the object went. The pointers live in inner
 * scopes and the counters outside them, because the count is read after a scope has closed.
 * Copying rules that hold at compile time are checked with static_assert instead.
 */
#include "basetools/constructs.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace quillomard
{
namespace
{

// Counts its deletions, and fails on a second one.
struct Pointee
{
    // Keeps a reference, so the counter must outlive the object: the destructor both reads and
    // writes it.
    explicit Pointee(int& deletions) : deletions(deletions) {}
    // Virtual, so that a DerivedPointee, Node or Holder deleted through a Pointee pointer runs its
    // own destructor and frees what it holds.
    virtual ~Pointee()
    {
        EXPECT_EQ(deletions, 0) << "deleted twice";
        ++deletions;
    }
    int& deletions;
    int value = 5;
};

// Adds no behaviour; a distinct type is enough to test conversions from a pointer to the derived
// class to one to the base.
struct DerivedPointee : Pointee
{
    using Pointee::Pointee;
};

TEST(AutoPtr, ConstructionOwnsOnlyANonNullPointer)
{
    int deletions = 0;
    {
        AutoPtr<Pointee> owning(new Pointee(deletions), true);
        EXPECT_TRUE(owning.Owns());
        EXPECT_FALSE(!owning);
        EXPECT_EQ(owning->value, 5);
        EXPECT_EQ(&*owning, owning.Get());
    }
    EXPECT_EQ(deletions, 1);

    // The flag asks for ownership, but with a null pointer there is nothing to own, so Owns()
    // stays false.
    AutoPtr<Pointee> null(nullptr, true);
    EXPECT_FALSE(null.Owns());
    EXPECT_TRUE(!null);
    const AutoPtr<Pointee> byDefault;
    EXPECT_FALSE(byDefault.Owns());
    EXPECT_EQ(byDefault.Get(), nullptr);

    // Back to 0, because the destructor of the next pointee expects an unused counter.
    deletions = 0;
    Pointee object(deletions);
    {
        // The object lives on the stack, so the pointer must leave it alone; with the false flag
        // it only borrows.
        AutoPtr<Pointee> borrowed(&object, false);
        EXPECT_FALSE(borrowed.Owns());
        EXPECT_EQ(borrowed.Get(), &object);
    }
    EXPECT_EQ(deletions, 0);
}

TEST(AutoPtr, CopyHandsTheOwnershipOver)
{
    int deletions = 0;
    Pointee* const object = new Pointee(deletions);
    {
        // Declared outside the inner scope so that it outlives the other two. Ownership goes from
        // first to copy to second, and the count is still 0 when first and copy are gone.
        AutoPtr<Pointee> second;
        {
            AutoPtr<Pointee> first(object, true);
            AutoPtr<Pointee> copy(first);
            EXPECT_TRUE(copy.Owns());
            EXPECT_FALSE(first.Owns());
            // Giving the ownership away keeps the address: the old pointer goes on as a borrower.
            EXPECT_EQ(first.Get(), object);
            second = copy;
            EXPECT_FALSE(copy.Owns());
            EXPECT_EQ(copy.Get(), object);
        }
        EXPECT_EQ(deletions, 0);
        EXPECT_TRUE(second.Owns());
    }
    EXPECT_EQ(deletions, 1);
}

TEST(AutoPtr, AssignmentDeletesOrMergesAsThePointersSay)
{
    // The values double as indexes into held below: Null is 0, A is 1, B is 2.
    enum Holds
    {
        Null,
        A,
        B
    };
    // One assignment with the state before and after it. No row lets both sides own the same
    // object, since two owners would delete it twice.
    struct Case
    {
        Holds target;
        bool targetOwns;
        Holds source;
        bool sourceOwns;
        bool deletesA;
        bool ownsAfter;
    } cases[] = {
        {A, true, B, true, true, true},     // owning A takes owning B: A goes
        {A, true, B, false, true, false},   // ... a borrowed B: A goes, B stays borrowed
        {A, false, B, true, false, true},   // borrowed A is left alone
        {A, true, A, false, false, true},   // same pointer, borrowed: stays owned
        {A, false, A, true, false, true},   // same pointer, owned: ownership merges
        {A, false, A, false, false, false}, // nothing owned on either side
        {A, true, Null, true, true, false}, // a null source clears
        {Null, false, B, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "target " << c.target << (c.targetOwns ? " owned" : "") << ", source "
                     << c.source << (c.sourceOwns ? " owned" : ""));
        int deletionsA = 0;
        int deletionsB = 0;
        Pointee* const a = new Pointee(deletionsA);
        Pointee* const b = new Pointee(deletionsB);
        // The order must follow Holds.
        Pointee* const held[] = {nullptr, a, b};
        {
            AutoPtr<Pointee> target(held[c.target], c.targetOwns);
            AutoPtr<Pointee> source(held[c.source], c.sourceOwns);
            // For the first row, target owns a and source owns b: a is deleted (deletionsA becomes
            // 1), target holds b and owns it, and source still points to b without owning it.
            target = source;
            EXPECT_EQ(deletionsA, c.deletesA ? 1 : 0);
            EXPECT_EQ(deletionsB, 0);
            EXPECT_EQ(target.Get(), held[c.source]);
            EXPECT_EQ(target.Owns(), c.ownsAfter);
            EXPECT_EQ(source.Get(), held[c.source]);
            EXPECT_FALSE(source.Owns());
        }
        // Whatever nobody owned any more is still alive exactly once.
        if (deletionsA == 0)
            delete a;
        if (deletionsB == 0)
            delete b;
        EXPECT_EQ(deletionsA, 1);
        EXPECT_EQ(deletionsB, 1);
    }
}

TEST(AutoPtr, SelfAssignmentChangesNothing)
{
    int deletions = 0;
    Pointee* const object = new Pointee(deletions);
    AutoPtr<Pointee> pointer(object, true);
    AutoPtr<Pointee>& alias = pointer;
    // Giving up the source's ownership before noticing that source and target are one object would
    // leave the pointer without it here.
    pointer = alias;
    EXPECT_EQ(deletions, 0);
    EXPECT_TRUE(pointer.Owns());
    EXPECT_EQ(pointer.Get(), object);
}

// A list held through its nodes: assigning a node's own next pointer to the
// head takes the next node before the old head (and the pointer the source
// lives in) goes. Under the sanitizers a read of the deleted head is a fault.
TEST(AutoPtr, AssignmentFromAPointerTheOldPointeeOwns)
{
    // Each node owns its successor, so deleting one node deletes the rest of the chain behind it.
    struct Node : Pointee
    {
        using Pointee::Pointee;
        AutoPtr<Node> next;
    };
    int deletions[3] = {};
    AutoPtr<Node> head(new Node(deletions[0]));
    head->next.Reset(new Node(deletions[1]));
    head->next->next.Reset(new Node(deletions[2]));
    Node* const second = head->next.Get();

    // The source is a member of the node that this assignment deletes. Node 1 has to be taken out
    // of it first; then node 0 goes, and the counters read 1 and 0.
    head = head->next;
    EXPECT_EQ(deletions[0], 1);
    EXPECT_EQ(deletions[1], 0);
    EXPECT_EQ(head.Get(), second);
    EXPECT_TRUE(head.Owns());

    // The same through a base pointer, from a derived one.
    struct Holder : Pointee
    {
        using Pointee::Pointee;
        AutoPtr<DerivedPointee> inner;
    };
    int holderDeletions = 0;
    int innerDeletions = 0;
    auto* const holder = new Holder(holderDeletions);
    holder->inner.Reset(new DerivedPointee(innerDeletions));
    AutoPtr<Pointee> base(holder);
    // Here the types differ as well, so this goes through the converting assignment, and the
    // source again dies with the old pointee.
    base = holder->inner;
    EXPECT_EQ(holderDeletions, 1);
    EXPECT_EQ(innerDeletions, 0);
    EXPECT_TRUE(base.Owns());
    base.Delete();
    EXPECT_EQ(innerDeletions, 1);

    // Node 1 takes node 2 along through its next pointer, so both counters reach 1.
    head.Delete();
    EXPECT_EQ(deletions[1], 1);
    EXPECT_EQ(deletions[2], 1);
}

TEST(AutoPtr, ResetReleaseAndDelete)
{
    int deletions = 0;
    Pointee* const object = new Pointee(deletions);
    AutoPtr<Pointee> pointer(object, true);

    EXPECT_EQ(pointer.Reset(object, false), object);
    EXPECT_EQ(deletions, 0);
    EXPECT_TRUE(pointer.Owns()) << "resetting to the held pointer keeps the ownership";

    EXPECT_EQ(pointer.Release(), object);
    EXPECT_FALSE(pointer.Owns());
    EXPECT_EQ(pointer.Get(), object);
    // Nothing is owned after Release, so Delete merely clears the address. The object lives on and
    // is handed back to the pointer below.
    pointer.Delete();
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(pointer.Get(), nullptr);

    int otherDeletions = 0;
    pointer.Reset(object, true);
    Pointee* const other = new Pointee(otherDeletions);
    // Without a flag the new pointer is owned, and the result is the pointer now held.
    EXPECT_EQ(pointer.Reset(other), other);
    EXPECT_EQ(deletions, 1) << "an owned pointee goes when another is set";
    EXPECT_TRUE(pointer.Owns());
    pointer.Delete();
    EXPECT_EQ(otherDeletions, 1);
    EXPECT_FALSE(pointer.Owns());
    EXPECT_EQ(pointer.Get(), nullptr);
    // A second Delete finds null and does nothing.
    pointer.Delete();
    EXPECT_EQ(otherDeletions, 1);
}

// The local owner hands its object to the returned base pointer, so its own destruction at the end
// of the function leaves the object alive.
AutoPtr<Pointee> MakeDerived(int& deletions)
{
    AutoPtr<DerivedPointee> made(new DerivedPointee(deletions));
    return AutoPtr<Pointee>(made);
}

TEST(AutoPtr, OwnershipTravelsToABaseAndOutOfFunctions)
{
    int deletions = 0;
    int otherDeletions = 0;
    {
        AutoPtr<Pointee> pointer = MakeDerived(deletions);
        EXPECT_TRUE(pointer.Owns());
        EXPECT_EQ(deletions, 0);
        AutoPtr<DerivedPointee> derived(new DerivedPointee(otherDeletions));
        // The pointer owned the object from MakeDerived, so that one is deleted before the scope
        // ends, while the new one lasts until the scope closes.
        pointer = derived;
        EXPECT_EQ(deletions, 1);
        EXPECT_FALSE(derived.Owns());
    }
    EXPECT_EQ(otherDeletions, 1);
}

struct Unique : NoCopy
{
};

static_assert(std::is_default_constructible_v<Unique>);
static_assert(!std::is_copy_constructible_v<Unique>);
static_assert(!std::is_copy_assignable_v<Unique>);
// With copying blocked there is nothing for a move to fall back on either.
static_assert(!std::is_move_constructible_v<Unique>);

// A copy refers to the same counter as its original, so deleting the clone is counted in the
// test's own variable.
struct Sheep : Prototype
{
    explicit Sheep(int& deletions) : deletions(deletions) {}
    ~Sheep() override { ++deletions; }
    // The result belongs to the caller. The narrower return type still overrides the base
    // function, and a call through Prototype yields a Prototype pointer.
    Sheep* Clone() const override { return new Sheep(*this); }
    int& deletions;
    int wool = 3;
};

static_assert(std::is_abstract_v<Prototype>);

TEST(Prototype, CloneGivesTheCallerAnIndependentCopy)
{
    int deletions = 0;
    Sheep original(deletions);
    original.wool = 9;
    {
        // The cast makes the call go through the abstract interface, and the AutoPtr then deletes
        // the clone through a Prototype pointer.
        AutoPtr<Prototype> copy(static_cast<const Prototype&>(original).Clone());
        ASSERT_NE(copy.Get(), &original);
        EXPECT_EQ(dynamic_cast<Sheep&>(*copy).wool, 9);
    }
    // The original is still alive at this point, so the count of 1 comes from the clone alone.
    EXPECT_EQ(deletions, 1) << "deleted through the virtual destructor";
}

} // namespace
} // namespace quillomard
