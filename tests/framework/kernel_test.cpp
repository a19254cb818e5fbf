#include "framework/kernel.h"
#include "framework/kernelexecutionparams.h"

#include "support/testkernel.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace quillomard
{
namespace
{

using testing_support::TestKernel;

std::string DefaultFlags()
{
    std::ostringstream text;
    KernelExecutionParams(false).Dump(text, 0);
    return text.str();
}

TEST(Kernel, SingletonLivesWithTheKernelObject)
{
    {
        TestKernel kernel;
        EXPECT_EQ(Kernel::InstancePtr(), &kernel);
        EXPECT_EQ(&Kernel::Instance(), &kernel);
        EXPECT_EQ(Kernel::Instance().GetConsoleBuffers(), kernel.GetConsoleBuffers());
        EXPECT_NE(kernel.GetConsoleBuffers(), nullptr);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(Kernel::InstancePtr(), nullptr);
    const std::string shown = testing::internal::GetCapturedStderr();
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("quillomard::Kernel singleton is not created."), std::string::npos)
        << shown;
#else
    EXPECT_EQ(shown, "");
#endif
}

// Never a null reference, whatever the build: the missing kernel is an error.
TEST(Kernel, InstanceWithoutAKernelThrows)
{
    testing::internal::CaptureStderr();
    try
    {
        Kernel::Instance();
        ADD_FAILURE() << "no exception";
    }
    catch (const InvalidUsageException& error)
    {
        EXPECT_EQ(error.GetMessage(), "quillomard::Kernel singleton is not created.");
    }
    testing::internal::GetCapturedStderr();
}

TEST(Kernel, ASecondKernelReplacesTheFirstAndIsReported)
{
    auto* first = new TestKernel;
    testing::internal::CaptureStderr();
    {
        TestKernel second;
        EXPECT_EQ(Kernel::InstancePtr(), &second);
        // The replaced kernel goes without taking its successor along.
        delete first;
        EXPECT_EQ(Kernel::InstancePtr(), &second);
    }
    const std::string shown = testing::internal::GetCapturedStderr();
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("quillomard::Kernel singleton already created."), std::string::npos)
        << shown;
#endif
}

TEST(KernelExecutionParams, DefaultsWithoutAKernelAndTheKernelsFlagsWithOne)
{
    testing::internal::CaptureStderr();
    std::ostringstream withoutKernel;
    KernelExecutionParams(true).Dump(withoutKernel, 0);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(withoutKernel.str(), DefaultFlags());
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("singleton is not created."), std::string::npos) << shown;
#endif

    TestKernel kernel(testing_support::DeveloperModeParams());
    KernelExecutionParams fromKernel;
    EXPECT_TRUE(fromKernel.DeveloperMode);
    EXPECT_TRUE(fromKernel.AutoDrawGUI);
    EXPECT_FALSE(KernelExecutionParams(false).DeveloperMode);

    fromKernel.AutoDrawGUI = false;
    fromKernel.SetKernelCurrent();
    EXPECT_EQ(kernel.SetExecutionParamsCalls(), 1u);
    KernelExecutionParams again(false);
    again.GetKernelCurrent();
    EXPECT_FALSE(again.AutoDrawGUI);
    EXPECT_TRUE(again.DeveloperMode);
}

TEST(KernelExecutionParams, DumpWritesFourteenLabelledLines)
{
    EXPECT_EQ(DefaultFlags(), "AutoSampleSystemKeyboard.....: true\n"
                              "AutoSampleSystemMouse........: true\n"
                              "AutoSampleNonSystemDevices...: true\n"
                              "AutoDispatchGUIEvents........: true\n"
                              "GUIEventsPreFrameUpdateStates: false\n"
                              "AutoClearGUIStats............: true\n"
                              "AutoDrawGUI..................: true\n"
                              "AutoEndGUIRenderer...........: true\n"
                              "AutoPresentBackBuffer........: true\n"
                              "EnableHardCleanupConfigLoop..: true\n"
                              "EnableHardRethrowExit........: false\n"
                              "LogWinMsgOnMainWindowCleanup.: false\n"
                              "WaitCloseConfirmationOnExit..: false\n"
                              "DeveloperMode................: false\n");
    KernelExecutionParams params(false);
    params.DeveloperMode = true;
    std::ostringstream indented;
    params.Dump(indented, 2);
    EXPECT_EQ(indented.str().substr(0, 4), "\t\tAu");
    EXPECT_NE(indented.str().find("\n\t\tDeveloperMode................: true\n"),
              std::string::npos);
}

} // namespace
} // namespace quillomard
