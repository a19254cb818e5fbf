// One frame of the standard GUI: every look of the shader set, made by the
// shader factory, drawn at least once by a widget of the component set (a
// menu bar with an open menu, a property sheet, a console with output, a
// frame, a pane, the pixel offset pane, a tool tip, a rubber band held in
// its drag and every button, label, box and bar variant). A frame is the
// kernel's frame clock (no time passing, so nothing animates), the manager's
// input dispatch (of devices sampled before, nothing changed since: the
// sampling is the kernel's), its sync with nothing to apply and its draw
// through a recording renderer. The anchor, timed in the same iterations,
// replays the calls that one frame made (recorded once, with their vertex
// buffers and texts prepared) into the same recording renderer, through the
// renderer interface as the manager calls it: what any GUI that draws this
// picture costs at least. The GUI aims at a frame of at
// most twice the anchor.
//
// The recorder here keeps its records from frame to frame and copies each
// call into the next one (the tests' recorder makes a new record per call,
// which allocates), so the frame's own allocations show.
//
// Counters: per_frame and anchor_per_frame in seconds, x_anchor = the
// frame's time / the anchor's, calls per frame, and the most heap
// allocations a frame made (a frame that allocates fails the benchmark).
// Run with --benchmark_repetitions=5 for medians.
#include "gui_cs0/checkbox.h"
#include "gui_cs0/combobox.h"
#include "gui_cs0/comboboxitem.h"
#include "gui_cs0/console.h"
#include "gui_cs0/controlgroupframe.h"
#include "gui_cs0/editbox.h"
#include "gui_cs0/horzseparator.h"
#include "gui_cs0/horztextseparator.h"
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/label.h"
#include "gui_cs0/logospinner.h"
#include "gui_cs0/menubar.h"
#include "gui_cs0/menuitem.h"
#include "gui_cs0/menupane.h"
#include "gui_cs0/menuseparator.h"
#include "gui_cs0/menutitle.h"
#include "gui_cs0/pixeloffsetcontrolpane.h"
#include "gui_cs0/propertyframe.h"
#include "gui_cs0/propertypage.h"
#include "gui_cs0/propertytab.h"
#include "gui_cs0/radiobutton.h"
#include "gui_cs0/rubberband.h"
#include "gui_cs0/scrollbar.h"
#include "gui_cs0/shadernames.h"
#include "gui_cs0/textbutton.h"
#include "gui_cs0/tooltip.h"
#include "gui_cs0/toplevelframe.h"
#include "gui_cs0/toplevelpane.h"
#include "qm_gui_ss0/shaderfactory.h"

#include "basetools/consolebuffers.h"
#include "dataobjects/sampleformat.h"
#include "dataobjects/signaloperationsmanager.h"
#include "gui/fonttexture.h"
#include "gui/manager.h"
#include "gui/messages.h"
#include "gui/stdfonts.h"
#include "gui/stdtiletextures.h"
#include "gui/tiletexture.h"
#include "support/contractfont.h"
#include "support/guiinput.h"
#include "support/guitestbed.h"
#include "support/recordingtextures.h"
#include "support/testvideorenderer.h"

#include "allocationcounter.h"
#include "anchoredtiming.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

using allocation_counter::g_allocations;

namespace
{

using namespace quillomard;
using namespace quillomard::gui_cs0;

// A GUI renderer that records every call into records it keeps, and can
// replay them.
class ReplayRecorder : public gui::Renderer
{
public:
    enum eOperation
    {
        e_op_begin,
        e_op_end,
        e_op_begin_interleaved,
        e_op_end_interleaved,
        e_op_depth,
        e_op_transform,
        e_op_colored,
        e_op_textured,
        e_op_text,
    };

    struct Record
    {
        eOperation operation = e_op_begin;
        gui::ePrimitiveType type = gui::e_pt_triangle_list;
        unsigned int count = 0;
        unsigned int first = 0;
        const gui::Texture* texture = nullptr;
        const gui::FontTexture* font = nullptr;
        std::vector<gui::VertexC> colored;
        std::vector<gui::VertexCT> textured;
        std::string text;
        gui::DrawTextParams textParams;
        DepthParams depth;
        mat4 transform;
    };

    explicit ReplayRecorder(VideoRenderer& owner) : Renderer(owner) { m_transform.SetIdentity(); }

    using Renderer::DrawText;

    // The next frame records from the first record on.
    void Rewind() { m_used = 0; }
    std::size_t GetNumRecords() const { return m_used; }
    const Record& GetRecord(std::size_t index) const { return m_records[index]; }

    void GetRendererParams(RendererParams& params) const override
    {
        params = RendererParams(true, false);
    }
    bool SetViewport(const ViewportParams&) override { return true; }
    void ClearBuffers(const ClearParams&) override {}
    void SetPixelParams(const PixelParams& params) override { m_pixel = params; }
    void GetPixelParams(PixelParams& params) const override { params = m_pixel; }
    void SetBaseDepthParams(const DepthParams& params) override { m_baseDepth = params; }
    void GetBaseDepthParams(DepthParams& params) const override { params = m_baseDepth; }
    bool QueryCreatesManagedResourcesOnly() override { return true; }
    video_renderer_objects::Texture2D* CreateResourceTexture2D(eSampleFormat format,
                                                               bool multiLevel, unsigned int height,
                                                               unsigned int width) override
    {
        return new testing_support::RecordingTexture2D(format, multiLevel, height, width);
    }
    bool IsInsideBeginEnd() override { return m_inside; }
    void Begin() override
    {
        Next(e_op_begin);
        m_inside = true;
        m_depth = m_baseDepth;
    }
    void End() override
    {
        Next(e_op_end);
        m_inside = false;
    }
    bool IsInsideBeginEndInterleaved() override { return m_interleaved; }
    void BeginInterleaved() override
    {
        Next(e_op_begin_interleaved);
        m_interleaved = true;
    }
    void EndInterleaved() override
    {
        Next(e_op_end_interleaved);
        m_interleaved = false;
    }
    void SetDepthParams(const DepthParams& params) override
    {
        Next(e_op_depth).depth = params;
        m_depth = params;
    }
    void GetDepthParams(DepthParams& params) const override { params = m_depth; }
    void SetTransform(const mat4& m) override
    {
        m_transform = m;
        Next(e_op_transform);
    }
    void GetTransform(mat4& m) const override { m = m_transform; }
    void DrawPrimitive(const gui::Texture& texture, const gui::VertexBufferCT& vertices,
                       gui::ePrimitiveType type, unsigned int count, unsigned int first) override
    {
        Record& record = Next(e_op_textured);
        record.type = type;
        record.count = count;
        record.first = first;
        record.texture = &texture;
        record.textured.assign(vertices.GetPointer(), vertices.GetPointer() + vertices.GetCount());
    }
    void DrawPrimitive(const gui::VertexBufferC& vertices, gui::ePrimitiveType type,
                       unsigned int count, unsigned int first) override
    {
        Record& record = Next(e_op_colored);
        record.type = type;
        record.count = count;
        record.first = first;
        record.colored.assign(vertices.GetPointer(), vertices.GetPointer() + vertices.GetCount());
    }
    void DrawText(const gui::FontTexture& font, unsigned int length, const char* chars,
                  const gui::DrawTextParams& params) override
    {
        Record& record = Next(e_op_text);
        record.font = &font;
        record.text.assign(chars, length);
        record.textParams = params;
    }

protected:
    void ConnectVideoSubsystem(VideoSubsystem&) override {}
    void DisconnectVideoSubsystem() override {}
    void CreateVideoResources(bool) override {}
    void ReleaseVideoResources(bool) override {}

private:
    Record& Next(eOperation operation)
    {
        if (m_used == m_records.size())
            m_records.emplace_back();
        Record& record = m_records[m_used++];
        record.operation = operation;
        record.transform = m_transform;
        return record;
    }

    std::vector<Record> m_records;
    std::size_t m_used = 0;
    bool m_inside = false;
    bool m_interleaved = false;
    mat4 m_transform;
    DepthParams m_depth;
    DepthParams m_baseDepth;
    PixelParams m_pixel;
};

// One frame's calls, ready to be made again: the vertices in buffers.
class Replay
{
public:
    explicit Replay(const ReplayRecorder& recorder)
    {
        for (std::size_t i = 0; i < recorder.GetNumRecords(); ++i)
        {
            const ReplayRecorder::Record& record = m_records.emplace_back(recorder.GetRecord(i));
            auto& colored = m_colored.emplace_back(std::make_unique<gui::VertexBufferC>(
                static_cast<unsigned int>(record.colored.size())));
            std::copy(record.colored.begin(), record.colored.end(), colored->GetPointer());
            auto& textured = m_textured.emplace_back(std::make_unique<gui::VertexBufferCT>(
                static_cast<unsigned int>(record.textured.size())));
            std::copy(record.textured.begin(), record.textured.end(), textured->GetPointer());
        }
    }

    // Makes the calls through the renderer interface, as every GUI must: the
    // renderer is chosen when the program starts.
    void Play(gui::Renderer& renderer) const
    {
        for (std::size_t i = 0; i < m_records.size(); ++i)
        {
            const ReplayRecorder::Record& r = m_records[i];
            switch (r.operation)
            {
            case ReplayRecorder::e_op_begin:
                renderer.Begin();
                break;
            case ReplayRecorder::e_op_end:
                renderer.End();
                break;
            case ReplayRecorder::e_op_begin_interleaved:
                renderer.BeginInterleaved();
                break;
            case ReplayRecorder::e_op_end_interleaved:
                renderer.EndInterleaved();
                break;
            case ReplayRecorder::e_op_depth:
                renderer.SetDepthParams(r.depth);
                break;
            case ReplayRecorder::e_op_transform:
                renderer.SetTransform(r.transform);
                break;
            case ReplayRecorder::e_op_colored:
                renderer.DrawPrimitive(*m_colored[i], r.type, r.count, r.first);
                break;
            case ReplayRecorder::e_op_textured:
                renderer.DrawPrimitive(*r.texture, *m_textured[i], r.type, r.count, r.first);
                break;
            case ReplayRecorder::e_op_text:
                renderer.DrawText(*r.font, static_cast<unsigned int>(r.text.size()), r.text.data(),
                                  r.textParams);
                break;
            }
        }
    }

private:
    // Copies: the recorder records into its own again.
    std::vector<ReplayRecorder::Record> m_records;
    std::vector<std::unique_ptr<gui::VertexBufferC>> m_colored;
    std::vector<std::unique_ptr<gui::VertexBufferCT>> m_textured;
};

class BenchVideoRenderer : public testing_support::TestVideoRenderer
{
public:
    BenchVideoRenderer() : TestVideoRenderer(false)
    {
        AttachGUIRenderer(*new ReplayRecorder(*this));
    }
    ReplayRecorder& Recorder() { return static_cast<ReplayRecorder&>(GetGUIRenderer()); }
};

gui::Component& Place(gui::Component& widget, float x, float y)
{
    widget.SetPosition(x, y);
    return widget;
}

std::string Look(eShader slot)
{
    return DefaultShaderName(slot);
}

// Every widget and part of the set, each with its standard look; the
// button, label and check-box variants that the composite widgets do not
// show are named explicitly.
void BuildStandardGUI(gui::MessageHandler& target)
{
    using gui::Button;
    float x = 10.0f;
    for (eShader slot : {e_shader_label_static, e_shader_label_active, e_shader_label_link,
                         e_shader_overlay_label_static})
    {
        Place(*new Label(nullptr, nullptr, 0, "Label"), x, 40).SetShaderName(Look(slot));
        x += 60.0f;
    }
    x = 10.0f;
    for (eShader slot :
         {e_shader_text_button_press, e_shader_text_button_push, e_shader_text_button_toggle,
          e_shader_top_level_frame_text_button_push, e_shader_top_level_frame_text_button_toggle,
          e_shader_overlay_text_button_press, e_shader_overlay_text_button_push,
          e_shader_overlay_text_button_toggle})
    {
        auto& button = *new TextButton(nullptr, &target, 0, Button::e_s_toggle, 0, "Text");
        button.SetOn(slot == e_shader_text_button_toggle, false);
        Place(button, x, 70).SetShaderName(Look(slot));
        x += 60.0f;
    }
    x = 10.0f;
    for (eShader slot :
         {e_shader_icon_button_press, e_shader_icon_button_push, e_shader_icon_button_toggle,
          e_shader_menu_bar_icon_button_bar_control, e_shader_pixel_offset_control_pane_icon_button,
          e_shader_top_level_frame_icon_button_push, e_shader_top_level_frame_icon_button_toggle,
          e_shader_top_level_pane_icon_button, e_shader_overlay_icon_button_press,
          e_shader_overlay_icon_button_push, e_shader_overlay_icon_button_toggle})
    {
        Place(*new IconButton(nullptr, &target, 0, Button::e_s_command_at_release, 0,
                              gui::std_tile_textures::MakeTileParams(0)),
              x, 100)
            .SetShaderName(Look(slot));
        x += 30.0f;
    }
    Place(*new CheckBox, 10, 130);
    Place(*new CheckBox, 40, 130).SetShaderName(Look(e_shader_overlay_check_box));
    Place(*new RadioButton(nullptr, nullptr, 0, 1), 70, 130);
    auto& edit = *new EditBox;
    edit.SetText("Edit me");
    Place(edit, 100, 130);
    auto& combo = *new ComboBox;
    for (const char* item : {"Red", "Green", "Blue"})
        combo.AddItem(new ComboBoxItem(item));
    combo.SelectItem(1u);
    Place(combo, 260, 130);
    Place(*new ScrollBar(nullptr, nullptr, 0, true), 420, 130);
    Place(*new HorzSeparator, 10, 170);
    Place(*new HorzTextSeparator(nullptr, "Caption"), 10, 180);
    auto& group = *new ControlGroupFrame(nullptr, "Group");
    Place(group, 10, 210).SetSize(160, 48);
    auto& spinner = *new LogoSpinner;
    spinner.SetTileParams(gui::std_tile_textures::MakeTileParams(16));
    Place(spinner, 180, 210);

    // A menu bar opened on its first title, with an item, a separator and
    // its close button.
    auto& bar = *new MenuBar;
    bar.SetMenuBarSubcomponentLayout(true);
    for (const char* title : {"File", "View"})
        new MenuPane(*new MenuTitle(&bar, title));
    auto& file = static_cast<MenuTitle&>(bar.GetChild(1));
    auto& pane = static_cast<MenuPane&>(file.GetChild(0));
    new MenuItem(&pane, &target, 0, "Open");
    new MenuSeparator(&pane);
    new MenuItem(&pane, &target, 0, "Close", MenuItem::e_s_check);
    for (unsigned int i = 1; i < bar.GetNumChildren(); ++i)
        static_cast<MenuTitle&>(bar.GetChild(i)).SetTitleOpened(true);
    file.SetTitleActive(true);

    auto& sheet = *new PropertyFrame;
    Place(sheet, 480, 40).SetSize(200, 140);
    for (const char* caption : {"Main", "Video"})
        new PropertyPage(new PropertyTab(&sheet, nullptr, 0, caption));
    static_cast<PropertyTab&>(sheet.GetChild(0)).Select();

    auto& frame = *new TopLevelFrame("Frame");
    Place(frame, 480, 200).SetSize(200, 120);
    frame.ShowTopLevel(true, false);
    auto& topLevelPane = *new TopLevelPane("Pane");
    Place(topLevelPane, 700, 200).SetSize(160, 100);
    topLevelPane.ShowTopLevel(true, false);

    auto& console = *new Console;
    Place(console, 10, 330).SetSize(460, 300);
    console.SetTextHeight(16);
    console.ShowTopLevel(true, false);

    auto& pixels = *new PixelOffsetControlPane;
    pixels.ShowTopLevel(true, false);

    auto& toolTip = *new ToolTip;
    toolTip.SetText("A tool tip");
    toolTip.Show(vec2(700, 340), vec2(690, 330), vec2(40, 40));
}

// The look names of the visible branches (the console draws its output area
// with a look of its own).
void CollectShownLooks(const gui::Component& component, std::set<std::string>& looks)
{
    if (!component.IsVisible())
        return;
    looks.insert(component.GetShaderName());
    if (const auto* console = dynamic_cast<const Console*>(&component))
        looks.insert(console->GetOutputBgrShaderName());
    for (unsigned int i = 0; i < component.GetNumChildren(); ++i)
        CollectShownLooks(component.GetChild(i), looks);
}

// The slots whose look no shown widget names.
std::string MissingLooks(const gui::Manager& manager)
{
    std::set<std::string> looks;
    for (unsigned int i = 0; i < manager.GetNumTopLevelComponents(); ++i)
        CollectShownLooks(*manager.GetTopLevelComponent(i), looks);
    std::string missing;
    for (unsigned int slot = e_shader_dummy + 1; slot < e_shader_count; ++slot)
        if (looks.count(Look(eShader(slot))) == 0)
            missing += Look(eShader(slot)) + " ";
    return missing;
}

class IgnoringTarget : public gui::MessageHandler
{
protected:
    bool HandleMessage(gui::Message&) override { return true; }
};

void BM_StandardGUIFrameWithoutChanges(benchmark::State& state)
{
    IgnoringTarget target;
    SignalOperationsManager operations;
    BenchVideoRenderer renderer;
    testing_support::GUITestBed gui;
    gui::Manager& manager = gui.manager;
    // Owns the test kernel, whose console buffers the console shows.
    testing_support::GUIInput input(manager);
    input.mouse.SetCanDisplaySystemCursor(true);
    manager.RegisterFont(gui::std_fonts::FontName_Default, new testing_support::ContractFont);
    manager.RegisterFont(gui::std_fonts::FontName_Console, new testing_support::ContractFont);
    manager.RegisterTileTexture(gui::std_tile_textures::TileTextureName_Set0,
                                new gui::TileTexture(e_sf_A8R8G8B8, false, 128, 128, 4, 4));
    manager.OnWindowResize(1024, 768);
    manager.ConnectVideoRenderer(renderer);
    manager.CreateVideoResources(false);

    ConsoleOutputBuffer& output = input.kernel.GetConsoleBuffers()->GetOutputBuffer();
    output.Lock();
    char line[64];
    for (unsigned int i = 0; i < 100; ++i)
    {
        std::snprintf(line, sizeof line, "line %03u of the console's output\n", i);
        output.Append(line, i % 7);
    }
    output.Unlock();

    gui_ss0::ShaderFactory().CreateShaders();
    BuildStandardGUI(target);
    // A rubber band dragged from (220, 210) to (300, 260), the button held.
    input.Move(vec2(220, 210));
    input.Button(eMouseButton(0), true);
    input.Frame(0.0);
    (new Rubberband)->Begin(vec2(220, 210));
    input.Move(vec2(300, 260));

    ReplayRecorder& recorder = renderer.Recorder();
    // The devices were sampled with nothing changing since: the kernel's
    // sampling is no part of the GUI's frame.
    const auto guiFrame = [&]
    {
        recorder.Rewind();
        input.kernel.RunFrame(0.0);
        manager.DispatchInputEvents();
        manager.Draw();
    };
    // The first frames lay the GUI out and size the manager's lists, the
    // widgets' buffers and the recorder's records; the devices' last
    // samples see nothing change.
    for (int i = 0; i < 3; ++i)
    {
        input.Frame(0.0);
        guiFrame();
    }
    const std::string missing = MissingLooks(manager);
    if (!missing.empty())
        state.SkipWithError(("looks not shown: " + missing).c_str());
    const std::size_t calls = recorder.GetNumRecords();
    const Replay replay(recorder);
    // The interface the manager draws through, kept from the compiler's
    // sight so that it cannot make the replay's calls into inlined ones.
    gui::Renderer* guiRendererPointer = &renderer.GetGUIRenderer();
    benchmark::DoNotOptimize(guiRendererPointer);
    gui::Renderer& guiRenderer = *guiRendererPointer;
    const auto anchorFrame = [&]
    {
        recorder.Rewind();
        replay.Play(guiRenderer);
    };
    anchorFrame();

    const AnchoredTimes times = TimeAgainstAnchor(state, guiFrame, anchorFrame, g_allocations);
    if (recorder.GetNumRecords() != calls)
        state.SkipWithError("the frames made different calls");
    const double frames = static_cast<double>(state.iterations());
    state.counters["per_frame"] = benchmark::Counter(times.operationSeconds / frames);
    state.counters["anchor_per_frame"] = benchmark::Counter(times.anchorSeconds / frames);
    state.counters["x_anchor"] = benchmark::Counter(times.operationSeconds / times.anchorSeconds);
    state.counters["calls"] = static_cast<double>(calls);
    state.counters["allocations"] = static_cast<double>(times.mostAllocations);
    if (times.mostAllocations != 0)
        state.SkipWithError("a frame without changes allocated");
    manager.DeleteAllComponents();
    manager.ReleaseVideoResources(false);
    manager.DisconnectVideoRenderer();
}
BENCHMARK(BM_StandardGUIFrameWithoutChanges)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
