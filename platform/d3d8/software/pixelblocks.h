// The pixel stages of the software rasteriser on blocks of pixels: a row of a
// triangle is drawn 4, 8 or 16 pixels at a time in vector lanes, in the
// version for the instruction-set path in use (platform/instructionsets.h).
// Every path gives each pixel the colour and depth the stages define pixel by
// pixel, bit for bit: the lanes do the same single-precision operations in the
// same order, none fused, and integer channel arithmetic that is exact.
#pragma once

#include "platform/d3d8/backend.h"
#include "platform/d3d8/software/rasteriser.h"
#include "platform/instructionsets.h"

namespace quillomard::platform::d3d8
{

// Draws triangles that share one pixel state into the target, cut to clip
// (which lies inside the target); rows holds the rows of each.
using TriangleDrawer = void (*)(const PixelState& state, const Triangle* triangles,
                                const TriangleRows* rows, unsigned int count, const Rect& clip,
                                const RenderTarget& target);

TriangleDrawer TriangleDrawerFor(instruction_sets::ePath path);

// The levels of detail a path's blocks take for values of rho (the argument
// of LevelOfDetailOfRho): not always LevelOfDetailOfRho's own, but each
// chooses the levels (ChooseLevels) that one would, in every pixel state.
using LevelsOfDetailList = void (*)(const float* rho, float* lod, unsigned int count);

LevelsOfDetailList LevelsOfDetailFor(instruction_sets::ePath path);

} // namespace quillomard::platform::d3d8
