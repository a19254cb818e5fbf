// The video settings of the running application: the renderer plug-in, the
// display mode and refresh rate, the frame-buffer layout and the video hints,
// listed from the kernel's video model (the usable renderers with their
// profiles, the active renderer's configuration) and preselected closest to
// what is active. Apply and OK ask the kernel for a video reconfiguration
// with the dialog's reconfiguration code, or, when only vertical sync
// changed on the active renderer, switch it through the renderer's
// UpdateVSync; nothing is asked when nothing changed. A check box beside the
// standard buttons switches dynamic vsync update at once. The dialog observes
// the kernel's reconfigurations and refills itself after each video or
// vertical-sync change, and each time it shows. The developer controls
// (buffers, vertex processing, resizable, pure device, destination alpha)
// show in developer mode only. Item ids that name no renderer, mode,
// frequency or configuration (any more) are passed over, never read. A
// control the application deleted leaves its setting as it is in force
// (the renderer, the mode closest to the active one, the refresh rate, the
// frame buffer closest to the active one, each switch); the dialog works on
// with the others.
#pragma once

#include "framework/kernelobservers.h"
#include "framework/videoproperties.h"
#include "gui/componentlink.h"
#include "gui_cs0/dialog.h"

#include <string>

namespace quillomard
{
class VideoProfile;
class VideoRendererInfo;
} // namespace quillomard

namespace quillomard::gui_cs0
{

class CheckBox;
class ComboBox;
class HorzTextSeparator;
class Label;

class VideoConfigDialog : public Dialog, public ReconfigObserver
{
public:
    // Keeps every display mode.
    class DMCFilter : public DisplayModeConfigFilter
    {
    public:
        bool Filter(const DisplayModeConfig& mode) override;
    };
    // Keeps the configurations of that rasterizer, screen mode and back-buffer count.
    class FBCFilter : public FrameBufferConfigFilter
    {
    public:
        FBCFilter(bool hardware, bool fullscreen, unsigned int backBufferCount);
        bool Filter(const FrameBufferConfig& config) override;

    private:
        bool m_hardware;
        bool m_fullscreen;
        unsigned int m_backBufferCount;
    };

    // The dynamic-vsync control in the standard row.
    struct GeomParams
    {
        float checkBoxSize = 14.0f;
        float labelTextHeight = 14.0f;
    };

    // Registers with the kernel as reconfiguration observer.
    explicit VideoConfigDialog(const std::string& title = "Video Configuration",
                               unsigned int videoReconfigCode = 0);
    ~VideoConfigDialog() override;
    VideoConfigDialog(const VideoConfigDialog&) = delete;
    VideoConfigDialog& operator=(const VideoConfigDialog&) = delete;

    // Handed unchanged with every reconfiguration request.
    void SetVideoReconfigCode(unsigned int code) { m_videoReconfigCode = code; }

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetGeomParams(const GeomParams& params);

    // Plain labels, labels of check boxes, check boxes, selectors, separators.
    void SetVideoConfigDialogShaderNames(const std::string& staticLabel,
                                         const std::string& activeLabel,
                                         const std::string& checkBox, const std::string& comboBox,
                                         const std::string& separator);
    void SetVideoConfigDialogSubcomponentToolTipText(
        const std::string& renderer, const std::string& hardware, const std::string& mode,
        const std::string& refresh, const std::string& fullscreen, const std::string& tripleBuffer,
        const std::string& vsync, const std::string& frameBuffer,
        const std::string& vertexProcessing, const std::string& resizable,
        const std::string& pureDevice, const std::string& destinationAlpha,
        const std::string& dynamicVSync);
    // Shows or hides the developer controls and sets the size limits (taller
    // with them); the rows stay.
    void SetVideoConfigDialogSubcomponentLayout(bool developer);

    // Refilled from the kernel after each video and vertical-sync change.
    void OnVideoReconfig() override;
    void OnVSyncReconfig(bool vsync) override;

protected:
    // False without an active renderer.
    bool GetActiveRendererInfo(VideoRendererInfo& info, VideoConfig& config);
    // False without a selected renderer, or one the kernel no longer has.
    bool GetSelectedRendererVideoProfile(VideoProfile& profile);
    void RefillRenderers();
    void RefillDisplayModes();
    void RefillRefreshFreq();
    void RefillFrameBuffer();
    void SelectActiveRenderer();
    void SelectSwitchesClosestToActive();
    void SelectDisplayModeClosestToActive();
    void SelectRefreshClosestToActive();
    void SelectFrameBufferClosestToActive();
    void SelectVertProcClosestToActive();
    // OK and Apply while the renderer, mode, refresh and frame-buffer lists all hold items.
    void UpdateStandardButtons();

    bool OnCommand(unsigned int commandID) override;
    // The dynamic-vsync control at the left of the buttons' row.
    void OnStdDialogControlsLayouterUpdate() override;
    void OnDialogOpened() override;
    void OnDialogClosed() override;
    void OnApplySettings() override;
    // Before the request is compared and made: derived dialogs may change it.
    virtual void OnPreApplySettings(std::string& rendererPluginName, VideoConfig& config);

private:
    // The check boxes' settings.
    struct Switches
    {
        bool hardware;
        bool fullscreen;
        bool tripleBuffer;
        bool vsync;
        bool resizable;
        bool pureDevice;
        bool destinationAlpha;
    };

    // The active configuration and the selected renderer's profile; false
    // without either.
    bool GetActiveAndSelected(VideoConfig& config, VideoProfile& profile);
    // The renderer's index the selector shows, else the active renderer's;
    // false without one.
    bool SelectedRenderer(unsigned int& index) const;
    // The profile's display mode the selector shows, else the one closest to
    // the active mode; false without one.
    bool SelectedDisplayMode(const VideoProfile& profile, unsigned int& mode) const;
    // Each switch as its box shows it, else as it is in force (the defaults
    // without an active renderer).
    Switches ReadSwitches() const;
    // The profile's frame buffer closest to the configuration's among those
    // the switches allow; false when none is.
    bool ClosestFrameBuffer(const VideoConfig& config, const VideoProfile& profile,
                            FrameBufferConfig& closest) const;
    // The back-buffer count the triple-buffer switch stands for.
    unsigned int SelectedBackBufferCount() const;

    unsigned int m_videoReconfigCode = 0;
    GeomParams m_geomParams;
    // The parts; each is null once the application deleted it.
    gui::ComponentLink<gui::layouters::RowLayouter> m_layouter;
    gui::ComponentLink<Label> m_dynamicVSyncLabel;
    gui::ComponentLink<CheckBox> m_dynamicVSyncBox;
    gui::ComponentLink<HorzTextSeparator> m_rendererSeparator;
    gui::ComponentLink<Label> m_hardwareLabel;
    gui::ComponentLink<CheckBox> m_hardwareBox;
    gui::ComponentLink<ComboBox> m_rendererBox;
    gui::ComponentLink<HorzTextSeparator> m_displaySeparator;
    gui::ComponentLink<Label> m_modeLabel;
    gui::ComponentLink<Label> m_refreshLabel;
    gui::ComponentLink<Label> m_fullscreenLabel;
    gui::ComponentLink<Label> m_vsyncLabel;
    gui::ComponentLink<Label> m_tripleBufferLabel;
    gui::ComponentLink<CheckBox> m_fullscreenBox;
    gui::ComponentLink<CheckBox> m_vsyncBox;
    gui::ComponentLink<CheckBox> m_tripleBufferBox;
    gui::ComponentLink<ComboBox> m_modeBox;
    gui::ComponentLink<ComboBox> m_refreshBox;
    gui::ComponentLink<HorzTextSeparator> m_developerSeparator;
    gui::ComponentLink<Label> m_buffersLabel;
    gui::ComponentLink<Label> m_vertexProcessingLabel;
    gui::ComponentLink<Label> m_resizableLabel;
    gui::ComponentLink<Label> m_pureDeviceLabel;
    gui::ComponentLink<Label> m_destinationAlphaLabel;
    gui::ComponentLink<CheckBox> m_resizableBox;
    gui::ComponentLink<CheckBox> m_pureDeviceBox;
    gui::ComponentLink<CheckBox> m_destinationAlphaBox;
    gui::ComponentLink<ComboBox> m_frameBufferBox;
    gui::ComponentLink<ComboBox> m_vertexProcessingBox;
};

} // namespace quillomard::gui_cs0
