// The math value types against GLM on the operations of every frame: 4x4
// product, 4x4 inverse, vector transform, quaternion product and quaternion to
// matrix. Each operation runs over the same arrays of random values in both
// libraries; the table at the end gives the time per item and the ratios (ours
// / GLM), from the medians when run with --benchmark_repetitions.
#include "mathtools/quaternion.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{

using namespace quillomard;

// The length of every input and output array and the number of calls per iteration. The reporter
// divides by it too, so times stay per item when it changes.
constexpr int Count = 256;

// Inputs held in pairs: element i of a GLM array has the same numbers as element i of its
// counterpart, so a ratio compares libraries and not data.
struct Data
{
    std::vector<mat4> matrices, otherMatrices;
    std::vector<vec4> vectors;
    std::vector<quat> quats, otherQuats;
    std::vector<glm::mat4> glmMatrices, glmOtherMatrices;
    std::vector<glm::vec4> glmVectors;
    std::vector<glm::quat> glmQuats, glmOtherQuats;

    Data()
    {
        // The fixed seed gives every run of the program the same inputs, which keeps timings
        // comparable between runs.
        std::mt19937 random(1);
        std::uniform_real_distribution<float> values(-2.0f, 2.0f);
        auto matrix = [&](mat4& m, glm::mat4& g)
        {
            // One draw goes to the same flat position in both. Index 1 is row 0, column 1 in the
            // row-major mat4 but column 0, row 1 in GLM, so seen as matrices the two are
            // transposes of each other.
            for (int i = 0; i < 16; ++i)
                m.ToPtr()[i] = (&g[0][0])[i] = values(random);
        };
        auto rotation = [&](quat& q, glm::quat& g)
        {
            q = quat(values(random), values(random), values(random), values(random)).Unit();
            // Copied from the finished q instead of drawn again, so both hold the same rotation.
            // GLM's constructor takes w first.
            g = glm::quat(q.w, q.x, q.y, q.z);
        };
        // The fill loop writes through references to existing elements, so the arrays need their
        // full size first.
        matrices.resize(Count);
        otherMatrices.resize(Count);
        vectors.resize(Count);
        quats.resize(Count);
        otherQuats.resize(Count);
        glmMatrices.resize(Count);
        glmOtherMatrices.resize(Count);
        glmVectors.resize(Count);
        glmQuats.resize(Count);
        glmOtherQuats.resize(Count);
        for (int i = 0; i < Count; ++i)
        {
            matrix(matrices[i], glmMatrices[i]);
            matrix(otherMatrices[i], glmOtherMatrices[i]);
            vectors[i].Set(values(random), values(random), values(random), 1.0f);
            glmVectors[i] = glm::vec4(vectors[i].x, vectors[i].y, vectors[i].z, vectors[i].w);
            rotation(quats[i], glmQuats[i]);
            rotation(otherQuats[i], glmOtherQuats[i]);
        }
    }
};

// Built on the first call and then shared, const, by all benchmarks. Each one calls this before
// its timed loop, so the set-up is not measured.
const Data& Inputs()
{
    static const Data data;
    return data;
}

// Out is named by the caller and Operation deduced. As the lambda's own type is the parameter, the
// compiler can inline the call, where a std::function would add an indirect call to every item.
template <typename Out, typename Operation>
void Run(benchmark::State& state, Operation operation)
{
    std::vector<Out> out(Count);
    for (auto _ : state)
    {
        for (int i = 0; i < Count; ++i)
            operation(out[i], i);
        // Nothing reads out, so without these two calls the compiler could drop the stores and the
        // work behind them.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Count);
}

// The function names are data for RatioReporter: the text before the last underscore is the
// operation and must match in both versions, the text after it must be quillomard or glm.
void Mat4Product_quillomard(benchmark::State& state)
{
    const Data& d = Inputs();
    Run<mat4>(state, [&](mat4& out, int i) { out.Mul(d.matrices[i], d.otherMatrices[i]); });
}
void Mat4Product_glm(benchmark::State& state)
{
    const Data& d = Inputs();
    Run<glm::mat4>(state,
                   [&](glm::mat4& out, int i) { out = d.glmMatrices[i] * d.glmOtherMatrices[i]; });
}

void Mat4Inverse_quillomard(benchmark::State& state)
{
    const Data& d = Inputs();
    Run<mat4>(state, [&](mat4& out, int i) { out.Inverse(d.matrices[i]); });
}
void Mat4Inverse_glm(benchmark::State& state)
{
    const Data& d = Inputs();
    Run<glm::mat4>(state, [&](glm::mat4& out, int i) { out = glm::inverse(d.glmMatrices[i]); });
}

// The renderers' convention: a row vector times a VM matrix, v' = v M, which
// with row-major storage is the combination of the matrix rows; GLM's M v with
// column-major storage is the same arithmetic on its columns, summed in the
// same pairs.
void Vec4Transform_quillomard(benchmark::State& state)
{
    const Data& d = Inputs();
    Run<vec4>(state,
              [&](vec4& out, int i)
              {
                  const mat4& m = d.matrices[i];
                  const vec4& v = d.vectors[i];
                  // Float addition is not associative, so the brackets fix the order: two
                  // independent sums, then one to join them, instead of a chain of three that wait
                  // for each other.
                  out = (m.Row0() * v.x + m.Row1() * v.y) + (m.Row2() * v.z + m.Row3() * v.w);
              });
}
void Vec4Transform_glm(benchmark::State& state)
{
    const Data& d = Inputs();
    Run<glm::vec4>(state, [&](glm::vec4& out, int i) { out = d.glmMatrices[i] * d.glmVectors[i]; });
}
// For reference: a column vector through an MV matrix, as dot products with the rows.
void Vec4TransformByRowDots_quillomard(benchmark::State& state)
{
    const Data& d = Inputs();
    Run<vec4>(state,
              [&](vec4& out, int i)
              {
                  const mat4& m = d.matrices[i];
                  const vec4& v = d.vectors[i];
                  out.Set(m.Row0().Dot(v), m.Row1().Dot(v), m.Row2().Dot(v), m.Row3().Dot(v));
              });
}

void QuatProduct_quillomard(benchmark::State& state)
{
    const Data& d = Inputs();
    Run<quat>(state, [&](quat& out, int i) { out.Mul(d.quats[i], d.otherQuats[i]); });
}
void QuatProduct_glm(benchmark::State& state)
{
    const Data& d = Inputs();
    Run<glm::quat>(state, [&](glm::quat& out, int i) { out = d.glmQuats[i] * d.glmOtherQuats[i]; });
}

void QuatToMat4_quillomard(benchmark::State& state)
{
    const Data& d = Inputs();
    Run<mat4>(state, [&](mat4& out, int i) { d.quats[i].ToRotationMatrixMV(out); });
}
void QuatToMat4_glm(benchmark::State& state)
{
    const Data& d = Inputs();
    Run<glm::mat4>(state, [&](glm::mat4& out, int i) { out = glm::mat4_cast(d.glmQuats[i]); });
}

void QuatToMat3_quillomard(benchmark::State& state)
{
    const Data& d = Inputs();
    // The type of out selects the mat3 overload; the call otherwise reads like the mat4 one.
    Run<mat3>(state, [&](mat3& out, int i) { d.quats[i].ToRotationMatrixMV(out); });
}
void QuatToMat3_glm(benchmark::State& state)
{
    const Data& d = Inputs();
    Run<glm::mat3>(state, [&](glm::mat3& out, int i) { out = glm::mat3_cast(d.glmQuats[i]); });
}

BENCHMARK(Mat4Product_quillomard);
BENCHMARK(Mat4Product_glm);
BENCHMARK(Mat4Inverse_quillomard);
BENCHMARK(Mat4Inverse_glm);
BENCHMARK(Vec4Transform_quillomard);
BENCHMARK(Vec4Transform_glm);
// It has no GLM partner, so its table row shows dashes for GLM and the ratio.
BENCHMARK(Vec4TransformByRowDots_quillomard);
BENCHMARK(QuatProduct_quillomard);
BENCHMARK(QuatProduct_glm);
BENCHMARK(QuatToMat4_quillomard);
BENCHMARK(QuatToMat4_glm);
BENCHMARK(QuatToMat3_quillomard);
BENCHMARK(QuatToMat3_glm);

// The console output, followed by the table of ratios per operation.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Per item; the median of repetitions when there are some.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Inside this class Run is the reporter's result type, which hides the function template
        // above.
        for (const Run& run : runs)
        {
            // With repetitions the median arrives after the single runs and overwrites their entry
            // below. Other aggregates, such as mean and standard deviation, are passed over.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median))
                continue;
            const std::string name = run.run_name.function_name;
            // Mat4Product_glm splits at index 11 into Mat4Product and glm.
            const std::string::size_type split = name.rfind('_');
            if (split == std::string::npos)
                continue;
            // The adjusted time is per iteration in the benchmark's time unit, nanoseconds by
            // default, as the table's heading expects. 2560 ns per iteration gives 2560 / 256 = 10
            // ns per item.
            m_times[name.substr(0, split)][name.substr(split + 1)] =
                run.GetAdjustedCPUTime() / Count;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-24s %14s %10s %8s\n", "operation", "quillomard ns", "GLM ns", "ratio");
        for (const auto& [operation, times] : m_times)
        {
            const auto ours = times.find("quillomard");
            const auto glm = times.find("glm");
            // Happens when a filter selects just the GLM version.
            if (ours == times.end())
                continue;
            if (glm == times.end())
            {
                std::printf("%-24s %14.2f %10s %8s\n", operation.c_str(), ours->second, "-", "-");
                continue;
            }
            // A ratio below 1 means ours is faster: 5 ns against 10 ns prints 0.50.
            std::printf("%-24s %14.2f %10.2f %8.2f\n", operation.c_str(), ours->second, glm->second,
                        ours->second / glm->second);
        }
    }

private:
    // Operation, then library, to nanoseconds per item. The map's order makes the table
    // alphabetical, whatever the order of registration.
    std::map<std::string, std::map<std::string, double>> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    // Takes the flags it knows out of argv, so whatever is left is an error for the next check.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    // Passing the reporter is why this program has its own main; the library calls its ReportRuns
    // as results come in and Finalize at the end.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
