// The blend of whole 4-byte samples along one destination row, included once
// per instruction set by linearbyteresampling.cpp inside a namespace that
// defines Lanes (Lanes::Blend: c_samples samples at a time into Words, false
// where they must be blended exactly) and compiled for that instruction set.
// Bytes of keepMask keep their old value, then setBits are set.

// No include guard: each inclusion defines the blend for another instruction set.

inline void BlendRow4(const RowJob& job, std::uint32_t keepMask, std::uint32_t setBits)
{
    constexpr unsigned int n = Lanes::c_samples;
    const RowJob local = job;
    unsigned char* d = local.dst;
    unsigned int c = 0;
    std::uint32_t words[n] = {};
    for (;; c += n, d += 4 * n)
    {
        const bool whole = c + n <= local.count;
        typename Lanes::Words lanes;
        if (whole && Lanes::Blend(local, c, lanes))
        {
            std::memcpy(words, &lanes, sizeof words);
        }
        else
        {
            // Near a rounding boundary, and the last few samples of the row.
            for (unsigned int k = 0; k < n && c + k < local.count; ++k)
                words[k] = BlendExactly(local, c + k);
        }
        const unsigned int samples = whole ? n : local.count - c;
        for (unsigned int k = 0; k < samples; ++k)
        {
            std::uint32_t word = words[k];
            if (keepMask != 0)
            {
                std::uint32_t old;
                std::memcpy(&old, d + 4 * k, 4);
                word = (word & ~keepMask) | (old & keepMask);
            }
            std::memcpy(d + 4 * k, &(word |= setBits), 4);
        }
        if (!whole)
            break;
    }
}
