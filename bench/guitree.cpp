// A GUI tree of 1,000 components: one window holding 9 vertical array
// layouters of 10 horizontal array layouters of 10 leaves each. Measured: one
// geometry pass over the whole tree (sizes, layouts, positions, caches), one
// hit test at a point over a leaf (the deepest hit among the visible
// components, every visible component tested, as the manager's hit test
// walks a tree), and the heap allocations of a geometry pass in which nothing
// changed, counted by this program's replacement of the allocation
// functions; the pass fails its benchmark when that count is not 0.
#include "gui/arraylayouter.h"
#include "gui/component.h"
#include "gui/manager.h"
#include "support/guitestbed.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

namespace
{

long g_allocations = 0;

void* CountedAllocation(std::size_t size)
{
    ++g_allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

} // namespace

// Blocks of malloc, as the library's own allocation functions hand out, freed
// by the matching deallocation functions.
void* operator new(std::size_t size)
{
    return CountedAllocation(size);
}

void* operator new[](std::size_t size)
{
    return CountedAllocation(size);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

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

void BM_GeometryPass(benchmark::State& state)
{
    // The library's own allocations are counted too (building the tree makes
    // its child lists).
    const long beforeTree = g_allocations;
    Tree tree;
    if (g_allocations - beforeTree < static_cast<long>(tree.count))
        state.SkipWithError("allocations are not counted");
    long mostAllocations = 0;
    for (auto _ : state)
    {
        const long before = g_allocations;
        tree.root->UpdateGeometry(false);
        mostAllocations = std::max(mostAllocations, g_allocations - before);
    }
    state.counters["components"] = tree.count;
    state.counters["allocations"] = static_cast<double>(mostAllocations);
    if (mostAllocations != 0)
        state.SkipWithError("a geometry pass without changes allocated");
}
BENCHMARK(BM_GeometryPass);

void BM_HitTest(benchmark::State& state)
{
    Tree tree;
    testing_support::TreeHitTest tester;
    tester.Find(*tree.root, vec2::ZERO);
    // Over the last leaf of the last group of the last panel.
    const Component& leaf = tree.root->GetChild(8).GetChild(9).GetChild(9);
    const vec2 position = leaf.GetAbsolutePosition() + vec2(1, 1);
    long mostAllocations = 0;
    for (auto _ : state)
    {
        const long before = g_allocations;
        benchmark::DoNotOptimize(tester.Find(*tree.root, position));
        mostAllocations = std::max(mostAllocations, g_allocations - before);
    }
    if (tester.Find(*tree.root, position) != &leaf)
        state.SkipWithError("the hit test missed the leaf");
    state.counters["components"] = tree.count;
    state.counters["allocations"] = static_cast<double>(mostAllocations);
}
BENCHMARK(BM_HitTest);

} // namespace

BENCHMARK_MAIN();
