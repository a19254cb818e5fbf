// The blend of whole 4-byte samples along one destination row, included once
// per instruction set by linearbyteresampling.cpp inside a namespace that
// defines Lanes (Lanes::Blend: c_samples samples at a time into Words, with
// the mask of those that must be blended exactly; Lanes::BlendWindows and
// Lanes::BlendHalving: where the columns' neighbours lie in a window of the
// source rows, or the taps are those of a halving, a run of samples blended
// and stored at once, or 0) and compiled for that instruction set. Bytes of keepMask keep
// their old value, then setBits are set.

// No include guard: each inclusion defines the blend for another instruction set.

inline void BlendRow4(const RowJob& job, std::uint32_t keepMask, std::uint32_t setBits)
{
    constexpr unsigned int n = Lanes::c_samples;
    static_assert(sizeof(typename Lanes::Words) == 4 * n);
    const RowJob local = job;
    const bool wholeWords = keepMask == 0 && setBits == 0;
    unsigned int c = 0;
    while (c + n <= local.count)
    {
        if (const unsigned int run = Lanes::BlendHalving(local, c, keepMask, setBits))
        {
            c += run;
            continue;
        }
        if (const unsigned int run = Lanes::BlendWindows(local, c, keepMask, setBits))
        {
            c += run;
            continue;
        }
        typename Lanes::Words lanes;
        const unsigned int first = c;
        const unsigned int exactly = Lanes::Blend(local, first, lanes);
        unsigned char* const d = local.dst + 4 * first;
        c += n;
        if (wholeWords && exactly == 0)
        {
            std::memcpy(d, &lanes, sizeof lanes);
            continue;
        }
        // Near a rounding boundary: those samples exactly.
        std::uint32_t words[n];
        std::memcpy(words, &lanes, sizeof words);
        for (unsigned int k = 0; k < n; ++k)
        {
            if ((exactly >> k) & 1)
                words[k] = BlendExactly(local, first + k);
        }
        StoreWords(d, words, n, keepMask, setBits);
    }
    // The last few samples of the row.
    for (; c < local.count; ++c)
    {
        const std::uint32_t word = BlendExactly(local, c);
        StoreWords(local.dst + 4 * c, &word, 1, keepMask, setBits);
    }
}
