// A GUI tree of 1,000 components: one window holding 9 vertical array
// layouters of 10 horizontal array layouters of 10 leaves each. Measured: one
// geometry pass over the whole tree (sizes, layouts, positions, caches), the
// manager's sync with nothing recorded, the manager's draw of every component
// through a look that draws as the standard looks do, one frame of the
// manager's input step with the mouse moving, and the hit test of the whole
// tree. The heap allocations are counted by this program's replacement of
// the allocation functions; a geometry pass, a sync without changes, a draw
// after the first or an input step fails its benchmark when it allocates.
//
// The draw goes through the Direct3D 8 GUI renderer on a windowless 1000 x
// 1000 software device: each component's look draws a gradient box and a
// frame with the shader set's drawing steps (qm_gui_ss0/lookdrawing.h), so
// the renderer receives 2,000 rectangles a frame, sets 1,000 transforms and
// the device transforms and queues their triangles. Only the draw is timed;
// the device carries its queue out after each one, untimed. The anchor, in
// the same iterations: the same rectangles drawn straight through the same
// renderer, each with its component's transform, without the manager
// (direct_us; x_direct = the manager's draw / the direct draw).
//
// The hit test is a frame of the input step with the mouse standing still
// over the last leaf and the hit test forced (ForceHitTestAtNextFrame): the
// deepest hit among all visible components, and a move reported to the leaf
// it finds. The anchor, in alternating batches: the same frame without the
// forced hit test (still_ns); hit_test_ns is the difference.
#include "gui/arraylayouter.h"
#include "gui/baseshader.h"
#include "gui/component.h"
#include "gui/manager.h"
#include "gui/rectangle.h"
#include "gui/renderer.h"
#include "mathtools/transformgenerators.h"
#include "qm_gui_ss0/lookdrawing.h"
#include "support/d3d8guibed.h"
#include "support/guiinputdevices.h"
#include "support/guitestbed.h"
#include "support/testkernel.h"
#include "support/testvideorenderer.h"

#include "allocationcounter.h"
#include "anchoredtiming.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

using allocation_counter::g_allocations;

namespace
{

using namespace quillomard;
using namespace quillomard::gui;

using Box = testing_support::SizedComponent;

struct Tree
{
    testing_support::GUILogStreams log;
    Manager manager;
    Component* root = nullptr;
    unsigned int count = 0;

    Tree()
    {
        root = new Box(nullptr, 1000, 1000);
        count = 1;
        for (int p = 0; p < 9; ++p)
        {
            auto* panel = new layouters::ArrayLayouter(root);
            panel->SetPosition(static_cast<float>(p) * 110.0f, 0.0f);
            ++count;
            for (int g = 0; g < 10; ++g)
            {
                auto* group = new layouters::ArrayLayouter(panel);
                layouters::ArrayLayouter::GeomParams params;
                params.vertical = false;
                group->SetGeomParams(params);
                ++count;
                for (int l = 0; l < 10; ++l)
                {
                    new Box(group, 8.0f + static_cast<float>(l % 3), 12.0f);
                    ++count;
                }
            }
        }
        root->UpdateGeometry(false);
    }
};

// Every component named by one shader; the manager synchronised once.
void NameShader(Tree& tree, const char* name)
{
    std::vector<Component*> stack{tree.root};
    while (!stack.empty())
    {
        Component* const component = stack.back();
        stack.pop_back();
        component->SetShaderName(name);
        for (unsigned int i = 0; i < component->GetNumChildren(); ++i)
            stack.push_back(&component->GetChild(i));
    }
    tree.manager.SyncObjectStates();
}

// Draws nothing (the sync benchmark only needs every component to name one).
class SilentShader : public BaseShader
{
public:
    SilentShader() : BaseShader("box") {}
    void Shade(const Component&, Renderer&) const override {}
};

// The tree, connected to a recording renderer, every component naming the
// shader, and synchronised once.
struct SyncedTree : Tree
{
    testing_support::TestVideoRenderer renderer;
    SilentShader* shader = new SilentShader;

    SyncedTree()
    {
        manager.ConnectVideoRenderer(renderer);
        manager.OnWindowResize(1000, 1000);
        NameShader(*this, "box");
    }
    ~SyncedTree() { manager.DisconnectVideoRenderer(); }
};

// A box with a light top, a darker bottom and a one-pixel frame, drawn with
// the shader set's steps in the component's own coordinates, as the standard
// looks draw.
void DrawBoxLook(Renderer& renderer, const vec2& size)
{
    const Rectangle box(vec2::ZERO, size);
    gui_ss0::DrawGradientBox(renderer, box, color4b(200, 210, 230, 255),
                             color4b(150, 160, 190, 255));
    gui_ss0::DrawFrame(renderer, box, color4b(40, 40, 60, 255), 1.0f);
}

class BoxLook : public BaseShader
{
public:
    BoxLook() : BaseShader("box") {}
    mutable long shaded = 0;
    void Shade(const Component& component, Renderer& renderer) const override
    {
        ++shaded;
        DrawBoxLook(renderer, component.GetSize());
    }
};

// The tree drawn with the box look through the Direct3D 8 GUI renderer of a
// windowless software device.
struct LookTree : Tree
{
    testing_support::D3D8GUIBed bed{1000, 1000, false};
    BoxLook* look = new BoxLook;
    // Every component's place and size, in drawing order, for the anchor.
    std::vector<std::pair<vec2, vec2>> boxes;

    LookTree()
    {
        bed.Connect();
        manager.ConnectVideoRenderer(bed.renderer);
        manager.OnWindowResize(1000, 1000);
        NameShader(*this, "box");
        std::vector<const Component*> stack{root};
        while (!stack.empty())
        {
            const Component* const component = stack.back();
            stack.pop_back();
            boxes.emplace_back(component->GetAbsolutePosition(), component->GetSize());
            for (unsigned int i = 0; i < component->GetNumChildren(); ++i)
                stack.push_back(&component->GetChild(i));
        }
    }
    ~LookTree() { manager.DisconnectVideoRenderer(); }

    void DrawDirectly()
    {
        Renderer& renderer = bed.GUI();
        renderer.Begin();
        mat4 translation;
        for (const auto& [at, size] : boxes)
        {
            GenerateTranslateVM(translation, at.x, at.y, 0.0f);
            renderer.SetTransform(translation);
            DrawBoxLook(renderer, size);
        }
        renderer.End();
    }

    // The device carries out what it queued.
    void Finish() { bed.Real().Present(nullptr, nullptr, 0, nullptr); }
};

// Runs the step once per iteration; reports the component count and the most
// heap allocations one step made, and answers that number.
template <typename Step>
long Measure(benchmark::State& state, unsigned int components, Step step)
{
    long mostAllocations = 0;
    for (auto _ : state)
    {
        const long before = g_allocations;
        step();
        mostAllocations = std::max(mostAllocations, g_allocations - before);
    }
    state.counters["components"] = components;
    state.counters["allocations"] = static_cast<double>(mostAllocations);
    return mostAllocations;
}

void BM_SyncWithoutChanges(benchmark::State& state)
{
    SyncedTree tree;
    if (Measure(state, tree.count, [&] { tree.manager.SyncObjectStates(); }) != 0)
        state.SkipWithError("a sync without changes allocated");
}
BENCHMARK(BM_SyncWithoutChanges);

void BM_Draw(benchmark::State& state)
{
    LookTree tree;
    // The renderer's vertex pool and the device's queue reach their sizes in
    // the first frames.
    for (int i = 0; i < 2; ++i)
    {
        tree.manager.Draw();
        tree.Finish();
        tree.DrawDirectly();
        tree.Finish();
    }
    tree.look->shaded = 0;
    const AnchoredTimes times = TimeAgainstAnchor(
        state, [&] { tree.manager.Draw(); }, [&] { tree.DrawDirectly(); }, g_allocations,
        [&] { tree.Finish(); });
    const double drawSeconds = times.operationSeconds, directSeconds = times.anchorSeconds;
    const long mostAllocations = times.mostAllocations;
    state.counters["components"] = tree.count;
    state.counters["allocations"] = static_cast<double>(mostAllocations);
    state.counters["direct_us"] = 1e6 * directSeconds / static_cast<double>(state.iterations());
    state.counters["x_direct"] = drawSeconds / directSeconds;
    if (tree.look->shaded != static_cast<long>(tree.count) * state.iterations())
        state.SkipWithError("not every component was drawn");
    else if (mostAllocations != 0)
        state.SkipWithError("a draw allocated");
}
BENCHMARK(BM_Draw)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GeometryPass(benchmark::State& state)
{
    // The library's own allocations are counted too (building the tree makes
    // its child lists).
    const long beforeTree = g_allocations;
    Tree tree;
    if (g_allocations - beforeTree < static_cast<long>(tree.count))
        state.SkipWithError("allocations are not counted");
    if (Measure(state, tree.count, [&] { tree.root->UpdateGeometry(false); }) != 0)
        state.SkipWithError("a geometry pass without changes allocated");
}
BENCHMARK(BM_GeometryPass);

// The manager's input step with the mouse moving every frame between two
// leaves far apart, so each frame hit-tests the whole tree (every visible
// component), reports the leaves left and entered and asks for the cursor;
// a keyboard is connected too.
void BM_DispatchMovingMouse(benchmark::State& state)
{
    Tree tree;
    testing_support::TestKernel kernel;
    testing_support::BareMouse mouse;
    testing_support::BareKeyboard keyboard;
    tree.manager.OnWindowResize(1000, 1000);
    tree.manager.ConnectHumanInterfaceDevice(mouse);
    tree.manager.ConnectHumanInterfaceDevice(keyboard);
    kernel.RunFrame(0.01);
    tree.manager.SyncObjectStates();
    const Component& first = tree.root->GetChild(0).GetChild(0).GetChild(0);
    const Component& last = tree.root->GetChild(8).GetChild(9).GetChild(9);
    const vec2 positions[2] = {first.GetAbsolutePosition() + vec2(1, 1),
                               last.GetAbsolutePosition() + vec2(1, 1)};
    unsigned int frame = 0;
    const auto step = [&]
    {
        const vec2& at = positions[frame++ % 2];
        mouse.PreSampleUpdate();
        mouse.SetPosition(static_cast<int>(at.x), static_cast<int>(at.y), true);
        mouse.PostSampleUpdate();
        keyboard.Press({});
        tree.manager.DispatchInputEvents();
    };
    // The first frames size the manager's lists and scratch.
    for (int i = 0; i < 4; ++i)
        step();
    if (Measure(state, tree.count, step) != 0)
        state.SkipWithError("a frame of the input step allocated");
    step();
    if (tree.manager.GetMouseOverTarget() != (frame % 2 == 1 ? &first : &last))
        state.SkipWithError("the hit test missed the leaf");
    tree.manager.DisconnectHumanInterfaceDevices();
}
BENCHMARK(BM_DispatchMovingMouse);

void BM_HitTest(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr unsigned int c_batch = 64;
    Tree tree;
    testing_support::TestKernel kernel;
    testing_support::BareMouse mouse;
    tree.manager.OnWindowResize(1000, 1000);
    tree.manager.ConnectHumanInterfaceDevice(mouse);
    kernel.RunFrame(0.01);
    tree.manager.SyncObjectStates();
    // Over the last leaf of the last group of the last panel: the walk meets
    // every other visible component first.
    const Component& leaf = tree.root->GetChild(8).GetChild(9).GetChild(9);
    const vec2 at = leaf.GetAbsolutePosition() + vec2(1, 1);
    const auto frame = [&](bool hitTest)
    {
        mouse.PreSampleUpdate();
        mouse.SetPosition(static_cast<int>(at.x), static_cast<int>(at.y), true);
        mouse.PostSampleUpdate();
        if (hitTest)
            tree.manager.ForceHitTestAtNextFrame();
        tree.manager.DispatchInputEvents();
    };
    // The first frames size the manager's lists and scratch.
    for (int i = 0; i < 4; ++i)
        frame(true);
    double hitSeconds = 0.0, stillSeconds = 0.0;
    long mostAllocations = 0;
    for (auto _ : state)
    {
        const long before = g_allocations;
        const Clock::time_point start = Clock::now();
        for (unsigned int i = 0; i < c_batch; ++i)
            frame(true);
        const Clock::time_point tested = Clock::now();
        for (unsigned int i = 0; i < c_batch; ++i)
            frame(false);
        const Clock::time_point done = Clock::now();
        mostAllocations = std::max(mostAllocations, g_allocations - before);
        const double seconds = std::chrono::duration<double>(tested - start).count();
        hitSeconds += seconds;
        stillSeconds += std::chrono::duration<double>(done - tested).count();
        state.SetIterationTime(seconds / c_batch);
    }
    const double frames = static_cast<double>(state.iterations()) * c_batch;
    state.counters["components"] = tree.count;
    state.counters["allocations"] = static_cast<double>(mostAllocations);
    state.counters["still_ns"] = 1e9 * stillSeconds / frames;
    state.counters["hit_test_ns"] = 1e9 * (hitSeconds - stillSeconds) / frames;
    if (tree.manager.GetMouseOverTarget() != &leaf)
        state.SkipWithError("the hit test missed the leaf");
    else if (mostAllocations != 0)
        state.SkipWithError("a frame allocated");
    tree.manager.DisconnectHumanInterfaceDevices();
}
BENCHMARK(BM_HitTest)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
