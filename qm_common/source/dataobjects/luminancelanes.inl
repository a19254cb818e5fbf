// The luminance of runs of 4-byte samples, included once per instruction set
// by bytelanes.cpp inside a namespace that defines Lanes (c_samples samples
// at a time in 16-bit and 32-bit integer lanes and single-precision lanes)
// and compiled for that instruction set. The arithmetic is told there.

// No include guard: each inclusion defines the run for another instruction set.

template <LuminanceInto into>
void LuminanceRun(unsigned char* dst, const unsigned char* src, std::size_t count)
{
    const auto weightsHigh =
        Lanes::Weights(High(c_weights[0]), High(c_weights[1]), High(c_weights[2]));
    const auto weightsLow = Lanes::Weights(Low(c_weights[0]), Low(c_weights[1]), Low(c_weights[2]));
    // The words from dst may start inside a sample: they stop while one
    // sample is left, so that they never pass the end of the last one.
    constexpr std::size_t c_left = into == LuminanceInto::e_lowByte ? 1 : 0;
    std::size_t i = 0;
    for (; i + Lanes::c_samples + c_left <= count; i += Lanes::c_samples)
    {
        const auto samples = Lanes::Load(src + 4 * i);
        const auto first = Lanes::Lower(samples);
        const auto second = Lanes::Upper(samples);
        const auto sumHigh = Lanes::PairSums(Lanes::MultiplyAdd(first, weightsHigh),
                                             Lanes::MultiplyAdd(second, weightsHigh));
        const auto sumLow = Lanes::PairSums(Lanes::MultiplyAdd(first, weightsLow),
                                            Lanes::MultiplyAdd(second, weightsLow));
        // S rounded once to single precision, already scaled by 2^-27.
        const auto sum =
            Lanes::Add(Lanes::Scaled(sumHigh, 0x1p-14f), Lanes::Scaled(sumLow, 0x1p-27f));
        const auto luminance = Lanes::Cut(Lanes::Add(sum, Lanes::Splat(0.5f)));
        unsigned char* const out = dst + StepOf(into) * i;
        if constexpr (into == LuminanceInto::e_bytes)
            Lanes::StoreBytes(out, luminance);
        else if constexpr (into == LuminanceInto::e_lowByte)
            Lanes::Store(out,
                         Lanes::Or(Lanes::And(Lanes::Load(out), Lanes::Splat32(0xFFFFFF00u)),
                                   luminance));
        else if constexpr (into == LuminanceInto::e_a8l8)
            Lanes::StoreWords(out, Lanes::Or(luminance, Lanes::And(Lanes::ShiftRight<16>(samples),
                                                                   Lanes::Splat32(0xFF00u))));
        else
            Lanes::Store(out, Lanes::Or(Lanes::ShiftLeft<24>(luminance),
                                        Lanes::And(Lanes::NonZeroBytes(samples),
                                                   Lanes::Splat32(0x00FFFFFFu))));
    }
    LuminanceOneByOne<into>(dst + StepOf(into) * i, src + 4 * i, count - i);
}
