// The triangles of one pixel state, drawn a block of pixels at a time:
// included once per instruction set by pixelblocks.cpp inside a namespace
// that defines Lanes (c_pixels lanes of floats F, 32-bit integers I and a
// lane mask M, with the operations below) and compiled for that set.
//
// Colours travel as two vectors of channel pairs: per pixel, blue and red in
// the low and high 16 bits of one lane (rb), green and alpha in another (ga).
// Every channel has 16 bits of its own, so a product of two channels, or a
// channel times a weight of at most 256, fits its lane: the integer stages
// are exact and equal their per-pixel sums channel by channel.

// The including namespace also defines NarrowRows: the rows it hands to
// narrower lanes (a short row fills few lanes of a wide block, and every
// path gives the same pixels), constructed from the pixel state and target,
// whose Draw<Perspective>(setup, levels, target, y, lo, hi) draws a row and
// returns true, or returns false for a row the wide lanes draw.
//
// No include guard: each inclusion defines the drawing for another instruction set.

using F = Lanes::F;
using I = Lanes::I;
using M = Lanes::M;

struct Pairs
{
    I rb;
    I ga;
};

inline Pairs Split(I packed)
{
    const I low = Lanes::SetI(0x00FF00FF);
    return {Lanes::And(packed, low), Lanes::And(Lanes::ShiftRight<8>(packed), low)};
}

inline I Join(const Pairs& c)
{
    return Lanes::Or(c.rb, Lanes::ShiftLeft<8>(c.ga));
}

// A weight of each lane (0..256) in both of its halves.
inline I BothHalves(I weight)
{
    return Lanes::Or(weight, Lanes::ShiftLeft<16>(weight));
}

// The alpha of ga in both halves.
inline I AlphaBoth(I ga)
{
    const I alpha = Lanes::ShiftRight<16>(ga);
    return Lanes::Or(alpha, Lanes::ShiftLeft<16>(alpha));
}

// (a (256 - w) + b w) / 256, cut; at most 255 x 256 before the cut.
inline I Lerp16(I a, I b, I weight)
{
    const I inverse = Lanes::SubI(Lanes::SetI(0x01000100), weight);
    return Lanes::ShiftRight16<8>(Lanes::Add16(Lanes::Mul16(a, inverse), Lanes::Mul16(b, weight)));
}

inline Pairs Lerp(const Pairs& a, const Pairs& b, I weight)
{
    return {Lerp16(a.rb, b.rb, weight), Lerp16(a.ga, b.ga, weight)};
}

// a b / 255, rounded.
inline I Mul255(I a, I b)
{
    const I t = Lanes::Add16(Lanes::Mul16(a, b), Lanes::SetI(0x00800080));
    return Lanes::ShiftRight16<8>(Lanes::Add16(t, Lanes::ShiftRight16<8>(t)));
}

inline I Saturate(I sum)
{
    return Lanes::Min16(sum, Lanes::SetI(0x00FF00FF));
}

inline I Inverse(I channels)
{
    return Lanes::Sub16(Lanes::SetI(0x00FF00FF), channels);
}

inline I Operate(std::uint8_t op, I a, I b)
{
    switch (op)
    {
    case D3DTOP_SELECTARG1:
        return a;
    case D3DTOP_SELECTARG2:
        return b;
    case D3DTOP_MODULATE2X:
    {
        const I product = Mul255(a, b);
        return Saturate(Lanes::Add16(product, product));
    }
    case D3DTOP_MODULATE4X:
    {
        const I product = Mul255(a, b);
        const I twice = Lanes::Add16(product, product);
        return Saturate(Lanes::Add16(twice, twice));
    }
    case D3DTOP_ADD:
        return Saturate(Lanes::Add16(a, b));
    default:
        return Mul255(a, b);
    }
}

inline const Pairs& Argument(std::uint8_t argument, const Pairs& diffuse, const Pairs& texel,
                             const Pairs& factor)
{
    switch (argument & 0x0F)
    {
    case D3DTA_TEXTURE:
        return texel;
    case D3DTA_TFACTOR:
        return factor;
    default: // diffuse, and current, which at stage 0 is the diffuse colour
        return diffuse;
    }
}

inline Pairs BlendFactor(std::uint8_t factor, const Pairs& source, const Pairs& dest)
{
    switch (factor)
    {
    case D3DBLEND_ZERO:
        return {Lanes::SetI(0), Lanes::SetI(0)};
    case D3DBLEND_SRCCOLOR:
        return source;
    case D3DBLEND_INVSRCCOLOR:
        return {Inverse(source.rb), Inverse(source.ga)};
    case D3DBLEND_SRCALPHA:
    {
        const I alpha = AlphaBoth(source.ga);
        return {alpha, alpha};
    }
    case D3DBLEND_INVSRCALPHA:
    {
        const I alpha = Inverse(AlphaBoth(source.ga));
        return {alpha, alpha};
    }
    case D3DBLEND_DESTALPHA:
    {
        const I alpha = AlphaBoth(dest.ga);
        return {alpha, alpha};
    }
    case D3DBLEND_INVDESTALPHA:
    {
        const I alpha = Inverse(AlphaBoth(dest.ga));
        return {alpha, alpha};
    }
    case D3DBLEND_DESTCOLOR:
        return dest;
    case D3DBLEND_INVDESTCOLOR:
        return {Inverse(dest.rb), Inverse(dest.ga)};
    case D3DBLEND_SRCALPHASAT:
    {
        // Alpha takes one.
        const I least = Lanes::Min16(AlphaBoth(source.ga), Inverse(AlphaBoth(dest.ga)));
        return {least, Lanes::Or(Lanes::And(least, Lanes::SetI(0xFFFF)), Lanes::SetI(0x00FF0000))};
    }
    default: // one
        return {Lanes::SetI(0x00FF00FF), Lanes::SetI(0x00FF00FF)};
    }
}

inline Pairs Blend(const PixelState& state, const Pairs& source, const Pairs& dest)
{
    const Pairs s = BlendFactor(state.srcBlend, source, dest);
    const Pairs d = BlendFactor(state.destBlend, source, dest);
    return {Saturate(Lanes::Add16(Mul255(source.rb, s.rb), Mul255(dest.rb, d.rb))),
            Saturate(Lanes::Add16(Mul255(source.ga, s.ga), Mul255(dest.ga, d.ga)))};
}

// Not a number (from degenerate w) reads as 0.
inline I ToChannel(F value)
{
    // Kept within 0..255 first (Max gives 0 for not a number), then rounded.
    const F kept = Lanes::Min(Lanes::Max(value, Lanes::Set(0.0f)), Lanes::Set(255.0f));
    return Lanes::Truncate(Lanes::Add(kept, Lanes::Set(0.5f)));
}

inline M Passes(std::uint8_t function, F value, F reference)
{
    switch (function)
    {
    case D3DCMP_NEVER:
        return Lanes::None();
    case D3DCMP_LESS:
        return Lanes::Less(value, reference);
    case D3DCMP_EQUAL:
        return Lanes::Equal(value, reference);
    case D3DCMP_LESSEQUAL:
        return Lanes::LessEqual(value, reference);
    case D3DCMP_GREATER:
        return Lanes::Less(reference, value);
    case D3DCMP_NOTEQUAL:
        return Lanes::NotEqual(value, reference);
    case D3DCMP_GREATEREQUAL:
        return Lanes::LessEqual(reference, value);
    default:
        return Lanes::All();
    }
}

// The same on whole numbers, which compare as their floats do.
inline M Passes(std::uint8_t function, I value, I reference)
{
    switch (function)
    {
    case D3DCMP_NEVER:
        return Lanes::None();
    case D3DCMP_LESS:
        return Lanes::GreaterI(reference, value);
    case D3DCMP_EQUAL:
        return Lanes::EqualI(value, reference);
    case D3DCMP_LESSEQUAL:
        return Lanes::Not(Lanes::GreaterI(value, reference));
    case D3DCMP_GREATER:
        return Lanes::GreaterI(value, reference);
    case D3DCMP_NOTEQUAL:
        return Lanes::Not(Lanes::EqualI(value, reference));
    case D3DCMP_GREATEREQUAL:
        return Lanes::Not(Lanes::GreaterI(reference, value));
    default:
        return Lanes::All();
    }
}

// ---- Texel fetches (texturesampler.h pixel by pixel) ----

inline I Address(I i, int size, std::uint8_t mode)
{
    if (mode != D3DTADDRESS_WRAP && mode != D3DTADDRESS_MIRROR)
        return Lanes::MinI(Lanes::MaxI(i, Lanes::SetI(0)), Lanes::SetI(size - 1));
    if (Lanes::Full(Lanes::Below(i, size)))
        return i;
    if ((size & (size - 1)) == 0)
    {
        // The remainders of a power of two are the low bits, negative or not.
        if (mode == D3DTADDRESS_WRAP)
            return Lanes::And(i, Lanes::SetI(size - 1));
        const I period = Lanes::And(i, Lanes::SetI(2 * size - 1));
        return Lanes::Select(Lanes::GreaterI(Lanes::SetI(size), period), period,
                             Lanes::SubI(Lanes::SetI(2 * size - 1), period));
    }
    alignas(64) int lanes[Lanes::c_pixels];
    Lanes::Store(lanes, i);
    for (int& lane : lanes)
        lane = AddressTexel(lane, size, mode);
    return Lanes::LoadI(lanes);
}

inline F Limit(F t)
{
    const F upper = Lanes::Select(Lanes::Less(Lanes::Set(1.0e6f), t), Lanes::Set(1.0e6f), t);
    return Lanes::Select(Lanes::NotGreaterEqual(t, Lanes::Set(-1.0e6f)), Lanes::Set(-1.0e6f),
                         upper);
}

inline Pairs SampleLevel(const TextureLevel& level, std::uint8_t filter, F u, F v,
                         std::uint8_t addressU, std::uint8_t addressV)
{
    const int width = static_cast<int>(level.width);
    const int height = static_cast<int>(level.height);
    const F scaleU = Lanes::Set(static_cast<float>(level.width));
    const F scaleV = Lanes::Set(static_cast<float>(level.height));
    if (filter == D3DTEXF_POINT)
    {
        const I x = Lanes::Truncate(Lanes::Floor(Lanes::Mul(Limit(u), scaleU)));
        const I y = Lanes::Truncate(Lanes::Floor(Lanes::Mul(Limit(v), scaleV)));
        const I index = Lanes::AddI(Lanes::MulI(Address(y, height, addressV), width),
                                    Address(x, width, addressU));
        return Split(Lanes::Gather(level.texels, index));
    }
    const F half = Lanes::Set(0.5f);
    const F fu = Lanes::Sub(Lanes::Mul(Limit(u), scaleU), half);
    const F fv = Lanes::Sub(Lanes::Mul(Limit(v), scaleV), half);
    const F floorU = Lanes::Floor(fu);
    const F floorV = Lanes::Floor(fv);
    const I x0 = Lanes::Truncate(floorU);
    const I y0 = Lanes::Truncate(floorV);
    const F scale = Lanes::Set(256.0f);
    const I wx =
        BothHalves(Lanes::Truncate(Lanes::Add(Lanes::Mul(Lanes::Sub(fu, floorU), scale), half)));
    const I wy =
        BothHalves(Lanes::Truncate(Lanes::Add(Lanes::Mul(Lanes::Sub(fv, floorV), scale), half)));
    const I one = Lanes::SetI(1);
    const I xa = Address(x0, width, addressU);
    const I xb = Address(Lanes::AddI(x0, one), width, addressU);
    const I rowA = Lanes::MulI(Address(y0, height, addressV), width);
    const I rowB = Lanes::MulI(Address(Lanes::AddI(y0, one), height, addressV), width);
    I a0, a1, b0, b1;
    if (Lanes::Full(Lanes::EqualI(xb, Lanes::AddI(xa, one))))
    {
        // Every right texel follows its left one in the row (no lane wraps or
        // clamps): both come in one read.
        Lanes::GatherPairs(level.texels, Lanes::AddI(rowA, xa), a0, a1);
        Lanes::GatherPairs(level.texels, Lanes::AddI(rowB, xa), b0, b1);
    }
    else
    {
        a0 = Lanes::Gather(level.texels, Lanes::AddI(rowA, xa));
        a1 = Lanes::Gather(level.texels, Lanes::AddI(rowA, xb));
        b0 = Lanes::Gather(level.texels, Lanes::AddI(rowB, xa));
        b1 = Lanes::Gather(level.texels, Lanes::AddI(rowB, xb));
    }
    return Lerp(Lerp(Split(a0), Split(a1), wx), Lerp(Split(b0), Split(b1), wx), wy);
}

inline Pairs SampleLevels(const PixelState& state, const LevelChoice& choice, I weight, F u, F v)
{
    const TextureLevel* levels = state.texture->levels;
    const Pairs fine =
        SampleLevel(levels[choice.level], choice.filter, u, v, state.addressU, state.addressV);
    if (!choice.blended)
        return fine;
    const Pairs coarse =
        SampleLevel(levels[choice.level + 1], choice.filter, u, v, state.addressU, state.addressV);
    return Lerp(fine, coarse, BothHalves(weight));
}

// ---- Rows ----

// What a command's pixel state asks of every pixel, worked out once.
struct Stages
{
    const PixelState* state;
    bool depthTest;
    bool depthWrite;
    bool useW;
    bool textured;
    bool textureTimesDiffuse;
    // The stage gives the vertex colour as it is.
    bool diffuseOnly;
    // Whether a perspective triangle's texel depends on its level of detail.
    bool levelsVary;
    LevelChoice fixedLevels; // when they do not vary
    Pairs factor;
    I alphaRef;
};

inline Stages StagesOf(const PixelState& state, const RenderTarget& target)
{
    Stages stages;
    stages.state = &state;
    stages.depthTest = state.depthMode != D3DZB_FALSE && target.depth;
    stages.depthWrite = stages.depthTest && state.depthWrite;
    stages.useW = state.depthMode == D3DZB_USEW;
    stages.textured = state.texture && state.colorOp != D3DTOP_DISABLE;
    // The GUI's texture stage: the texel times the vertex colour, alpha
    // modulated or the vertex alpha alone; the same sums as the general path.
    auto isDiffuse = [](std::uint8_t argument)
    {
        return (argument & 0x0F) == D3DTA_DIFFUSE || (argument & 0x0F) == D3DTA_CURRENT;
    };
    stages.textureTimesDiffuse =
        state.colorOp == D3DTOP_MODULATE && (state.colorArg1 & 0x0F) == D3DTA_TEXTURE &&
        isDiffuse(state.colorArg2) &&
        ((state.alphaOp == D3DTOP_MODULATE && (state.alphaArg1 & 0x0F) == D3DTA_TEXTURE &&
          isDiffuse(state.alphaArg2)) ||
         (state.alphaOp == D3DTOP_SELECTARG2 && isDiffuse(state.alphaArg2)));
    // Without a texture the texel is opaque white, and white times a channel
    // is the channel (Mul255), so that stage leaves the vertex colour too.
    stages.diffuseOnly =
        state.colorOp == D3DTOP_DISABLE || (stages.textureTimesDiffuse && !stages.textured);
    stages.levelsVary = false;
    if (stages.textured)
    {
        const unsigned int last = state.texture->levelCount - 1;
        const unsigned int base = BaseLevel(state);
        stages.levelsVary =
            state.magFilter != state.minFilter || (state.mipFilter != D3DTEXF_NONE && base != last);
        // Magnified and minified alike: the base level with the one filter.
        stages.fixedLevels.level = base;
        stages.fixedLevels.filter = state.magFilter;
    }
    stages.factor = Split(Lanes::SetI(static_cast<int>(state.textureFactor)));
    stages.alphaRef = Lanes::SetI(state.alphaRef);
    return stages;
}

// log2 of each lane in [2^-100, 2^64), within 2^-20.3 of the true value
// plus the rounding of the last sum: the exponent plus a polynomial in the
// mantissa (evaluated in this order, checked against log2 in double for
// every mantissa). Other lanes give what they give.
inline F ApproximateLog2(F x)
{
    const I bits = Lanes::AsI(x);
    I exponent = Lanes::SubI(Lanes::ShiftRight<23>(bits), Lanes::SetI(127));
    F m = Lanes::AsF(Lanes::Or(Lanes::And(bits, Lanes::SetI(0x007FFFFF)), Lanes::SetI(0x3F800000)));
    // The mantissa from sqrt(1/2) to sqrt(2).
    const M upper = Lanes::LessEqual(Lanes::Set(1.41421354f), m);
    m = Lanes::Select(upper, Lanes::Mul(m, Lanes::Set(0.5f)), m);
    exponent = Lanes::Select(upper, Lanes::AddI(exponent, Lanes::SetI(1)), exponent);
    const F t = Lanes::Sub(m, Lanes::Set(1.0f)); // exact
    // c0 + c1 t + ... + c6 t^6 in pairs (a shorter chain than Horner's).
    constexpr float c[] = {1.44269657f,  -0.721360207f, 0.480613112f, -0.359524459f,
                           0.296119571f, -0.267963856f, 0.16818659f};
    auto pair = [&](int i)
    {
        return Lanes::Add(Lanes::Set(c[i]), Lanes::Mul(Lanes::Set(c[i + 1]), t));
    };
    const F t2 = Lanes::Mul(t, t);
    const F high = Lanes::Add(pair(4), Lanes::Mul(Lanes::Set(c[6]), t2));
    const F p = Lanes::Add(pair(0), Lanes::Mul(Lanes::Add(pair(2), Lanes::Mul(high, t2)), t2));
    return Lanes::Add(Lanes::FromInt(exponent), Lanes::Mul(t, p));
}

// LevelOfDetailOfRho on every active lane, or a value of the same level choice
// (ChooseLevels). The choice changes only where the level of detail
// (log2 / 2) crosses a whole or half number (mip levels, rounded for point
// mipmapping) or its 256ths cross a half (the weight); the approximate log2
// is within 2^-17 of the library's, so a lane whose approximation lies
// further than four times that from every such place chooses what the
// library's value would, and the few others take the library's value itself.
inline F LevelsOfDetail(F rho, M active)
{
    const F a = ApproximateLog2(rho);
    const F highest = Lanes::Set(0x1p64f);
    const M usable =
        Lanes::And(Lanes::LessEqual(Lanes::Set(0x1p-100f), rho), Lanes::Less(rho, highest));
    const I magnitude = Lanes::SetI(0x7FFFFFFF);
    auto distance = [&](F value, F place)
    {
        return Lanes::AsF(Lanes::And(Lanes::AsI(Lanes::Sub(value, place)), magnitude));
    };
    // In 256ths of a level: at most 2^-10 from the library's.
    const F weight = Lanes::Mul(a, Lanes::Set(128.0f));
    const F margin = Lanes::Set(0x1p-8f);
    const M nearHalf =
        Lanes::Less(distance(Lanes::Sub(weight, Lanes::Floor(weight)), Lanes::Set(0.5f)), margin);
    const M nearWhole =
        Lanes::Less(distance(weight, Lanes::Mul(Lanes::Floor(Lanes::Add(a, Lanes::Set(0.5f))),
                                                Lanes::Set(128.0f))),
                    margin);
    // Nothing (not a number, 0 or less) and tiny values magnify, as -1 does.
    F lod = Lanes::Select(usable, Lanes::Mul(a, Lanes::Set(0.5f)), Lanes::Set(-1.0f));
    const M exact = Lanes::And(active, Lanes::Or(Lanes::And(usable, Lanes::Or(nearHalf, nearWhole)),
                                                 Lanes::LessEqual(highest, rho)));
    if (Lanes::Any(exact))
    {
        alignas(64) float rhos[Lanes::c_pixels];
        alignas(64) float lods[Lanes::c_pixels];
        Lanes::Store(rhos, rho);
        Lanes::Store(lods, lod);
        const unsigned int lanes = Lanes::Bits(exact);
        for (int k = 0; k < Lanes::c_pixels; ++k)
            if ((lanes >> k) & 1)
                lods[k] = LevelOfDetailOfRho(rhos[k]);
        lod = Lanes::LoadF(lods, Lanes::All(), true);
    }
    return lod;
}

// LevelsOfDetail over a list of values, a block at a time.
void LevelsOfDetailOf(const float* rho, float* lod, unsigned int count)
{
    for (unsigned int i = 0; i < count; i += Lanes::c_pixels)
    {
        const int n = static_cast<int>(std::min<unsigned int>(count - i, Lanes::c_pixels));
        alignas(64) float in[Lanes::c_pixels];
        alignas(64) float out[Lanes::c_pixels];
        std::fill(in, in + Lanes::c_pixels, 1.0f);
        std::copy(rho + i, rho + i + n, in);
        Lanes::Store(out, LevelsOfDetail(Lanes::LoadF(in, Lanes::All(), true), Lanes::First(n)));
        std::copy(out, out + n, lod + i);
    }
}

// ChooseLevels on every lane, the same operations on each: the level,
// filter and blending of each lane as a key (level | filter << 8 | blended
// << 16) that tells whether lanes sample alike, and the weights towards the
// next level.
inline I ChooseLevelsOfLanes(const PixelState& state, F lod, I& weight)
{
    const int last = static_cast<int>(state.texture->levelCount) - 1;
    const int base = static_cast<int>(BaseLevel(state));
    const M magnify = Lanes::LessEqual(lod, Lanes::Set(0.0f));
    const I filter =
        Lanes::Select(magnify, Lanes::SetI(state.magFilter), Lanes::SetI(state.minFilter));
    weight = Lanes::SetI(0);
    if (state.mipFilter == D3DTEXF_NONE || base == last)
        return Lanes::Or(Lanes::SetI(base), Lanes::ShiftLeft<8>(filter));
    I level;
    I blended = Lanes::SetI(0);
    if (state.mipFilter == D3DTEXF_POINT)
        level = Lanes::MinI(
            Lanes::AddI(Lanes::SetI(base), Lanes::Truncate(Lanes::Add(lod, Lanes::Set(0.5f)))),
            Lanes::SetI(last));
    else
    {
        const F whole = Lanes::Floor(lod);
        level = Lanes::AddI(Lanes::SetI(base), Lanes::Truncate(whole));
        const M finer = Lanes::GreaterI(Lanes::SetI(last), level);
        level = Lanes::Select(finer, level, Lanes::SetI(last));
        blended = Lanes::Select(finer, Lanes::SetI(1 << 16), blended);
        weight = Lanes::Truncate(
            Lanes::Add(Lanes::Mul(Lanes::Sub(lod, whole), Lanes::Set(256.0f)), Lanes::Set(0.5f)));
    }
    const I minified = Lanes::Or(Lanes::Or(level, blended), Lanes::ShiftLeft<8>(filter));
    return Lanes::Select(magnify, Lanes::Or(Lanes::SetI(base), Lanes::ShiftLeft<8>(filter)),
                         minified);
}

inline LevelChoice LevelChoiceOfKey(int key)
{
    LevelChoice choice;
    choice.level = static_cast<unsigned int>(key & 0xFF);
    choice.filter = static_cast<std::uint8_t>(key >> 8 & 0xFF);
    choice.blended = (key >> 16) != 0;
    return choice;
}

// The texels of a perspective block whose levels vary from pixel to pixel:
// each pixel's level of detail from the derivatives of its coordinates.
inline Pairs SamplePerPixel(const Setup& s, const Stages& stages, F u, F v, F w, M active)
{
    const PixelState& state = *stages.state;
    const SampledTexture& texture = *state.texture;
    const unsigned int base = BaseLevel(state);
    const F width = Lanes::Set(static_cast<float>(texture.levels[base].width));
    const F height = Lanes::Set(static_cast<float>(texture.levels[base].height));
    // d(u*q)/dx = q du/dx + u dq/dx
    auto derivative = [&](const Plane& coordinate, F value, float qSlope)
    {
        return Lanes::Mul(
            Lanes::Sub(Lanes::Set(coordinate.dx), Lanes::Mul(value, Lanes::Set(qSlope))), w);
    };
    const F dudx = derivative(s.plane[kU], u, s.plane[kQ].dx);
    const F dvdx = derivative(s.plane[kV], v, s.plane[kQ].dx);
    const F dudy = Lanes::Mul(
        Lanes::Sub(Lanes::Set(s.plane[kU].dy), Lanes::Mul(u, Lanes::Set(s.plane[kQ].dy))), w);
    const F dvdy = Lanes::Mul(
        Lanes::Sub(Lanes::Set(s.plane[kV].dy), Lanes::Mul(v, Lanes::Set(s.plane[kQ].dy))), w);
    auto squared = [&](F du, F dv)
    {
        return Lanes::Add(Lanes::Mul(Lanes::Mul(Lanes::Mul(du, du), width), width),
                          Lanes::Mul(Lanes::Mul(Lanes::Mul(dv, dv), height), height));
    };
    const F x = squared(dudx, dvdx);
    const F y = squared(dudy, dvdy);
    const F rho = Lanes::Select(Lanes::Less(x, y), y, x); // std::max(x, y)

    const unsigned int lanes = Lanes::Bits(active);
    if (lanes == 0)
        return {Lanes::SetI(0), Lanes::SetI(0)};
    const F lod = LevelsOfDetail(rho, active);
    I weight;
    const I choice = ChooseLevelsOfLanes(state, lod, weight);
    // Lanes outside the span do not count.
    alignas(64) int choices[Lanes::c_pixels];
    Lanes::Store(choices, choice);
    const int first = choices[std::countr_zero(lanes)];
    if (Lanes::Full(Lanes::Or(Lanes::EqualI(choice, Lanes::SetI(first)), Lanes::Not(active))))
        return SampleLevels(state, LevelChoiceOfKey(first), weight, u, v);
    // Levels differ within the block: each pixel on its own.
    alignas(64) float us[Lanes::c_pixels];
    alignas(64) float vs[Lanes::c_pixels];
    alignas(64) int texels[Lanes::c_pixels];
    alignas(64) float lods[Lanes::c_pixels];
    Lanes::Store(us, u);
    Lanes::Store(vs, v);
    Lanes::Store(lods, lod);
    for (int k = 0; k < Lanes::c_pixels; ++k)
        texels[k] =
            ((lanes >> k) & 1) ? static_cast<int>(SampleTexture(state, us[k], vs[k], lods[k])) : 0;
    return Split(Lanes::LoadI(texels));
}

// The columns [lo, hi] of row y.
template <bool Perspective>
void DrawRow(const Setup& s, const Stages& stages, const LevelChoice& levels,
             const RenderTarget& target, int y, int lo, int hi)
{
    const PixelState& state = *stages.state;
    std::uint32_t* colorRow =
        reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target.color) +
                                         static_cast<std::size_t>(y) * target.colorStride);
    float* depthRow =
        target.depth ? target.depth + static_cast<std::size_t>(y) * target.width : nullptr;

    // Each attribute at the row's first pixel, then dx further per pixel.
    const float fy = static_cast<float>(y) - s.y0;
    F start[kAttributeCount];
    F slope[kAttributeCount];
    for (int a = 0; a < kAttributeCount; ++a)
    {
        start[a] = Lanes::Set(s.plane[a].a0 + s.plane[a].dx * (static_cast<float>(lo) - s.x0) +
                              s.plane[a].dy * fy);
        slope[a] = Lanes::Set(s.plane[a].dx);
    }
    const F one = Lanes::Set(1.0f);
    const I white = Lanes::SetI(0x00FF00FF);

    for (int x = lo; x <= hi; x += Lanes::c_pixels)
    {
        const int count = hi - x + 1;
        const bool whole = count >= Lanes::c_pixels;
        M active = whole ? Lanes::All() : Lanes::First(count);
        const F k = Lanes::FromInt(Lanes::AddI(Lanes::Iota(), Lanes::SetI(x - lo)));
        auto at = [&](int a)
        {
            return Lanes::Add(start[a], Lanes::Mul(slope[a], k));
        };
        const F q = at(kQ);
        const F w = Perspective ? Lanes::Div(one, q) : one;

        F depth = one;
        if (stages.depthTest)
        {
            depth = stages.useW ? Lanes::Div(Lanes::Set(state.wScale), q) : at(kDepth);
            active = Lanes::And(
                active, Passes(state.depthFunc, depth, Lanes::LoadF(depthRow + x, active, whole)));
            if (!Lanes::Any(active))
                continue;
        }

        I channel[4];
        for (int c = 0; c < 4; ++c)
            channel[c] = ToChannel(Perspective ? Lanes::Mul(at(kBlue + c), w) : at(kBlue + c));
        const Pairs diffuse{Lanes::Or(channel[0], Lanes::ShiftLeft<16>(channel[2])),
                            Lanes::Or(channel[1], Lanes::ShiftLeft<16>(channel[3]))};
        Pairs color = diffuse;
        if (!stages.diffuseOnly)
        {
            Pairs texel{white, white}; // no texture: opaque white
            if (stages.textured)
            {
                const F u = Perspective ? Lanes::Mul(at(kU), w) : at(kU);
                const F v = Perspective ? Lanes::Mul(at(kV), w) : at(kV);
                if (Perspective && stages.levelsVary)
                    texel = SamplePerPixel(s, stages, u, v, w, active);
                else
                    texel = SampleLevels(state, levels,
                                         Lanes::SetI(static_cast<int>(levels.weight)), u, v);
            }
            const I lowHalf = Lanes::SetI(0xFFFF);
            if (stages.textureTimesDiffuse)
            {
                color.rb = Mul255(texel.rb, diffuse.rb);
                const I product = Mul255(texel.ga, diffuse.ga);
                color.ga = state.alphaOp == D3DTOP_MODULATE
                               ? product
                               : Lanes::Or(Lanes::And(product, lowHalf),
                                           Lanes::AndNot(lowHalf, diffuse.ga));
            }
            else
            {
                const Pairs& c1 = Argument(state.colorArg1, diffuse, texel, stages.factor);
                const Pairs& c2 = Argument(state.colorArg2, diffuse, texel, stages.factor);
                color.rb = Operate(state.colorOp, c1.rb, c2.rb);
                I alpha = diffuse.ga;
                if (state.alphaOp != D3DTOP_DISABLE)
                {
                    const Pairs& a1 = Argument(state.alphaArg1, diffuse, texel, stages.factor);
                    const Pairs& a2 = Argument(state.alphaArg2, diffuse, texel, stages.factor);
                    alpha = Operate(state.alphaOp, a1.ga, a2.ga);
                }
                color.ga = Lanes::Or(Lanes::And(Operate(state.colorOp, c1.ga, c2.ga), lowHalf),
                                     Lanes::AndNot(lowHalf, alpha));
            }
        }
        if (state.alphaTest)
        {
            active = Lanes::And(
                active, Passes(state.alphaFunc, Lanes::ShiftRight<16>(color.ga), stages.alphaRef));
            if (!Lanes::Any(active))
                continue;
        }
        if (stages.depthWrite)
            Lanes::StoreF(depthRow + x, active, depth, whole);
        if (state.blend)
        {
            const Pairs dest = Split(Lanes::Load(colorRow + x, active, whole));
            color = Blend(state, color, dest);
        }
        Lanes::Store(colorRow + x, active, Join(color), whole);
    }
}

void DrawTriangles(const PixelState& state, const Triangle* triangles, const TriangleRows* rows,
                   unsigned int count, const Rect& clip, const RenderTarget& target)
{
    const Stages stages = StagesOf(state, target);
    NarrowRows narrow(state, target);
    for (unsigned int i = 0; i < count; ++i)
    {
        if (rows[i].bottom < clip.top || rows[i].top >= clip.bottom)
            continue;
        Setup s;
        if (!SetUp(triangles[i], state, clip, s))
            continue;
        // An affine triangle samples the same levels everywhere.
        const LevelChoice levels =
            stages.textured && !s.perspective ? ChooseLevels(state, s.lod) : stages.fixedLevels;
        for (int y = s.top; y <= s.bottom; ++y)
        {
            int lo, hi;
            if (!RowSpan(s, y, lo, hi))
                continue;
            if (s.perspective)
            {
                if (!narrow.Draw<true>(s, levels, target, y, lo, hi))
                    DrawRow<true>(s, stages, levels, target, y, lo, hi);
            }
            else if (!narrow.Draw<false>(s, levels, target, y, lo, hi))
                DrawRow<false>(s, stages, levels, target, y, lo, hi);
        }
    }
}
