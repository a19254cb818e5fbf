// Computed sample values turned into integer samples. In range, RoundToSample
// is the framework's rounding (x + 0.5, truncated toward zero) and
// TruncateToSample a plain truncation; outside it both saturate: results below
// 0 and NaN give 0, results above max give max. A sample conversion therefore
// never depends on undefined float-to-integer behaviour, whatever the input.
#pragma once

namespace quillomard::sample_formats
{

// The same as Round(x) clamped into [0, max]. (The comparisons are written
// so that they compile to the processor's min and max instructions, which
// take 0 for NaN here.)
inline unsigned int RoundToSample(float x, unsigned int max)
{
    double shifted = static_cast<double>(x) + 0.5;
    // Below 1 the truncation is 0 anyway.
    shifted = shifted > 0.0 ? shifted : 0.0;
    // From max up the truncation is at least max.
    const double top = static_cast<double>(max);
    shifted = shifted < top ? shifted : top;
    return static_cast<unsigned int>(shifted);
}

// x truncated toward zero, clamped into [0, max].
inline unsigned int TruncateToSample(double x, unsigned int max)
{
    x = x > 0.0 ? x : 0.0;
    const double top = static_cast<double>(max);
    x = x < top ? x : top;
    return static_cast<unsigned int>(x);
}

} // namespace quillomard::sample_formats
