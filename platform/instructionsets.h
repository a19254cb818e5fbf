// The instruction sets the hot loops are built for: the sample loops of the
// data objects and the software device's rasteriser. The libraries are built
// for baseline x86-64 (SSE2); those loops carry further versions for AVX2
// and AVX-512 (F, BW, VL, DQ), chosen at run time when the processor has
// them. Every version gives the same results bit for bit: none depends on
// fused multiply-add or reorders arithmetic, and tests run each version
// against the same expectations.
//
// The path taken is the best the processor offers, or a lower one when the
// environment variable QM_INSTRUCTION_SET names it at load ("baseline",
// "avx2" or "avx512"), which compares the versions' speed. Tests switch paths
// with SelectPath.
#pragma once

// Regions of a source file compiled for an instruction set. The AVX-512
// region names the parts that e_avx512 stands for, and silences GCC 12's
// taking the undefined pass-through operand of some AVX-512 intrinsics for
// an uninitialised variable.
#if defined(__clang__)
// clang takes the instruction sets as an attribute of every function in the region.
// clang-format off
#define QM_BEGIN_AVX2_REGION \
    _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define QM_END_AVX2_REGION _Pragma("clang attribute pop")
#define QM_BEGIN_AVX512_REGION \
    _Pragma("clang attribute push(__attribute__((target(\"avx512f,avx512bw,avx512vl,avx512dq\"))), apply_to = function)")
#define QM_END_AVX512_REGION _Pragma("clang attribute pop")
// clang-format on
#else
#define QM_BEGIN_AVX2_REGION _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define QM_END_AVX2_REGION _Pragma("GCC pop_options")
#define QM_BEGIN_AVX512_REGION                                                                     \
    _Pragma("GCC push_options") _Pragma("GCC target(\"avx512f,avx512bw,avx512vl,avx512dq\")")      \
        _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wmaybe-uninitialized\"") \
            _Pragma("GCC diagnostic ignored \"-Wuninitialized\"")
#define QM_END_AVX512_REGION _Pragma("GCC diagnostic pop") _Pragma("GCC pop_options")
#endif

namespace quillomard::platform::instruction_sets
{

enum ePath : unsigned int
{
    e_baseline, // x86-64: SSE2
    e_avx2,
    e_avx512,
    e_numPaths,
};

// The path the sample loops take now.
ePath ActivePath();
bool IsSupported(ePath path);
// Makes path the one taken; false (and nothing changed) when the processor
// lacks it. For tests and measurements: not to be switched while another
// thread runs sample operations.
bool SelectPath(ePath path);
const char* NameOf(ePath path);

// Of a loop's three versions, the one built for path.
template <class Version>
constexpr Version VersionFor(ePath path, Version avx512, Version avx2, Version baseline)
{
    return path == e_avx512 ? avx512 : path == e_avx2 ? avx2 : baseline;
}

} // namespace quillomard::platform::instruction_sets
