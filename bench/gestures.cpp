// The per-frame costs of the glove and tracker controllers, in nanoseconds per
// call: listing the active standard gestures of one glove (the analyzer's
// whole registry against the glove's normalised flexures), the glove's own
// post-sample update (calibration and normalisation of its 22 sensors), and
// one orientation handed to a tracker in each of its four forms, with the
// reverse modifiers on (the default, which factor and rebuild the rotation)
// and off (the transform alone).
#include "framework/gestureanalyzer.h"
#include "framework/glove.h"
#include "framework/humaninterfacedevice.h"
#include "framework/orientationtracker.h"
#include "mathtools/transformgenerators.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{

using namespace quillomard;

// Length of the prepared input tables. It is a power of two, so the index n++ % kCount keeps its
// sequence even when the unsigned counter wraps.
constexpr unsigned int kCount = 256;

// The least a device needs to be instantiated: connecting, sampling and choosing the input path do
// nothing, because the benchmarks feed values to the controllers directly.
class Device : public HumanInterfaceDevice
{
public:
    unsigned int GetNumControllers() override { return 1; }
    void ConnectToVideoWindow(VideoSubsystemWindow*, platform::HWND, bool) override {}
    void DisconnectFromVideoWindow() override {}
    void Sample() override {}

protected:
    void DoSetUseDirectInput(bool) override {}
};

// Device and controller in one object, so the glove is its own parent and no second object has to
// outlive it.
class BenchGlove final : public Device, public Glove
{
public:
    BenchGlove() { SetParentHID(*this); }
    HIDController* GetController(unsigned int) override { return this; }
    using Glove::SetFlexure;

    // Calibrated over 0 to 1, then one sample of the given flexures.
    void Pose(const float (&flexures)[kNumGloveSensors])
    {
        // Each extreme needs its own PostSampleUpdate, because setting 1 before updating would
        // overwrite the 0 unseen. After both passes the range is 0 to 1, and a flexure of 0.5 lies
        // halfway along it.
        for (float calibration : {0.0f, 1.0f})
        {
            for (unsigned int sensor = 0; sensor < kNumGloveSensors; ++sensor)
                SetFlexure(static_cast<eGloveSensor>(sensor), calibration);
            PostSampleUpdate();
        }
        for (unsigned int sensor = 0; sensor < kNumGloveSensors; ++sensor)
            SetFlexure(static_cast<eGloveSensor>(sensor), flexures[sensor]);
        PostSampleUpdate();
    }
};

// The same arrangement for a tracker. The reset and sampling-mode hooks report success without
// doing anything.
class BenchTracker final : public Device, public OrientationTracker
{
public:
    BenchTracker() { SetParentHID(*this); }
    HIDController* GetController(unsigned int) override { return this; }
    using OrientationTracker::SetOrientation;

protected:
    bool DoResetOrientation() override { return true; }
    bool DoResetHead() override { return true; }
    bool DoResetPitch() override { return true; }
    bool DoResetRoll() override { return true; }
    bool DoSetSamplingMode(eSamplingMode) override { return true; }
};

// Hands of every kind: each finger flexed, unflexed or in between.
std::vector<BenchGlove*> MakeGloves(unsigned int count)
{
    // The fixed seed repeats the same hands on every run with a given standard library.
    std::mt19937 random(7);
    // Two values near the ends of the calibrated range and one in the middle.
    const float levels[3] = {0.1f, 0.5f, 0.9f};
    std::uniform_int_distribution<int> level(0, 2);
    std::vector<BenchGlove*> gloves;
    for (unsigned int n = 0; n < count; ++n)
    {
        float flexures[kNumGloveSensors];
        for (float& flexure : flexures)
            flexure = levels[level(random)];
        // The vector holds plain pointers, so the caller owns the gloves and has to delete them.
        gloves.push_back(new BenchGlove);
        gloves.back()->Pose(flexures);
    }
    return gloves;
}

void GestureAnalysisPerFrame(benchmark::State& state)
{
    const std::vector<BenchGlove*> gloves = MakeGloves(16);
    const static_gestures::GestureAnalyzer analyzer;
    unsigned int n = 0;
    std::size_t found = 0;
    for (auto _ : state)
    {
        // Cycles through the 16 hands, so the time is an average over different poses and not the
        // cost of a single one.
        const Glove& glove = *gloves[n++ % gloves.size()];
        // One frame's work is the complete walk, from the first active gesture until null is
        // returned, with the same glove passed to every step.
        for (const auto* g = analyzer.GetFirstActiveGesture(glove); g != nullptr;
             g = analyzer.GetNextActiveGesture(glove))
            ++found;
    }
    // Uses the total, so the compiler can't discard the count.
    benchmark::DoNotOptimize(found);
    // The mean number of gestures listed per frame: 48 found in 16 iterations gives 3. It weighs
    // all hands equally only when the iteration count is a multiple of 16.
    state.counters["gestures/frame"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
    for (BenchGlove* glove : gloves)
        delete glove;
}
BENCHMARK(GestureAnalysisPerFrame);

void GlovePostSampleUpdate(benchmark::State& state)
{
    // This glove skips Pose, so the loop starts from the calibration state of a newly built glove.
    BenchGlove glove;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> values(0.0f, 1.0f);
    std::vector<float> flexures(kCount);
    for (float& flexure : flexures)
        flexure = values(random);
    unsigned int n = 0;
    for (auto _ : state)
    {
        // One sensor changes per iteration while the others keep their values. The measured time
        // includes this call as well as the update.
        glove.SetFlexure(GloveSensor_IndexJointInner, flexures[n++ % kCount]);
        glove.PostSampleUpdate();
    }
    benchmark::DoNotOptimize(glove.GetNormalizedFlexure(GloveSensor_IndexJointInner));
}
BENCHMARK(GlovePostSampleUpdate);

// The values are passed as the benchmark's first argument and appear in its reported name as 0 to
// 3, so reordering them changes which form a name refers to.
enum Form
{
    TwoAxes,
    DirectionRoll,
    HeadingPitchRoll,
    Quaternion
};

// Entry i of every vector comes from the same three angles, so the four forms are timed on
// matching orientations.
struct Orientations
{
    std::vector<vec3> ups, forwards;
    std::vector<float> headings, pitches, rolls;
    std::vector<quat> quats;

    Orientations()
    {
        std::mt19937 random(5);
        // Headings and rolls go beyond a half turn on purpose of coverage: -200 degrees is the
        // same direction as 160.
        std::uniform_real_distribution<float> angle(-200.0f, 200.0f);
        for (unsigned int n = 0; n < kCount; ++n)
        {
            headings.push_back(angle(random));
            // Scaled to within 80 degrees either way, which stays clear of straight up and down,
            // where heading and roll can't be told apart.
            pitches.push_back(angle(random) * 0.4f);
            rolls.push_back(angle(random));
            mat3 m;
            GenerateEulerHPR_MV(m, headings.back(), pitches.back(), rolls.back());
            vec3 x, y, z;
            // Splits the matrix into its axes; y is kept as the up vector and z as the forward
            // vector, while x isn't needed by any form.
            FactorRotateMV(m, x, y, z);
            ups.push_back(y);
            forwards.push_back(z);
            quats.push_back(quat().FromRotationMatrixMV(m));
        }
    }
};

void OrientationInputPerSample(benchmark::State& state)
{
    // Static, so the tables are built once for all argument combinations and outside the timed
    // loop.
    static const Orientations input;
    const auto form = static_cast<Form>(state.range(0));
    BenchTracker tracker;
    tracker.EnableReverseModifiers(state.range(1) != 0);
    unsigned int n = 0;
    for (auto _ : state)
    {
        const unsigned int i = n++ % kCount;
        // The form is constant during a run, so the switch adds the same small, predictable cost
        // to each. The argument types select the SetOrientation overload.
        switch (form)
        {
        case TwoAxes:
            tracker.SetOrientation(input.ups[i], input.forwards[i]);
            break;
        case DirectionRoll:
            tracker.SetOrientation(input.forwards[i], input.rolls[i]);
            break;
        case HeadingPitchRoll:
            tracker.SetOrientation(input.headings[i], input.pitches[i], input.rolls[i]);
            break;
        case Quaternion:
            tracker.SetOrientation(input.quats[i]);
            break;
        }
    }
    vec3 x, y, z;
    // Reads the final orientation back so that the loop's work has a visible result.
    tracker.GetOrientation(x, y, z);
    benchmark::DoNotOptimize(z);
}
// Four forms times two settings gives eight runs; a reverse value of 1 enables the modifiers.
BENCHMARK(OrientationInputPerSample)
    ->ArgNames({"form", "reverse"})
    ->ArgsProduct({{TwoAxes, DirectionRoll, HeadingPitchRoll, Quaternion}, {1, 0}});

} // namespace

BENCHMARK_MAIN();
