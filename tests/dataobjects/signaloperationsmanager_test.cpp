/*
 * Checks a registry that maps a pair of sample formats, destination first, to a handler object,
 * with one table for transfers and another for conversions. Constructing a registry makes it the
 * current instance and destroying it empties that slot, so free functions such as
 * TransferSamples1D find handlers without being given a registry. The tests therefore depend on
 * scope: a local registry must be gone before the next test builds its own. Two helpers reduce a
 * registry to the set of pairs it answers for, so whole states can be compared, and counting
 * handlers show whether a call reached the registered object.
 */
#include "basetools/exception.h"
#include "checkmessages.h"
#include "dataobjects/signaloperations.h"
#include "dataobjects/signaloperationsmanager.h"
#include "samplebytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>

namespace quillomard
{
namespace
{

using testing_support::Asserted;
using testing_support::CheckMessages;
using Key = std::pair<eSampleFormat, eSampleFormat>;

// The singleton messages embed the qualified class name, so renaming the class or its namespace
// means changing this string too.
const std::string kClass = "quillomard::SignalOperationsManager";

// Nine formats give 81 pairs to probe. An entry under a code outside this list does not show up in
// the snapshots below.
constexpr eSampleFormat kNamedFormats[] = {
    e_sf_L8,       e_sf_A8,       e_sf_A8L8,      e_sf_A4R4G4B4,  e_sf_A1R5G5B5,
    e_sf_X8R8G8B8, e_sf_A8R8G8B8, e_sf_FP32NormL, e_sf_FP32NormA,
};

// Every (destination, source) pair of named formats that has an entry.
std::set<Key> TransferPairs(const SignalOperationsManager& registry)
{
    std::set<Key> pairs;
    for (const eSampleFormat destination : kNamedFormats)
        for (const eSampleFormat source : kNamedFormats)
            if (registry.IsTransferSupported(destination, source))
                pairs.insert({destination, source});
    return pairs;
}

// Probes the conversion table in the same way. The two tables are independent, so a test that
// changes one compares both snapshots.
std::set<Key> ConvertPairs(const SignalOperationsManager& registry)
{
    std::set<Key> pairs;
    for (const eSampleFormat destination : kNamedFormats)
        for (const eSampleFormat source : kNamedFormats)
            if (registry.IsConversionSupported(destination, source))
                pairs.insert({destination, source});
    return pairs;
}

// Leaves both signals alone, so unchanged destination bytes together with a raised count prove
// that this object ran in place of a default. The registry hands back the address of the
// registered object itself, so a handler has to stay alive for as long as it can be looked up or
// called.
class CountingTransfer : public SignalOperationsManager::TransferSamplesHandler
{
public:
    void Handle(SignalBase&, const SignalBase&) override { ++calls; }
    int calls = 0;
};

// A conversion handler gets one signal and a format instead of two signals. The tests recognise
// this one by its address.
class CountingConversion : public SignalOperationsManager::ConvertSamplesHandler
{
public:
    void Handle(SignalBase&, eSampleFormat) override { ++calls; }
    int calls = 0;
};

TEST(SignalOperationsManager, StartsWithTheDefaultsAndNothingElse)
{
    const SignalOperationsManager registry;
    EXPECT_EQ(&SignalOperationsManager::Instance(), &registry);
    EXPECT_EQ(SignalOperationsManager::InstancePtr(), &registry);
    // 38 of the 81 pairs have a default. Adding or dropping a default transfer between the named
    // formats means changing this number.
    EXPECT_EQ(TransferPairs(registry).size(), 38u);
    EXPECT_EQ(ConvertPairs(registry), (std::set<Key>{{e_sf_L8, e_sf_A8},
                                                     {e_sf_A8, e_sf_L8},
                                                     {e_sf_X8R8G8B8, e_sf_A8R8G8B8},
                                                     {e_sf_A8R8G8B8, e_sf_X8R8G8B8}}));

    EXPECT_TRUE(registry.IsTransferSupported(e_sf_L8, e_sf_A8L8));
    EXPECT_TRUE(registry.IsTransferSupported(e_sf_A8L8, e_sf_L8));
    EXPECT_TRUE(registry.IsConversionSupported(e_sf_A8R8G8B8, e_sf_X8R8G8B8));
    // Neither direction of support nor equal formats can be assumed: A1R5G5B5 has no default
    // transfer even to itself, and the same holds for a raw four-byte format.
    EXPECT_FALSE(registry.IsTransferSupported(e_sf_A4R4G4B4, e_sf_A1R5G5B5));
    EXPECT_FALSE(registry.IsTransferSupported(e_sf_A1R5G5B5, e_sf_A1R5G5B5));
    EXPECT_FALSE(registry.IsTransferSupported(testing_support::Raw(4), testing_support::Raw(4)));
    EXPECT_FALSE(registry.IsConversionSupported(e_sf_A8L8, e_sf_L8));
    // Looking up a pair without an entry gives null and reports nothing, so callers have to test
    // the result.
    EXPECT_EQ(registry.GetTransferHandler(e_sf_A4R4G4B4, e_sf_A1R5G5B5), nullptr);
    EXPECT_EQ(registry.GetConvertHandler(e_sf_L8, e_sf_L8), nullptr);
}

TEST(SignalOperationsManager, RegistrationReplacesAndRemovesEntries)
{
    SignalOperationsManager registry;
    // Kept to show later that registering the defaults again brings back this very object, not a
    // new one of the same kind.
    SignalOperationsManager::TransferSamplesHandler* const original =
        registry.GetTransferHandler(e_sf_L8, e_sf_A8L8);
    ASSERT_NE(original, nullptr);

    CountingTransfer replacement;
    // The pair is already taken by a default; registering over it replaces the entry without
    // unregistering first.
    registry.RegisterTransferHandler(e_sf_L8, e_sf_A8L8, replacement);
    EXPECT_EQ(registry.GetTransferHandler(e_sf_L8, e_sf_A8L8), &replacement);
    // The reverse pair is its own entry.
    EXPECT_EQ(registry.GetTransferHandler(e_sf_A8L8, e_sf_L8) == &replacement, false);

    // Two one-byte samples against four bytes that make two two-byte samples, so the sample counts
    // agree and the call gets as far as the handler.
    const auto destination = testing_support::MakeSignal(e_sf_L8, {1, 2});
    const auto source = testing_support::MakeSignal(e_sf_A8L8, {7, 8, 9, 10});
    EXPECT_TRUE(TransferSamples1D(*destination, *source, false));
    EXPECT_EQ(replacement.calls, 1);
    EXPECT_EQ(testing_support::BytesOf(*destination), (testing_support::Bytes{1, 2}));

    registry.UnregisterTransferHandler(e_sf_L8, e_sf_A8L8);
    EXPECT_EQ(registry.GetTransferHandler(e_sf_L8, e_sf_A8L8), nullptr);
    // With the entry gone the transfer returns false and does not throw; the count staying at 1
    // shows that the removed handler is no longer reached.
    EXPECT_FALSE(TransferSamples1D(*destination, *source, false));
    EXPECT_EQ(replacement.calls, 1);

    registry.RegisterDefaultTransferHandlers();
    EXPECT_EQ(registry.GetTransferHandler(e_sf_L8, e_sf_A8L8), original);

    // A pair of formats without defaults can be added; conversions alike.
    registry.RegisterTransferHandler(e_sf_A1R5G5B5, e_sf_A4R4G4B4, replacement);
    EXPECT_TRUE(registry.IsTransferSupported(e_sf_A1R5G5B5, e_sf_A4R4G4B4));
    EXPECT_FALSE(registry.IsTransferSupported(e_sf_A4R4G4B4, e_sf_A1R5G5B5));
    CountingConversion conversion;
    registry.RegisterConvertHandler(e_sf_FP32NormA, e_sf_FP32NormL, conversion);
    EXPECT_EQ(registry.GetConvertHandler(e_sf_FP32NormA, e_sf_FP32NormL), &conversion);
    registry.UnregisterConvertHandler(e_sf_FP32NormA, e_sf_FP32NormL);
    EXPECT_FALSE(registry.IsConversionSupported(e_sf_FP32NormA, e_sf_FP32NormL));
}

TEST(SignalOperationsManager, UnregisteringLeavesOtherEntries)
{
    SignalOperationsManager registry;
    const std::set<Key> transfers = TransferPairs(registry);
    const std::set<Key> conversions = ConvertPairs(registry);

    // Neither pair has a default, so removing them must change nothing and must not disturb a
    // neighbouring key.
    registry.UnregisterTransferHandler(e_sf_A4R4G4B4, e_sf_A1R5G5B5);
    registry.UnregisterConvertHandler(e_sf_L8, e_sf_A8L8);
    EXPECT_EQ(TransferPairs(registry), transfers);
    EXPECT_EQ(ConvertPairs(registry), conversions);

    registry.UnregisterAllTransferHandlers();
    EXPECT_TRUE(TransferPairs(registry).empty());
    EXPECT_EQ(ConvertPairs(registry), conversions);

    // The transfers are restored before the conversions are cleared, so the last comparison shows
    // a full transfer table beside an empty conversion table.
    registry.RegisterDefaultTransferHandlers();
    registry.UnregisterAllConvertHandlers();
    EXPECT_TRUE(ConvertPairs(registry).empty());
    EXPECT_EQ(TransferPairs(registry), transfers);
}

TEST(SignalOperationsManager, RegisteringDefaultsKeepsOtherEntries)
{
    SignalOperationsManager registry;
    CountingTransfer extra;
    CountingConversion conversion;
    // The first pair has no default, while the next two registrations displace one. Registering
    // the defaults overwrites the pairs they cover and leaves the rest, so a custom handler for a
    // default pair has to be registered after them.
    registry.RegisterTransferHandler(e_sf_A1R5G5B5, e_sf_A1R5G5B5, extra);
    registry.RegisterTransferHandler(e_sf_L8, e_sf_L8, extra);
    registry.RegisterConvertHandler(e_sf_L8, e_sf_A8, conversion);
    registry.RegisterDefaultTransferHandlers();
    registry.RegisterDefaultConvertHandlers();
    EXPECT_EQ(registry.GetTransferHandler(e_sf_A1R5G5B5, e_sf_A1R5G5B5), &extra);
    EXPECT_NE(registry.GetTransferHandler(e_sf_L8, e_sf_L8), &extra);
    EXPECT_NE(registry.GetConvertHandler(e_sf_L8, e_sf_A8), &conversion);
}

TEST(SignalOperationsManager, ANewRegistryStartsAgainWithTheDefaults)
{
    std::set<Key> defaults;
    {
        SignalOperationsManager registry;
        defaults = TransferPairs(registry);
        CountingTransfer extra;
        registry.RegisterTransferHandler(e_sf_A1R5G5B5, e_sf_A1R5G5B5, extra);
        // One pair added and one removed leave the count at 38, which is why the comparison below
        // uses the sets and not their sizes.
        registry.UnregisterTransferHandler(e_sf_L8, e_sf_L8);
    }
    // The inner scope has ended, so the slot is empty: InstancePtr returns null and also reports
    // the message. The registry built next shows that entries belong to the object and do not
    // outlive it.
    EXPECT_EQ(CheckMessages([] { EXPECT_EQ(SignalOperationsManager::InstancePtr(), nullptr); }),
              Asserted({kClass + " singleton is not created."}));
    const SignalOperationsManager registry;
    EXPECT_EQ(TransferPairs(registry), defaults);
    EXPECT_EQ(ConvertPairs(registry).size(), 4u);
}

TEST(SignalOperationsManager, KeysOrderDestinationFirstAsSignedCodes)
{
    using HandlerKey = SignalOperationsManager::HandlerKey;
    const auto high = static_cast<eSampleFormat>(0x80000001u); // negative as a signed code
    // L8 sorts before A8 as a destination, and that settles the order before the sources are
    // looked at; the next line has equal destinations, so there the source decides.
    EXPECT_TRUE(HandlerKey(e_sf_L8, e_sf_A8R8G8B8) < HandlerKey(e_sf_A8, e_sf_L8));
    EXPECT_TRUE(HandlerKey(e_sf_L8, e_sf_L8) < HandlerKey(e_sf_L8, e_sf_A8));
    // Equal keys must not compare as less, or an ordered container could not recognise a key it
    // already holds.
    EXPECT_FALSE(HandlerKey(e_sf_L8, e_sf_A8) < HandlerKey(e_sf_L8, e_sf_A8));
    // As a signed 32-bit value 0x80000001 is -2147483647, so it sorts first. An unsigned
    // comparison would put it after every code up to 0x7FFFFFFF.
    EXPECT_TRUE(HandlerKey(high, e_sf_A8R8G8B8) < HandlerKey(e_sf_L8, e_sf_L8));
    EXPECT_TRUE(HandlerKey(e_sf_L8, high) < HandlerKey(e_sf_L8, e_sf_L8));

    // Codes above 0x7FFFFFFF are keys like any other.
    SignalOperationsManager registry;
    CountingTransfer handler;
    registry.RegisterTransferHandler(high, e_sf_L8, handler);
    EXPECT_EQ(registry.GetTransferHandler(high, e_sf_L8), &handler);
    EXPECT_EQ(registry.GetTransferHandler(e_sf_L8, high), nullptr);
}

TEST(SignalOperationsManager, UseWithoutARegistryFailsClearly)
{
    const std::string message = kClass + " singleton is not created.";
    SignalOperationsManager* pointer = nullptr;
    EXPECT_EQ(CheckMessages([&] { pointer = SignalOperationsManager::InstancePtr(); }),
              Asserted({message}));
    EXPECT_EQ(pointer, nullptr);

    // Instance reports the message and then throws an exception with the same text. The explicit
    // try block is needed because EXPECT_THROW cannot look at that text.
    EXPECT_EQ(CheckMessages(
                  [&]
                  {
                      try
                      {
                          SignalOperationsManager::Instance();
                          ADD_FAILURE() << "no exception";
                      }
                      catch (const InvalidUsageException& e)
                      {
                          EXPECT_EQ(e.GetMessage(), message);
                      }
                  }),
              Asserted({message}));

    // The operations that need handlers throw the same.
    const auto destination = testing_support::MakeSignal(e_sf_L8, {1});
    const auto source = testing_support::MakeSignal(e_sf_A8, {2});
    // A missing registry throws, whereas a registry that lacks the pair makes the transfer return
    // false.
    EXPECT_THROW(TransferSamples1D(*destination, *source, false), InvalidUsageException);
    EXPECT_THROW(ConvertSamples(*destination, e_sf_A8), InvalidUsageException);
    // A conversion to the format the signal has needs no registry.
    EXPECT_TRUE(CheckMessages([&] { EXPECT_TRUE(ConvertSamples(*destination, e_sf_L8)); }).empty());
}

TEST(SignalOperationsManager, SingletonChecksAndReplacement)
{
    // Owning pointers let the test choose the order of destruction, which locals would fix as the
    // reverse of their creation.
    auto first = std::make_unique<SignalOperationsManager>();
    std::unique_ptr<SignalOperationsManager> second;
    // The second creation is reported but still succeeds, and the newer registry takes over the
    // slot.
    EXPECT_EQ(CheckMessages([&] { second = std::make_unique<SignalOperationsManager>(); }),
              Asserted({kClass + " singleton already created."}));
    EXPECT_EQ(SignalOperationsManager::InstancePtr(), second.get());

    // The replaced registry leaves its successor registered.
    EXPECT_TRUE(CheckMessages([&] { first.reset(); }).empty());
    EXPECT_EQ(SignalOperationsManager::InstancePtr(), second.get());
    EXPECT_TRUE(CheckMessages([&] { second.reset(); }).empty());

    // A registry destroyed while none is registered.
    auto third = std::make_unique<SignalOperationsManager>();
    // The fourth displaces the third and then empties the slot as it goes. The third is reported
    // on destruction because no registry is current, while the first went quietly because its
    // successor was.
    auto fourth = std::make_unique<SignalOperationsManager>();
    fourth.reset();
    EXPECT_EQ(CheckMessages([&] { third.reset(); }),
              Asserted({"Destructing non-existent " + kClass + " singleton."}));
}

TEST(SignalOperationsManager, CopiesShareHandlersAndStayUnregistered)
{
    SignalOperationsManager registry;
    CountingTransfer handler;
    registry.RegisterTransferHandler(e_sf_A1R5G5B5, e_sf_A1R5G5B5, handler);
    {
        // Copying takes over the handler addresses without cloning the handlers, and the copy does
        // not claim the slot.
        const SignalOperationsManager copy(registry);
        EXPECT_EQ(SignalOperationsManager::InstancePtr(), &registry);
        EXPECT_EQ(copy.GetTransferHandler(e_sf_A1R5G5B5, e_sf_A1R5G5B5), &handler);
        EXPECT_EQ(copy.GetTransferHandler(e_sf_L8, e_sf_A8),
                  registry.GetTransferHandler(e_sf_L8, e_sf_A8));
        SignalOperationsManager assigned(registry);
        // Emptied first, so that the equality below can come only from the assignment.
        assigned.UnregisterAllTransferHandlers();
        assigned = copy;
        EXPECT_EQ(TransferPairs(assigned), TransferPairs(registry));
    }
    // Both copies have been destroyed by now, and neither cleared a slot it did not hold.
    EXPECT_EQ(SignalOperationsManager::InstancePtr(), &registry);
    EXPECT_EQ(registry.GetTransferHandler(e_sf_A1R5G5B5, e_sf_A1R5G5B5), &handler);
    EXPECT_EQ(handler.calls, 0);
}

} // namespace
} // namespace quillomard
