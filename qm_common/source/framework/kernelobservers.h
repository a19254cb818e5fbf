// Observers of the kernel's frames and reconfigurations. Registration is the
// kernel's (Kernel::RegisterFrameObserver, ...); the lists hold plain
// pointers. An observer leaves the kernel's list when it dies, so it must die
// while the kernel exists (the debug variant reports one that outlives it).
// Copying copies nothing: a copy is not registered.
#pragma once

namespace quillomard
{

class FrameObserver
{
public:
    virtual ~FrameObserver();

    // Once per frame, before frame begin; setting remove asks the kernel to
    // drop the observer after this notification.
    virtual void OnFrame(bool& remove, unsigned int frameCount, double timeDelta) = 0;

protected:
    FrameObserver() = default;
    FrameObserver(const FrameObserver&) {}
    FrameObserver& operator=(const FrameObserver&) { return *this; }
};

class ReconfigObserver
{
public:
    virtual ~ReconfigObserver();

    virtual void OnVideoReconfig();
    virtual void OnVSyncReconfig(bool vsync);
    virtual void OnHIDReconfig();

protected:
    ReconfigObserver() = default;
    ReconfigObserver(const ReconfigObserver&) {}
    ReconfigObserver& operator=(const ReconfigObserver&) { return *this; }
};

} // namespace quillomard
