// A GUI tree of 1,000 components: one window holding 9 vertical array
// layouters of 10 horizontal array layouters of 10 leaves each. Measured: one
// geometry pass over the whole tree (sizes, layouts, positions, caches), the
// manager's sync with nothing recorded, the manager's draw of every component
// (each drawn by one shader) through the recording GUI renderer, and one
// frame of the manager's input step with the mouse moving. The heap
// allocations are counted by this program's replacement of the allocation
// functions; a geometry pass, a sync without changes or an input step fails
// its benchmark when it allocates.
#include "gui/arraylayouter.h"
#include "gui/baseshader.h"
#include "gui/component.h"
#include "gui/manager.h"
#include "support/guiinputdevices.h"
#include "support/guitestbed.h"
#include "support/testkernel.h"
#include "support/testvideorenderer.h"

#include "allocationcounter.h"

#include <benchmark/benchmark.h>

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

// Draws nothing and counts what it was asked to draw.
class CountingShader : public BaseShader
{
public:
    CountingShader() : BaseShader("box") {}
    mutable long shaded = 0;
    void Shade(const Component&, Renderer&) const override { ++shaded; }
};

// The tree, connected to a recording renderer, every component naming the
// shader, and synchronised once.
struct DrawnTree : Tree
{
    testing_support::TestVideoRenderer renderer;
    CountingShader* shader = new CountingShader;

    DrawnTree()
    {
        manager.ConnectVideoRenderer(renderer);
        manager.OnWindowResize(1000, 1000);
        std::vector<Component*> stack{root};
        while (!stack.empty())
        {
            Component* const component = stack.back();
            stack.pop_back();
            component->SetShaderName("box");
            for (unsigned int i = 0; i < component->GetNumChildren(); ++i)
                stack.push_back(&component->GetChild(i));
        }
        manager.SyncObjectStates();
    }
    ~DrawnTree() { manager.DisconnectVideoRenderer(); }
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
    DrawnTree tree;
    if (Measure(state, tree.count, [&] { tree.manager.SyncObjectStates(); }) != 0)
        state.SkipWithError("a sync without changes allocated");
}
BENCHMARK(BM_SyncWithoutChanges);

void BM_Draw(benchmark::State& state)
{
    DrawnTree tree;
    testing_support::RecordingGUIRenderer& recorder = tree.renderer.Recorder();
    // The recorder's call list reaches its size in the first draw.
    tree.manager.Draw();
    tree.shader->shaded = 0;
    Measure(state, tree.count,
            [&]
            {
                recorder.calls.clear();
                tree.manager.Draw();
            });
    if (tree.shader->shaded != static_cast<long>(tree.count) * state.iterations())
        state.SkipWithError("not every component was drawn");
}
BENCHMARK(BM_Draw);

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

} // namespace

BENCHMARK_MAIN();
