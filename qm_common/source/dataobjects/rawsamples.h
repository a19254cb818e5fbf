// Raw sample values, one type per storage size. They carry no meaning of their
// own: each names the storage class (Signal, Image, Volume) that holds samples
// of its size. The containers rely on each type being exactly its byte count,
// with no padding and byte alignment, so arrays of them pack without gaps.
#pragma once

#include <type_traits>

namespace quillomard
{

struct Sample8
{
    unsigned char bytes[1];
};
struct Sample16
{
    unsigned char bytes[2];
};
struct Sample24
{
    unsigned char bytes[3];
};
struct Sample32
{
    unsigned char bytes[4];
};
struct Sample48
{
    unsigned char bytes[6];
};
struct Sample64
{
    unsigned char bytes[8];
};
struct Sample96
{
    unsigned char bytes[12];
};
struct Sample128
{
    unsigned char bytes[16];
};

static_assert(sizeof(Sample8) == 1 && alignof(Sample8) == 1);
static_assert(sizeof(Sample16) == 2 && alignof(Sample16) == 1);
static_assert(sizeof(Sample24) == 3 && alignof(Sample24) == 1);
static_assert(sizeof(Sample32) == 4 && alignof(Sample32) == 1);
static_assert(sizeof(Sample48) == 6 && alignof(Sample48) == 1);
static_assert(sizeof(Sample64) == 8 && alignof(Sample64) == 1);
static_assert(sizeof(Sample96) == 12 && alignof(Sample96) == 1);
static_assert(sizeof(Sample128) == 16 && alignof(Sample128) == 1);
static_assert(sizeof(Sample24[5]) == 15 && sizeof(Sample48[5]) == 30);
static_assert(std::is_trivially_copyable_v<Sample24> && std::is_trivially_copyable_v<Sample48>);

} // namespace quillomard
