// Per-element processing: a processor knows what to do with one element (or
// one destination and one source element); an apply loop walks a 1-, 2- or
// 3-D block given as a byte pointer with signed byte strides and hands every
// element to it, in storage order for positive strides.
//
// Loops are templates over the concrete processor class: a non-virtual
// Process binds statically, a virtual one through its slot. BeginDimension
// and EndDimension bracket every loop level; level 0 is the whole block, 1 a
// row of a 2-D block or a layer of a 3-D block, 2 a row of a 3-D block.
// The counts describe the destination; the source must provide as many
// elements along the same walk. A stride of 0 on the destination walks
// nothing at that level. Only null pointers are checked, and only by the
// debug variant's assertion "Invalid argument."; nothing is allocated.
#pragma once

#include "basetools/assertion.h"
#include "mathtools/scalar.h"

#include <cstddef>
#include <cstdint>

namespace quillomard
{

// Processor interfaces: no data, no virtual destructor (processors are local
// objects of the operation that applies them).
template <typename TDst, typename TSrc>
class ElementProcessorDstSrc
{
public:
    using DstElement = TDst;
    using SrcElement = TSrc;

    virtual void BeginDimension(unsigned int) {}
    virtual void Process(TDst*, TSrc*) {}
    virtual void EndDimension(unsigned int) {}

protected:
    ElementProcessorDstSrc() = default;
    ElementProcessorDstSrc(const ElementProcessorDstSrc&) = default;
    ElementProcessorDstSrc& operator=(const ElementProcessorDstSrc&) = default;
    ~ElementProcessorDstSrc() = default;
};

template <typename T>
class ElementProcessorInplace
{
public:
    using Element = T;

    virtual void BeginDimension(unsigned int) {}
    virtual void Process(T*) {}
    virtual void EndDimension(unsigned int) {}

protected:
    ElementProcessorInplace() = default;
    ElementProcessorInplace(const ElementProcessorInplace&) = default;
    ElementProcessorInplace& operator=(const ElementProcessorInplace&) = default;
    ~ElementProcessorInplace() = default;
};

struct StridedPointer1D
{
    unsigned char* pointer;
    std::int32_t stride;
};

struct StridedPointer2D
{
    unsigned char* pointer;
    std::int32_t rowStride;
    std::int32_t elementStride;
};

struct StridedPointer3D
{
    unsigned char* pointer;
    std::int32_t layerStride;
    std::int32_t rowStride;
    std::int32_t elementStride;
};

// A value clamped into [low, high]; NaN stays as it is.
inline void ClampFloat(float& value, float low, float high)
{
    if (value < low)
        value = low;
    else if (value > high)
        value = high;
}

// Writes the low bits of value (mask) at shift into target, keeping the rest.
inline void SetBitField(unsigned short& target, unsigned short value, unsigned short mask,
                        unsigned short shift)
{
    target = static_cast<unsigned short>((target & ~(mask << shift)) | ((value & mask) << shift));
}

namespace element_processors
{

// The copy processors take a const source: their Process is not the
// interface's slot, and the loops call it directly.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"

template <typename T>
class Copy_1 : public ElementProcessorDstSrc<T, T>
{
public:
    void Process(T* dst, const T* src) { *dst = *src; }
};

template <typename T>
class Copy_N;

template <>
class Copy_N<unsigned char> : public ElementProcessorDstSrc<unsigned char, unsigned char>
{
public:
    explicit Copy_N(unsigned int n) : m_n(n) {}
    void Process(unsigned char* dst, const unsigned char* src)
    {
        for (unsigned int i = 0; i < m_n; ++i)
            dst[i] = src[i];
    }

private:
    unsigned int m_n;
};

template <typename T>
class Copy_FlippedOrder2;

template <>
class Copy_FlippedOrder2<unsigned char>
    : public ElementProcessorDstSrc<unsigned char, unsigned char>
{
public:
    void Process(unsigned char* dst, const unsigned char* src)
    {
        const unsigned char b0 = src[0], b1 = src[1];
        dst[0] = b1;
        dst[1] = b0;
    }
};

template <typename T>
class Copy_FlippedOrder3;

template <>
class Copy_FlippedOrder3<unsigned char>
    : public ElementProcessorDstSrc<unsigned char, unsigned char>
{
public:
    void Process(unsigned char* dst, const unsigned char* src)
    {
        const unsigned char b0 = src[0], b1 = src[1], b2 = src[2];
        dst[0] = b2;
        dst[1] = b1;
        dst[2] = b0;
    }
};

template <typename T>
class Copy_FlippedOrder4;

template <>
class Copy_FlippedOrder4<unsigned char>
    : public ElementProcessorDstSrc<unsigned char, unsigned char>
{
public:
    void Process(unsigned char* dst, const unsigned char* src)
    {
        const unsigned char b0 = src[0], b1 = src[1], b2 = src[2], b3 = src[3];
        dst[0] = b3;
        dst[1] = b2;
        dst[2] = b1;
        dst[3] = b0;
    }
};

#pragma GCC diagnostic pop

// Exchanges the first n bytes of both elements.
template <typename T>
class Swap_N;

template <>
class Swap_N<unsigned char> : public ElementProcessorDstSrc<unsigned char, unsigned char>
{
public:
    explicit Swap_N(unsigned int n) : m_n(n) {}
    void Process(unsigned char* dst, unsigned char* src) override
    {
        for (unsigned int i = 0; i < m_n; ++i)
            Swap(dst[i], src[i]);
    }

private:
    unsigned int m_n;
};

template <typename T>
class Process_Fill1;

template <>
class Process_Fill1<unsigned char> : public ElementProcessorInplace<unsigned char>
{
public:
    explicit Process_Fill1(const unsigned char& value) : m_value(value) {}
    void Process(unsigned char* element) override { *element = m_value; }

private:
    unsigned char m_value;
};

} // namespace element_processors

// ---- Apply loops -------------------------------------------------------------------

namespace element_loops
{

template <typename T>
T* ElementAt(unsigned char* pointer)
{
    return reinterpret_cast<T*>(pointer);
}

// The number of steps from start to end = start + count x stride: none for a
// stride of 0, since end is then the start.
inline unsigned int StepsOf(unsigned int count, std::int32_t stride)
{
    return stride == 0 ? 0 : count;
}

} // namespace element_loops

template <typename P>
void ApplyElementProcessor1D(P& processor, unsigned int count, StridedPointer1D element)
{
    using T = typename P::Element;
    ASSERT(element.pointer != nullptr, "Invalid argument.");
    processor.BeginDimension(0);
    unsigned char* p = element.pointer;
    for (unsigned int n = element_loops::StepsOf(count, element.stride); n != 0; --n)
    {
        unsigned char* const current = p;
        p += element.stride;
        processor.Process(element_loops::ElementAt<T>(current));
    }
    processor.EndDimension(0);
}

template <typename P>
void ApplyElementProcessor1D(P& processor, unsigned int count, StridedPointer1D dst,
                             StridedPointer1D src)
{
    using TDst = typename P::DstElement;
    using TSrc = typename P::SrcElement;
    ASSERT(dst.pointer != nullptr && src.pointer != nullptr, "Invalid argument.");
    processor.BeginDimension(0);
    const unsigned int steps = element_loops::StepsOf(count, dst.stride);
    if (dst.stride == static_cast<std::int32_t>(sizeof(TDst)) &&
        src.stride == static_cast<std::int32_t>(sizeof(TSrc)))
    {
        // Packed elements: indexed typed access lets the compiler see the walk,
        // and a processor with a whole-run form takes the run at once.
        TDst* const d = element_loops::ElementAt<TDst>(dst.pointer);
        TSrc* const s = element_loops::ElementAt<TSrc>(src.pointer);
        if constexpr (requires { processor.ProcessPacked(d, s, steps); })
        {
            processor.ProcessPacked(d, s, steps);
        }
        else
        {
            for (unsigned int i = 0; i < steps; ++i)
                processor.Process(d + i, s + i);
        }
    }
    else
    {
        unsigned char* d = dst.pointer;
        unsigned char* s = src.pointer;
        for (unsigned int n = steps; n != 0; --n)
        {
            unsigned char* const currentDst = d;
            unsigned char* const currentSrc = s;
            d += dst.stride;
            s += src.stride;
            processor.Process(element_loops::ElementAt<TDst>(currentDst),
                              element_loops::ElementAt<TSrc>(currentSrc));
        }
    }
    processor.EndDimension(0);
}

template <typename P>
void ApplyElementProcessor2D(P& processor, unsigned int rows, unsigned int columns,
                             StridedPointer2D element)
{
    using T = typename P::Element;
    ASSERT(element.pointer != nullptr, "Invalid argument.");
    processor.BeginDimension(0);
    unsigned char* row = element.pointer;
    const unsigned int columnSteps = element_loops::StepsOf(columns, element.elementStride);
    for (unsigned int r = element_loops::StepsOf(rows, element.rowStride); r != 0; --r)
    {
        unsigned char* p = row;
        row += element.rowStride;
        processor.BeginDimension(1);
        for (unsigned int n = columnSteps; n != 0; --n)
        {
            unsigned char* const current = p;
            p += element.elementStride;
            processor.Process(element_loops::ElementAt<T>(current));
        }
        processor.EndDimension(1);
    }
    processor.EndDimension(0);
}

template <typename P>
void ApplyElementProcessor2D(P& processor, unsigned int rows, unsigned int columns,
                             StridedPointer2D dst, StridedPointer2D src)
{
    using TDst = typename P::DstElement;
    using TSrc = typename P::SrcElement;
    ASSERT(dst.pointer != nullptr && src.pointer != nullptr, "Invalid argument.");
    processor.BeginDimension(0);
    unsigned char* dstRow = dst.pointer;
    unsigned char* srcRow = src.pointer;
    const unsigned int columnSteps = element_loops::StepsOf(columns, dst.elementStride);
    for (unsigned int r = element_loops::StepsOf(rows, dst.rowStride); r != 0; --r)
    {
        unsigned char* d = dstRow;
        unsigned char* s = srcRow;
        dstRow += dst.rowStride;
        srcRow += src.rowStride;
        processor.BeginDimension(1);
        for (unsigned int n = columnSteps; n != 0; --n)
        {
            unsigned char* const currentDst = d;
            unsigned char* const currentSrc = s;
            d += dst.elementStride;
            s += src.elementStride;
            processor.Process(element_loops::ElementAt<TDst>(currentDst),
                              element_loops::ElementAt<TSrc>(currentSrc));
        }
        processor.EndDimension(1);
    }
    processor.EndDimension(0);
}

template <typename P>
void ApplyElementProcessor3D(P& processor, unsigned int layers, unsigned int rows,
                             unsigned int columns, StridedPointer3D dst, StridedPointer3D src)
{
    using TDst = typename P::DstElement;
    using TSrc = typename P::SrcElement;
    ASSERT(dst.pointer != nullptr && src.pointer != nullptr, "Invalid argument.");
    processor.BeginDimension(0);
    unsigned char* dstLayer = dst.pointer;
    unsigned char* srcLayer = src.pointer;
    const unsigned int rowSteps = element_loops::StepsOf(rows, dst.rowStride);
    const unsigned int columnSteps = element_loops::StepsOf(columns, dst.elementStride);
    for (unsigned int l = element_loops::StepsOf(layers, dst.layerStride); l != 0; --l)
    {
        unsigned char* dstRow = dstLayer;
        unsigned char* srcRow = srcLayer;
        dstLayer += dst.layerStride;
        srcLayer += src.layerStride;
        processor.BeginDimension(1);
        for (unsigned int r = rowSteps; r != 0; --r)
        {
            unsigned char* d = dstRow;
            unsigned char* s = srcRow;
            dstRow += dst.rowStride;
            srcRow += src.rowStride;
            processor.BeginDimension(2);
            for (unsigned int n = columnSteps; n != 0; --n)
            {
                unsigned char* const currentDst = d;
                unsigned char* const currentSrc = s;
                d += dst.elementStride;
                s += src.elementStride;
                processor.Process(element_loops::ElementAt<TDst>(currentDst),
                                  element_loops::ElementAt<TSrc>(currentSrc));
            }
            processor.EndDimension(2);
        }
        processor.EndDimension(1);
    }
    processor.EndDimension(0);
}

} // namespace quillomard
