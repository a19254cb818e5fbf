// The video configuration dialog against the test kernel: two usable
// renderers with their profiles, the first one active on the test video
// subsystem. The item texts and ids of the selectors, the labels, looks,
// tool tips and sizes with and without developer mode; what is preselected
// for the active configuration; what Apply asks of the kernel (nothing,
// UpdateVSync on the active renderer, or a reconfiguration); the lists the
// switches filter; dynamic vsync; and item ids that name nothing.
#include "gui_cs0/videoconfigdialog.h"

#include "basetools/libraryinfo.h"
#include "framework/videoprofile.h"
#include "framework/videorenderer.h"
#include "framework/videorendererinfo.h"
#include "gui_cs0/comboboxitem.h"
#include "gui_cs0/framecommands.h"
#include "gui_cs0/textbutton.h"
#include "kernelwidgettest.h"
#include "support/testvideorenderer.h"
#include "support/testvideosubsystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::TestVideoRenderer;
using Texts = std::vector<std::string>;

namespace
{

// The parts of the work area, in the order the dialog makes them.
enum eVideoPart : unsigned int
{
    // Part passes these values straight to GetChild on the dialog's work area, so they are child
    // indices that start at 0: the renderer selector is 3 and the mode selector is 13. A control
    // added, dropped or moved in the dialog shifts the later ones, and the same change has to be
    // made here.
    e_vd_renderer_separator,
    e_vd_hardware_label,
    e_vd_hardware,
    e_vd_renderer,
    e_vd_display_separator,
    e_vd_mode_label,
    e_vd_refresh_label,
    e_vd_fullscreen_label,
    e_vd_vsync_label,
    e_vd_triple_label,
    e_vd_fullscreen,
    e_vd_vsync,
    e_vd_triple,
    e_vd_mode,
    e_vd_refresh,
    // From here to the end of the list the parts are visible in developer mode only. They exist in
    // the other mode too, so the indices hold in both.
    e_vd_developer_separator,
    e_vd_buffers_label,
    e_vd_tnl_label,
    e_vd_resizable_label,
    e_vd_pure_label,
    e_vd_alpha_label,
    e_vd_resizable,
    e_vd_pure,
    e_vd_alpha,
    e_vd_frame_buffer,
    e_vd_vertex_processing,
};

// A frame buffer of the profile: windowed or fullscreen, hardware or not,
// with that many back buffers, depth and stencil, and accumulation bits.
FrameBufferConfig Buffer(bool fullscreen, bool hardware, unsigned int backBuffers,
                         unsigned int depth = 24, unsigned int stencil = 8,
                         unsigned int accumulation = 0)
{
    return FrameBufferConfig(fullscreen, hardware, backBuffers, depth, stencil, accumulation);
}

// The order of the entries matters, because the item ids the tests expect are positions in it. Six
// modes give four items in the mode selector: entries that differ only in frequency share one, so
// 640 x 480 x 32 at 75 and at 60 Hz is item 0, and 800 x 600 x 16 is item 3.
VideoProfile ActiveProfile()
{
    VideoProfile profile;
    for (const DisplayModeConfig& mode :
         {DisplayModeConfig(640, 480, 32, 75), DisplayModeConfig(640, 480, 32, 60),
          DisplayModeConfig(800, 600, 32, 60), DisplayModeConfig(800, 600, 32, 85),
          DisplayModeConfig(1024, 768, 32, 60), DisplayModeConfig(800, 600, 16, 60)})
        profile.Add(mode);
    // The ids of the frame buffer selector are positions in this list. Windowed hardware with one
    // back buffer matches 0 and 1, fullscreen hardware with one matches 2 and with two 3, windowed
    // software matches 4, and windowed hardware with two back buffers matches 5, the only entry
    // with accumulation bits.
    for (const FrameBufferConfig& buffer :
         {Buffer(false, true, 1), Buffer(false, true, 1, 16, 0), Buffer(true, true, 1),
          Buffer(true, true, 2), Buffer(false, false, 1), Buffer(false, true, 2, 24, 8, 16)})
        profile.Add(buffer);
    profile.BuildPostProcess();
    return profile;
}

// One mode and one buffer, so that changing to this renderer visibly shortens the lists.
VideoProfile OtherProfile()
{
    VideoProfile profile;
    // With the frequency 0 the refresh selector ends up on "Default" for this mode.
    profile.Add(DisplayModeConfig(640, 480, 32, 0));
    profile.Add(Buffer(false, true, 1));
    return profile;
}

// The configuration the profile's first entries make: 800 x 600 x 32 at 60
// Hz, windowed, the default frame buffer and hints.
VideoConfig ActiveConfig()
{
    // Frame buffer and hints stay as the constructor leaves them. The tests rely on what that
    // gives: hardware, windowed, one back buffer, 24.8 depth and stencil, vertical sync and pure
    // device on, destination alpha off.
    VideoConfig config;
    config.DisplayMode = DisplayModeConfig(800, 600, 32, 60);
    return config;
}

// Registers both renderers with the test kernel but makes neither active; that is left to
// Activate, which Open calls before it makes the dialog. A test that needs a dialog without an
// active renderer makes the dialog itself.
class VideoConfigDialogTest : public testing_support::KernelWidgetTest
{
protected:
    // The order of the two calls fixes the renderer ids: the test renderer is 0 and the other one
    // 1. ActiveInfo reads the member active, which is already set here because member initialisers
    // run before the constructor's body.
    VideoConfigDialogTest()
    {
        kernel.AddVideoRenderer(ActiveInfo());
        kernel.AddVideoRenderer(
            VideoRendererInfo(PluginInfo(library_info::LibraryVersion(), PluginType_VideoRenderer,
                                         "Std.VideoRenderer.Other", PluginVersion(), "", "", ""),
                              "VideoRendererOther", OtherProfile()));
    }
    ~VideoConfigDialogTest() override
    {
        // The dialogs go first, while the kernel, the renderer and the video window they were
        // opened on still exist.
        manager.DeleteAllComponents();
        // The setting is static and so outlives the test; without this a test that switches it
        // would change the start of the next one.
        VideoRenderer::EnableDynamicVSyncUpdate(m_dynamicVSync);
        // A test may end without having called Activate, and then there is no connection to undo
        // and no window to destroy.
        if (kernel.GetActiveVideoRendererPtr() == nullptr)
            return;
        // The steps of Activate in reverse: the kernel lets go of the renderer, the renderer of
        // the subsystem, and only then does the window go.
        kernel.SetActiveVideoRenderer(nullptr);
        testing_support::TestKernel::VideoRenderer_DisconnectVideoSubsystem(*active);
        subsystem.DestroyVideoWindow();
    }

    VideoRendererInfo ActiveInfo() const
    {
        // Made anew for each call from the same plugin info and profile, so the entry registered
        // in the constructor and the info set on activation agree.
        return VideoRendererInfo(active->GetPluginInfo(), "VideoRendererTest", ActiveProfile());
    }
    // The test renderer active with the configuration.
    void Activate(const VideoConfig& config)
    {
        // Tests that loop over cases open a dialog for each one. The renderer must leave the
        // window of the previous case, and that window must go, before one with the new
        // configuration is created.
        if (kernel.GetActiveVideoRendererPtr() != nullptr)
        {
            testing_support::TestKernel::VideoRenderer_DisconnectVideoSubsystem(*active);
            subsystem.DestroyVideoWindow();
        }
        // The window carries the configuration, so it has to exist before the renderer is
        // connected, and the renderer is connected before the kernel names it active.
        subsystem.CreateVideoWindow(config, false);
        testing_support::TestKernel::VideoRenderer_ConnectVideoSubsystem(*active, subsystem);
        kernel.SetActiveVideoRenderer(active.get());
        kernel.SetActiveVideoRendererInfo(ActiveInfo(), ActiveProfile());
    }
    // A dialog for the active renderer, shown at (20, 20), active and laid out.
    VideoConfigDialog& Open(const VideoConfig& config = ActiveConfig())
    {
        // Done before the dialog is made, so that the dialog finds an active renderer and its
        // configuration when it fills its selectors.
        Activate(config);
        auto& dialog = Make<VideoConfigDialog>();
        dialog.SetPosition(20, 20);
        ShowActive(dialog);
        return dialog;
    }

    static gui::Component& Part(VideoConfigDialog& dialog, eVideoPart part)
    {
        // Child 2 of the dialog is the work area; child 1 is the standard row that Row reads.
        return dialog.GetChild(2).GetChild(part);
    }
    static ComboBox& Box(VideoConfigDialog& dialog, eVideoPart part)
    {
        // The cast is unchecked: the part must be one of the selectors, since a caption or a
        // switch would be read as the wrong type.
        return static_cast<ComboBox&>(Part(dialog, part));
    }
    static CheckBox& Switch(VideoConfigDialog& dialog, eVideoPart part)
    {
        // Unchecked as in Box, here for the parts that are check boxes.
        return static_cast<CheckBox&>(Part(dialog, part));
    }
    // The standard row: the separator, Apply, OK, Cancel, then the
    // dynamic-vsync caption and box.
    static gui::Component& Row(VideoConfigDialog& dialog, unsigned int index)
    {
        return dialog.GetChild(1).GetChild(index);
    }
    static Texts Items(const ComboBox& box)
    {
        // Text and id are joined, as in "60#0", so that one comparison covers the texts, the ids,
        // their order and the length of the list.
        Texts items;
        for (unsigned int i = 0; i < box.GetNumItems(); ++i)
            items.push_back(box.GetItem(i).GetText() + "#" +
                            std::to_string(box.GetItem(i).GetID()));
        return items;
    }
    static std::string Selected(const ComboBox& box)
    {
        // A box without a selection, such as an empty one, gives "none" instead of a null
        // dereference.
        return box.GetSelectedItem() != nullptr ? box.GetSelectedItem()->GetText() : "none";
    }
    // A press near the box's left end: the next item, and its command.
    void Next(ComboBox& box)
    {
        const vec2 at = box.GetAbsolutePosition() + vec2(5, box.GetSize().y * 0.5f);
        input.Press(kLeft, at);
        input.Release(kLeft, at);
    }
    void Apply(VideoConfigDialog& dialog)
    {
        // The command goes to the dialog itself and not through the button, so it arrives even
        // while Apply is disabled. That lets a test check that the dialog asks for nothing by its
        // own decision.
        gui::Message_Command apply(e_fc_apply);
        dialog.SendMessageToSelf(apply);
    }

    // The order of these members counts: active is created by descriptor, so descriptor must be
    // declared before it. Destruction runs the other way, and the renderer goes before its
    // descriptor and the subsystem.
    testing_support::TestVideoSubsystem subsystem;
    testing_support::TestVideoRendererDescriptor descriptor;
    std::unique_ptr<TestVideoRenderer> active{descriptor.Create()};

private:
    // Read while the fixture is constructed, before a test body can change the setting; the
    // destructor puts this value back.
    bool m_dynamicVSync = VideoRenderer::IsEnabledDynamicVSyncUpdate();
};

TEST_F(VideoConfigDialogTest, TheSelectorsListTheVideoModelAndTheLabelsReadAsWritten)
{
    VideoConfigDialog& dialog = Open();
    EXPECT_EQ(dialog.GetTitleText(), "Video Configuration");
    EXPECT_EQ(Items(Box(dialog, e_vd_renderer)),
              (Texts{"Std.VideoRenderer.Test#0", "Std.VideoRenderer.Other#1"}));
    EXPECT_EQ(Items(Box(dialog, e_vd_mode)), (Texts{"640 x 480 x 32#0", "800 x 600 x 32#1",
                                                    "1024 x 768 x 32#2", "800 x 600 x 16#3"}));
    // The ids are positions among the frequencies of the selected mode, here 60 and 85 for 800 x
    // 600 x 32. "Default" stands for no particular frequency and has -1, which cannot be such a
    // position.
    EXPECT_EQ(Items(Box(dialog, e_vd_refresh)), (Texts{"Default#-1", "60#0", "85#1"}));
    // Only the buffers that fit the switches are listed: windowed, hardware, one back buffer. The
    // text gives the colour bits, then depth and stencil, then the accumulation bits.
    EXPECT_EQ(Items(Box(dialog, e_vd_frame_buffer)),
              (Texts{"8.8.8.8 / 24.8 / 0.0.0.0#0", "8.8.8.8 / 16.0 / 0.0.0.0#1"}));
    EXPECT_EQ(Items(Box(dialog, e_vd_vertex_processing)),
              (Texts{"Default#0", "Software#1", "Mixed#2", "Hardware#3"}));

    const std::pair<eVideoPart, const char*> captions[] = {
        {e_vd_hardware_label, "Hardware"},     {e_vd_mode_label, "Mode:"},
        {e_vd_refresh_label, "Refresh:"},      {e_vd_fullscreen_label, "Fullscreen"},
        {e_vd_vsync_label, "VSync"},           {e_vd_triple_label, "TrippleBuffer"},
        {e_vd_buffers_label, "Buffers:"},      {e_vd_tnl_label, "TNL:"},
        {e_vd_resizable_label, "Resizable"},   {e_vd_pure_label, "PureDevice"},
        {e_vd_alpha_label, "EnableDestAlpha"},
    };
    for (const auto& [part, text] : captions)
        EXPECT_EQ(static_cast<Label&>(Part(dialog, part)).GetText(), text);
    const std::pair<eVideoPart, const char*> separators[] = {
        {e_vd_renderer_separator, "Renderer"},
        {e_vd_display_separator, "Display"},
        {e_vd_developer_separator, "Developer"}};
    for (const auto& [part, text] : separators)
    {
        EXPECT_EQ(static_cast<HorzTextSeparator&>(Part(dialog, part)).GetText(), text);
        EXPECT_EQ(Part(dialog, part).GetShaderName(), "cs0/HorzTextSeparator");
    }
    EXPECT_EQ(static_cast<Label&>(Row(dialog, 4)).GetText(), "DynamicVSync");
    EXPECT_EQ(static_cast<Label&>(Row(dialog, 4)).GetBuddy(), &Row(dialog, 5));
    EXPECT_EQ(Row(dialog, 5).GetToolTipText(), "Enable dynamic\nvsync update");
    EXPECT_EQ(Row(dialog, 5).GetSize(), vec2(14, 14));
    EXPECT_EQ(static_cast<Label&>(Part(dialog, e_vd_vsync_label)).GetBuddy(),
              &Part(dialog, e_vd_vsync));

    // The caption of a switch has the active look, since a click on it can act on its buddy; the
    // caption of the mode selector is static.
    const std::pair<eVideoPart, const char*> looks[] = {
        {e_vd_mode_label, "cs0/Label.Static"},
        {e_vd_vsync_label, "cs0/Label.Active"},
        {e_vd_vsync, "cs0/CheckBox"},
        {e_vd_mode, "cs0/ComboBox"},
    };
    for (const auto& [part, look] : looks)
        EXPECT_EQ(Part(dialog, part).GetShaderName(), look) << part;
    const std::pair<eVideoPart, const char*> tips[] = {
        {e_vd_renderer, "Select video-renderer"},
        {e_vd_hardware, "Enable hardware rendering"},
        {e_vd_mode, "Select display mode\nor window size"},
        {e_vd_refresh, "Select refresh rate\n(fullscreen only)"},
        {e_vd_fullscreen, "Fullscreen/windowed"},
        {e_vd_triple, "Use tripple buffering"},
        {e_vd_vsync, "Use vertical synchronization (hint)"},
        {e_vd_frame_buffer, "Select frame-buffer configuration\n(RGBA / DepthStencil / AccumRGBA)"},
        {e_vd_vertex_processing, "Select vertex-processing mode (hint)"},
        {e_vd_resizable, "Enable window resize\n(windowed-mode only)"},
        {e_vd_pure, "Use pure-device mode (hint)"},
        {e_vd_alpha, "Enable fullscreen\ndestination alpha (hint)"},
    };
    for (const auto& [part, tip] : tips)
        EXPECT_EQ(Part(dialog, part).GetToolTipText(), tip) << part;
}

TEST_F(VideoConfigDialogTest, TheDeveloperControlsShowOnlyInDeveloperModeInATallerDialog)
{
    for (bool developer : {false, true})
    {
        SCOPED_TRACE(developer ? "developer" : "user");
        // Set before Open, because the dialog takes its size and the visibility of its parts from
        // the mode it is opened in.
        kernel.Params().DeveloperMode = developer;
        VideoConfigDialog& dialog = Open();
        for (eVideoPart part :
             {e_vd_developer_separator, e_vd_buffers_label, e_vd_tnl_label, e_vd_resizable_label,
              e_vd_pure_label, e_vd_alpha_label, e_vd_resizable, e_vd_pure, e_vd_alpha,
              e_vd_frame_buffer, e_vd_vertex_processing})
            EXPECT_EQ(Part(dialog, part).IsVisible(), developer) << part;
        EXPECT_TRUE(Part(dialog, e_vd_mode).IsVisible());
        // The developer part adds 90 to the height. The opening size is also the minimum, and the
        // maximum is 160 wider and 20 taller in both modes.
        EXPECT_EQ(dialog.GetSize(), developer ? vec2(580, 320) : vec2(580, 230));
        EXPECT_EQ(dialog.GetMinSize(), dialog.GetSize());
        EXPECT_EQ(dialog.GetMaxSize(), developer ? vec2(740, 340) : vec2(740, 250));
        // A mode's row: caption, selector, caption, selector; the switches below.
        EXPECT_LT(Part(dialog, e_vd_mode_label).GetAbsolutePosition().x,
                  Part(dialog, e_vd_mode).GetAbsolutePosition().x);
        EXPECT_LT(Part(dialog, e_vd_mode).GetAbsolutePosition().x,
                  Part(dialog, e_vd_refresh_label).GetAbsolutePosition().x);
        EXPECT_EQ(Part(dialog, e_vd_mode).GetAbsolutePosition().y,
                  Part(dialog, e_vd_refresh).GetAbsolutePosition().y);
        EXPECT_GT(Part(dialog, e_vd_fullscreen).GetAbsolutePosition().y,
                  Part(dialog, e_vd_mode).GetAbsolutePosition().y);
        // The dynamic-vsync box at the left end of the buttons' row.
        EXPECT_EQ(Row(dialog, 5).GetAbsolutePosition().x,
                  dialog.GetAbsolutePosition().x + dialog.CalcTLFWorkAreaOffset().x);
        EXPECT_LT(Row(dialog, 5).GetAbsolutePosition().x, Row(dialog, 4).GetAbsolutePosition().x);
        delete &dialog;
    }
}

TEST_F(VideoConfigDialogTest, WhatIsSelectedIsClosestToTheActiveConfiguration)
{
    struct Case
    {
        const char* what;
        VideoConfig active;
        const char* renderer;
        const char* mode;
        const char* refresh;
        const char* frameBuffer;
        Texts switches; // hardware, fullscreen, vsync, triple, resizable, pure, alpha
        const char* vertexProcessing;
    };
    // The height stays at 600, so 1000 and 700 wide give sizes that the profile does not have and
    // the dialog has to choose a near one.
    const auto config = [](unsigned int width, unsigned int bits, unsigned int refresh,
                           const FrameBufferConfig& buffer)
    {
        VideoConfig c = ActiveConfig();
        c.DisplayMode = DisplayModeConfig(width, 600, bits, refresh);
        c.FrameBuffer = buffer;
        return c;
    };
    VideoConfig hinted = ActiveConfig();
    // Each value differs from the default configuration: resizable on, and in the hints vertical
    // sync off, destination alpha on, pure device off, in that order. A hint the dialog failed to
    // read would show up as its default.
    hinted.Resizable = true;
    hinted.Hints = VideoHints(false, true, false, VideoHints::VertexProcessingMode_Mixed);
    // For 1000 at 32 bits, 1024 is too wide and 800 beats 640; 85 Hz is offered there and stays.
    // For 700 at 16 bits the only mode of that depth is 800 wide, so the first item, 640 x 480 x
    // 32, is taken. 70 Hz is neither 60 nor 85 and becomes "Default". Two back buffers turn the
    // triple switch on, and the fullscreen list then holds buffer 3 alone.
    const Case cases[] = {
        {"as active",
         ActiveConfig(),
         "Std.VideoRenderer.Test",
         "800 x 600 x 32",
         "60",
         "8.8.8.8 / 24.8 / 0.0.0.0",
         {"on", "off", "on", "off", "off", "on", "off"},
         "Default"},
        {"1000 wide: the widest mode not wider, of the same depth",
         config(1000, 32, 85, Buffer(false, true, 1, 16, 0)),
         "Std.VideoRenderer.Test",
         "800 x 600 x 32",
         "85",
         "8.8.8.8 / 16.0 / 0.0.0.0",
         {"on", "off", "on", "off", "off", "on", "off"},
         "Default"},
        {"no mode of the depth at most as wide: the first",
         config(700, 16, 0, Buffer(false, true, 1)),
         "Std.VideoRenderer.Test",
         "640 x 480 x 32",
         "Default",
         "8.8.8.8 / 24.8 / 0.0.0.0",
         {"on", "off", "on", "off", "off", "on", "off"},
         "Default"},
        {"a frequency not offered: Default",
         config(800, 32, 70, Buffer(false, true, 1)),
         "Std.VideoRenderer.Test",
         "800 x 600 x 32",
         "Default",
         "8.8.8.8 / 24.8 / 0.0.0.0",
         {"on", "off", "on", "off", "off", "on", "off"},
         "Default"},
        {"fullscreen with two back buffers",
         config(800, 32, 60, Buffer(true, true, 2)),
         "Std.VideoRenderer.Test",
         "800 x 600 x 32",
         "60",
         "8.8.8.8 / 24.8 / 0.0.0.0",
         {"on", "on", "on", "on", "off", "on", "off"},
         "Default"},
        {"software, windowed",
         config(800, 32, 60, Buffer(false, false, 1)),
         "Std.VideoRenderer.Test",
         "800 x 600 x 32",
         "60",
         "8.8.8.8 / 24.8 / 0.0.0.0",
         {"off", "off", "on", "off", "off", "on", "off"},
         "Default"},
        {"the hints",
         hinted,
         "Std.VideoRenderer.Test",
         "800 x 600 x 32",
         "60",
         "8.8.8.8 / 24.8 / 0.0.0.0",
         {"on", "off", "off", "off", "on", "off", "on"},
         "Mixed"},
    };
    kernel.Params().DeveloperMode = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        VideoConfigDialog& dialog = Open(c.active);
        EXPECT_EQ(Selected(Box(dialog, e_vd_renderer)), c.renderer);
        EXPECT_EQ(Selected(Box(dialog, e_vd_mode)), c.mode);
        EXPECT_EQ(Selected(Box(dialog, e_vd_refresh)), c.refresh);
        EXPECT_EQ(Selected(Box(dialog, e_vd_frame_buffer)), c.frameBuffer);
        Texts switches;
        // The order has to be that of Case::switches, because the two lists are compared position
        // by position.
        for (eVideoPart part : {e_vd_hardware, e_vd_fullscreen, e_vd_vsync, e_vd_triple,
                                e_vd_resizable, e_vd_pure, e_vd_alpha})
            switches.push_back(Switch(dialog, part).IsOn() ? "on" : "off");
        EXPECT_EQ(switches, c.switches);
        EXPECT_EQ(Selected(Box(dialog, e_vd_vertex_processing)), c.vertexProcessing);
        // Opened: OK, and Apply not before a change.
        EXPECT_TRUE(Row(dialog, 2).IsEnabled());
        EXPECT_FALSE(Row(dialog, 1).IsEnabled());
        delete &dialog;
    }
}

TEST_F(VideoConfigDialogTest,
       ApplyAsksNothingForNoChangeUpdateVSyncForVSyncAloneElseAReconfiguration)
{
    // Set here and not taken as found, as the setting is shared by the whole process; the vertical
    // sync step below is checked with it on.
    VideoRenderer::EnableDynamicVSyncUpdate(true);
    // The test clicks the pure-device switch and the frame buffer and vertex-processing selectors,
    // which are visible in developer mode only.
    kernel.Params().DeveloperMode = true;
    VideoConfigDialog& dialog = Open();
    // The dialog hands this code on with its request, and it comes back below as the flags of the
    // reconfiguration.
    dialog.SetVideoReconfigCode(7);
    // Activation may already have counted updates, so the checks compare with the count at this
    // point and not with zero.
    const unsigned int vsyncUpdates = kernel.VSyncUpdates();

    // Nothing has been changed yet and the button is disabled, so the command is sent directly.
    Apply(dialog);
    EXPECT_EQ(kernel.VideoReconfigRequests(), 0u);
    EXPECT_EQ(kernel.VSyncUpdates(), vsyncUpdates);

    // Vertical sync alone: straight to the active renderer, which tells the
    // kernel; the dialog shows what is now in force.
    Click(Switch(dialog, e_vd_vsync));
    EXPECT_TRUE(Row(dialog, 1).IsEnabled());
    Click(Row(dialog, 1));
    EXPECT_EQ(kernel.VideoReconfigRequests(), 0u);
    EXPECT_EQ(kernel.VSyncUpdates(), vsyncUpdates + 1);
    EXPECT_EQ(subsystem.vsyncChanges, 1u);
    EXPECT_FALSE(active->GetVideoConfig().Hints.VSync);
    EXPECT_FALSE(Switch(dialog, e_vd_vsync).IsOn());
    // The new value is in force, so the dialog has no change left to apply.
    EXPECT_FALSE(Row(dialog, 1).IsEnabled());

    // Another mode: a reconfiguration with the dialog's code, its frame
    // buffer from the list and its hints from the boxes.
    Next(Box(dialog, e_vd_mode));
    EXPECT_EQ(Selected(Box(dialog, e_vd_mode)), "1024 x 768 x 32");
    // The refresh list follows the selected mode, and 1024 x 768 x 32 has 60 Hz alone. The 60 Hz
    // selected for the previous mode is offered here as well and is kept, as the expected
    // configuration shows.
    EXPECT_EQ(Items(Box(dialog, e_vd_refresh)), (Texts{"Default#-1", "60#0"}));
    Click(Switch(dialog, e_vd_pure));
    Next(Box(dialog, e_vd_vertex_processing));
    Next(Box(dialog, e_vd_frame_buffer));
    Click(Row(dialog, 1));
    // Stops the test if no request came, since the lines below read what the kernel recorded of
    // it.
    ASSERT_EQ(kernel.VideoReconfigRequests(), 1u);
    EXPECT_EQ(kernel.VideoReconfigRenderer(), "Std.VideoRenderer.Test");
    EXPECT_EQ(kernel.VideoReconfigFlags(), 7u);
    VideoConfig expected(false);
    expected.DisplayMode = DisplayModeConfig(1024, 768, 32, 60);
    expected.FrameBuffer = Buffer(false, true, 1, 16, 0);
    // Vertical sync is off from the update above, destination alpha was never on, pure device was
    // switched off by the click, and one step from "Default" in the vertex-processing list is
    // "Software".
    expected.Hints = VideoHints(false, false, false, VideoHints::VertexProcessingMode_Software);
    EXPECT_TRUE(kernel.VideoReconfigConfig() == expected);

    // Another renderer: always a request, here by OK.
    Next(Box(dialog, e_vd_renderer));
    // Selecting a renderer fills the mode list from that renderer's own profile, here with its
    // single mode.
    EXPECT_EQ(Items(Box(dialog, e_vd_mode)), Texts{"640 x 480 x 32#0"});
    EXPECT_EQ(Selected(Box(dialog, e_vd_refresh)), "Default");
    // OK both sends the request and hides the dialog; Apply left it open.
    Click(Row(dialog, 2));
    ASSERT_EQ(kernel.VideoReconfigRequests(), 2u);
    EXPECT_EQ(kernel.VideoReconfigRenderer(), "Std.VideoRenderer.Other");
    EXPECT_FALSE(dialog.IsVisible());
}

TEST_F(VideoConfigDialogTest, TheSwitchesFilterTheFrameBuffersAndAnEmptyListDisablesOKAndApply)
{
    kernel.Params().DeveloperMode = true;
    VideoConfigDialog& dialog = Open();
    // Triple buffering asks for two back buffers; of the windowed hardware buffers only number 5
    // has them.
    Click(Switch(dialog, e_vd_triple));
    EXPECT_EQ(Items(Box(dialog, e_vd_frame_buffer)), Texts{"8.8.8.8 / 24.8 / 16.16.16.16#5"});
    // Fullscreen is added to hardware and two back buffers, which leaves number 3.
    Click(Switch(dialog, e_vd_fullscreen));
    EXPECT_EQ(Items(Box(dialog, e_vd_frame_buffer)), Texts{"8.8.8.8 / 24.8 / 0.0.0.0#3"});
    EXPECT_TRUE(Row(dialog, 1).IsEnabled());
    EXPECT_TRUE(Row(dialog, 2).IsEnabled());
    // The profile's one software buffer is windowed with a single back buffer, so fullscreen with
    // triple buffering matches nothing.
    Click(Switch(dialog, e_vd_hardware));
    EXPECT_EQ(Items(Box(dialog, e_vd_frame_buffer)), Texts{});
    EXPECT_FALSE(Row(dialog, 1).IsEnabled());
    EXPECT_FALSE(Row(dialog, 2).IsEnabled());
    // Sent past the disabled button: with no frame buffer to choose, the dialog itself must not
    // ask for anything.
    Apply(dialog);
    EXPECT_EQ(kernel.VideoReconfigRequests(), 0u);

    // The kernel's notice of a reconfiguration shows what is in force again.
    kernel.NotifyVideoReconfig();
    EXPECT_TRUE(Switch(dialog, e_vd_hardware).IsOn());
    EXPECT_FALSE(Switch(dialog, e_vd_triple).IsOn());
    // Back to windowed, hardware and one back buffer, which numbers 0 and 1 satisfy.
    EXPECT_EQ(Items(Box(dialog, e_vd_frame_buffer)).size(), 2u);
    EXPECT_FALSE(Row(dialog, 1).IsEnabled());
}

TEST_F(VideoConfigDialogTest, TheDynamicVSyncBoxSwitchesAllRenderersAtOnceAndLeavesApplyAlone)
{
    // Set before the dialog is opened, so that the box has a known value to show at first.
    VideoRenderer::EnableDynamicVSyncUpdate(false);
    VideoConfigDialog& dialog = Open();
    auto& box = static_cast<CheckBox&>(Row(dialog, 5));
    EXPECT_FALSE(box.IsOn());
    Click(box);
    EXPECT_TRUE(VideoRenderer::IsEnabledDynamicVSyncUpdate());
    // The setting takes effect with the click and is no part of the video configuration, so there
    // is nothing for Apply to do.
    EXPECT_FALSE(Row(dialog, 1).IsEnabled());
    // Its caption acts on it.
    Click(Row(dialog, 4));
    EXPECT_FALSE(VideoRenderer::IsEnabledDynamicVSyncUpdate());
    EXPECT_EQ(kernel.VideoReconfigRequests(), 0u);
}

TEST_F(VideoConfigDialogTest, WithoutAnActiveRendererOrWithItemsThatNameNothingNothingIsAsked)
{
    kernel.Params().DeveloperMode = true;
    // Made without Open, which would activate the renderer first.
    auto& dialog = Make<VideoConfigDialog>();
    ShowActive(dialog);
    for (eVideoPart part : {e_vd_renderer, e_vd_mode, e_vd_refresh, e_vd_frame_buffer})
        EXPECT_EQ(Box(dialog, part).GetNumItems(), 0u) << part;
    EXPECT_FALSE(Row(dialog, 2).IsEnabled());
    Apply(dialog);
    EXPECT_EQ(kernel.VideoReconfigRequests(), 0u);

    // The kernel's notice once a renderer is active fills the lists.
    Activate(ActiveConfig());
    kernel.NotifyVideoReconfig();
    EXPECT_EQ(Box(dialog, e_vd_renderer).GetNumItems(), 2u);
    EXPECT_TRUE(Row(dialog, 2).IsEnabled());

    // With a change to apply, an item whose id is past the kernel's
    // renderers, the profile's modes, the mode's frequencies or the
    // profile's buffers is passed over; without it the change is asked for.
    Click(Switch(dialog, e_vd_pure));
    // Each id is just outside or well outside its list: the mode in force has two frequencies, 0
    // and 1, the profile six buffers, 0 to 5, the vertex-processing list ends at 3, and the kernel
    // has two renderers, 0 and 1. The mode gets a negative id, so the lower bound is covered too.
    const std::pair<eVideoPart, int> ghosts[] = {{e_vd_refresh, 9},
                                                 {e_vd_frame_buffer, 6},
                                                 {e_vd_mode, -2},
                                                 {e_vd_vertex_processing, 4},
                                                 {e_vd_renderer, 2}};
    for (const auto& [part, id] : ghosts)
    {
        SCOPED_TRACE(part);
        ComboBox& box = Box(dialog, part);
        // Kept so that the real item can be selected again once the ghost is gone; otherwise the
        // next pass would not start from valid selections.
        const int selected = box.GetSelectedItemIndex();
        // The test never deletes the item itself: it hands it to the box and takes it out again
        // through DeleteItem.
        auto& ghost = *new ComboBoxItem("ghost", id);
        box.AddItem(ghost);
        box.SelectItem(ghost);
        Apply(dialog);
        EXPECT_EQ(kernel.VideoReconfigRequests(), 0u);
        box.DeleteItem(ghost);
        box.SelectItem(static_cast<unsigned int>(selected));
    }
    // The change of the pure-device switch is still waiting. That it is asked for now shows that
    // the ghosts alone held the requests back.
    Apply(dialog);
    EXPECT_EQ(kernel.VideoReconfigRequests(), 1u);

    // A renderer item that names none lists nothing and disables OK.
    Box(dialog, e_vd_renderer).AddItem(new ComboBoxItem("ghost", 2));
    // Two steps, from the test renderer over the other one to the ghost at the end. Unlike the
    // loop above, this goes through the mouse, so the selection's command reaches the dialog and
    // the lists are filled again.
    Next(Box(dialog, e_vd_renderer));
    Next(Box(dialog, e_vd_renderer));
    EXPECT_EQ(Selected(Box(dialog, e_vd_renderer)), "ghost");
    EXPECT_EQ(Box(dialog, e_vd_mode).GetNumItems(), 0u);
    EXPECT_FALSE(Row(dialog, 2).IsEnabled());
}

// A control the application deleted leaves its setting as it is in force:
// the renderer, the mode and the refresh rate of the active configuration,
// the switch's value; the controls left still fill, select and apply.
TEST_F(VideoConfigDialogTest, AControlTheApplicationDeletedKeepsItsSettingInForce)
{
    kernel.Params().DeveloperMode = true;
    VideoConfig inForce = ActiveConfig();
    // The opposite of the default, so the request below can only have this value if it was taken
    // from the active configuration.
    inForce.Hints.VSync = false;
    VideoConfigDialog& dialog = Open(inForce);
    // Taken before anything is deleted, because Part finds controls by index and deleting an
    // earlier control moves the later ones: pure is 22 and the frame buffer selector 24, both
    // behind the four that go.
    CheckBox& pure = Switch(dialog, e_vd_pure);
    ComboBox& frameBuffer = Box(dialog, e_vd_frame_buffer);
    gui::Component& apply = Row(dialog, 1);
    // From the last to the first, so that the places of the others stay.
    for (eVideoPart part : {e_vd_refresh, e_vd_mode, e_vd_vsync, e_vd_renderer})
        delete &Part(dialog, part);
    Sync();
    EXPECT_EQ(Items(frameBuffer),
              (Texts{"8.8.8.8 / 24.8 / 0.0.0.0#0", "8.8.8.8 / 16.0 / 0.0.0.0#1"}));
    // Read before the click, so the expected hint can be written as its opposite.
    const bool pureInForce = pure.IsOn();
    Click(pure);
    Next(frameBuffer);
    EXPECT_TRUE(apply.IsEnabled());
    Click(apply);
    ASSERT_EQ(kernel.VideoReconfigRequests(), 1u);
    EXPECT_EQ(kernel.VideoReconfigRenderer(), "Std.VideoRenderer.Test");
    VideoConfig expected(false);
    // Mode and frequency have no selector any more and are those in force; only the frame buffer,
    // moved on from item 0 to item 1, and the pure-device hint come from controls.
    expected.DisplayMode = DisplayModeConfig(800, 600, 32, 60);
    expected.FrameBuffer = Buffer(false, true, 1, 16, 0);
    expected.Hints =
        VideoHints(false, false, !pureInForce, VideoHints::VertexProcessingMode_Default);
    EXPECT_TRUE(kernel.VideoReconfigConfig() == expected);

    // Without its list the frame buffer is the closest the switches allow.
    delete &frameBuffer;
    // The first request was only recorded by the kernel and did not change what is in force, so a
    // second click brings the switch back to that value. The closest frame buffer is then the
    // active one too, and the count stays at 1.
    Click(pure);
    Click(apply);
    ASSERT_EQ(kernel.VideoReconfigRequests(), 1u) << "nothing differs from what is in force";
}

} // namespace
