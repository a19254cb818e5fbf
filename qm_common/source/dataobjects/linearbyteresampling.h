// The 2-D linear resampling of byte samples that the image operations and
// the mipmap chains run: every result is the one of ResampleElements2D_Linear
// with LinearInterpolator2D_NBytes, bit for bit. The column neighbours and
// weights are worked out once per call instead of once per row, and whole
// 4-byte samples are blended in vector lanes (on the instruction-set path in
// use): in whole numbers or single precision where that rounds to the same
// byte, by the interpolator's own arithmetic elsewhere.
#pragma once

#include "dataobjects/sampleblock.h"

namespace quillomard::resampling
{

// What becomes of the bytes of a destination sample outside the blended run.
enum class eOtherBytes
{
    e_kept,    // left as they were
    e_setToFF, // written as 0xFF (a fresh mipmap level whose bytes read as opaque)
};

// Blends numBytes bytes from byteOffset of every sample of src into the same
// bytes of every sample of dst (the first layer of each). Nothing is read
// outside src's samples and nothing written outside dst's; an empty src is
// never read.
void LinearBytes2D(const SampleBlock& dst, const SampleBlock& src, unsigned int byteOffset,
                   unsigned int numBytes, eOtherBytes otherBytes = eOtherBytes::e_kept);

} // namespace quillomard::resampling
