/*
 * Checks that profile blocks build the expected tree and that the profiler's single instance
 * behaves when it is missing or created twice. Blocks are scoped objects: constructing one opens a
 * node below the block still open, and leaving the scope closes it, so the C++ scopes here decide
 * the shape of the tree. They find the profiler through its static instance, so one must exist
 * before a block is made.
 */
#include "framework/frameworkprofiler.h"

#include <gtest/gtest.h>

#include <memory>

namespace quillomard
{
namespace
{

namespace blocks = framework_profile_blocks;

TEST(FrameworkProfiler, BlocksNestUnderTheRootOfTheInstance)
{
    FrameworkProfiler profiler;
    EXPECT_EQ(&FrameworkProfiler::Instance(), &profiler);
    EXPECT_EQ(FrameworkProfiler::InstancePtr(), &profiler);
    profiler.Enable(true);
    // Two passes show that nodes are reused: the iteration count becomes 2, while the root still
    // has two children and not four.
    for (int frame = 0; frame < 2; ++frame)
    {
        FrameworkProfileRootBlock root;
        {
            // The inner scope closes this block before the next one opens. Without it,
            // AppWindowActive would become its child and the root would have one child.
            FrameworkProfileBlock dispatch(blocks::kMessageDispatch);
        }
        // These four stay open to the end of the pass, so they nest in order of declaration, and
        // they close in reverse order.
        FrameworkProfileBlock active(blocks::kAppWindowActive);
        FrameworkProfileBlock ready(blocks::kSubsystemsReady);
        FrameworkProfileBlock render(blocks::kFrameRenderVideo);
        FrameworkProfileBlock draw(blocks::kAutoDrawGUI);
    }
    EXPECT_EQ(profiler.GetIterationCount(), 2u);
    const ProfilerNode& root = profiler.GetRootNode();
    EXPECT_EQ(root.GetBlockName(), "Root");
    ASSERT_EQ(root.GetNumChildren(), 2u);
    EXPECT_EQ(root.GetChild(0)->GetBlockName(), "MessageDispatch");
    EXPECT_EQ(root.GetChild(0)->GetNumChildren(), 0u);
    const ProfilerNode* draw = root.FindDescendant("AutoDrawGUI");
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->GetParent()->GetBlockName(), "FrameRenderVideo");
    EXPECT_EQ(draw->GetParent()->GetParent()->GetBlockName(), "SubsystemsReady");
    EXPECT_EQ(draw->GetParent()->GetParent()->GetParent()->GetBlockName(), "AppWindowActive");
}

TEST(FrameworkProfiler, BlockNamesAreTheKernelsLiterals)
{
    // Names and expected texts are paired by position, so a new entry must go to the same place in
    // both arrays.
    const char* const names[] = {
        blocks::kMessageDispatch,      blocks::kAppWindowActive,
        blocks::kSubsystemsReady,      blocks::kFrameBegin,
        blocks::kSampleInput,          blocks::kAutoSampleDevices,
        blocks::kFrameSampleInput,     blocks::kAutoDispatchGUIEvents,
        blocks::kFrameUpdateStates,    blocks::kFramePreRenderVideo,
        blocks::kFrameRenderVideo,     blocks::kAutoDrawGUI,
        blocks::kAutoEndGUIRenderer,   blocks::kAutoPresentBackBuffer,
        blocks::kFramePostRenderVideo, blocks::kFrameEnd,
        blocks::kFixBrokenSubsystems,  blocks::kFixVideoSubsystem,
        blocks::kAppFixSubsystems,     blocks::kAppWindowInactive,
    };
    const char* const expected[] = {
        "MessageDispatch",      "AppWindowActive",
        "SubsystemsReady",      "FrameBegin",
        "SampleInput",          "AutoSampleDevices",
        "FrameSampleInput",     "AutoDispatchGUIEvents",
        "FrameUpdateStates",    "FramePreRenderVideo",
        "FrameRenderVideo",     "AutoDrawGUI",
        "AutoEndGUIRenderer",   "AutoPresentBackBuffer",
        "FramePostRenderVideo", "FrameEnd",
        "FixBrokenSubsystems",  "FixVideoSubsystem",
        "AppFixSubsystems",     "AppWindowInactive",
    };
    // Guards the loop, which takes its limit from one array and indexes both.
    static_assert(std::size(names) == std::size(expected));
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_STREQ(names[i], expected[i]);
}

TEST(FrameworkProfiler, UseWithoutAnInstanceFailsClearly)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(FrameworkProfiler::InstancePtr(), nullptr);
    EXPECT_THROW(FrameworkProfiler::Instance(), InvalidUsageException);
    // Both kinds of block throw from their constructor, so no half-opened block is left behind.
    EXPECT_THROW(FrameworkProfileRootBlock root, InvalidUsageException);
    EXPECT_THROW(FrameworkProfileBlock block("MessageDispatch"), InvalidUsageException);
    const std::string shown = testing::internal::GetCapturedStderr();
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("quillomard::FrameworkProfiler singleton is not created."),
              std::string::npos)
        << shown;
#endif
    // EXPECT_THROW checks only the type, so the call is repeated here to read the message. The
    // message is the same in all builds, unlike the report on stderr, which is expected in debug
    // builds.
    try
    {
        FrameworkProfiler::Instance();
    }
    catch (const InvalidUsageException& e)
    {
        EXPECT_EQ(e.GetMessage(), "quillomard::FrameworkProfiler singleton is not created.");
    }
}

TEST(FrameworkProfiler, SecondInstanceIsReportedAndReplacesTheFirst)
{
    // Held by pointers so that the first can be destroyed while the second still lives.
    auto first = std::make_unique<FrameworkProfiler>();
    testing::internal::CaptureStderr();
    auto second = std::make_unique<FrameworkProfiler>();
    const std::string shown = testing::internal::GetCapturedStderr();
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("quillomard::FrameworkProfiler singleton already created."),
              std::string::npos)
        << shown;
#else
    EXPECT_EQ(shown, "");
#endif
    EXPECT_EQ(FrameworkProfiler::InstancePtr(), second.get());
    // The replaced one leaves its successor in place.
    first.reset();
    EXPECT_EQ(FrameworkProfiler::InstancePtr(), second.get());
    second.reset();
    // Captured and dropped, which keeps anything the lookup reports out of the test's output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(FrameworkProfiler::InstancePtr(), nullptr);
    testing::internal::GetCapturedStderr();
}

} // namespace
} // namespace quillomard
