// The scenes the software device's benchmark draws on the device and on
// llvmpipe alike, as data both sides read: Direct3D transforms (row vectors,
// clip-space depth 0..1), the states, the textures with every mip level, and
// triangle lists. A scene's picture is defined by this data alone, so the two
// sides draw the same one and the benchmark can compare them.
//
// - GuiFrameScene: the GUI-style frame of the device's tests (thousands of
//   textured, blended quads and alpha-tested glyphs), laid out for the size.
// - MeshScene: a torus of 20,000 triangles in perspective, a trilinear
//   mipmapped texture, a depth buffer and back faces culled.
// - SmallTrianglesScene: 10,000 small textured triangles scattered through a
//   volume in perspective, bilinear, with a depth buffer.
// - FullScreenQuadsScene: 20 opaque untextured quads, each covering the
//   whole view, drawn back to front without a depth buffer.
#pragma once

#include "d3d8/guiframe.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace d3d8_scenes
{

using quillomard::platform::D3DCOLOR;
using quillomard::platform::D3DMATRIX;
using quillomard::platform::testing::GuiFrame;
using quillomard::platform::testing::VertexCT;

struct TextureLevel
{
    unsigned int width = 0, height = 0;
    std::vector<std::uint32_t> texels; // 0xAARRGGBB, row by row
};

// A texture with its mip levels, the most detailed first.
using MipChain = std::vector<TextureLevel>;

struct Scene
{
    enum Cull
    {
        cullNone,
        cullClockwise // back faces: clockwise on the screen
    };
    struct Batch
    {
        int texture = -1; // an index into textures; -1 for none
        bool alphaTest = false;
        std::vector<VertexCT> vertices; // a triangle list
    };

    unsigned int width = 0, height = 0;
    // Untextured batches disable the texture stage, as the GUI renderer
    // does; otherwise they unbind the texture and leave the stage modulating
    // (the texel, opaque white without a texture, times the vertex colour),
    // as a 3-D scene's drawing usually does.
    bool guiStages = false;
    D3DMATRIX world, view, projection;
    D3DCOLOR clear = 0xFF000000u;
    bool depth = false; // test less-or-equal and write
    bool blend = false; // source alpha over the target
    Cull cull = cullClockwise;
    bool mipmapped = false; // linear between levels, else the first level only
    bool wrap = false;      // else clamped
    std::vector<MipChain> textures;
    std::vector<Batch> batches;
};

inline D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX product;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[r][k] * b.m[k][c];
            product.m[r][c] = sum;
        }
    return product;
}

// A left-handed perspective projection: the camera looks along +z, depth
// runs 0 at near to 1 at far.
inline D3DMATRIX Perspective(float verticalFieldOfView, float aspect, float nearZ, float farZ)
{
    const float yScale = 1.0f / std::tan(verticalFieldOfView / 2);
    D3DMATRIX m;
    m.m[0][0] = yScale / aspect;
    m.m[1][1] = yScale;
    m.m[2][2] = farZ / (farZ - nearZ);
    m.m[2][3] = 1.0f;
    m.m[3][2] = -nearZ * farZ / (farZ - nearZ);
    m.m[3][3] = 0.0f;
    return m;
}

// The level below a level: each texel the rounded mean of four.
inline TextureLevel HalveLevel(const TextureLevel& level)
{
    TextureLevel half;
    half.width = std::max(1u, level.width / 2);
    half.height = std::max(1u, level.height / 2);
    half.texels.resize(static_cast<std::size_t>(half.width) * half.height);
    for (unsigned int y = 0; y < half.height; ++y)
        for (unsigned int x = 0; x < half.width; ++x)
        {
            const unsigned int x0 = std::min(2 * x, level.width - 1);
            const unsigned int x1 = std::min(2 * x + 1, level.width - 1);
            const unsigned int y0 = std::min(2 * y, level.height - 1);
            const unsigned int y1 = std::min(2 * y + 1, level.height - 1);
            const std::uint32_t four[4] = {
                level.texels[y0 * level.width + x0], level.texels[y0 * level.width + x1],
                level.texels[y1 * level.width + x0], level.texels[y1 * level.width + x1]};
            std::uint32_t texel = 0;
            for (int shift = 0; shift < 32; shift += 8)
            {
                unsigned int sum = 2;
                for (std::uint32_t t : four)
                    sum += (t >> shift) & 0xFF;
                texel |= (sum / 4) << shift;
            }
            half.texels[y * half.width + x] = texel;
        }
    return half;
}

inline MipChain WithMipLevels(TextureLevel level)
{
    MipChain chain{std::move(level)};
    while (chain.back().width > 1 || chain.back().height > 1)
        chain.push_back(HalveLevel(chain.back()));
    return chain;
}

// An opaque texture of tiles x tiles soft coloured tiles with darker joints:
// detail that shows the filtering without flickering between neighbouring
// levels.
inline TextureLevel TileTexture(unsigned int size, unsigned int tiles)
{
    TextureLevel level{size, size, std::vector<std::uint32_t>(size * size)};
    const float tile = static_cast<float>(size) / tiles;
    for (unsigned int y = 0; y < size; ++y)
        for (unsigned int x = 0; x < size; ++x)
        {
            const float fx = static_cast<float>(x) / tile, fy = static_cast<float>(y) / tile;
            const unsigned int tx = x * tiles / size, ty = y * tiles / size;
            const float ex = std::min(fx - std::floor(fx), std::ceil(fx) - fx);
            const float ey = std::min(fy - std::floor(fy), std::ceil(fy) - fy);
            const float joint = std::min(1.0f, 0.6f + 4.0f * std::min(ex, ey));
            const float wave =
                0.85f + 0.15f * std::sin(2 * std::numbers::pi_v<float> * (fx + 0.5f * fy) / 2);
            const float shade = joint * wave;
            const unsigned int red = 120 + (tx * 37 + ty * 11) % 100;
            const unsigned int green = 110 + (tx * 13 + ty * 41) % 110;
            const unsigned int blue = 100 + (tx * 29 + ty * 23) % 120;
            auto scaled = [shade](unsigned int channel)
            {
                return static_cast<std::uint32_t>(static_cast<float>(channel) * shade + 0.5f);
            };
            level.texels[y * size + x] =
                0xFF000000u | scaled(red) << 16 | scaled(green) << 8 | scaled(blue);
        }
    return level;
}

inline D3DCOLOR Grey(float brightness)
{
    const std::uint32_t g =
        static_cast<std::uint32_t>(std::clamp(brightness, 0.0f, 1.0f) * 255.0f + 0.5f);
    return 0xFF000000u | g << 16 | g << 8 | g;
}

// The device tests' GUI frame in the benchmark's layout.
inline Scene GuiFrameScene(unsigned int width, unsigned int height)
{
    const GuiFrame frame = quillomard::platform::testing::BuildGuiFrame(
        quillomard::platform::testing::BenchmarkFrameLayout(width, height));

    Scene scene;
    scene.width = width;
    scene.height = height;
    scene.projection = quillomard::platform::testing::PixelProjection(static_cast<float>(width),
                                                                      static_cast<float>(height));
    scene.guiStages = true;
    scene.blend = true;
    scene.textures.push_back({{64, 64, frame.widgetTexels}});
    scene.textures.push_back({{128, 128, frame.fontTexels}});
    for (const GuiFrame::Draw& draw : frame.draws)
        scene.batches.push_back({draw.texture == GuiFrame::none     ? -1
                                 : draw.texture == GuiFrame::widget ? 0
                                                                    : 1,
                                 draw.alphaTest, draw.vertices});
    return scene;
}

// The 3-D scenes' camera: at the origin, looking along +z, 60 degrees high,
// from 0.5 to 20 units ahead.
constexpr float kFieldOfView = std::numbers::pi_v<float> / 3;

inline Scene PerspectiveScene(unsigned int width, unsigned int height)
{
    Scene scene;
    scene.width = width;
    scene.height = height;
    scene.depth = true;
    scene.projection = Perspective(kFieldOfView, static_cast<float>(width) / height, 0.5f, 20.0f);
    return scene;
}

// A torus of 100 x 100 quads, lit from the upper left (the light baked into
// the vertex colours), its texture repeating 16 times round and 4 times across: minified
// about twice on the near side, more towards the rims.
inline Scene MeshScene(unsigned int width, unsigned int height)
{
    constexpr int kRound = 100, kAcross = 100;
    constexpr float kPi = std::numbers::pi_v<float>;
    constexpr float kMajor = 1.0f, kMinor = 0.42f;
    Scene scene = PerspectiveScene(width, height);
    scene.clear = 0xFF304050u;
    scene.mipmapped = true;
    scene.wrap = true;
    scene.textures.push_back(WithMipLevels(TileTexture(256, 8)));
    // Tilted towards the camera and turned a little, 3 units ahead.
    const float tilt = 1.05f, turn = 0.3f;
    D3DMATRIX rotateX, rotateY, place;
    rotateX.m[1][1] = std::cos(tilt), rotateX.m[1][2] = std::sin(tilt);
    rotateX.m[2][1] = -std::sin(tilt), rotateX.m[2][2] = std::cos(tilt);
    rotateY.m[0][0] = std::cos(turn), rotateY.m[0][2] = -std::sin(turn);
    rotateY.m[2][0] = std::sin(turn), rotateY.m[2][2] = std::cos(turn);
    place.m[3][2] = 3.0f;
    scene.world = Multiply(Multiply(rotateX, rotateY), place);

    const float light[3] = {-0.48f, 0.64f, -0.6f};
    auto vertex = [&](int i, int j)
    {
        const float a = 2 * kPi * static_cast<float>(i) / kRound;
        const float b = 2 * kPi * static_cast<float>(j) / kAcross;
        const float normal[3] = {std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b)};
        // The light in the torus's own coordinates is close enough for shading.
        const float lit = normal[0] * light[0] + normal[1] * light[1] + normal[2] * light[2];
        return VertexCT{(kMajor + kMinor * std::cos(b)) * std::cos(a),
                        kMinor * std::sin(b),
                        (kMajor + kMinor * std::cos(b)) * std::sin(a),
                        Grey(0.35f + 0.65f * std::max(lit, 0.0f)),
                        16.0f * static_cast<float>(i) / kRound,
                        4.0f * static_cast<float>(j) / kAcross};
    };
    Scene::Batch mesh;
    mesh.texture = 0;
    for (int i = 0; i < kRound; ++i)
        for (int j = 0; j < kAcross; ++j)
        {
            const VertexCT a = vertex(i, j), b = vertex(i + 1, j);
            const VertexCT c = vertex(i + 1, j + 1), d = vertex(i, j + 1);
            mesh.vertices.insert(mesh.vertices.end(), {a, c, b, a, d, c});
        }
    scene.batches.push_back(std::move(mesh));
    return scene;
}

// Small triangles at random places, turns and depths 3 to 7 units ahead, a
// corner of a 64 x 64 texture on each; seen from both sides.
inline Scene SmallTrianglesScene(unsigned int width, unsigned int height)
{
    constexpr int kTriangles = 10000;
    constexpr float kPi = std::numbers::pi_v<float>;
    Scene scene = PerspectiveScene(width, height);
    scene.clear = 0xFF203020u;
    scene.cull = Scene::cullNone;
    scene.textures.push_back({TileTexture(64, 4)});
    const float aspect = static_cast<float>(width) / height;

    unsigned int seed = 7;
    auto random = [&seed]
    {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    Scene::Batch triangles;
    triangles.texture = 0;
    const float halfHeight = std::tan(kFieldOfView / 2);
    for (int t = 0; t < kTriangles; ++t)
    {
        const float z = 3.0f + 4.0f * random();
        const float x = (2 * random() - 1) * z * halfHeight * aspect;
        const float y = (2 * random() - 1) * z * halfHeight;
        const float size = 0.045f + 0.03f * random();
        const float angle = 2 * kPi * random();
        const float u = 0.75f * random(), v = 0.75f * random();
        const D3DCOLOR tint = Grey(0.6f + 0.4f * random());
        for (int k = 0; k < 3; ++k)
        {
            const float corner = angle + 2 * kPi * static_cast<float>(k) / 3;
            const float lean = 0.3f * std::cos(corner);
            triangles.vertices.push_back(
                {x + size * std::cos(corner), y + size * std::sin(corner), z + size * lean, tint,
                 u + 0.125f * (1 + std::cos(corner)), v + 0.125f * (1 + std::sin(corner))});
        }
    }
    scene.batches.push_back(std::move(triangles));
    return scene;
}

// 20 quads facing the camera from 8 units ahead to 2, each beyond the edges
// of the view at its depth, in colours that run across it, without a depth
// buffer: each covers the last, every pixel written 20 times.
inline Scene FullScreenQuadsScene(unsigned int width, unsigned int height)
{
    constexpr int kQuads = 20;
    Scene scene = PerspectiveScene(width, height);
    scene.depth = false;
    const float aspect = static_cast<float>(width) / height;
    Scene::Batch quads;
    const float halfHeight = std::tan(kFieldOfView / 2) * 1.05f;
    for (int q = 0; q < kQuads; ++q)
    {
        const float z = 8.0f - 6.0f * static_cast<float>(q) / (kQuads - 1);
        const float right = z * halfHeight * aspect, top = z * halfHeight;
        const std::uint32_t c = static_cast<std::uint32_t>(q) * 12;
        const D3DCOLOR topLeft = 0xFF000000u | (40 + c) << 16 | 90u << 8 | (220 - c);
        const D3DCOLOR topRight = 0xFF000000u | 200u << 16 | (60 + c) << 8 | 80u;
        const D3DCOLOR bottomLeft = 0xFF000000u | (230 - c) << 16 | 180u << 8 | (20 + c);
        const D3DCOLOR bottomRight = 0xFF000000u | 30u << 16 | (240 - c) << 8 | 160u;
        const VertexCT tl{-right, top, z, topLeft, 0, 0}, tr{right, top, z, topRight, 0, 0};
        const VertexCT bl{-right, -top, z, bottomLeft, 0, 0};
        const VertexCT br{right, -top, z, bottomRight, 0, 0};
        // Counter-clockwise on the screen: facing the camera.
        quads.vertices.insert(quads.vertices.end(), {tl, bl, tr, tr, bl, br});
    }
    scene.batches.push_back(std::move(quads));
    return scene;
}

} // namespace d3d8_scenes
