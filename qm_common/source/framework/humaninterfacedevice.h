// One physical input device as its driver presents it: a description, one or
// more controllers (found by interface name), and two ways of being sampled.
//
// Synchronous: the kernel calls Sample once per frame on its thread, and
// readers read the controllers afterwards. Asynchronous: the device's own
// sampling thread calls Sample in a loop under the sample lock, back to back
// or, with the maximum rate enabled, at most at that rate (1 to 1000 samples
// per second, 50 unless set); readers lock the device (LockSampledData or a
// sentry, samplereadsentry.h) for as long as they read.
//
// Concrete devices derive from this class and from the controllers they
// expose. Start, stop, lock and configuration calls belong to one thread
// (the kernel thread). Whoever deletes a device stops asynchronous sampling
// first, and a device class that samples asynchronously stops it in its own
// destructor: once that has run, the sampling thread must not call Sample
// any more. (The base destructor stops a thread still running, as a last
// resort, and reports it.) Users that keep pointers to a device or its
// controllers watch it (Watchable) and hear when it goes.
#pragma once

#include "basetools/syncprimitives.h"
#include "basetools/thread.h"
#include "basetools/watchable.h"
#include "framework/humaninterfacedeviceinfo.h"
#include "platform/messages.h"

#include <atomic>
#include <iosfwd>
#include <string>

namespace quillomard
{

class HIDController;
class NamedParameter;
class VideoSubsystemWindow;

class HumanInterfaceDevice : public Watchable
{
public:
    // Samples its device until asked to stop (see the pacing in the source).
    class SamplingThread : public Thread
    {
    public:
        SamplingThread() = default;
        void Init(HumanInterfaceDevice& device) { m_device = &device; }

    protected:
        unsigned int DoWork() override;

    private:
        // Waits up to seconds, less when asked to stop meanwhile.
        void Pause(double seconds);

        HumanInterfaceDevice* m_device = nullptr;
    };

    virtual ~HumanInterfaceDevice();
    HumanInterfaceDevice(const HumanInterfaceDevice&) = delete;
    HumanInterfaceDevice& operator=(const HumanInterfaceDevice&) = delete;

    // The base knows no parameter: false and null.
    virtual bool SetHIDParameter(const NamedParameter& parameter);
    virtual const NamedParameter* GetHIDParameter(const std::string& name) const;
    // The base writes nothing.
    virtual void DumpDeviceCaps(std::ostream& out, unsigned int indent) const;

    // Controllers 0 to count - 1, owned by the device for its life.
    virtual unsigned int GetNumControllers() = 0;
    virtual HIDController* GetController(unsigned int index) = 0;

    // Called once after the video window exists (the window object only for
    // the kernel's own devices), and before it goes, after asynchronous
    // sampling was stopped.
    virtual void ConnectToVideoWindow(VideoSubsystemWindow* window, platform::HWND handle,
                                      bool fullscreen) = 0;
    virtual void DisconnectFromVideoWindow() = 0;
    virtual void OnAppWindowActive(bool active);
    virtual void OnAppWindowGeometryChanged();
    // First and last thing on the sampling thread.
    virtual void OnStartAsyncSampling(void* threadHandle, unsigned int threadID);
    virtual void OnStopAsyncSampling(void* threadHandle, unsigned int threadID);

    // Reads the hardware once: each controller's PreSampleUpdate, the
    // readings through the controllers' setters, each PostSampleUpdate. Runs
    // on the kernel thread, or on the sampling thread under the sample lock.
    virtual void Sample() = 0;

    const HumanInterfaceDeviceInfo& GetDeviceInfo() const { return m_info; }
    // For the device's driver and for the kernel, which numbers the devices.
    HumanInterfaceDeviceInfo& DeviceInfo() { return m_info; }
    bool IsUsingDirectInput() const { return m_usingDirectInput; }

    // Whether devices created from now on start with DirectInput in use.
    static bool GetUseDirectInputAtInit() { return s_bUseDirectInputAtInit; }
    static void SetUseDirectInputAtInit(bool use) { s_bUseDirectInputAtInit = use; }

    // True when the device now is in the state asked for: refused without
    // DoSetUseDirectInput for a device that cannot use DirectInput or cannot
    // do without it.
    bool SetUseDirectInput(bool use);
    // The first controller of that interface name (exact, case-sensitive).
    HIDController* FindController(const std::string& interfaceName);

    // Both first release the caller's lock. Start logs "Starting
    // async-sampling on hid: <creation ID>" and starts the thread (a failure
    // of either leaves the device as it was and is thrown); stop logs
    // "Stoping async-sampling on hid: <creation ID>" and returns when the
    // thread has ended (without a log it stops all the same, and throws
    // nothing).
    void StartAsyncSampling();
    void StopAsyncSampling();
    void ActivateAsyncSampling(bool on);
    bool IsAsyncSamplingActive() const { return m_asyncSamplingActive.load(); }

    // No nesting: a second lock and an unlock while unlocked do nothing. The
    // lock runs each controller's OnBeginAsyncSampleRead, the unlock each
    // OnEndAsyncSampleRead.
    void LockSampledData();
    void UnlockSampledData();
    bool IsSampledDataLocked() const { return m_sampledDataLocked; }

    // The thread picks changes up in its next round. A rate that is not
    // finite counts as the lowest.
    void EnableMaxSampleRate(bool enable);
    bool IsEnabledMaxSampleRate() const { return m_maxSampleRateEnabled.load(); }
    void SetMaxSampleRate(double rate);
    double GetMaxSampleRate() const { return m_maxSampleRate.load(); }

    // Smoothed measurements of the sampling thread; 0 while none runs.
    double GetAverageSampleRate() const { return m_averageSampleRate.load(); }
    double GetAverageSamplingTime() const { return m_averageSamplingTime.load(); }

    static constexpr double kMinSampleRate = 1.0;
    static constexpr double kMaxSampleRate = 1000.0;

protected:
    HumanInterfaceDevice();

    // Switches to or away from DirectInput; on success calls
    // UpdateUsingDirectInput.
    virtual void DoSetUseDirectInput(bool use) = 0;

    void UpdateUsingDirectInput(bool using_) { m_usingDirectInput = using_; }

    // The lock the sampling thread holds around Sample, for a device that
    // changes on the kernel thread state of its own that Sample reads (the
    // window's geometry). Recursive, and it runs no controller hooks (unlike
    // LockSampledData), so it may be held whether the device is locked or not.
    CriticalSection& GetSampleLock() { return m_sampleLock; }

private:
    // Asks the thread to stop and waits for its end.
    void JoinSamplingThread();

    bool m_usingDirectInput = false;
    HumanInterfaceDeviceInfo m_info;
    SamplingThread m_samplingThread;
    CriticalSection m_sampleLock;
    bool m_sampledDataLocked = false;
    // Shared with the sampling thread outside the sample lock.
    std::atomic<bool> m_asyncSamplingActive{false};
    std::atomic<bool> m_rateRetargetRequest{false};
    std::atomic<bool> m_maxSampleRateEnabled{false};
    std::atomic<double> m_maxSampleRate{50.0};
    std::atomic<double> m_averageSampleRate{0.0};
    std::atomic<double> m_averageSamplingTime{0.0};

    static bool s_bUseDirectInputAtInit;
};

} // namespace quillomard
