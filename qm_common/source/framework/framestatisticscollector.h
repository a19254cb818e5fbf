// Frame rates of the running frame loop, from the kernel's per-frame time
// step: the immediate rate of the last frame, a smoothed rate, their minima
// and maxima once the start-up transient is over, and totals.
//
// Two smoothing methods: the history method counts the frames inside a
// sliding time window; the interval method counts frames over a fixed
// interval and blends the immediate rate in between. A video or vertical-sync
// reconfiguration, a switch of method and Reset start new statistics.
//
// Time steps and settings that are NaN or infinite count as their lower
// bound (a time step as 0), so the statistics never run away. Users that
// keep a pointer to a collector watch it (Watchable) and hear when it goes.
#pragma once

#include "basetools/watchable.h"
#include "framework/kernelobservers.h"

#include <deque>

namespace quillomard
{

class FrameStatisticsCollector : public FrameObserver, public ReconfigObserver, public Watchable
{
public:
    // Registers with the kernel instance as frame and reconfiguration
    // observer; the observer bases leave the lists again.
    FrameStatisticsCollector();
    // A copy is not registered.
    FrameStatisticsCollector(const FrameStatisticsCollector&) = default;
    FrameStatisticsCollector& operator=(const FrameStatisticsCollector&) = default;
    ~FrameStatisticsCollector() override;

    // At least 0 (2.0 s at first). Minima and maxima change only once the
    // total frame time exceeds it.
    void SetMinMaxStabilizationPeriod(double seconds);
    // Within [0.001, 10] (1.0 s at first). None of the setters resets.
    void SetHistoryInterval(double seconds);
    void SetSmoothingInterval(double seconds);
    // Resets.
    void EnableHistoryEvaluation(bool enable);

    bool IsEnabledHistoryEvaluation() const { return m_historyEvaluation; }
    double GetMinMaxStabilizationPeriod() const { return m_minMaxStabilizationPeriod; }
    double GetHistoryInterval() const { return m_historyInterval; }
    double GetSmoothingInterval() const { return m_smoothingInterval; }
    unsigned int GetTotalFrameCount() const { return m_totalFrameCount; }
    double GetTotalFrameTime() const { return m_totalFrameTime; }
    double GetFrameRateImmediate() const { return m_immediateRate; }
    // 0 while no value was recorded.
    double GetFrameRateImmediateMin() const;
    double GetFrameRateImmediateMax() const { return m_immediateMax; }
    double GetFrameRateSmooth() const { return m_smoothRate; }
    double GetFrameRateSmoothMin() const;
    double GetFrameRateSmoothMax() const { return m_smoothMax; }

    void Reset();

    void OnFrame(bool& remove, unsigned int frameCount, double timeDelta) override;
    void OnVideoReconfig() override;
    void OnVSyncReconfig(bool vsync) override;

private:
    // The largest single-precision value: no minimum recorded yet.
    static constexpr double kNoMinimum = 3.4028234663852886e38;

    void SmoothByHistory();
    void SmoothByInterval(double timeDelta);

    double m_minMaxStabilizationPeriod = 2.0;
    double m_historyInterval = 1.0;
    double m_smoothingInterval = 1.0;
    bool m_historyEvaluation = true;
    std::deque<double> m_history; // total frame time at each frame inside the window
    unsigned int m_intervalFrameCount = 0;
    double m_intervalTime = 0;
    unsigned int m_totalFrameCount = 0;
    double m_totalFrameTime = 0;
    double m_immediateRate = 0;
    double m_immediateMin = kNoMinimum;
    double m_immediateMax = 0;
    double m_smoothRate = 0;
    double m_smoothMin = kNoMinimum;
    double m_smoothMax = 0;
};

} // namespace quillomard
