// The Direct3D 8 video-subsystem plug-in, loaded from the build folder as the
// kernel loads it, made by its descriptor, with the kernel's log stream
// written into a string and the software adapter's settings restored after
// each test. Helpers paint the back buffer in blocks of known colours and read
// captured images.
#pragma once

#include "basetools/constructs.h"
#include "dataobjects/imagebase.h"
#include "framework/kernel.h"
#include "framework/plugin.h"
#include "framework/videosubsystemdirect3d8.h"
#include "platform/d3d8/adaptersettings.h"
#include "platform/dynamiclibrary.h"
#include "support/scopedoutputstreams.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace direct3d8_test
{

using namespace quillomard;
using namespace quillomard::platform;

inline const std::string kPluginFile = std::string(quillomard::testing_support::kTestDeliveredDir) +
                                       "/d3d8_subsystem" QM_TEST_VARIANT_SUFFIX ".so";
inline const std::string kRendererPluginFile =
    std::string(quillomard::testing_support::kTestDeliveredDir) +
    "/d3d8_renderer" QM_TEST_VARIANT_SUFFIX ".so";

// The descriptor of a plug-in file; the file stays loaded for the process.
inline PluginDescriptor* LoadDescriptor(const std::string& file)
{
    ModuleHandle module = LoadLibrary(file);
    if (module == nullptr)
        return nullptr;
    auto entry = reinterpret_cast<GetPluginDescriptorFunction>(
        GetProcAddress(module, kGetPluginDescriptorExport));
    return entry ? entry() : nullptr;
}

// The subsystem plug-in's descriptor.
inline PluginDescriptor* Descriptor()
{
    static PluginDescriptor* descriptor = LoadDescriptor(kPluginFile);
    return descriptor;
}

// A windowed configuration of the given client size: 8.8.8.8, 24/8, one
// back buffer, vsync off.
inline VideoConfig Windowed(unsigned int width, unsigned int height)
{
    VideoConfig config;
    config.DisplayMode = DisplayModeConfig(width, height, 32, 0);
    config.Hints.VSync = false;
    return config;
}

inline VideoConfig Fullscreen(unsigned int width, unsigned int height)
{
    VideoConfig config = Windowed(width, height);
    config.FrameBuffer.Fullscreen = true;
    config.DisplayMode.RefreshFrequency = 60;
    return config;
}

// The colour of the block holding pixel (x, y) as PaintBlocks paints it.
inline std::uint32_t BlockColour(unsigned int x, unsigned int y, unsigned int block)
{
    return 0xFF000000u | ((x / block) & 0xFF) << 16 | ((y / block) & 0xFF) << 8 | 0x40u;
}

inline constexpr std::uint32_t kGrey = 0xFF808080u;

// The sample at (row, column) of an A8R8G8B8 image as 0xAARRGGBB.
inline std::uint32_t Pixel(const ImageBase& image, unsigned int row, unsigned int column)
{
    std::uint32_t value = 0;
    std::memcpy(&value, image.SampleB(row, column), 4);
    return value;
}

class SubsystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        d3d8::SetAdapterSettings(d3d8::AdapterSettings());
        PluginDescriptor* descriptor = Descriptor();
        ASSERT_NE(descriptor, nullptr) << GetLastLibraryError();
        plugin = descriptor->CreateAndSetupPlugin();
        subsystem = dynamic_cast<VideoSubsystemDirect3D8*>(plugin);
        ASSERT_NE(subsystem, nullptr);
    }

    void TearDown() override
    {
        delete plugin;
        d3d8::SetAdapterSettings(d3d8::AdapterSettings());
        unsetenv("QM_HEADLESS_DESKTOP");
    }

    void SetAdapter(const d3d8::AdapterSettings& settings) { d3d8::SetAdapterSettings(settings); }

    // What the log received since the last call.
    std::string TakeLog()
    {
        const std::string text = log.str();
        log.str("");
        return text;
    }

    // Fills the back buffer with blocks of block x block pixels, each of its
    // own colour (BlockColour), and presents it.
    void PaintBlocks(unsigned int width, unsigned int height, unsigned int block)
    {
        IDirect3DDevice8& device = *subsystem->GetD3DDevice();
        for (unsigned int y = 0; y < height; y += block)
            for (unsigned int x = 0; x < width; x += block)
            {
                const D3DRECT rect{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                                   static_cast<std::int32_t>(x + block),
                                   static_cast<std::int32_t>(y + block)};
                ASSERT_EQ(
                    device.Clear(1, &rect, D3DCLEAR_TARGET, BlockColour(x, y, block), 1.0f, 0),
                    D3D_OK);
            }
        subsystem->PresentBackBuffer();
    }

    std::ostringstream log;
    quillomard::testing_support::ScopedOutputStreams streams{log, log};
    Plugin* plugin = nullptr;
    VideoSubsystemDirect3D8* subsystem = nullptr;
};

} // namespace direct3d8_test
