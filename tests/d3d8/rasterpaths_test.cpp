// The block rasteriser gives every colour and depth value of the rasteriser
// it replaced (referencerasteriser.h), bit for bit, on every instruction-set
// path the processor offers: each case renders random work queues through
// both and compares the targets whole. The cases are a table: the GUI's
// states on axis-aligned quads (the common path), every state field at random,
// perspective with mipmaps, and slivers whose edges fall on pixel centres.
#include "referencerasteriser.h"

#include "platform/d3d8/software/pixelblocks.h"
#include "platform/d3d8/software/rasteriser.h"
#include "platform/d3d8/software/texturesampler.h"
#include "platform/d3d8/software/trianglesetup.h"
#include "support/instructionpaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quillomard::platform::d3d8
{

namespace
{

class RasterPaths : public testing_support::InstructionPathTest
{
};

INSTANTIATE_TEST_SUITE_P(EachPath, RasterPaths, testing_support::EveryInstructionPath(),
                         testing_support::InstructionPathName);

// A target of odd size with padded rows, so blocks end inside rows and at
// their ends.
constexpr unsigned int kWidth = 67;
constexpr unsigned int kHeight = 45;
constexpr unsigned int kStride = 73;

enum class Shapes
{
    quads,     // axis-aligned, at arbitrary fractions of a pixel
    triangles, // anywhere, partly outside the target
    slivers,   // thin and tiny, corners on pixel centres and halves
};

struct Case
{
    const char* name;
    Shapes shapes;
    bool guiStates;   // the GUI renderer's states only
    bool perspective; // q differs between corners
    unsigned int commands;
};

const Case kCases[] = {
    {"GUI quads", Shapes::quads, true, false, 60},
    {"every state", Shapes::triangles, false, false, 300},
    {"perspective with mipmaps", Shapes::triangles, false, true, 300},
    {"slivers", Shapes::slivers, false, true, 200},
};

// Textures: powers of two and not, one level and whole chains.
struct Textures
{
    std::vector<std::vector<std::uint32_t>> texels;
    std::vector<std::vector<TextureLevel>> levels;
    std::vector<SampledTexture> textures;

    explicit Textures(std::mt19937& random)
    {
        const unsigned int sizes[][3] = {{16, 16, 5}, {8, 32, 1}, {5, 7, 3}, {13, 4, 1}, {1, 1, 1}};
        texels.reserve(32);
        levels.resize(std::size(sizes));
        for (std::size_t t = 0; t < std::size(sizes); ++t)
        {
            unsigned int w = sizes[t][0], h = sizes[t][1];
            for (unsigned int level = 0; level < sizes[t][2]; ++level)
            {
                std::vector<std::uint32_t> block(w * h);
                for (std::uint32_t& texel : block)
                    texel = random();
                texels.push_back(std::move(block));
                levels[t].push_back({texels.back().data(), w, h});
                w = std::max(1u, w / 2);
                h = std::max(1u, h / 2);
            }
        }
        for (const std::vector<TextureLevel>& chain : levels)
            textures.push_back({chain.data(), static_cast<unsigned int>(chain.size())});
    }
};

PixelState RandomState(std::mt19937& random, const Case& c, const Textures& textures)
{
    auto pick = [&](unsigned int count)
    {
        return static_cast<unsigned int>(random() % count);
    };
    auto byte = [&](unsigned int count)
    {
        return static_cast<std::uint8_t>(pick(count));
    };
    PixelState s;
    if (c.guiStates)
    {
        // As the GUI renderer draws: textured or not, modulated, blended,
        // alpha tested for text.
        s.texture = pick(4) ? &textures.textures[pick(2)] : nullptr;
        s.colorOp = s.texture ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s.colorArg1 = s.alphaArg1 = D3DTA_TEXTURE;
        s.colorArg2 = s.alphaArg2 = D3DTA_CURRENT;
        s.alphaOp = pick(3) ? D3DTOP_MODULATE : D3DTOP_SELECTARG2;
        s.magFilter = s.minFilter = pick(4) ? D3DTEXF_LINEAR : D3DTEXF_POINT;
        s.addressU = s.addressV = D3DTADDRESS_CLAMP;
        s.blend = true;
        s.srcBlend = D3DBLEND_SRCALPHA;
        s.destBlend = D3DBLEND_INVSRCALPHA;
        s.alphaTest = pick(2);
        s.alphaFunc = D3DCMP_GREATER;
        return s;
    }
    // Every field over its whole range and a little beyond (unknown values).
    s.texture = pick(5)
                    ? &textures.textures[pick(static_cast<unsigned int>(textures.textures.size()))]
                    : nullptr;
    s.baseLevel = pick(3) ? 0 : pick(7);
    s.colorOp = byte(15);
    s.alphaOp = byte(15);
    s.colorArg1 = byte(0x40);
    s.colorArg2 = byte(0x40);
    s.alphaArg1 = byte(0x40);
    s.alphaArg2 = byte(0x40);
    s.magFilter = byte(4);
    s.minFilter = pick(2) ? s.magFilter : byte(4);
    s.mipFilter = byte(4);
    s.addressU = byte(7);
    s.addressV = byte(7);
    s.textureFactor = random();
    s.alphaTest = pick(2);
    s.alphaFunc = byte(10);
    s.alphaRef = byte(256);
    s.blend = pick(3) != 0;
    s.srcBlend = byte(18);
    s.destBlend = byte(18);
    s.depthMode = byte(3);
    s.depthFunc = byte(10);
    s.depthWrite = pick(2);
    s.wScale = 0.01f + 0.2f * pick(5);
    return s;
}

ScreenVertex RandomVertex(std::mt19937& random, const Case& c, float x, float y)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    ScreenVertex v;
    v.x = x;
    v.y = y;
    v.z = unit(random) * 1.2f - 0.1f;
    v.q = c.perspective ? 0.02f + 3.0f * unit(random) * unit(random) : 1.0f;
    for (float& channel : v.color)
        channel = unit(random) * 300.0f - 20.0f;
    // Coordinates inside and well outside [0, 1]: every addressing mode wraps.
    const float reach = random() % 4 ? 1.3f : 9.0f;
    v.u = (unit(random) * 2.0f - 0.5f) * reach;
    v.v = (unit(random) * 2.0f - 0.5f) * reach;
    return v;
}

void AddTriangle(WorkQueue& queue, const ScreenVertex& a, const ScreenVertex& b,
                 const ScreenVertex& c)
{
    Triangle t;
    t.vertex[0] = a;
    t.vertex[1] = b;
    t.vertex[2] = c;
    t.top = static_cast<int>(std::floor(std::min({a.y, b.y, c.y})));
    t.bottom = static_cast<int>(std::ceil(std::max({a.y, b.y, c.y})));
    queue.triangles.push_back(t);
}

void AddShapes(WorkQueue& queue, std::mt19937& random, const Case& c)
{
    std::uniform_real_distribution<float> across(-20.0f, kWidth + 20.0f);
    std::uniform_real_distribution<float> down(-20.0f, kHeight + 20.0f);
    auto vertex = [&](float x, float y)
    {
        return RandomVertex(random, c, x, y);
    };
    switch (c.shapes)
    {
    case Shapes::quads:
    {
        // Two triangles of one quad, corners shared, as the GUI draws them.
        float left = across(random), right = across(random);
        float top = down(random), bottom = down(random);
        if (right < left)
            std::swap(left, right);
        if (bottom < top)
            std::swap(top, bottom);
        ScreenVertex corners[4] = {vertex(left, top), vertex(left, bottom), vertex(right, top),
                                   vertex(right, bottom)};
        corners[2].color[3] = corners[0].color[3];
        AddTriangle(queue, corners[0], corners[1], corners[2]);
        AddTriangle(queue, corners[2], corners[1], corners[3]);
        return;
    }
    case Shapes::triangles:
        AddTriangle(queue, vertex(across(random), down(random)),
                    vertex(across(random), down(random)), vertex(across(random), down(random)));
        return;
    case Shapes::slivers:
    {
        // Corners on pixel centres, halves and 1/256ths, a few pixels apart
        // or one long and thin.
        auto snap = [&](float value)
        {
            const float steps[] = {1.0f, 0.5f, 1.0f / 256};
            const float step = steps[random() % 3];
            return std::round(value / step) * step;
        };
        const float x = snap(across(random)), y = snap(down(random));
        const float reach = random() % 2 ? 3.0f : 60.0f;
        std::uniform_real_distribution<float> near(-reach, reach);
        AddTriangle(queue, vertex(x, y), vertex(snap(x + near(random)), snap(y + near(random))),
                    vertex(snap(x + near(random) * 0.05f), snap(y + near(random))));
        return;
    }
    }
}

WorkQueue RandomQueue(std::mt19937& random, const Case& c, const Textures& textures)
{
    WorkQueue queue;
    for (unsigned int i = 0; i < c.commands; ++i)
    {
        Command command;
        if (random() % 12 == 0)
        {
            command.kind = Command::clear;
            command.clearColor = random() % 2;
            command.clearDepth = random() % 2;
            command.color = random();
            command.depth = static_cast<float>(random() % 100) / 99.0f;
            command.clip = {static_cast<int>(random() % kWidth) - 3,
                            static_cast<int>(random() % kHeight) - 3,
                            static_cast<int>(random() % (kWidth + 6)),
                            static_cast<int>(random() % (kHeight + 6))};
            queue.commands.push_back(command);
            continue;
        }
        command.kind = Command::triangles;
        command.state = static_cast<unsigned int>(queue.states.size());
        queue.states.push_back(RandomState(random, c, textures));
        command.clip = random() % 4
                           ? Rect{0, 0, static_cast<int>(kWidth), static_cast<int>(kHeight)}
                           : Rect{5, 3, 50, 40};
        command.first = static_cast<unsigned int>(queue.triangles.size());
        command.count = 1 + static_cast<unsigned int>(random() % 4);
        for (unsigned int t = 0; t < command.count; ++t)
            AddShapes(queue, random, c);
        command.count = static_cast<unsigned int>(queue.triangles.size()) - command.first;
        queue.commands.push_back(command);
    }
    return queue;
}

struct Target
{
    std::vector<std::uint32_t> color;
    std::vector<float> depth;

    explicit Target(std::mt19937& random) : color(kStride * kHeight), depth(kWidth * kHeight)
    {
        for (std::uint32_t& pixel : color)
            pixel = random();
        // Now and then not a number, which compares unordered.
        for (float& value : depth)
            value = random() % 50 ? static_cast<float>(random() % 1000) / 999.0f : std::nanf("");
    }

    RenderTarget View() { return {color.data(), kStride * 4, depth.data(), kWidth, kHeight}; }
};

TEST_P(RasterPaths, EveryPixelIsTheReferencesOwn)
{
    std::mt19937 random(51);
    const Textures textures(random);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 4; ++round)
        {
            const WorkQueue queue = RandomQueue(random, c, textures);
            Target expected(random);
            Target actual = expected;
            reference::RasterizeRows(queue, expected.View(), 0, kHeight);
            // In bands of uneven height, as the threads may take them.
            std::vector<TriangleRows> rows;
            GatherTriangleRows(queue, rows);
            for (int top = 0; top < static_cast<int>(kHeight);)
            {
                const int bottom = top + 1 + static_cast<int>(random() % 20);
                RasterizeRows(queue, rows.data(), actual.View(), top, bottom);
                top = bottom;
            }
            for (unsigned int y = 0; y < kHeight; ++y)
                for (unsigned int x = 0; x < kStride; ++x)
                    ASSERT_EQ(actual.color[y * kStride + x], expected.color[y * kStride + x])
                        << "colour at " << x << ", " << y << ", round " << round;
            for (std::size_t i = 0; i < expected.depth.size(); ++i)
                ASSERT_EQ(std::memcmp(&actual.depth[i], &expected.depth[i], sizeof(float)), 0)
                    << "depth at " << i % kWidth << ", " << i / kWidth << ": " << actual.depth[i]
                    << " for " << expected.depth[i] << ", round " << round;
        }
    }
}

// Perspective blocks take each pixel's level of detail from an approximate
// log2 where that lies far enough from every place the level choice
// changes, and the library's elsewhere. Around each such place up to the
// 13th level (whole and half levels, and the halves of 256ths where the
// weight changes, ever 1/512 of a level apart), over the whole range and at
// the ends, every value chooses what the library's log2 would.
TEST_P(RasterPaths, LevelsOfDetailChooseWhatTheLibrarysLog2Would)
{
    std::vector<float> rho = {0.0f,
                              -0.0f,
                              -1.0f,
                              std::nanf(""),
                              std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::min(),
                              std::nextafter(0x1p-100f, 0.0f),
                              0x1p-100f,
                              std::nextafter(0x1p64f, 0.0f),
                              0x1p64f,
                              std::numeric_limits<float>::max()};
    auto stepped = [](float value, int steps)
    {
        const float towards = steps < 0 ? 0.0f : std::numeric_limits<float>::infinity();
        for (int i = 0; i < std::abs(steps); ++i)
            value = std::nextafter(value, towards);
        return value;
    };
    for (int place = -16; place <= 13 * 512; ++place)
    {
        // log2(rho) / 2 = place / 512: every float nearby, and every 16th further out.
        const float centre = static_cast<float>(std::exp2(place / 256.0));
        for (int k = -320; k <= 320; k += std::abs(k) < 32 ? 1 : 16)
            rho.push_back(stepped(centre, k));
    }
    std::mt19937 random(60);
    for (int i = 0; i < 100000; ++i)
    {
        const std::uint32_t bits = random() & 0x7FFFFFFFu;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        rho.push_back(value);
    }
    std::vector<float> lod(rho.size());
    LevelsOfDetailFor(GetParam())(rho.data(), lod.data(), static_cast<unsigned int>(rho.size()));

    const SampledTexture texture{nullptr, 14};
    for (std::uint8_t mipFilter : {D3DTEXF_NONE, D3DTEXF_POINT, D3DTEXF_LINEAR})
        for (unsigned int baseLevel : {0u, 5u})
        {
            PixelState state;
            state.texture = &texture;
            state.baseLevel = baseLevel;
            state.magFilter = D3DTEXF_POINT;
            state.minFilter = D3DTEXF_LINEAR;
            state.mipFilter = mipFilter;
            for (std::size_t i = 0; i < rho.size(); ++i)
            {
                const LevelChoice expected = ChooseLevels(state, LevelOfDetailOfRho(rho[i]));
                const LevelChoice actual = ChooseLevels(state, lod[i]);
                ASSERT_TRUE(actual.SameLevels(expected) && actual.weight == expected.weight)
                    << "rho " << rho[i] << " (bits " << std::hex
                    << std::bit_cast<std::uint32_t>(rho[i]) << std::dec << "), mip filter "
                    << int(mipFilter) << ", base level " << baseLevel << ": level " << actual.level
                    << " weight " << actual.weight << " for " << expected.level << " weight "
                    << expected.weight;
            }
        }
}

} // namespace

} // namespace quillomard::platform::d3d8
