/*
 * Folds the GUI renderer's counters of each counted frame into a running sum, minimum and maximum
 * while registered as a frame observer; the average is not kept up to date but derived from the
 * sum when Stop or CalcAverage runs.
 */
#include "framework/guirendererstatscollector.h"

#include "framework/kernel.h"
#include "framework/videorenderer.h"

namespace quillomard
{

GUIRendererStatsCollector::GUIRendererStatsCollector()
{
    Reset();
}

GUIRendererStatsCollector::~GUIRendererStatsCollector() = default;

void GUIRendererStatsCollector::Reset()
{
    m_frameCount = 0;
    m_accum.Clear(0);
    // All ones is the largest unsigned value, so the counters of the first counted frame replace
    // it. With no frame counted the minimum stays at that value.
    m_min.Clear(~0u);
    m_max.Clear(0);
    m_average.Clear(0);
}

void GUIRendererStatsCollector::Run()
{
    if (m_running)
        return;
    Kernel::Instance().RegisterFrameObserver(this);
    m_running = true;
}

void GUIRendererStatsCollector::Stop()
{
    if (!m_running)
        return;
    m_running = false;
    Kernel::Instance().UnregisterFrameObserver(this);
    CalcAverage();
}

void GUIRendererStatsCollector::CalcAverage()
{
    m_average.Average(m_accum, m_frameCount);
}

void GUIRendererStatsCollector::OnFrame(bool&, unsigned int, double)
{
    // A frame without a video renderer (between reconfigurations) draws no
    // GUI and is not counted.
    VideoRenderer* renderer = Kernel::Instance().GetActiveVideoRendererPtr();
    if (renderer == nullptr)
        return;
    const gui::Renderer::Statistics& stats = renderer->GetGUIRenderer().Stats();
    m_accum.Accum(stats);
    m_min.Min(m_min, stats);
    m_max.Max(m_max, stats);
    ++m_frameCount;
}

} // namespace quillomard
