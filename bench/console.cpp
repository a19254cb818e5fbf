// Frames of the GUI console: 10,000 output lines in the kernel's console
// buffers, 40 of them visible. A frame is the manager's draw (its sync, then
// every component): the console locks the buffer, walks its visible lines,
// turns each into one glyph per character and hands it to the GUI renderer.
// The looks of the frame and the parts draw nothing and the renderer only
// counts glyphs, so the figure is the console's own work. The anchor, timed
// in the same iterations, hands the same 40 lines, prepared once, to the same
// renderer through the font: what any console draw costs at least.
//
// BM_ConsoleFrameWithoutChanges: nothing changed since the last frame (the
// console draws the glyphs it kept). BM_ConsoleFrameAfterNewOutput: lines
// were appended before each frame, untimed (one after each side of the last
// iteration; at the line limit, so the oldest go): the sync applies the change (the bars take the
// new count and the view follows the newest line) and the draw makes the shown lines' glyphs again.
//
// Counters: per_frame (the console's frame) and anchor_per_frame in seconds,
// x_anchor = the frame's time / the anchor's, glyphs per frame, and the most
// heap allocations a frame made (a frame that allocates fails the benchmark:
// the console keeps its glyph buffers from frame to frame). Run with
// --benchmark_repetitions=5 for medians.
#include "gui_cs0/console.h"
#include "gui_cs0/editbox.h"
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/scrollbar.h"
#include "gui_cs0/textbutton.h"
#include "gui_cs0/toplevelframe.h"

#include "basetools/consolebuffers.h"
#include "dataobjects/sampleformat.h"
#include "dataobjects/signaloperationsmanager.h"
#include "gui/font.h"
#include "gui/manager.h"
#include "gui/stdfonts.h"
#include "gui/stdtiletextures.h"
#include "gui/tiletexture.h"
#include "support/contractfont.h"
#include "support/guitestbed.h"
#include "support/recordingguirenderer.h"
#include "support/testkernel.h"
#include "support/testvideorenderer.h"

#include "allocationcounter.h"
#include "anchoredtiming.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

using allocation_counter::g_allocations;

namespace
{

using namespace quillomard;

constexpr unsigned int kLines = 10000;
constexpr unsigned int kVisibleLines = 40;
constexpr unsigned int kTextHeight = 16;
// Tall enough for 40 lines of 16 pixels below the title bar and above the
// command line, wide enough for every line.
constexpr float kConsoleWidth = 800.0f;
constexpr float kConsoleHeight = 708.0f;

// A look of a widget kind that draws nothing.
template <class Widget>
class PlainLook : public Widget::Shader
{
public:
    explicit PlainLook(const std::string& name) : Widget::Shader(name)
    {
        this->SetTextAttributes(gui::BaseShader::DefaultTextAttributes());
    }
    void Shade(const gui::Component&, gui::Renderer&) const override {}
};

class PlainOutputLook : public gui_cs0::Console::OutputBgrShader
{
public:
    PlainOutputLook() : OutputBgrShader("cs0/Console/OutputBgr") {}
    void Shade(const gui::Component&, gui::Renderer&) const override {}
};

// Counts the glyphs it is asked to draw and records nothing else of text.
class GlyphCountingRenderer : public testing_support::RecordingGUIRenderer
{
public:
    using RecordingGUIRenderer::DrawText;
    using RecordingGUIRenderer::RecordingGUIRenderer;
    long glyphs = 0;

    void DrawText(const gui::FontTexture&, unsigned int length, const char* chars,
                  const gui::DrawTextParams&) override
    {
        glyphs += length;
        benchmark::DoNotOptimize(chars);
    }
};

class BenchVideoRenderer : public testing_support::TestVideoRenderer
{
public:
    BenchVideoRenderer() : TestVideoRenderer(false)
    {
        AttachGUIRenderer(*new GlyphCountingRenderer(*this));
    }
    GlyphCountingRenderer& Counter()
    {
        return static_cast<GlyphCountingRenderer&>(GetGUIRenderer());
    }
};

// The console over the kernel's buffers, its looks and renderer, and the
// anchor's lines.
class ConsoleBench
{
public:
    ConsoleBench()
    {
        gui::Manager& manager = gui.manager;
        manager.RegisterFont(gui::std_fonts::FontName_Default, new testing_support::ContractFont);
        manager.RegisterFont(gui::std_fonts::FontName_Console, new testing_support::ContractFont);
        // The frame's buttons show tiles of the standard tile texture.
        manager.RegisterTileTexture(gui::std_tile_textures::TileTextureName_Set0,
                                    new gui::TileTexture(e_sf_A8R8G8B8, false, 128, 128, 4, 4));
        manager.OnWindowResize(1024, 768);
        renderer.Counter().createTextures = true;
        manager.ConnectVideoRenderer(renderer);
        manager.CreateVideoResources(false);
        new PlainLook<gui_cs0::TopLevelFrame>("cs0/TopLevelFrame");
        new PlainLook<gui_cs0::IconButton>("cs0/TopLevelFrame/IconButton.FrameControl.Push");
        new PlainLook<gui_cs0::TextButton>("cs0/TopLevelFrame/TextButton.FrameControl.Push");
        new PlainLook<gui_cs0::EditBox>("cs0/Console/EditBox");
        new PlainLook<gui_cs0::ScrollBar>("cs0/Console/ScrollBar");
        new PlainOutputLook;

        ConsoleBuffers& buffers = *kernel.GetConsoleBuffers();
        buffers.SetMaxOutputLines(kLines);
        output.Lock();
        for (unsigned int i = 0; i < kLines; ++i)
            AppendLine();
        output.Unlock();

        console = new gui_cs0::Console;
        console->SetSize(kConsoleWidth, kConsoleHeight);
        console->SetTextHeight(kTextHeight);
        console->ShowTopLevel(true, true);
        manager.SyncObjectStates();

        // The anchor's lines: those the console shows.
        output.Lock();
        const unsigned int first = console->GetVertScrollBar().GetScrollPosition();
        for (unsigned int i = first; i < first + kVisibleLines && i < output.GetNumLines(); ++i)
            shown.push_back(output.GetLine(i));
        output.Unlock();
        text.metrics = console->GetDrawParams().textAttributes.metrics;
    }
    ~ConsoleBench()
    {
        gui.manager.ReleaseVideoResources(false);
        gui.manager.DisconnectVideoRenderer();
    }
    ConsoleBench(const ConsoleBench&) = delete;
    ConsoleBench& operator=(const ConsoleBench&) = delete;

    bool ShowsAllLines() const { return console->GetOutputRows() == kVisibleLines; }

    // One numbered output line of about 60 characters; the caller holds the
    // output's lock.
    void AppendLine()
    {
        char line[96];
        std::snprintf(line, sizeof line, "line %05u: the quick brown fox jumps over the lazy dog\n",
                      m_appended % 100000);
        output.Append(line, m_appended % 7);
        ++m_appended;
    }

    // The same under the output's lock, as a line of output arrives.
    void AppendLockedLine()
    {
        output.Lock();
        AppendLine();
        output.Unlock();
    }

    void ConsoleFrame()
    {
        renderer.Counter().calls.clear();
        gui.manager.Draw();
    }

    void AnchorFrame()
    {
        GlyphCountingRenderer& counter = renderer.Counter();
        const gui::Font& font = *gui.manager.GetFont(gui::std_fonts::FontName_Console);
        counter.Begin();
        for (const std::string& s : shown)
        {
            font.DrawText(counter, static_cast<unsigned int>(s.size()), s.data(), text);
            text.position.y += static_cast<float>(kTextHeight);
        }
        counter.End();
        text.position.y = 0.0f;
    }

    // The frames timed against the anchor, with settle run untimed before and
    // after each frame; reports the counters.
    template <class Settle>
    AnchoredTimes Measure(benchmark::State& state, Settle&& settle)
    {
        GlyphCountingRenderer& counter = renderer.Counter();
        // The first frames size the manager's lists, the recorder's calls and
        // the console's glyph buffer.
        for (int i = 0; i < 3; ++i)
        {
            settle();
            ConsoleFrame();
            AnchorFrame();
        }
        long glyphs = 0;
        const AnchoredTimes times = TimeAgainstAnchor(
            state,
            [&]
            {
                const long glyphsBefore = counter.glyphs;
                ConsoleFrame();
                glyphs += counter.glyphs - glyphsBefore;
            },
            [this] { AnchorFrame(); }, g_allocations, settle);
        const double frames = static_cast<double>(state.iterations());
        state.counters["per_frame"] = benchmark::Counter(times.operationSeconds / frames);
        state.counters["anchor_per_frame"] = benchmark::Counter(times.anchorSeconds / frames);
        state.counters["x_anchor"] =
            benchmark::Counter(times.operationSeconds / times.anchorSeconds);
        state.counters["glyphs"] = static_cast<double>(glyphs) / frames;
        state.counters["allocations"] = static_cast<double>(times.mostAllocations);
        return times;
    }

private:
    SignalOperationsManager m_operations;
    // Before the manager, which deletes the console that observes its buffers.
    testing_support::TestKernel kernel;
    testing_support::GUITestBed gui;
    BenchVideoRenderer renderer;
    ConsoleOutputBuffer& output = kernel.GetConsoleBuffers()->GetOutputBuffer();
    gui_cs0::Console* console = nullptr;
    std::vector<std::string> shown;
    gui::DrawTextParams text;
    unsigned int m_appended = 0;
};

void BM_ConsoleFrameWithoutChanges(benchmark::State& state)
{
    ConsoleBench bench;
    if (!bench.ShowsAllLines())
        state.SkipWithError("the console does not show 40 lines");
    const AnchoredTimes times = bench.Measure(state, [] {});
    if (times.mostAllocations != 0)
        state.SkipWithError("a frame without changes allocated");
}
BENCHMARK(BM_ConsoleFrameWithoutChanges)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ConsoleFrameAfterNewOutput(benchmark::State& state)
{
    ConsoleBench bench;
    if (!bench.ShowsAllLines())
        state.SkipWithError("the console does not show 40 lines");
    const AnchoredTimes times = bench.Measure(state, [&bench] { bench.AppendLockedLine(); });
    if (times.mostAllocations != 0)
        state.SkipWithError("a frame after new output allocated");
}
BENCHMARK(BM_ConsoleFrameAfterNewOutput)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
