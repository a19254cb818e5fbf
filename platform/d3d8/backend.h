// The one table of operations a raster back end of the software device
// supplies, and the work the device hands it. Internal to the device.
//
// The device does everything up to screen space itself (state, resources,
// vertex transformation, clipping, culling) and queues the frame's work: clears
// and triangles, each triangle with the pixel state it is drawn with. The back
// end carries the queue out into the target in queue order; how it splits the
// work among threads is its own, but every pixel must come out as one thread
// would make it.
#pragma once

#include <cstdint>
#include <vector>

namespace quillomard::platform::d3d8
{

// One mip level of a texture as the rasteriser samples it: 0xAARRGGBB words.
struct TextureLevel
{
    const std::uint32_t* texels = nullptr;
    unsigned int width = 0;
    unsigned int height = 0;
};

struct SampledTexture
{
    const TextureLevel* levels = nullptr;
    unsigned int levelCount = 0;
};

// Everything a pixel is drawn with; values are the device's state numbers.
struct PixelState
{
    const SampledTexture* texture = nullptr; // stage 0; null: none bound
    unsigned int baseLevel = 0;
    std::uint8_t colorOp = 0, colorArg1 = 0, colorArg2 = 0;
    std::uint8_t alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0;
    std::uint8_t magFilter = 0, minFilter = 0, mipFilter = 0;
    std::uint8_t addressU = 0, addressV = 0;
    std::uint32_t textureFactor = 0;
    bool alphaTest = false;
    std::uint8_t alphaFunc = 0;
    std::uint8_t alphaRef = 0;
    bool blend = false;
    std::uint8_t srcBlend = 0, destBlend = 0;
    std::uint8_t depthMode = 0; // 0 none, 1 z, 2 w
    std::uint8_t depthFunc = 0;
    bool depthWrite = false;
    // The depth a w-buffer stores is w times this (1 / far).
    float wScale = 1.0f;
};

// A vertex in screen space: pixel centres lie on integer coordinates; q is
// 1 / w, colours are 0..255 in blue, green, red, alpha order.
struct ScreenVertex
{
    float x = 0.0f, y = 0.0f, z = 0.0f, q = 1.0f;
    float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float u = 0.0f, v = 0.0f;
};

struct Triangle
{
    ScreenVertex vertex[3];
    int top = 0;    // first row it may touch
    int bottom = 0; // last row it may touch
};

struct Rect
{
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
};

struct Command
{
    enum Kind
    {
        clear,
        triangles
    };
    Kind kind = clear;
    Rect clip; // the viewport, or the rectangle to clear
    // clear
    bool clearColor = false, clearDepth = false;
    std::uint32_t color = 0;
    float depth = 1.0f;
    // triangles
    unsigned int state = 0;
    unsigned int first = 0;
    unsigned int count = 0;
};

struct WorkQueue
{
    std::vector<Command> commands;
    std::vector<Triangle> triangles;
    std::vector<PixelState> states;

    bool Empty() const { return commands.empty(); }
    void Clear()
    {
        commands.clear();
        triangles.clear();
        states.clear();
    }
};

struct RenderTarget
{
    std::uint32_t* color = nullptr;
    std::size_t colorStride = 0; // bytes
    float* depth = nullptr;      // width * height values, or null
    unsigned int width = 0;
    unsigned int height = 0;
};

// A back end fills the table by name and names only what it does.
struct RasterBackend
{
    const char* name = "";
    // False when the back end cannot run here.
    bool (*initialize)() = nullptr;
    // Carries the queue out into the target; returns when every pixel is done.
    void (*execute)(const WorkQueue& queue, const RenderTarget& target) = nullptr;
    // Threads it may use; 0 for one per core.
    void (*setThreadCount)(unsigned int count) = nullptr;
    unsigned int (*threadCount)() = nullptr;
};

// The back end in force, chosen at the first call (QM_D3D8_BACKEND names one).
const RasterBackend& Backend();

} // namespace quillomard::platform::d3d8
