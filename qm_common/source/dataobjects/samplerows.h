// Runs of packed samples moved, mirrored and filled a vector at a time: the
// row primitives under the flips, fills and checkerboards of signals, images
// and volumes. Each does exactly what the per-sample processors did to every
// sample of the run, and touches no byte outside it.
#pragma once

#include "dataobjects/sampleblock.h"

#include <cstddef>

namespace quillomard::sample_rows
{

// The bits written into each sample of a run: bit b of byte k becomes bit b
// of value[k] where mask[k] has it set, and stays where it has not. Samples
// of 1 to 16 bytes.
struct SamplePattern
{
    std::size_t size;
    unsigned char value[16];
    unsigned char mask[16];

    // value over bytes [offset, offset + count) of a sample of size bytes.
    static SamplePattern Bytes(std::size_t size, std::size_t offset, const unsigned char* value,
                               std::size_t count);
    // Adds a field to the pattern: the bits of mask in byte offset.
    void SetBits(std::size_t offset, unsigned char bits, unsigned char mask);
};

// count samples from first.
void Fill(unsigned char* first, std::size_t count, const SamplePattern& pattern);
// A threshold filter: what becomes of a byte below, at and above the
// threshold; c_kept leaves it as it is.
struct ThresholdRule
{
    static constexpr int c_kept = -1;

    unsigned char threshold;
    int below;
    int equal;
    int above;
};

// The rule applied to the bytes of count samples that the pattern's mask
// selects (whole bytes: a mask byte is 0 or 0xFF; value is not read).
void Threshold(unsigned char* first, std::size_t count, const SamplePattern& bytes,
               const ThresholdRule& rule);

// The pattern's bits of count samples from src (value is not read).
void CopyMasked(unsigned char* dst, const unsigned char* src, std::size_t count,
                const SamplePattern& pattern);
// Exchanges two runs of bytes that do not overlap.
void Swap(unsigned char* a, unsigned char* b, std::size_t bytes);
// The order of count samples of sampleByteSize bytes reversed in place.
void Reverse(unsigned char* first, std::size_t count, std::size_t sampleByteSize);

enum class eAxis
{
    e_layers,
    e_rows,
    e_columns,
};

// The block mirrored along one axis: element k of it exchanged with element
// n - 1 - k for every k below n / 2 (a middle one stays).
void Mirror(const SampleBlock& block, eAxis axis);

} // namespace quillomard::sample_rows
