/*
 * Checks how FailureDesc turns a kernel level and an optional exception into a set of origin
 * flags. One test passes framework exceptions through a base pointer; the other covers a standard
 * exception, no exception, default construction and copying. Both compare all ten flags at once,
 * so a flag set by mistake fails as surely as a missing one.
 */
#include "framework/failuredesc.h"
#include "framework/frameworkexceptions.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace quillomard
{
namespace
{

// The ten flags in field order.
std::array<bool, 10> Flags(const FailureDesc& d)
{
    // The expected rows depend on this order: index 0 is the standard exception, index 1 the
    // framework flag, and 2 to 9 are the families. Reordering it means reordering the rows too.
    return {d.FromStdException,
            d.FromException,
            d.FromKernelException,
            d.FromGUIException,
            d.FromGenericExtensionException,
            d.FromApplicationException,
            d.FromVideoSubsystemException,
            d.FromVideoRendererException,
            d.FromHIDException,
            d.FromGenericSubsystemException};
}

// Derived classes count as their family.
class DerivedKernelException : public KernelException
{
};

TEST(FailureDesc, EachExceptionClassSetsItsFamilyBesidesTheFrameworkFlag)
{
    const struct
    {
        const char* name;
        // Held as the base class, so the family has to be found from the dynamic type of the
        // object.
        std::unique_ptr<Exception> exception;
        // Index 1 is set in each row, with at most one family beside it. Kernel sets 1 and 2; HID,
        // HIDDriver and DirectInputProxy share index 8; plain Exception and NoMemory belong to no
        // family and set index 1 alone.
        std::array<bool, 10> flags;
    } cases[] = {
        {"Exception", std::make_unique<Exception>(), {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"Kernel", std::make_unique<KernelException>(), {0, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"DerivedKernel",
         std::make_unique<DerivedKernelException>(),
         {0, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"GUI", std::make_unique<GUIException>(), {0, 1, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"GenericExtension",
         std::make_unique<GenericExtensionException>(),
         {0, 1, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"Application", std::make_unique<ApplicationException>(), {0, 1, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"VideoSubsystem",
         std::make_unique<VideoSubsystemException>(),
         {0, 1, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"VideoSubsystemRecoverable",
         std::make_unique<VideoSubsystemRecoverableException>(),
         {0, 1, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"VideoRenderer",
         std::make_unique<VideoRendererException>(),
         {0, 1, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"HID", std::make_unique<HIDException>(), {0, 1, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"HIDDriver", std::make_unique<HIDDriverException>(), {0, 1, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"DirectInputProxy",
         std::make_unique<DirectInputProxyException>(),
         {0, 1, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"GenericSubsystem",
         std::make_unique<GenericSubsystemException>(),
         {0, 1, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"NoMemory", std::make_unique<NoMemoryException>(), {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        const FailureDesc d(KernelLevel_Frame, c.exception.get(), nullptr);
        EXPECT_EQ(d.KernelLevel, KernelLevel_Frame) << c.name;
        EXPECT_EQ(Flags(d), c.flags) << c.name;
    }
}

TEST(FailureDesc, StandardExceptionAndNoException)
{
    const std::runtime_error error("x");
    const FailureDesc fromStd(KernelLevel_Startup, nullptr, &error);
    EXPECT_EQ(fromStd.KernelLevel, KernelLevel_Startup);
    // A standard exception sets index 0 and leaves the framework flag at index 1 off.
    EXPECT_EQ(Flags(fromStd), (std::array<bool, 10>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    const FailureDesc none(KernelLevel_ConfigLoop, nullptr, nullptr);
    EXPECT_EQ(none.KernelLevel, KernelLevel_ConfigLoop);
    // The empty braces value-initialize the array, so ten false flags are expected.
    EXPECT_EQ(Flags(none), (std::array<bool, 10>{}));

    const FailureDesc byDefault;
    EXPECT_EQ(byDefault.KernelLevel, KernelLevel_ProcessSetup);
    EXPECT_EQ(Flags(byDefault), (std::array<bool, 10>{}));

    FailureDesc copy = byDefault;
    // The copy is first constructed from one object and then assigned from another, so both
    // operations run; the level moves from ProcessSetup to Startup.
    copy = fromStd;
    EXPECT_EQ(copy.KernelLevel, KernelLevel_Startup);
    EXPECT_EQ(Flags(copy), Flags(fromStd));
}

} // namespace
} // namespace quillomard
