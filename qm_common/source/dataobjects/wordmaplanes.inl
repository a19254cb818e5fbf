// Byte maps of runs of 4-byte words by byte shuffles, included by
// bytelanes.cpp inside the namespaces whose Lanes shuffle bytes (AVX2,
// AVX-512) and compiled for their instruction set.

// No include guard: each inclusion defines the run for another instruction set.

// The whole vectors of the run; returns how many words they held.
inline std::size_t MapWordsRun(unsigned char* dst, const unsigned char* src, std::size_t count,
                               const WordMap& map)
{
    std::size_t i = 0;
    if (map.keep == 0)
    {
        for (; i + Lanes::c_samples <= count; i += Lanes::c_samples)
            Lanes::Store(dst + 4 * i, Lanes::Shuffle(Lanes::Load(src + 4 * i), map.shuffle));
        return i;
    }
    const auto keep = Lanes::Splat32(map.keep);
    for (; i + Lanes::c_samples <= count; i += Lanes::c_samples)
    {
        const auto mapped = Lanes::Shuffle(Lanes::Load(src + 4 * i), map.shuffle);
        Lanes::Store(dst + 4 * i, Lanes::Or(mapped, Lanes::And(Lanes::Load(dst + 4 * i), keep)));
    }
    return i;
}
