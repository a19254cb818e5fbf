/*
 * Lets the user pick a renderer, display mode, refresh rate, frame buffer and related switches,
 * and turns the choice into a request to the kernel. Combo box items carry an index into the
 * kernel's renderer list or the chosen renderer's profile as their id, and the Refill and Select
 * methods load the controls from these and from the active configuration. Each selector depends on
 * earlier ones: renderer, then mode, then refresh rate, with the frame buffer list following the
 * renderer and three switches. OnCommand reruns the dependent steps after a change, and
 * OnApplySettings reads the controls back. The part pointers are tested for null because the
 * application may delete single controls.
 */
#include "gui_cs0/videoconfigdialog.h"

#include "basetools/stringutils.h"
#include "framework/kernel.h"
#include "framework/kernelexecutionparams.h"
#include "framework/videoprofile.h"
#include "framework/videorenderer.h"
#include "framework/videorendererinfo.h"
#include "gui/rowlayouter.h"
#include "gui_cs0/checkbox.h"
#include "gui_cs0/combobox.h"
#include "gui_cs0/comboboxitem.h"
#include "gui_cs0/framecommands.h"
#include "gui_cs0/horztextseparator.h"
#include "gui_cs0/label.h"
#include "gui_cs0/livingparts.h"
#include "gui_cs0/settingsrows.h"
#include "gui_cs0/shadernames.h"

#include <limits>
#include <optional>

namespace quillomard::gui_cs0
{

using namespace gui::layouters;

namespace
{

// The commands of the parts.
enum eVideoCommand : unsigned int
{
    // These values are case labels in OnCommand, so they must stay distinct. They count up from
    // e_fc_first_part, and a command that OnCommand does not list goes on to Dialog::OnCommand.
    e_vc_renderer = e_fc_first_part,
    e_vc_hardware = e_fc_first_part + 1,
    e_vc_fullscreen = e_fc_first_part + 2,
    e_vc_triple_buffer = e_fc_first_part + 3,
    e_vc_vsync = e_fc_first_part + 4,
    e_vc_mode = e_fc_first_part + 5,
    e_vc_refresh = e_fc_first_part + 6,
    e_vc_frame_buffer = e_fc_first_part + 7,
    e_vc_vertex_processing = e_fc_first_part + 8,
    e_vc_resizable = e_fc_first_part + 9,
    e_vc_pure_device = e_fc_first_part + 10,
    e_vc_destination_alpha = e_fc_first_part + 11,
    e_vc_dynamic_vsync = e_fc_first_part + 12,
};

// The refresh item that asks for no particular frequency.
constexpr int kDefaultRefreshID = -1;
// The constructor makes items with the ids 0 to 3 from this count, and OnApplySettings accepts
// only ids below it before casting back to the enumeration. It must therefore match the contiguous
// values of VideoHints::eVertexProcessingMode.
constexpr unsigned int kNumVertexProcessingModes = 4;

// Between the hardware switch's caption and the renderer selector.
constexpr float kGroupSpacing = 20.0f;

// The frame's size limits, width by height, without and with the developer
// rows. At the least width the selectors show a mode of 1920 x 1080 x 32,
// "Default" and a frame buffer of "8.8.8.8 / 24.8 / 0.0.0.0" whole in the
// standard font, monospaced where its family is missing.
struct SizeLimits
{
    vec2 minSize;
    vec2 maxSize;
};
constexpr SizeLimits kUserSize{vec2(580.0f, 230.0f), vec2(740.0f, 250.0f)};
// The widths equal those of kUserSize; both heights are 90 greater, which makes room for the
// developer separator and the two rows below it.
constexpr SizeLimits kDeveloperSize{vec2(580.0f, 320.0f), vec2(740.0f, 340.0f)};

// The item's id as an index below count; false for an item that names
// nothing there.
bool ItemIndex(const ComboBoxItem* item, unsigned int count, unsigned int& index)
{
    // The sign is tested before the cast, since a negative id such as kDefaultRefreshID would turn
    // into a huge unsigned number. With a count of 3 the ids 0 to 2 pass, while -1 and 3 fail. On
    // failure index keeps its former value, so a caller must test the result or have set a usable
    // value beforehand.
    if (item == nullptr || item->GetID() < 0 || static_cast<unsigned int>(item->GetID()) >= count)
        return false;
    index = static_cast<unsigned int>(item->GetID());
    return true;
}

// The active renderer and its configuration; false without one.
bool ActiveRenderer(VideoRendererInfo& info, VideoConfig& config)
{
    // The info comes from the kernel and the configuration from the renderer itself. Both are
    // written only once a renderer is known to exist, so on false the arguments stay as the caller
    // passed them.
    Kernel& kernel = Kernel::Instance();
    VideoRenderer* const active = kernel.GetActiveVideoRendererPtr();
    if (active == nullptr)
        return false;
    kernel.GetActiveVideoRendererInfo(info);
    config = active->GetVideoConfig();
    return true;
}

// How far a mode lies from the active one: the width it lacks, for a mode of
// the same bits per pixel and not wider; none for any other.
std::optional<unsigned int> ModeDistance(const DisplayModeProperties& properties,
                                         const DisplayModeConfig& active)
{
    // With 1920 wide at 32 bits active, a mode 1280 wide at 32 bits lies 640 away, one 2560 wide
    // has no distance, and neither has one at 16 bits. Height is not compared, so 1920 x 1200 and
    // 1920 x 1080 both lie 0 away.
    if (properties.BitsPerPixel != active.BitsPerPixel || properties.Width > active.Width)
        return std::nullopt;
    // The test above guarantees that the unsigned subtraction cannot wrap below zero.
    return active.Width - properties.Width;
}

// The display mode of the profile closest to the active one (ModeDistance);
// 0 when none is.
unsigned int ClosestDisplayMode(const VideoProfile& profile, const DisplayModeConfig& active)
{
    // The result 0 also stands for "no mode matched", and it is a valid index only when the
    // profile has at least one mode. SelectedDisplayMode checks for that before calling.
    unsigned int closest = 0;
    unsigned int smallest = std::numeric_limits<unsigned int>::max();
    for (unsigned int mode = 0; mode < profile.GetNumDisplayModeProperties(); ++mode)
    {
        const std::optional<unsigned int> distance =
            ModeDistance(profile.GetDisplayModeProperties(mode), active);
        // The strict comparison keeps the earliest of several equally close modes.
        if (distance && *distance < smallest)
        {
            closest = mode;
            smallest = *distance;
        }
    }
    return closest;
}

// The index of the box's first item that matches, else 0: a selector with no
// match shows its first item.
template <typename Match>
unsigned int FirstMatch(const ComboBox& box, Match match)
{
    // The result is a position in the box, as SelectItem takes it, not the id of the item. The two
    // differ where the box lists only part of the profile or starts with an extra item.
    for (unsigned int item = 0; item < box.GetNumItems(); ++item)
        if (match(box.GetItem(item)))
            return item;
    return 0;
}

} // namespace

// Accepts every display mode. ClosestFrameBuffer needs a mode filter to call VideoProfile::Filter
// but wants to narrow the frame buffers alone.
bool VideoConfigDialog::DMCFilter::Filter(const DisplayModeConfig&)
{
    return true;
}

// The count passed in comes from SelectedBackBufferCount and is either 1 or 2, so configurations
// with another number of back buffers never get through the filter.
VideoConfigDialog::FBCFilter::FBCFilter(bool hardware, bool fullscreen,
                                        unsigned int backBufferCount)
    : m_hardware(hardware), m_fullscreen(fullscreen), m_backBufferCount(backBufferCount)
{
}

// All three properties must match exactly. The same test decides which items RefillFrameBuffer
// lists and among which configurations ClosestFrameBuffer searches, so the closest configuration
// is one of the listed items as long as the switches have not changed in between.
bool VideoConfigDialog::FBCFilter::Filter(const FrameBufferConfig& config)
{
    return config.HardwareRasterizer == m_hardware && config.Fullscreen == m_fullscreen &&
           config.BackBufferCount == m_backBufferCount;
}

// Builds the parts first, because the calls for layout, shader names, tool tips and geometry work
// on them. The controls are then loaded from the active renderer, and only after that does the
// dialog register for reconfigurations, whose callbacks reload those same controls.
VideoConfigDialog::VideoConfigDialog(const std::string& title, unsigned int videoReconfigCode)
    : Dialog(title), m_videoReconfigCode(videoReconfigCode)
{
    m_layouter = new RowLayouter(this);
    // The dynamic vsync switch goes into the layouter of the standard buttons rather than the work
    // area, since it acts at once and is not part of what Apply sends.
    RowLayouter* const buttons = &GetStdControlsLayouter();
    const auto label = [](gui::Component* parent, const char* text)
    {
        return new Label(parent, nullptr, 0, text);
    };
    m_dynamicVSyncLabel = label(buttons, "DynamicVSync");
    m_dynamicVSyncBox = new CheckBox(buttons, this, e_vc_dynamic_vsync);
    m_rendererSeparator = new HorzTextSeparator(m_layouter, "Renderer");
    m_hardwareLabel = label(m_layouter, "Hardware");
    m_hardwareBox = new CheckBox(m_layouter, this, e_vc_hardware);
    m_rendererBox = new ComboBox(m_layouter, this, e_vc_renderer);
    m_displaySeparator = new HorzTextSeparator(m_layouter, "Display");
    m_modeLabel = label(m_layouter, "Mode:");
    m_refreshLabel = label(m_layouter, "Refresh:");
    m_fullscreenLabel = label(m_layouter, "Fullscreen");
    m_vsyncLabel = label(m_layouter, "VSync");
    m_tripleBufferLabel = label(m_layouter, "TrippleBuffer");
    m_fullscreenBox = new CheckBox(m_layouter, this, e_vc_fullscreen);
    m_vsyncBox = new CheckBox(m_layouter, this, e_vc_vsync);
    m_tripleBufferBox = new CheckBox(m_layouter, this, e_vc_triple_buffer);
    m_modeBox = new ComboBox(m_layouter, this, e_vc_mode);
    m_refreshBox = new ComboBox(m_layouter, this, e_vc_refresh);
    m_developerSeparator = new HorzTextSeparator(m_layouter, "Developer");
    m_buffersLabel = label(m_layouter, "Buffers:");
    m_vertexProcessingLabel = label(m_layouter, "TNL:");
    m_resizableLabel = label(m_layouter, "Resizable");
    m_pureDeviceLabel = label(m_layouter, "PureDevice");
    m_destinationAlphaLabel = label(m_layouter, "EnableDestAlpha");
    m_resizableBox = new CheckBox(m_layouter, this, e_vc_resizable);
    m_pureDeviceBox = new CheckBox(m_layouter, this, e_vc_pure_device);
    m_destinationAlphaBox = new CheckBox(m_layouter, this, e_vc_destination_alpha);
    m_frameBufferBox = new ComboBox(m_layouter, this, e_vc_frame_buffer);
    m_vertexProcessingBox = new ComboBox(m_layouter, this, e_vc_vertex_processing);
    // Each item's id is the numeric value of its mode. SelectVertProcClosestToActive and
    // OnApplySettings rely on that, and SelectSwitchesClosestToActive also relies on position and
    // value being equal. These items are never refilled, as they do not depend on the renderer.
    for (unsigned int mode = 0; mode < kNumVertexProcessingModes; ++mode)
        m_vertexProcessingBox->AddItem(new ComboBoxItem(
            VideoHints::FormatVertexProcessingMode(VideoHints::eVertexProcessingMode(mode)),
            static_cast<int>(mode)));
    // A click on a check box's caption acts on the box.
    const std::pair<Label*, CheckBox*> captions[] = {
        {m_dynamicVSyncLabel, m_dynamicVSyncBox}, {m_hardwareLabel, m_hardwareBox},
        {m_fullscreenLabel, m_fullscreenBox},     {m_vsyncLabel, m_vsyncBox},
        {m_tripleBufferLabel, m_tripleBufferBox}, {m_resizableLabel, m_resizableBox},
        {m_pureDeviceLabel, m_pureDeviceBox},     {m_destinationAlphaLabel, m_destinationAlphaBox},
    };
    for (const auto& [caption, box] : captions)
        caption->SetBuddy(box);

    SetVideoConfigDialogSubcomponentLayout(KernelExecutionParams(true).DeveloperMode);
    SetVideoConfigDialogShaderNames(
        DefaultShaderName(e_shader_label_static), DefaultShaderName(e_shader_label_active),
        DefaultShaderName(e_shader_check_box), DefaultShaderName(e_shader_combo_box),
        DefaultShaderName(e_shader_horz_text_separator));
    SetVideoConfigDialogSubcomponentToolTipText(
        "Select video-renderer", "Enable hardware rendering", "Select display mode\nor window size",
        "Select refresh rate\n(fullscreen only)", "Fullscreen/windowed", "Use tripple buffering",
        "Use vertical synchronization (hint)",
        "Select frame-buffer configuration\n(RGBA / DepthStencil / AccumRGBA)",
        "Select vertex-processing mode (hint)", "Enable window resize\n(windowed-mode only)",
        "Use pure-device mode (hint)", "Enable fullscreen\ndestination alpha (hint)",
        "Enable dynamic\nvsync update");
    SetGeomParams(GeomParams());
    BuildLayout();
    SetWorkAreaLayouter(m_layouter);
    // Fills the selectors and sets the switches, so that the dialog shows the active configuration
    // right after construction.
    OnDialogOpened();
    Kernel::Instance().RegisterReconfigObserver(this);
}

// The list names every check box and combo box that was given this dialog as its command target. A
// new control built with this as its target belongs in the list too.
VideoConfigDialog::~VideoConfigDialog()
{
    ForgetCommandTarget(*this, {m_dynamicVSyncBox, m_hardwareBox, m_rendererBox, m_fullscreenBox,
                                m_vsyncBox, m_tripleBufferBox, m_modeBox, m_refreshBox,
                                m_resizableBox, m_pureDeviceBox, m_destinationAlphaBox,
                                m_frameBufferBox, m_vertexProcessingBox});
}

// Passes the sizes on to the caption and check box of dynamic vsync only, the two parts that sit
// beside the standard buttons. The work area takes its row height from kSettingsRowHeight instead.
void VideoConfigDialog::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    ReportDirtyGeometry();
    Label::GeomParams label;
    label.textHeight = m_geomParams.labelTextHeight;
    // A zero minimum size leaves the caption without a lower bound of its own.
    label.minSize = vec2::ZERO;
    if (m_dynamicVSyncLabel != nullptr)
        m_dynamicVSyncLabel->SetGeomParams(label);
    CheckBox::GeomParams box;
    box.size = vec2(m_geomParams.checkBoxSize, m_geomParams.checkBoxSize);
    if (m_dynamicVSyncBox != nullptr)
        m_dynamicVSyncBox->SetGeomParams(box);
}

void VideoConfigDialog::SetVideoConfigDialogShaderNames(const std::string& staticLabel,
                                                        const std::string& activeLabel,
                                                        const std::string& checkBox,
                                                        const std::string& comboBox,
                                                        const std::string& separator)
{
    // The inner function refers to the caller's string instead of copying it. It is used up within
    // the same statement and must not be stored beyond this call.
    const auto name = [](const std::string& look)
    {
        return [&look](gui::Component& part)
        {
            part.SetShaderName(look);
        };
    };
    // Captions of selectors get the static look and captions of check boxes the active one,
    // because the latter react to a click through their buddy.
    ForEachLivingPart<gui::Component>(
        {m_modeLabel, m_refreshLabel, m_buffersLabel, m_vertexProcessingLabel}, name(staticLabel));
    ForEachLivingPart<gui::Component>({m_dynamicVSyncLabel, m_hardwareLabel, m_fullscreenLabel,
                                       m_vsyncLabel, m_tripleBufferLabel, m_resizableLabel,
                                       m_pureDeviceLabel, m_destinationAlphaLabel},
                                      name(activeLabel));
    ForEachLivingPart<gui::Component>({m_dynamicVSyncBox, m_hardwareBox, m_fullscreenBox,
                                       m_vsyncBox, m_tripleBufferBox, m_resizableBox,
                                       m_pureDeviceBox, m_destinationAlphaBox},
                                      name(checkBox));
    ForEachLivingPart<gui::Component>(
        {m_rendererBox, m_modeBox, m_refreshBox, m_frameBufferBox, m_vertexProcessingBox},
        name(comboBox));
    ForEachLivingPart<gui::Component>(
        {m_rendererSeparator, m_displaySeparator, m_developerSeparator}, name(separator));
}

void VideoConfigDialog::SetVideoConfigDialogSubcomponentToolTipText(
    const std::string& renderer, const std::string& hardware, const std::string& mode,
    const std::string& refresh, const std::string& fullscreen, const std::string& tripleBuffer,
    const std::string& vsync, const std::string& frameBuffer, const std::string& vertexProcessing,
    const std::string& resizable, const std::string& pureDevice,
    const std::string& destinationAlpha, const std::string& dynamicVSync)
{
    // Controls and texts are paired by position, so both lists must keep the same order and
    // length. Exchanging two entries in one of them would compile and put the texts on the wrong
    // controls.
    ForEachLivingPart<gui::Component>(
        {m_rendererBox, m_hardwareBox, m_modeBox, m_refreshBox, m_fullscreenBox, m_tripleBufferBox,
         m_vsyncBox, m_frameBufferBox, m_vertexProcessingBox, m_resizableBox, m_pureDeviceBox,
         m_destinationAlphaBox, m_dynamicVSyncBox},
        {&renderer, &hardware, &mode, &refresh, &fullscreen, &tripleBuffer, &vsync, &frameBuffer,
         &vertexProcessing, &resizable, &pureDevice, &destinationAlpha, &dynamicVSync},
        [](gui::Component& part, const std::string* text) { part.SetToolTipText(*text); });
}

// Can be called again to switch between the two modes: limits, visibility and rows are all set
// anew. The developer rows are entered in both modes; for a plain user their parts are merely
// hidden and the frame is lower.
void VideoConfigDialog::SetVideoConfigDialogSubcomponentLayout(bool developer)
{
    const SizeLimits& limits = developer ? kDeveloperSize : kUserSize;
    TopLevelFrame::GeomParams frame;
    frame.resizable = true;
    frame.minSize = limits.minSize;
    frame.maxSize = limits.maxSize;
    TopLevelFrame::SetGeomParams(frame);
    // Returns the frame to the least size of the chosen mode, so a size the user had dragged it to
    // is lost here.
    SetSize(GetMinSize());
    // Every part of the developer rows must be named here, or it would stay visible in the user
    // mode.
    for (gui::Component* control : std::initializer_list<gui::Component*>{
             m_developerSeparator, m_buffersLabel, m_vertexProcessingLabel, m_frameBufferBox,
             m_vertexProcessingBox, m_resizableLabel, m_pureDeviceLabel, m_destinationAlphaLabel,
             m_resizableBox, m_pureDeviceBox, m_destinationAlphaBox})
        SetPartVisible(*this, control, developer);

    // A control the application deleted leaves its cells empty.
    if (m_layouter == nullptr)
        return;
    // Starting from an empty layouter keeps a repeated call from adding the rows a second time.
    RowLayouter& rows = m_layouter->Clear();
    const auto separatorRow = [&rows](HorzTextSeparator* separator)
    {
        SharedWidthCell(rows.TargetHeightRow(separator, e_size_target, 1.0f), separator, 1.0f);
    };
    // A selector with its caption, then another one.
    const auto selectorRow =
        [&rows](Label* first, ComboBox* firstBox, Label* second, ComboBox* secondBox)
    {
        Row& row = rows.FixedHeightRow(kSettingsRowHeight);
        OwnWidthCell(row, first).Spacer(kCaptionSpacing, e_size_fixed);
        // The first selector takes the larger share, 0.6 against 0.3, since mode and frame buffer
        // descriptions are longer than a refresh rate or a vertex-processing mode.
        SharedWidthCell(row, firstBox, 0.6f).AutoSpacer();
        OwnWidthCell(row, second).Spacer(kCaptionSpacing, e_size_fixed);
        SharedWidthCell(row, secondBox, 0.3f);
    };
    // Three check boxes with their captions.
    const auto switchRow = [&rows](std::initializer_list<std::pair<CheckBox*, Label*>> switches)
    {
        Row& row = rows.FixedHeightRow(kSettingsRowHeight);
        // Spacers go only between groups: three switches get two automatic spacers and none at the
        // row's ends.
        bool first = true;
        for (const auto& [box, caption] : switches)
        {
            if (!first)
                row.AutoSpacer();
            first = false;
            OwnWidthCell(row, box).Spacer(kCaptionSpacing, e_size_fixed);
            OwnWidthCell(row, caption);
        }
    };
    separatorRow(m_rendererSeparator);
    Row& renderer = rows.FixedHeightRow(kSettingsRowHeight);
    OwnWidthCell(renderer, m_hardwareBox).Spacer(kCaptionSpacing, e_size_fixed);
    OwnWidthCell(renderer, m_hardwareLabel).Spacer(kGroupSpacing, e_size_fixed);
    SharedWidthCell(renderer, m_rendererBox, 1.0f);
    separatorRow(m_displaySeparator);
    selectorRow(m_modeLabel, m_modeBox, m_refreshLabel, m_refreshBox);
    switchRow({{m_fullscreenBox, m_fullscreenLabel},
               {m_tripleBufferBox, m_tripleBufferLabel},
               {m_vsyncBox, m_vsyncLabel}});
    separatorRow(m_developerSeparator);
    selectorRow(m_buffersLabel, m_frameBufferBox, m_vertexProcessingLabel, m_vertexProcessingBox);
    switchRow({{m_resizableBox, m_resizableLabel},
               {m_pureDeviceBox, m_pureDeviceLabel},
               {m_destinationAlphaBox, m_destinationAlphaLabel}});
    ReportDirtyGeometry();
}

// Reloads everything from the renderer now active. Choices the user has made but not yet applied
// are replaced.
void VideoConfigDialog::OnVideoReconfig()
{
    OnDialogOpened();
}

// The new state is not taken from the argument; the reload reads it from the active configuration.
void VideoConfigDialog::OnVSyncReconfig(bool)
{
    OnDialogOpened();
}

bool VideoConfigDialog::GetActiveRendererInfo(VideoRendererInfo& info, VideoConfig& config)
{
    return ActiveRenderer(info, config);
}

// Fails when no renderer is chosen, for instance with an empty selector. The profile is assigned
// to the caller's object because info ends with this method.
bool VideoConfigDialog::GetSelectedRendererVideoProfile(VideoProfile& profile)
{
    unsigned int index = 0;
    if (!SelectedRenderer(index))
        return false;
    VideoRendererInfo info;
    Kernel::Instance().GetVideoRendererInfo(index, info);
    profile = info.GetVideoProfile();
    return true;
}

bool VideoConfigDialog::SelectedRenderer(unsigned int& index) const
{
    Kernel& kernel = Kernel::Instance();
    // While the selector exists its item decides, even if that is not the active renderer. Only
    // without the selector does the active renderer stand in for the choice.
    if (m_rendererBox != nullptr)
        return ItemIndex(m_rendererBox->GetSelectedItem(), kernel.GetNumVideoRenderers(), index);
    VideoRendererInfo active;
    VideoConfig config;
    if (!ActiveRenderer(active, config))
        return false;
    VideoRendererInfo info;
    // The kernel gives the active renderer's info without its index, so the index is found by
    // comparing plugin names. If none matches, index has run up to the number of renderers and
    // must not be used.
    for (index = 0; index < kernel.GetNumVideoRenderers(); ++index)
    {
        kernel.GetVideoRendererInfo(index, info);
        if (info.GetPluginInfo().GetPluginName() == active.GetPluginInfo().GetPluginName())
            return true;
    }
    return false;
}

bool VideoConfigDialog::SelectedDisplayMode(const VideoProfile& profile, unsigned int& mode) const
{
    // The ids in the box are indices into the profile it was filled from, so the caller must pass
    // the profile of the currently selected renderer.
    if (m_modeBox != nullptr)
        return ItemIndex(m_modeBox->GetSelectedItem(), profile.GetNumDisplayModeProperties(), mode);
    VideoRendererInfo info;
    VideoConfig config;
    // An empty profile is refused here because ClosestDisplayMode would return 0 for it, an index
    // that does not exist.
    if (!ActiveRenderer(info, config) || profile.GetNumDisplayModeProperties() == 0)
        return false;
    mode = ClosestDisplayMode(profile, config.DisplayMode);
    return true;
}

// Starts from the active configuration and then overwrites each value whose check box still
// exists. A deleted check box thus leaves its setting as it is in force.
VideoConfigDialog::Switches VideoConfigDialog::ReadSwitches() const
{
    VideoRendererInfo info;
    VideoConfig config;
    // The result is not needed: without an active renderer the values come from the
    // default-constructed configuration.
    ActiveRenderer(info, config);
    // The values are assigned by position, so their order must follow the members of Switches.
    // Triple buffering means exactly two back buffers besides the front one; a count of 1 or 3
    // reads as off.
    Switches switches{config.FrameBuffer.HardwareRasterizer,
                      config.FrameBuffer.Fullscreen,
                      config.FrameBuffer.BackBufferCount == 2,
                      config.Hints.VSync,
                      config.Resizable,
                      config.Hints.PureDeviceMode,
                      config.Hints.FullscreenDestinationAlpha};
    ForEachLivingPart<const CheckBox>(
        {m_hardwareBox, m_fullscreenBox, m_tripleBufferBox, m_vsyncBox, m_resizableBox,
         m_pureDeviceBox, m_destinationAlphaBox},
        {&switches.hardware, &switches.fullscreen, &switches.tripleBuffer, &switches.vsync,
         &switches.resizable, &switches.pureDevice, &switches.destinationAlpha},
        [](const CheckBox& box, bool* on) { *on = box.IsOn(); });
    return switches;
}

// Narrows the profile to the configurations the switches allow and lets the profile choose the one
// nearest to the active frame buffer. When the switches allow none, closest stays unchanged and
// the result is false.
bool VideoConfigDialog::ClosestFrameBuffer(const VideoConfig& config, const VideoProfile& profile,
                                           FrameBufferConfig& closest) const
{
    DMCFilter modes;
    const Switches switches = ReadSwitches();
    FBCFilter frameBuffers(switches.hardware, switches.fullscreen, SelectedBackBufferCount());
    VideoProfile shown;
    profile.Filter(shown, modes, frameBuffers);
    const FrameBufferConfig* const found = shown.SelectClosestFrameBufferConfig(config.FrameBuffer);
    if (found == nullptr)
        return false;
    // Copied out because the filtered profile ends with this method, while the caller goes on
    // using the result.
    closest = *found;
    return true;
}

void VideoConfigDialog::RefillRenderers()
{
    Kernel& kernel = Kernel::Instance();
    // This test comes before the clearing, so without an active renderer the present items remain.
    if (kernel.GetActiveVideoRendererPtr() == nullptr || m_rendererBox == nullptr)
        return;
    m_rendererBox->DeleteAllItems();
    const unsigned int count = kernel.GetNumVideoRenderers();
    VideoRendererInfo info;
    for (unsigned int index = 0; index < count; ++index)
    {
        kernel.GetVideoRendererInfo(index, info);
        // The id is the index in the kernel's list, which SelectedRenderer later hands back to the
        // kernel. The text is the plugin name, by which SelectActiveRenderer finds the item.
        m_rendererBox->AddItem(
            new ComboBoxItem(info.GetPluginInfo().GetPluginName(), static_cast<int>(index)));
    }
}

void VideoConfigDialog::RefillDisplayModes()
{
    if (m_modeBox == nullptr)
        return;
    // Clearing comes before the profile is looked up. If no renderer is selected the box stays
    // empty, and UpdateStandardButtons then disables OK and Apply.
    m_modeBox->DeleteAllItems();
    VideoProfile profile;
    if (!GetSelectedRendererVideoProfile(profile))
        return;
    for (unsigned int index = 0; index < profile.GetNumDisplayModeProperties(); ++index)
        m_modeBox->AddItem(new ComboBoxItem(profile.GetDisplayModeProperties(index).MakeDesc(" x "),
                                            static_cast<int>(index)));
}

// Depends on the selected display mode, so it must run after the mode box has been filled and its
// selection made.
void VideoConfigDialog::RefillRefreshFreq()
{
    if (m_refreshBox == nullptr)
        return;
    m_refreshBox->DeleteAllItems();
    VideoProfile profile;
    unsigned int mode = 0;
    if (!GetSelectedRendererVideoProfile(profile) || !SelectedDisplayMode(profile, mode))
        return;
    const DisplayModeProperties& properties = profile.GetDisplayModeProperties(mode);
    // This item comes first, which puts the frequency with index 0 at position 1. It also keeps
    // the box from being empty for a mode that reports no frequencies.
    m_refreshBox->AddItem(new ComboBoxItem("Default", kDefaultRefreshID));
    for (unsigned int index = 0; index < properties.GetNumRefreshFrequencies(); ++index)
        m_refreshBox->AddItem(new ComboBoxItem(ToString(properties.GetRefreshFrequency(index)),
                                               static_cast<int>(index)));
}

void VideoConfigDialog::RefillFrameBuffer()
{
    if (m_frameBufferBox == nullptr)
        return;
    m_frameBufferBox->DeleteAllItems();
    VideoProfile profile;
    if (!GetSelectedRendererVideoProfile(profile))
        return;
    const Switches switches = ReadSwitches();
    FBCFilter shown(switches.hardware, switches.fullscreen, SelectedBackBufferCount());
    // The id is the index in the whole profile, not the position in the box. If only the
    // configurations 0, 3 and 5 pass the filter, the second item has the id 3.
    for (unsigned int index = 0; index < profile.GetNumFrameBufferConfigs(); ++index)
    {
        const FrameBufferConfig& config = profile.GetFrameBufferConfig(index);
        if (shown.Filter(config))
            m_frameBufferBox->AddItem(
                new ComboBoxItem(config.MakeLayoutDesc(".", " / "), static_cast<int>(index)));
    }
}

void VideoConfigDialog::SelectActiveRenderer()
{
    VideoRendererInfo info;
    VideoConfig config;
    if (m_rendererBox == nullptr || !GetActiveRendererInfo(info, config))
        return;
    // Without an item of that name the selection is left alone.
    const std::string& name = info.GetPluginInfo().GetPluginName();
    for (unsigned int index = 0; index < m_rendererBox->GetNumItems(); ++index)
    {
        if (m_rendererBox->GetItem(index).GetText() == name)
        {
            m_rendererBox->SelectItem(index);
            return;
        }
    }
}

void VideoConfigDialog::SelectSwitchesClosestToActive()
{
    VideoRendererInfo info;
    VideoConfig config;
    if (!GetActiveRendererInfo(info, config))
        return;
    // Paired by position, with triple buffering last, an order that differs from the one in
    // ReadSwitches. This must run before RefillFrameBuffer, which filters by these check boxes.
    ForEachLivingPart<CheckBox>(
        {m_hardwareBox, m_fullscreenBox, m_vsyncBox, m_resizableBox, m_pureDeviceBox,
         m_destinationAlphaBox, m_tripleBufferBox},
        {config.FrameBuffer.HardwareRasterizer, config.FrameBuffer.Fullscreen, config.Hints.VSync,
         config.Resizable, config.Hints.PureDeviceMode, config.Hints.FullscreenDestinationAlpha,
         config.FrameBuffer.BackBufferCount == 2},
        [](CheckBox& box, bool on) { box.SetOn(on, false); });
    // A mode that names no item leaves the selection.
    if (m_vertexProcessingBox != nullptr)
        m_vertexProcessingBox->SelectItem(
            static_cast<unsigned int>(config.Hints.VertexProcessingMode));
}

// Follows the same rule as ClosestDisplayMode but walks the items of the box, since SelectItem
// needs a position. If no mode qualifies, the first item is selected.
void VideoConfigDialog::SelectDisplayModeClosestToActive()
{
    VideoConfig config;
    VideoProfile profile;
    if (m_modeBox == nullptr || !GetActiveAndSelected(config, profile))
        return;
    const DisplayModeConfig& active = config.DisplayMode;
    unsigned int closest = 0;
    unsigned int smallest = std::numeric_limits<unsigned int>::max();
    bool found = false;
    for (unsigned int item = 0; item < m_modeBox->GetNumItems(); ++item)
    {
        unsigned int mode = 0;
        if (!ItemIndex(&m_modeBox->GetItem(item), profile.GetNumDisplayModeProperties(), mode))
            continue;
        const std::optional<unsigned int> distance =
            ModeDistance(profile.GetDisplayModeProperties(mode), active);
        if (distance && (!found || *distance < smallest))
        {
            closest = item;
            smallest = *distance;
            found = true;
        }
    }
    m_modeBox->SelectItem(closest);
}

void VideoConfigDialog::SelectRefreshClosestToActive()
{
    VideoConfig config;
    VideoProfile profile;
    unsigned int mode = 0;
    if (m_refreshBox == nullptr || !GetActiveAndSelected(config, profile))
        return;
    if (!SelectedDisplayMode(profile, mode))
    {
        m_refreshBox->SelectItem(0u);
        return;
    }
    const DisplayModeProperties& properties = profile.GetDisplayModeProperties(mode);
    // With 60 active and the frequencies 50, 60 and 75, the box holds "Default", 50, 60 and 75,
    // and the item at position 2 is selected. If 144 is active nothing matches, and the choice
    // falls back to "Default" at position 0.
    m_refreshBox->SelectItem(FirstMatch(
        *m_refreshBox,
        [&](const ComboBoxItem& refresh)
        {
            // "Default" stands for frequency 0.
            unsigned int index = 0;
            if (refresh.GetID() == kDefaultRefreshID)
                return config.DisplayMode.RefreshFrequency == 0;
            return ItemIndex(&refresh, properties.GetNumRefreshFrequencies(), index) &&
                   properties.GetRefreshFrequency(index) == config.DisplayMode.RefreshFrequency;
        }));
}

void VideoConfigDialog::SelectFrameBufferClosestToActive()
{
    VideoConfig config;
    VideoProfile profile;
    if (m_frameBufferBox == nullptr || !GetActiveAndSelected(config, profile))
        return;
    FrameBufferConfig closest;
    const bool found = ClosestFrameBuffer(config, profile, closest);
    // The closest configuration is known by value, not by index, so the items are compared through
    // the profile. Of several equal configurations the first listed is selected; when the switches
    // allow none, position 0 is used.
    m_frameBufferBox->SelectItem(FirstMatch(
        *m_frameBufferBox,
        [&](const ComboBoxItem& item)
        {
            unsigned int index = 0;
            return found && ItemIndex(&item, profile.GetNumFrameBufferConfigs(), index) &&
                   profile.GetFrameBufferConfig(index) == closest;
        }));
}

void VideoConfigDialog::SelectVertProcClosestToActive()
{
    VideoConfig config;
    VideoProfile profile;
    if (m_vertexProcessingBox == nullptr || !GetActiveAndSelected(config, profile))
        return;
    // Compares ids with the active mode's value, so a value without an item selects the first one.
    m_vertexProcessingBox->SelectItem(
        FirstMatch(*m_vertexProcessingBox, [&](const ComboBoxItem& item)
                   { return item.GetID() == config.Hints.VertexProcessingMode; }));
}

// A selector the application deleted counts as filled: its setting is the
// one in force.
void VideoConfigDialog::UpdateStandardButtons()
{
    // One empty selector is enough to disable both buttons, as OnApplySettings would return
    // without a request. The vertex-processing box is left out because its items are fixed.
    bool filled = true;
    ForEachLivingPart<const ComboBox>({m_rendererBox, m_modeBox, m_refreshBox, m_frameBufferBox},
                                      [&filled](const ComboBox& box)
                                      { filled = filled && box.GetNumItems() > 0; });
    EnableDialogOKButton(filled);
    EnableDialogApplyButton(filled);
}

bool VideoConfigDialog::GetActiveAndSelected(VideoConfig& config, VideoProfile& profile)
{
    VideoRendererInfo info;
    return GetActiveRendererInfo(info, config) && GetSelectedRendererVideoProfile(profile);
}

unsigned int VideoConfigDialog::SelectedBackBufferCount() const
{
    // A check box that is off means one back buffer, one that is on means two, the counterpart of
    // the comparison with 2 in ReadSwitches.
    return ReadSwitches().tripleBuffer ? 2 : 1;
}

bool VideoConfigDialog::OnCommand(unsigned int commandID)
{
    switch (commandID)
    {
    // Another renderer brings another profile, so everything below it is rebuilt in order of
    // dependence. The switches go back to the active configuration first because the frame buffer
    // list is filtered by them. The renderer list itself is not refilled, as that would delete the
    // item just chosen.
    case e_vc_renderer:
        SelectSwitchesClosestToActive();
        RefillDisplayModes();
        SelectDisplayModeClosestToActive();
        RefillRefreshFreq();
        SelectRefreshClosestToActive();
        RefillFrameBuffer();
        SelectFrameBufferClosestToActive();
        SelectVertProcClosestToActive();
        UpdateStandardButtons();
        return true;
    // These three are the criteria of FBCFilter, so only the frame buffer list changes with them;
    // modes and refresh rates stay as selected.
    case e_vc_hardware:
    case e_vc_fullscreen:
    case e_vc_triple_buffer:
        RefillFrameBuffer();
        SelectFrameBufferClosestToActive();
        UpdateStandardButtons();
        return true;
    // The refresh rates belong to the mode, so the former list no longer applies.
    case e_vc_mode:
        RefillRefreshFreq();
        SelectRefreshClosestToActive();
        UpdateStandardButtons();
        return true;
    // Nothing else depends on these settings. Updating the buttons enables Apply again after
    // OnDialogOpened has disabled it.
    case e_vc_vsync:
    case e_vc_refresh:
    case e_vc_frame_buffer:
    case e_vc_vertex_processing:
    case e_vc_resizable:
    case e_vc_pure_device:
    case e_vc_destination_alpha:
        UpdateStandardButtons();
        return true;
    // Takes effect immediately, without OK or Apply, and so leaves the buttons as they are.
    case e_vc_dynamic_vsync:
        if (m_dynamicVSyncBox != nullptr)
            VideoRenderer::EnableDynamicVSyncUpdate(m_dynamicVSyncBox->IsOn());
        return true;
    default:
        return Dialog::OnCommand(commandID);
    }
}

void VideoConfigDialog::OnStdDialogControlsLayouterUpdate()
{
    // The box, a gap of half its size and the caption are collected in a row of their own and put
    // in front of the buttons as one group, which keeps their order from left to right.
    Row cells;
    OwnWidthCell(cells, m_dynamicVSyncBox).Spacer(m_geomParams.checkBoxSize * 0.5f, e_size_fixed);
    OwnWidthCell(cells, m_dynamicVSyncLabel);
    GetStdControlsLayouter().LastRow().Prepend(cells);
}

// Loads every control from the active renderer. Each list is filled before its selection is made,
// and each selection is made before the list that depends on it is filled, so the order of these
// calls must be kept.
void VideoConfigDialog::OnDialogOpened()
{
    if (m_dynamicVSyncBox != nullptr)
        m_dynamicVSyncBox->SetOn(VideoRenderer::IsEnabledDynamicVSyncUpdate(), false);
    RefillRenderers();
    SelectActiveRenderer();
    SelectSwitchesClosestToActive();
    RefillDisplayModes();
    SelectDisplayModeClosestToActive();
    RefillRefreshFreq();
    SelectRefreshClosestToActive();
    RefillFrameBuffer();
    SelectFrameBufferClosestToActive();
    SelectVertProcClosestToActive();
    UpdateStandardButtons();
    // Must come after UpdateStandardButtons, which enables Apply whenever the selectors are
    // filled. Apply then stays off until the user changes a setting, while OK remains as set.
    DisableDialogApplyButton();
}

void VideoConfigDialog::OnDialogClosed() {}

// Each setting as its control shows it; one whose control the application
// deleted as it is in force (the frame buffer: the closest the switches
// allow in the chosen renderer's profile).
void VideoConfigDialog::OnApplySettings()
{
    Kernel& kernel = Kernel::Instance();
    VideoRendererInfo activeInfo;
    VideoConfig activeConfig;
    unsigned int rendererIndex = 0;
    // Here and in the checks below, a choice that cannot be resolved ends the method before the
    // hook runs and before anything is requested.
    if (!GetActiveRendererInfo(activeInfo, activeConfig) || !SelectedRenderer(rendererIndex))
        return;
    VideoRendererInfo chosen;
    kernel.GetVideoRendererInfo(rendererIndex, chosen);
    const VideoProfile& profile = chosen.GetVideoProfile();
    unsigned int modeIndex = 0;
    if (!SelectedDisplayMode(profile, modeIndex))
        return;
    const DisplayModeProperties& mode = profile.GetDisplayModeProperties(modeIndex);
    // Used as it is only when the refresh selector has been deleted; otherwise the selection
    // replaces it.
    unsigned int frequency = activeConfig.DisplayMode.RefreshFrequency;
    if (m_refreshBox != nullptr)
    {
        const ComboBoxItem* const refresh = m_refreshBox->GetSelectedItem();
        unsigned int frequencyIndex = 0;
        if (refresh == nullptr)
            return;
        // The frequency 0 asks for no particular rate, which is what "Default" stands for.
        frequency = 0;
        if (refresh->GetID() != kDefaultRefreshID)
        {
            if (!ItemIndex(refresh, mode.GetNumRefreshFrequencies(), frequencyIndex))
                return;
            frequency = mode.GetRefreshFrequency(frequencyIndex);
        }
    }
    FrameBufferConfig frameBuffer;
    unsigned int frameBufferIndex = 0;
    if (m_frameBufferBox == nullptr)
    {
        if (!ClosestFrameBuffer(activeConfig, profile, frameBuffer))
            return;
    }
    else if (ItemIndex(m_frameBufferBox->GetSelectedItem(), profile.GetNumFrameBufferConfigs(),
                       frameBufferIndex))
        frameBuffer = profile.GetFrameBufferConfig(frameBufferIndex);
    else
        return;
    // ItemIndex checks the selected id against the four known modes and overwrites this value.
    // With the selector deleted the call is skipped, and the active mode remains.
    unsigned int vertexProcessing = activeConfig.Hints.VertexProcessingMode;
    if (m_vertexProcessingBox != nullptr && !ItemIndex(m_vertexProcessingBox->GetSelectedItem(),
                                                       kNumVertexProcessingModes, vertexProcessing))
        return;

    // Read before the hook, which may delete the dialog and its check boxes.
    const Switches switches = ReadSwitches();
    VideoConfig config(false);
    config.FrameBuffer = frameBuffer;
    config.DisplayMode = DisplayModeConfig(mode.Width, mode.Height, mode.BitsPerPixel, frequency);
    config.Resizable = switches.resizable;
    config.Hints.VSync = switches.vsync;
    config.Hints.PureDeviceMode = switches.pureDevice;
    config.Hints.FullscreenDestinationAlpha = switches.destinationAlpha;
    config.Hints.VertexProcessingMode = VideoHints::eVertexProcessingMode(vertexProcessing);

    // A copy of its own, since the hook receives it by reference and may put another renderer's
    // name in it.
    std::string name = chosen.GetPluginInfo().GetPluginName();
    // The derived dialog's hook may delete the dialog: the request needs it no more.
    const unsigned int reconfigCode = m_videoReconfigCode;
    // From here on only local variables and the kernel may be used, no member of the dialog.
    OnPreApplySettings(name, config);
    // Compares the name as the hook left it. When it names another renderer the request is made
    // even if both configurations are equal.
    if (activeInfo.GetPluginInfo().GetPluginName() == name)
    {
        if (config == activeConfig)
            return;
        // Reached when something differs. If that is VSync alone, the running renderer switches it
        // directly and no reconfiguration is requested; a changed width, for instance, goes on to
        // the request below.
        if (config.IsEqualIgnoreVSync(activeConfig))
        {
            // Asked for again instead of relying on the earlier check, because the hook has run in
            // between.
            if (VideoRenderer* const active = kernel.GetActiveVideoRendererPtr())
                active->UpdateVSync(config.Hints.VSync);
            return;
        }
    }
    kernel.RequestVideoReconfig(name, config, reconfigCode);
}

// Does nothing by default, so the name and configuration go on as chosen. An override may change
// both through the references, and the changed values are the ones compared and requested.
void VideoConfigDialog::OnPreApplySettings(std::string&, VideoConfig&) {}

} // namespace quillomard::gui_cs0
