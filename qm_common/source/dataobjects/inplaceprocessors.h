// In-place element processors of the per-sample operations: byte-order flips
// and swaps, fills, a bit-field fill and the threshold filters. Each works on
// the element it is handed (the first byte of a sample at some offset) and on
// the elements after it within the same sample; the operation that applies it
// has checked that they lie inside the sample.
#pragma once

#include "basetools/elementprocessors.h"

#include <algorithm>

namespace quillomard
{
namespace element_processors
{

template <typename T>
class Process_FlipOrder2 final : public ElementProcessorInplace<T>
{
public:
    void Process(T* p) override { std::swap(p[0], p[1]); }
};

template <typename T>
class Process_FlipOrder3 final : public ElementProcessorInplace<T>
{
public:
    void Process(T* p) override { std::swap(p[0], p[2]); }
};

template <typename T>
class Process_FlipOrder4 final : public ElementProcessorInplace<T>
{
public:
    void Process(T* p) override
    {
        std::swap(p[0], p[3]);
        std::swap(p[1], p[2]);
    }
};

template <typename T>
class Process_FlipOrderN final : public ElementProcessorInplace<T>
{
public:
    explicit Process_FlipOrderN(unsigned int n) : m_n(n) {}
    void Process(T* p) override { std::reverse(p, p + m_n); }

private:
    unsigned int m_n;
};

// Exchanges p[0] and p[k].
template <typename T>
class Process_Swap1 final : public ElementProcessorInplace<T>
{
public:
    explicit Process_Swap1(unsigned int k) : m_k(k) {}
    void Process(T* p) override { std::swap(p[0], p[m_k]); }

private:
    unsigned int m_k;
};

template <typename T>
class Process_FillN final : public ElementProcessorInplace<T>
{
public:
    Process_FillN(unsigned int n, T value) : m_n(n), m_value(value) {}
    void Process(T* p) override { std::fill_n(p, m_n, m_value); }

private:
    unsigned int m_n;
    T m_value;
};

template <typename T>
class Process_Fill3 final : public ElementProcessorInplace<T>
{
public:
    Process_Fill3(T b0, T b1, T b2) : m_b0(b0), m_b1(b1), m_b2(b2) {}
    void Process(T* p) override
    {
        p[0] = m_b0;
        p[1] = m_b1;
        p[2] = m_b2;
    }

private:
    T m_b0;
    T m_b1;
    T m_b2;
};

// Threshold filters on one element e against the threshold t: each replaces e
// on the sides named by its values and keeps it on the others.

// Below t: valueIfBelow; at t: valueIfEqual; above: kept.
template <typename T>
class Process_HighPassFilter final : public ElementProcessorInplace<T>
{
public:
    Process_HighPassFilter(T threshold, T valueIfEqual, T valueIfBelow)
        : m_threshold(threshold), m_valueIfEqual(valueIfEqual), m_valueIfBelow(valueIfBelow)
    {
    }
    void Process(T* p) override
    {
        if (*p < m_threshold)
            *p = m_valueIfBelow;
        else if (*p == m_threshold)
            *p = m_valueIfEqual;
    }

private:
    T m_threshold;
    T m_valueIfEqual;
    T m_valueIfBelow;
};

// Below t: kept; at t: valueIfEqual; above: valueIfAbove.
template <typename T>
class Process_LowPassFilter final : public ElementProcessorInplace<T>
{
public:
    Process_LowPassFilter(T threshold, T valueIfEqual, T valueIfAbove)
        : m_threshold(threshold), m_valueIfEqual(valueIfEqual), m_valueIfAbove(valueIfAbove)
    {
    }
    void Process(T* p) override
    {
        if (*p > m_threshold)
            *p = m_valueIfAbove;
        else if (*p == m_threshold)
            *p = m_valueIfEqual;
    }

private:
    T m_threshold;
    T m_valueIfEqual;
    T m_valueIfAbove;
};

template <typename T>
class Process_ThresholdSegmentation final : public ElementProcessorInplace<T>
{
public:
    Process_ThresholdSegmentation(T threshold, T valueIfBelow, T valueIfEqual, T valueIfAbove)
        : m_threshold(threshold), m_valueIfBelow(valueIfBelow), m_valueIfEqual(valueIfEqual),
          m_valueIfAbove(valueIfAbove)
    {
    }
    void Process(T* p) override
    {
        *p = *p < m_threshold ? m_valueIfBelow
                              : (*p == m_threshold ? m_valueIfEqual : m_valueIfAbove);
    }

private:
    T m_threshold;
    T m_valueIfBelow;
    T m_valueIfEqual;
    T m_valueIfAbove;
};

} // namespace element_processors

namespace sample_processors
{

// Writes value into the field mask << shift of a 16-bit word; the value is
// stored already masked.
template <typename T>
class Process_FillBits;

template <>
class Process_FillBits<unsigned short> final : public ElementProcessorInplace<unsigned short>
{
public:
    Process_FillBits(unsigned short value, unsigned short mask, unsigned short shift)
        : m_value(static_cast<unsigned short>(value & mask)), m_mask(mask), m_shift(shift)
    {
    }
    void Process(unsigned short* p) override { SetBitField(*p, m_value, m_mask, m_shift); }

private:
    unsigned short m_value;
    unsigned short m_mask;
    unsigned short m_shift;
};

} // namespace sample_processors
} // namespace quillomard
