// Font textures as the start-up builds them: both standard fonts (ASCII
// subset, 512 x 256, one level) made, measured and registered with the GUI
// manager, then with their renderer textures made at the manager's sync (the
// glyphs are rendered a second time for the upload); and one 1024 x 1024
// font texture of all 256 codes (64-texel cells) made and measured, and
// uploaded. Glyphs come from the generic monospaced face for families the
// system lacks (Tahoma, Lucida Console) and from DejaVu Sans for the large one.
#include "dataobjects/signaloperationsmanager.h"
#include "gui/fonttexture.h"
#include "gui/manager.h"
#include "gui/stdfonts.h"
#include "support/guitestbed.h"
#include "support/testvideorenderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

namespace
{

using namespace quillomard;
using namespace quillomard::gui;

void RegisterStandardFonts(std::ostream& log)
{
    std_fonts::RegisterFont_Default(log, true, 512, false, std_fonts::FontName_Default);
    std_fonts::RegisterFont_Console(log, true, 512, false, std_fonts::FontName_Console);
}

void BM_StandardFonts_512_MadeAndMeasured(benchmark::State& state)
{
    SignalOperationsManager operations;
    testing_support::GUITestBed gui;
    std::ostringstream log;
    for (auto _ : state)
        RegisterStandardFonts(log);
}

void BM_StandardFonts_512_MadeMeasuredAndUploaded(benchmark::State& state)
{
    SignalOperationsManager operations;
    testing_support::TestVideoRenderer videoRenderer;
    videoRenderer.Recorder().createTextures = true;
    testing_support::GUITestBed gui;
    gui.manager.ConnectVideoRenderer(videoRenderer);
    gui.manager.CreateVideoResources(false);
    std::ostringstream log;
    for (auto _ : state)
    {
        RegisterStandardFonts(log);
        gui.manager.SyncObjectStates();
    }
    gui.manager.DisconnectVideoRenderer();
}

FontTexture::CreationParams Large()
{
    FontTexture::CreationParams p;
    p.family = "DejaVu Sans";
    p.asciiSubsetOnly = false;
    p.textureWidth = 1024;
    p.textureMultiLevel = false;
    return p;
}

void BM_FontTexture_1024_MadeAndMeasured(benchmark::State& state)
{
    SignalOperationsManager operations;
    const FontTexture::CreationParams p = Large();
    for (auto _ : state)
    {
        const std::unique_ptr<FontTexture> font(FontTexture::CreateFontTexture(p));
        benchmark::DoNotOptimize(font.get());
    }
}

void BM_FontTexture_1024_Uploaded(benchmark::State& state)
{
    SignalOperationsManager operations;
    testing_support::TestVideoRenderer videoRenderer;
    videoRenderer.Recorder().createTextures = true;
    const std::unique_ptr<FontTexture> font(FontTexture::CreateFontTexture(Large()));
    for (auto _ : state)
        font->CreateVideoRendererResource(videoRenderer);
    font->ReleaseVideoRendererResource();
}

BENCHMARK(BM_StandardFonts_512_MadeAndMeasured)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandardFonts_512_MadeMeasuredAndUploaded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontTexture_1024_MadeAndMeasured)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontTexture_1024_Uploaded)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
