// Sums the GUI renderer's per-frame counters between Run and Stop and gives
// their sum, counter-wise minimum and maximum and, after Stop, their average.
// It reads the statistics of the active video renderer's GUI renderer once
// per frame, as a frame observer while it runs; frames without an active
// video renderer are not counted. Destroying a running collector takes it off
// the kernel's list (the observer base does), so it may go while it runs.
#pragma once

#include "framework/kernelobservers.h"
#include "gui/renderer.h"

namespace quillomard
{

class GUIRendererStatsCollector : public FrameObserver
{
public:
    // Stopped and reset; not registered.
    GUIRendererStatsCollector();
    // A copy is not registered, whatever its running flag says.
    GUIRendererStatsCollector(const GUIRendererStatsCollector&) = default;
    GUIRendererStatsCollector& operator=(const GUIRendererStatsCollector&) = default;
    ~GUIRendererStatsCollector() override;

    // Frame count 0; sum, maximum and average 0; minimum all ones. Meant for
    // a stopped collector (a running one just restarts its sums).
    void Reset();
    // Registers with the kernel instance; nothing while running.
    void Run();
    // Unregisters and computes the average; nothing while stopped.
    void Stop();
    // The sum over the frame count (0 for no frames).
    void CalcAverage();

    bool IsRunning() const { return m_running; }
    unsigned int GetFrameCount() const { return m_frameCount; }
    const gui::Renderer::Statistics& GetStatsAccum() const { return m_accum; }
    const gui::Renderer::Statistics& GetStatsMin() const { return m_min; }
    const gui::Renderer::Statistics& GetStatsMax() const { return m_max; }
    const gui::Renderer::Statistics& GetStatsAverage() const { return m_average; }

    void OnFrame(bool& remove, unsigned int frameCount, double timeDelta) override;

private:
    bool m_running = false;
    unsigned int m_frameCount = 0;
    gui::Renderer::Statistics m_accum;
    gui::Renderer::Statistics m_min;
    gui::Renderer::Statistics m_max;
    gui::Renderer::Statistics m_average;
};

} // namespace quillomard
