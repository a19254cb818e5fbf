// Tags that choose the element order a transform is stored in: no_transpose_t
// stores the matrix for column vectors (v' = M v), transpose_t its transpose,
// for row vectors (v' = v M).
#pragma once

namespace quillomard
{

struct no_transpose_t
{
};

struct transpose_t
{
};

} // namespace quillomard
