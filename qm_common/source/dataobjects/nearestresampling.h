// Nearest-neighbour resampling of whole samples as the signal, image and
// volume operations run it: every result is the one of the nearest loops
// (ResampleElements1D/2D/3D_Nearest) with the copier of the sample size, bit
// for bit. The source columns are worked out once per call instead of once
// per row; a row whose columns are the source's own is one block copy, and a
// row that reads the same source row as the row before copies that row.
#pragma once

#include "dataobjects/sampleblock.h"

namespace quillomard::resampling
{

// dst and src hold samples of one size. An empty src is never read.
void NearestSamples(const SampleBlock& dst, const SampleBlock& src);

} // namespace quillomard::resampling
