/*
 * Feeds each frame's time step into totals, an immediate rate and one of two smoothing methods,
 * and then into the minima and maxima. The order inside OnFrame matters: the history method uses
 * the advanced total time as the frame's time stamp, and the extremes need both rates of the
 * current frame.
 */
#include "framework/framestatisticscollector.h"

#include "framework/kernel.h"

#include <cmath>
#include <limits>

namespace quillomard
{

namespace
{

// NaN and infinities give the lower bound.
double ClampSetting(double value, double lower, double upper)
{
    if (!std::isfinite(value) || value <= lower)
        return lower;
    return value >= upper ? upper : value;
}

// Rounds to single precision without leaving its range.
double ToSinglePrecision(double value)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isnan(value))
        return 0;
    // Bounded before the cast, because converting a double outside the float range is undefined
    // behaviour.
    if (value > kMax)
        return kMax;
    if (value < -kMax)
        return -kMax;
    return static_cast<float>(value);
}

} // namespace

FrameStatisticsCollector::FrameStatisticsCollector()
{
    SetMinMaxStabilizationPeriod(2.0);
    SetHistoryInterval(1.0);
    SetSmoothingInterval(1.0);
    EnableHistoryEvaluation(true);
    // Registration comes last, when settings and counters already hold their start values.
    Kernel& kernel = Kernel::Instance();
    kernel.RegisterFrameObserver(this);
    kernel.RegisterReconfigObserver(this);
}

FrameStatisticsCollector::~FrameStatisticsCollector() = default;

void FrameStatisticsCollector::SetMinMaxStabilizationPeriod(double seconds)
{
    // Only the lower bound has an effect: every finite positive period passes, and an infinite one
    // has already become 0 inside ClampSetting.
    m_minMaxStabilizationPeriod =
        ClampSetting(seconds, 0.0, std::numeric_limits<double>::infinity());
}

void FrameStatisticsCollector::SetHistoryInterval(double seconds)
{
    m_historyInterval = ClampSetting(seconds, 0.001, 10.0);
}

void FrameStatisticsCollector::SetSmoothingInterval(double seconds)
{
    m_smoothingInterval = ClampSetting(seconds, 0.001, 10.0);
}

void FrameStatisticsCollector::EnableHistoryEvaluation(bool enable)
{
    m_historyEvaluation = enable;
    Reset();
}

double FrameStatisticsCollector::GetFrameRateImmediateMin() const
{
    return m_immediateMin == kNoMinimum ? 0.0 : m_immediateMin;
}

double FrameStatisticsCollector::GetFrameRateSmoothMin() const
{
    return m_smoothMin == kNoMinimum ? 0.0 : m_smoothMin;
}

// The settings survive. As the total time returns to 0, the stabilisation period has to pass again
// before extremes are recorded.
void FrameStatisticsCollector::Reset()
{
    m_history.clear();
    m_intervalFrameCount = 0;
    m_intervalTime = 0;
    m_totalFrameCount = 0;
    m_totalFrameTime = 0;
    m_immediateRate = 0;
    m_immediateMin = kNoMinimum;
    m_immediateMax = 0;
    m_smoothRate = 0;
    m_smoothMin = kNoMinimum;
    m_smoothMax = 0;
}

void FrameStatisticsCollector::OnFrame(bool&, unsigned int, double timeDelta)
{
    // A step that is NaN, infinite or negative counts as none.
    if (!std::isfinite(timeDelta) || timeDelta < 0)
        timeDelta = 0;

    ++m_totalFrameCount;
    m_totalFrameTime += timeDelta;
    m_immediateRate = timeDelta > 0 ? 1.0 / timeDelta : 0.0;

    if (m_historyEvaluation)
        SmoothByHistory();
    else
        SmoothByInterval(timeDelta);

    // Strictly greater: with a period of 2.0 and steps of 0.5, the fourth frame reaches 2.0 and is
    // left out, and the fifth is the first to count.
    if (m_totalFrameTime > m_minMaxStabilizationPeriod)
    {
        if (m_immediateRate < m_immediateMin)
            m_immediateMin = m_immediateRate;
        if (m_immediateRate > m_immediateMax)
            m_immediateMax = m_immediateRate;
        if (m_smoothRate < m_smoothMin)
            m_smoothMin = m_smoothRate;
        if (m_smoothRate > m_smoothMax)
            m_smoothMax = m_smoothRate;
    }
}

void FrameStatisticsCollector::SmoothByHistory()
{
    m_history.push_back(m_totalFrameTime);
    // Entries further back than the interval leave; one at exactly the
    // interval stays. An entry whose distance is not a number leaves too,
    // but the newest always stays.
    while (m_history.size() > 1 && !(m_totalFrameTime - m_history.front() <= m_historyInterval))
        m_history.pop_front();
    const double span = m_totalFrameTime - m_history.front();
    // Entries are time stamps, so n of them enclose n - 1 frames: 0.25, 0.5, 0.75, 1.0 and 1.25
    // span 1.0 s and give 4 frames per second. A single entry spans nothing and gives 0.
    m_smoothRate = span > 0 ? static_cast<double>(m_history.size() - 1) / span : 0.0;
}

void FrameStatisticsCollector::SmoothByInterval(double timeDelta)
{
    ++m_intervalFrameCount;
    m_intervalTime += timeDelta;
    if (m_intervalTime >= m_smoothingInterval)
    {
        // A full interval replaces the blended value by a true average. The divisor is at least
        // the smoothing interval, hence never 0.
        m_smoothRate = m_intervalFrameCount / m_intervalTime;
        m_intervalFrameCount = 0;
        m_intervalTime = 0;
        return;
    }
    // The newest immediate rate enters with weight 1 / smoothed rate.
    const double weight =
        m_smoothRate > 0 ? ToSinglePrecision((m_smoothRate - 1) / m_smoothRate) : 0.0;
    // With a smoothed rate of 50 and an immediate rate of 100 the weight is 0.98, and the result
    // about 51. While the smoothed rate is 0, the immediate rate is taken whole.
    m_smoothRate = weight * m_smoothRate + (1 - weight) * m_immediateRate;
}

void FrameStatisticsCollector::OnVideoReconfig()
{
    Reset();
}

void FrameStatisticsCollector::OnVSyncReconfig(bool)
{
    Reset();
}

} // namespace quillomard
