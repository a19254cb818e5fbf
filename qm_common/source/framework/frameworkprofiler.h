// The one process-wide profiler of the kernel's frame loop. The kernel makes
// it first thing and destroys it last; Kernel::GetProfiler hands it to the
// profiler command and dialog. The two sentries open the per-frame root block
// and named blocks on it without naming the instance; opening one while no
// framework profiler exists throws InvalidUsageException.
#pragma once

#include "basetools/profiler.h"
#include "basetools/singletonslot.h"

namespace quillomard
{

class FrameworkProfiler : public Profiler
{
public:
    // Registers the instance (the debug variant reports a second one, which
    // then replaces the first).
    FrameworkProfiler();
    ~FrameworkProfiler();

    // The profiler's tree lives in one place: a singleton is never copied.
    FrameworkProfiler(const FrameworkProfiler&) = delete;
    FrameworkProfiler& operator=(const FrameworkProfiler&) = delete;

    static FrameworkProfiler& Instance() { return s_singleton.Get(); }
    static FrameworkProfiler* InstancePtr() { return s_singleton.GetPtr(); }

private:
    static SingletonSlot<FrameworkProfiler> s_singleton;
};

class FrameworkProfileRootBlock
{
public:
    FrameworkProfileRootBlock() : m_block(FrameworkProfiler::Instance()) {}

    FrameworkProfileRootBlock(const FrameworkProfileRootBlock&) = delete;
    FrameworkProfileRootBlock& operator=(const FrameworkProfileRootBlock&) = delete;

private:
    ProfileRootBlock m_block;
};

class FrameworkProfileBlock
{
public:
    // name: a literal (it must outlive the profiler).
    explicit FrameworkProfileBlock(const char* name) : m_block(FrameworkProfiler::Instance(), name)
    {
    }

    FrameworkProfileBlock(const FrameworkProfileBlock&) = delete;
    FrameworkProfileBlock& operator=(const FrameworkProfileBlock&) = delete;

private:
    ProfileBlock m_block;
};

// The blocks of one kernel frame. Nesting, with [conditional] blocks:
//   Root
//     MessageDispatch
//     [AppWindowActive]
//       [SubsystemsReady]
//         FrameBegin
//         SampleInput > AutoSampleDevices, FrameSampleInput
//         [AutoDispatchGUIEvents]            (GUI events before the state update)
//         FrameUpdateStates > [AutoDispatchGUIEvents] (GUI events after it)
//         FramePreRenderVideo
//         FrameRenderVideo > [AutoDrawGUI], [AutoEndGUIRenderer], [AutoPresentBackBuffer]
//         FramePostRenderVideo
//         FrameEnd
//       [FixBrokenSubsystems] > [FixVideoSubsystem], [AppFixSubsystems]
//     [AppWindowInactive]
namespace framework_profile_blocks
{
inline constexpr char kMessageDispatch[] = "MessageDispatch";
inline constexpr char kAppWindowActive[] = "AppWindowActive";
inline constexpr char kSubsystemsReady[] = "SubsystemsReady";
inline constexpr char kFrameBegin[] = "FrameBegin";
inline constexpr char kSampleInput[] = "SampleInput";
inline constexpr char kAutoSampleDevices[] = "AutoSampleDevices";
inline constexpr char kFrameSampleInput[] = "FrameSampleInput";
inline constexpr char kAutoDispatchGUIEvents[] = "AutoDispatchGUIEvents";
inline constexpr char kFrameUpdateStates[] = "FrameUpdateStates";
inline constexpr char kFramePreRenderVideo[] = "FramePreRenderVideo";
inline constexpr char kFrameRenderVideo[] = "FrameRenderVideo";
inline constexpr char kAutoDrawGUI[] = "AutoDrawGUI";
inline constexpr char kAutoEndGUIRenderer[] = "AutoEndGUIRenderer";
inline constexpr char kAutoPresentBackBuffer[] = "AutoPresentBackBuffer";
inline constexpr char kFramePostRenderVideo[] = "FramePostRenderVideo";
inline constexpr char kFrameEnd[] = "FrameEnd";
inline constexpr char kFixBrokenSubsystems[] = "FixBrokenSubsystems";
inline constexpr char kFixVideoSubsystem[] = "FixVideoSubsystem";
inline constexpr char kAppFixSubsystems[] = "AppFixSubsystems";
inline constexpr char kAppWindowInactive[] = "AppWindowInactive";
} // namespace framework_profile_blocks

} // namespace quillomard
