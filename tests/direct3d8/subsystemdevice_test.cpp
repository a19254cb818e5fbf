/*
 * Drives the Direct3D 8 subsystem through opening, losing, resetting, resizing and closing its
 * device on a software adapter whose abilities each test can set. Adapter settings are put in
 * place before CreateVideoWindow, which chooses the device's behaviour and presentation from them
 * and from the requested configuration. The realised choice is then read back from GetVideoConfig,
 * from the device and from the log. A lost device, a new size or a changed vsync moves the state
 * from operational to waiting for reset, and ResetDevice moves it back. An open window must be
 * destroyed before another is created, and TakeLog empties the log, so tests call it to discard
 * earlier text.
 */
#include "subsystemfixture.h"

#include "basetools/namedparameter.h"
#include "framework/frameworkexceptions.h"
#include "support/testvideosubsystem.h"

#include <algorithm>
#include <string>

namespace direct3d8_test
{
namespace
{

// Direct3D 8 accepts only the default presentation interval for a windowed device, so this line
// stays the same whatever vsync says.
constexpr char kWindowedDiscard[] = "Presentation parameters:\n"
                                    "\tSwapEffect: discard\n"
                                    "\tFullScreen_PresentationInterval: default\n";

// The exception's message, or "" when none was thrown.
template <class E>
std::string MessageOf(VideoSubsystemDirect3D8& subsystem, const VideoConfig& config)
{
    // Only E is caught. An unrelated exception type escapes and fails the calling test, so the
    // type is checked along with the text.
    try
    {
        subsystem.CreateVideoWindow(config, false);
    }
    catch (const E& e)
    {
        return e.GetMessage();
    }
    return "";
}

TEST_F(SubsystemTest, OpensAWindowedDeviceAndLogsItsPresentation)
{
    VideoConfig request = Windowed(64, 48);
    // A windowed device runs at the desktop's rate, so the requested 75 must come back as 0 in the
    // realised configuration.
    request.DisplayMode.RefreshFrequency = 75;
    VideoSubsystemWindow* window = subsystem->CreateVideoWindow(request, false);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(subsystem->GetVideoWindow(), window);
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_Operational);
    ASSERT_NE(subsystem->GetD3DDevice(), nullptr);
    EXPECT_EQ(window->GetClientAreaWidth(), 64u);
    EXPECT_EQ(window->GetClientAreaHeight(), 48u);
    EXPECT_FALSE(window->IsFullscreen());
    EXPECT_EQ(TakeLog(), kWindowedDiscard);

    // GetVideoConfig returns what was achieved, not what was asked for, so callers must read it
    // again after opening.
    const VideoConfig& realised = subsystem->GetVideoConfig();
    EXPECT_EQ(realised.DisplayMode.RefreshFrequency, 0u);
    EXPECT_EQ(realised.DisplayMode.Width, 64u);
    // The software adapter has no pure device and processes in software.
    EXPECT_FALSE(realised.Hints.PureDeviceMode);
    EXPECT_EQ(realised.Hints.VertexProcessingMode, VideoHints::VertexProcessingMode_Software);

    D3DDEVICE_CREATION_PARAMETERS creation;
    subsystem->GetD3DDevice()->GetCreationParameters(&creation);
    // The focus window given to the device must be the subsystem's own window.
    EXPECT_EQ(creation.hFocusWindow, window->GetHWND());
    EXPECT_EQ(creation.BehaviorFlags, D3DCREATE_SOFTWARE_VERTEXPROCESSING);

    // The buffers were cleared to opaque black and shown.
    EXPECT_EQ(GetPixel(window->GetHDC(), 10, 10), 0u); // COLORREF of black

    // A second open changes nothing.
    IDirect3DDevice8* device = subsystem->GetD3DDevice();
    try
    {
        subsystem->CreateVideoWindow(request, false);
        FAIL() << "no exception";
    }
    catch (const VideoSubsystemException& e)
    {
        EXPECT_EQ(e.GetMessage(), "Window already initialized.");
    }
    // The refused second open must not disturb the first: window and device are still the same
    // objects.
    EXPECT_EQ(subsystem->GetVideoWindow(), window);
    EXPECT_EQ(subsystem->GetD3DDevice(), device);
}

TEST_F(SubsystemTest, RefusesWhatItCannotRealiseAndClosesWhatItOpened)
{
    const std::string invalid = "Requested frame-buffer-configuration is invalid.";
    const std::string non32 = "Cannot operate in non-32-bit display-mode.";
    // One request that must be refused, with the exact message expected; the label only identifies
    // the row in a failure report.
    struct Case
    {
        const char* what;
        VideoConfig config;
        std::string message;
    };
    // Windowed() asks for 24 depth bits and 8 stencil bits, so changing the stencil alone gives
    // the 24/4 pair.
    VideoConfig depth24Stencil4 = Windowed(64, 48);
    depth24Stencil4.FrameBuffer.StencilBits = 4;
    VideoConfig colour565 = Windowed(64, 48);
    colour565.FrameBuffer.BackBufferRedBits = 5;
    colour565.FrameBuffer.BackBufferGreenBits = 6;
    colour565.FrameBuffer.BackBufferBlueBits = 5;
    colour565.FrameBuffer.BackBufferAlphaBits = 0;
    VideoConfig accumulation = Windowed(64, 48);
    accumulation.FrameBuffer.AccumulationAlphaBits = 8;
    VideoConfig fullscreen16 = Fullscreen(640, 480);
    fullscreen16.DisplayMode.BitsPerPixel = 16;
    VideoConfig windowed16 = Windowed(64, 48);
    windowed16.DisplayMode.BitsPerPixel = 16;
    // 16 bits per pixel fails on different grounds in each mode: fullscreen it makes the
    // configuration invalid, windowed it is reported as a display mode that is not 32-bit.
    const Case cases[] = {{"24/4", depth24Stencil4, invalid},
                          {"5.6.5.0", colour565, invalid},
                          {"accumulation", accumulation, invalid},
                          {"fullscreen 16 bits", fullscreen16, invalid},
                          {"windowed 16 bits", windowed16, non32}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(MessageOf<VideoSubsystemRecoverableException>(*subsystem, c.config), c.message)
            << c.what;
        // Each refusal must leave neither window nor API object behind, because the next row opens
        // on the same subsystem and a leftover window would raise "Window already initialized."
        // instead.
        EXPECT_EQ(subsystem->GetVideoWindow(), nullptr) << c.what;
        EXPECT_EQ(subsystem->GetD3DObject(), nullptr) << c.what;
        EXPECT_EQ(subsystem->GetOperationalState(),
                  VideoSubsystem::OperationalState_NotOperational);
    }
    // The log was not emptied between rows, so this covers all five: none got as far as choosing
    // its presentation.
    EXPECT_EQ(TakeLog().find("Presentation parameters:"), std::string::npos);

    // A 16-bit desktop refuses windowed devices only.
    d3d8::AdapterSettings settings;
    // The request itself asks for 32 bits here; it is the desktop format, R5G6B5, that causes the
    // refusal.
    settings.displayFormat = D3DFMT_R5G6B5;
    SetAdapter(settings);
    EXPECT_EQ(MessageOf<VideoSubsystemRecoverableException>(*subsystem, Windowed(64, 48)), non32);
    EXPECT_EQ(subsystem->GetVideoWindow(), nullptr);

    // Failed device calls read as the error report.
    settings = d3d8::AdapterSettings();
    // Settings start from the defaults again before each fault, so that only the one call named in
    // the message can fail.
    settings.capsFail = true;
    SetAdapter(settings);
    EXPECT_EQ(MessageOf<VideoSubsystemRecoverableException>(*subsystem, Windowed(64, 48)),
              "Direct3D8 IDirect3D8::GetDeviceCaps failed with code: LibWrapperDXErr8 not "
              "initialized");
    settings = d3d8::AdapterSettings();
    settings.createDeviceFails = true;
    SetAdapter(settings);
    EXPECT_EQ(MessageOf<VideoSubsystemRecoverableException>(*subsystem, Windowed(64, 48)),
              "Direct3D8 IDirect3D8::CreateDevice failed with code: LibWrapperDXErr8 not "
              "initialized");
    EXPECT_EQ(subsystem->GetVideoWindow(), nullptr);
    // Drops the text of the attempts above, so that the last comparison sees the final clean-up
    // alone.
    TakeLog();

    // Without an API object the window stays for a later clean-up.
    settings = d3d8::AdapterSettings();
    settings.createFails = true;
    SetAdapter(settings);
    // A different exception type from the refusals above, which closed their window themselves;
    // here the caller has to call DestroyVideoWindow.
    EXPECT_EQ(MessageOf<VideoSubsystemException>(*subsystem, Windowed(64, 48)),
              "Cannot create Direct3D8 object.");
    EXPECT_NE(subsystem->GetVideoWindow(), nullptr);
    subsystem->DestroyVideoWindow();
    // The device line is logged although no device was ever made, while the line for releasing the
    // API object is absent because there is no object.
    EXPECT_EQ(TakeLog(), "Releasing Direct3D8Device.\nDestroying main window.\n"
                         "Window-cleanup finished.\n");
}

TEST_F(SubsystemTest, WindowedSizeFitsTheWorkArea)
{
    // The request is larger than the desktop in both directions, so 2000 x 1500 is cut to 1024 x
    // 768.
    ASSERT_NE(subsystem->CreateVideoWindow(Windowed(2000, 1500), false), nullptr);
    EXPECT_EQ(subsystem->GetVideoConfig().DisplayMode.Width, 1024u);
    EXPECT_EQ(subsystem->GetVideoConfig().DisplayMode.Height, 768u);
    subsystem->DestroyVideoWindow();
    // A size of zero is raised to 1 x 1, so the device always gets a back buffer with some area.
    ASSERT_NE(subsystem->CreateVideoWindow(Windowed(0, 0), false), nullptr);
    EXPECT_EQ(subsystem->GetVideoConfig().DisplayMode.Width, 1u);
    EXPECT_EQ(subsystem->GetVideoConfig().DisplayMode.Height, 1u);
}

TEST_F(SubsystemTest, VertexProcessingFallsBackToWhatTheDeviceOffers)
{
    // One adapter, the mode requested on it, and the outcome as seen in the device's creation
    // flags and in the realised configuration.
    struct Case
    {
        const char* what;
        bool hardware, mixed, pure;
        bool referenceRasterizer;
        VideoHints::eVertexProcessingMode requested;
        DWORD flags;
        VideoHints::eVertexProcessingMode realised;
        bool realisedPure;
    };
    using H = VideoHints;
    // Default takes the best mode on offer: hardware, then mixed, then software. A pure device
    // needs hardware processing, so the "mixed asked" row gets none although the adapter has it.
    // The reference rasterizer falls back to software whatever the adapter offers.
    const Case cases[] = {
        {"software only", false, false, false, false, H::VertexProcessingMode_Default,
         D3DCREATE_SOFTWARE_VERTEXPROCESSING, H::VertexProcessingMode_Software, false},
        {"mixed", false, true, false, false, H::VertexProcessingMode_Default,
         D3DCREATE_MIXED_VERTEXPROCESSING, H::VertexProcessingMode_Mixed, false},
        {"hardware, no pure", true, true, false, false, H::VertexProcessingMode_Hardware,
         D3DCREATE_HARDWARE_VERTEXPROCESSING, H::VertexProcessingMode_Hardware, false},
        {"pure", true, true, true, false, H::VertexProcessingMode_Default,
         D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE,
         H::VertexProcessingMode_Hardware, true},
        {"mixed asked", true, true, true, false, H::VertexProcessingMode_Mixed,
         D3DCREATE_MIXED_VERTEXPROCESSING, H::VertexProcessingMode_Mixed, false},
        {"reference", true, true, true, true, H::VertexProcessingMode_Default,
         D3DCREATE_SOFTWARE_VERTEXPROCESSING, H::VertexProcessingMode_Software, false},
    };
    for (const Case& c : cases)
    {
        d3d8::AdapterSettings settings;
        settings.hardwareVertexProcessing = c.hardware;
        settings.mixedVertexProcessing = c.mixed;
        settings.pureDevice = c.pure;
        SetAdapter(settings);
        VideoConfig config = Windowed(32, 32);
        // Turning the hardware rasterizer off selects the reference device type, which is checked
        // below through DeviceType.
        config.FrameBuffer.HardwareRasterizer = !c.referenceRasterizer;
        config.Hints.VertexProcessingMode = c.requested;
        // Pure mode is requested in every row, so a false realisedPure means the subsystem
        // withdrew the hint.
        config.Hints.PureDeviceMode = true;
        ASSERT_NE(subsystem->CreateVideoWindow(config, false), nullptr) << c.what;
        D3DDEVICE_CREATION_PARAMETERS creation;
        subsystem->GetD3DDevice()->GetCreationParameters(&creation);
        // The flags show what the device was really created with, and the two checks on the
        // configuration show that the subsystem reports the same.
        EXPECT_EQ(creation.BehaviorFlags, c.flags) << c.what;
        EXPECT_EQ(creation.DeviceType, c.referenceRasterizer ? D3DDEVTYPE_REF : D3DDEVTYPE_HAL);
        EXPECT_EQ(subsystem->GetVideoConfig().Hints.VertexProcessingMode, c.realised) << c.what;
        EXPECT_EQ(subsystem->GetVideoConfig().Hints.PureDeviceMode, c.realisedPure) << c.what;
        subsystem->DestroyVideoWindow();
    }
}

TEST_F(SubsystemTest, SwapEffectFollowsModeHintsAndCapabilities)
{
    // The inputs are the window mode, two hints and two adapter abilities; the outputs are the two
    // logged names and the number of back buffers the device ends up with.
    struct Case
    {
        const char* what;
        bool fullscreen, vsync, destinationAlpha;
        bool readScanline, alphaFlip;
        const char* swapEffect;
        const char* interval;
        unsigned int backBuffers;
    };
    // Windowed, vsync needs a readable scan line to copy in step; otherwise the effect is discard.
    // Fullscreen, discard is used unless destination alpha is wanted and the adapter cannot flip
    // with alpha, in which case vsync decides between copy-vsync and copy. The fullscreen interval
    // is "one" with vsync and "immediate" without.
    const Case cases[] = {
        {"windowed vsync, scan line", false, true, false, true, true, "copy-vsync", "default", 1},
        {"windowed vsync, no scan line", false, true, false, false, true, "discard", "default", 2},
        {"windowed, no vsync", false, false, false, true, true, "discard", "default", 2},
        {"fullscreen vsync", true, true, false, false, false, "discard", "one", 2},
        {"fullscreen immediate", true, false, true, false, true, "discard", "immediate", 2},
        {"fullscreen alpha vsync", true, true, true, false, false, "copy-vsync", "one", 1},
        {"fullscreen alpha", true, false, true, false, false, "copy", "immediate", 1},
    };
    for (const Case& c : cases)
    {
        d3d8::AdapterSettings settings;
        settings.readScanline = c.readScanline;
        settings.alphaFullscreenFlip = c.alphaFlip;
        SetAdapter(settings);
        VideoConfig config = c.fullscreen ? Fullscreen(640, 480) : Windowed(64, 48);
        // Two are requested in every row, but Direct3D 8 allows only one back buffer with a
        // copying swap effect, so the copy rows must come down to 1.
        config.FrameBuffer.BackBufferCount = 2;
        config.Hints.VSync = c.vsync;
        config.Hints.FullscreenDestinationAlpha = c.destinationAlpha;
        // Discards the clean-up lines left by the previous row, since the next check compares the
        // whole log.
        TakeLog();
        ASSERT_NE(subsystem->CreateVideoWindow(config, false), nullptr) << c.what;
        EXPECT_EQ(TakeLog(), std::string("Presentation parameters:\n\tSwapEffect: ") +
                                 c.swapEffect +
                                 "\n\tFullScreen_PresentationInterval: " + c.interval + "\n")
            << c.what;
        IDirect3DSurface8* second = nullptr;
        // Back buffers are numbered from 0, so asking for index 1 succeeds only when a second one
        // exists.
        const HRESULT result =
            subsystem->GetD3DDevice()->GetBackBuffer(1, D3DBACKBUFFER_TYPE_MONO, &second);
        EXPECT_EQ(result == D3D_OK, c.backBuffers == 2) << c.what;
        // GetBackBuffer adds a reference, which must be given back before the device is destroyed.
        if (second)
            second->Release();
        subsystem->DestroyVideoWindow();
    }
}

TEST_F(SubsystemTest, FullscreenCoversTheModeAndTakesTheDeviceRefreshRate)
{
    VideoConfig config = Fullscreen(1024, 768);
    // Zero leaves the rate open, and the realised configuration must then report the device's own,
    // here 60.
    config.DisplayMode.RefreshFrequency = 0;
    config.Resizable = true;
    VideoSubsystemWindow* window = subsystem->CreateVideoWindow(config, true);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsFullscreen());
    EXPECT_TRUE(window->IsPopup());
    EXPECT_EQ(window->GetClientAreaWidth(), 1024u);
    EXPECT_EQ(window->GetPositionX(), 0);
    // A fullscreen window has to keep the size of its mode, so the request to be resizable is
    // dropped.
    EXPECT_FALSE(subsystem->GetVideoConfig().Resizable);
    EXPECT_EQ(subsystem->GetVideoConfig().DisplayMode.RefreshFrequency, 60u);
}

TEST_F(SubsystemTest, LostDeviceWaitsForResetAndResetRestoresIt)
{
    ASSERT_NE(subsystem->CreateVideoWindow(Windowed(64, 48), false), nullptr);
    IDirect3DDevice8* device = subsystem->GetD3DDevice();
    // On a healthy device neither checking nor presenting may change the state.
    subsystem->CheckDevice();
    subsystem->PresentBackBuffer();
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_Operational);

    BeginDeviceLoss(device);
    // The subsystem learns of the loss only when it next touches the device, here through
    // CheckDevice and further down through PresentBackBuffer.
    subsystem->CheckDevice();
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_WaitingReset);
    subsystem->ResetDevice(); // still lost: try again later
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_WaitingReset);
    EndDeviceLoss(device);
    subsystem->ResetDevice();
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_Operational);
    EXPECT_EQ(subsystem->GetD3DDevice(), device); // the same device object

    BeginDeviceLoss(device);
    subsystem->PresentBackBuffer();
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_WaitingReset);
    // The loss ends before the next attempt, so the live texture is the only thing that can make
    // Reset fail.
    EndDeviceLoss(device);

    // A reset the device refuses (a default-pool texture lives) is a
    // recoverable failure and leaves the state waiting.
    IDirect3DTexture8* texture = nullptr;
    // Direct3D 8 refuses Reset while any resource in the default pool exists; owners must release
    // theirs first and create them again afterwards.
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture),
              D3D_OK);
    try
    {
        subsystem->ResetDevice();
        FAIL() << "no exception";
    }
    catch (const VideoSubsystemRecoverableException& e)
    {
        EXPECT_EQ(e.GetMessage(), "Direct3D8 IDirect3DDevice8::Reset failed with code: "
                                  "LibWrapperDXErr8 not initialized");
    }
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_WaitingReset);
    texture->Release();
    // The failed attempt did no lasting harm: with the texture gone, the same call succeeds.
    subsystem->ResetDevice();
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_Operational);
}

TEST_F(SubsystemTest, ResizingAWindowedDeviceAsksForAResetOfTheNewSize)
{
    VideoConfig config = Windowed(64, 48);
    config.Resizable = true;
    VideoSubsystemWindow* window = subsystem->CreateVideoWindow(config, true);
    ASSERT_NE(window, nullptr);

    // Minimising must not be taken for a new size: the configuration keeps its 64 and no reset is
    // requested.
    window->ShowMinimized(false);
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_Operational);
    EXPECT_EQ(subsystem->GetVideoConfig().DisplayMode.Width, 64u);
    window->Restore();
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_WaitingReset);
    // Back to operational first, so that the waiting state checked later can only come from
    // SetSize.
    subsystem->ResetDevice();

    // The window's observer hears of the resize after the subsystem.
    testing_support::RecordingWindowObserver observer;
    window->SetObserver(&observer);
    window->ActivateResizeHandler();
    window->SetSize(100, 70);
    // The observer is a local object, so it is detached as soon as the resize is done and the
    // window keeps no pointer to it.
    window->SetObserver(nullptr);
    EXPECT_NE(std::find(observer.events.begin(), observer.events.end(), "resized 1"),
              observer.events.end());
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_WaitingReset);
    // The configuration already holds the new size while the device still waits; the back buffer
    // follows only with the reset below.
    EXPECT_EQ(subsystem->GetVideoConfig().DisplayMode.Width, 100u);
    EXPECT_EQ(subsystem->GetVideoConfig().DisplayMode.Height, 70u);
    subsystem->ResetDevice();
    ASSERT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_Operational);
    IDirect3DSurface8* backBuffer = nullptr;
    ASSERT_EQ(subsystem->GetD3DDevice()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer),
              D3D_OK);
    D3DSURFACE_DESC desc;
    backBuffer->GetDesc(&desc);
    // GetDesc has filled a local copy, so the surface can be released before the sizes are
    // compared.
    backBuffer->Release();
    EXPECT_EQ(desc.Width, 100u);
    EXPECT_EQ(desc.Height, 70u);
}

TEST_F(SubsystemTest, VSyncChangesThroughAReset)
{
    d3d8::AdapterSettings settings;
    // Used by the windowed part at the end, where copying in step depends on reading the scan
    // line.
    settings.readScanline = true;
    SetAdapter(settings);
    VideoConfig config = Fullscreen(640, 480);
    config.Hints.VSync = true;
    ASSERT_NE(subsystem->CreateVideoWindow(config, false), nullptr);
    TakeLog();
    // Vsync is already on, so setting it again must neither log new parameters nor ask for a
    // reset.
    subsystem->SetVSync(true);
    EXPECT_EQ(TakeLog(), "");
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_Operational);

    // The hint and the presentation parameters change at once, but the device takes them over only
    // at ResetDevice, so callers must follow up with a reset.
    subsystem->SetVSync(false);
    EXPECT_FALSE(subsystem->GetVideoConfig().Hints.VSync);
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_WaitingReset);
    EXPECT_EQ(TakeLog(), "Presentation parameters:\n\tSwapEffect: discard\n"
                         "\tFullScreen_PresentationInterval: immediate\n");
    subsystem->ResetDevice();
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_Operational);
    subsystem->DestroyVideoWindow();

    // Windowed: vsync on a device that reads the scan line copies in step.
    ASSERT_NE(subsystem->CreateVideoWindow(Windowed(64, 48), false), nullptr);
    TakeLog();
    // Windowed() starts with vsync off, so this is a real change and the swap effect moves from
    // discard to copy-vsync while the interval stays at default.
    subsystem->SetVSync(true);
    EXPECT_EQ(TakeLog(), "Presentation parameters:\n\tSwapEffect: copy-vsync\n"
                         "\tFullScreen_PresentationInterval: default\n");
    subsystem->ResetDevice();
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_Operational);
}

TEST_F(SubsystemTest, CleanUpOrderFollowsThePluginParameter)
{
    // With nothing open, the call is harmless: it logs nothing and leaves the state as it was.
    subsystem->DestroyVideoWindow();
    EXPECT_EQ(TakeLog(), "");
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_NotOperational);

    ASSERT_NE(subsystem->CreateVideoWindow(Windowed(64, 48), false), nullptr);
    TakeLog();
    subsystem->DestroyVideoWindow();
    // By default the window goes after the device but before the API object. The exact text is
    // compared, so the log lines are the record of the order.
    EXPECT_EQ(TakeLog(), "Releasing Direct3D8Device.\n"
                         "Destroying main window.\n"
                         "Releasing Direct3D8.\n"
                         "Window-cleanup finished.\n");
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_NotOperational);
    EXPECT_EQ(subsystem->GetVideoWindow(), nullptr);
    EXPECT_EQ(subsystem->GetD3DObject(), nullptr);
    EXPECT_EQ(subsystem->GetD3DDevice(), nullptr);

    // The parameter is set while no window is open and swaps the middle two steps, so the API
    // object is released while the window still exists. The device goes first either way.
    ASSERT_TRUE(subsystem->SetPluginParameter(
        NamedParameter("DestroyWindowBeforeD3DObjectRelease", false)));
    ASSERT_NE(subsystem->CreateVideoWindow(Windowed(64, 48), false), nullptr);
    TakeLog();
    subsystem->DestroyVideoWindow();
    EXPECT_EQ(TakeLog(), "Releasing Direct3D8Device.\n"
                         "Releasing Direct3D8.\n"
                         "Destroying main window.\n"
                         "Window-cleanup finished.\n");
}

} // namespace
} // namespace direct3d8_test
