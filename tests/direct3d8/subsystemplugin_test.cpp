/*
 * Checks the video subsystem plugin from the outside: its descriptor, its one parameter and the
 * video profile it collects. The profile tests feed a made-up adapter through SetAdapter, call
 * CollectProfileData and compare the configurations, display modes and log text that come back.
 * Settings have to be in place before the collection they are meant for. Without an open window
 * the API object lives for the collection alone; with one, the window's object is used and has to
 * survive.
 */
#include "subsystemfixture.h"

#include "basetools/namedparameter.h"
#include "framework/videoprofile.h"

#include <sstream>

namespace direct3d8_test
{
namespace
{

TEST(D3D8SubsystemDescriptor, DescribesTheStandardDirect3D8Subsystem)
{
    PluginDescriptor* descriptor = Descriptor();
    ASSERT_NE(descriptor, nullptr) << GetLastLibraryError();
    // A second call has to return the same pointer, so callers may compare descriptors by address.
    EXPECT_EQ(Descriptor(), descriptor);
    const PluginInfo& info = descriptor->GetPluginInfo();
    EXPECT_EQ(info.GetPluginType(), PluginType_VideoSubsystem);
    EXPECT_EQ(info.GetPluginName(), "Std.VideoSubsystem.Direct3D8");
    EXPECT_EQ(info.GetDescription(), "Standard implementation of Direct3D8 video-subsystem");
    EXPECT_EQ(info.GetLibraryVersion(), library_info::LibraryVersion(1, 0, 0));
    EXPECT_TRUE(info.GetLibraryVersion().IsCompatibleWith(library_info::GetLibraryVersion()));
    EXPECT_EQ(info.GetPluginVersion(), PluginVersion(1, 0, 0, 0));
    EXPECT_NE(info.GetBuildTimestamp().find(" / "), std::string::npos);
}

TEST_F(SubsystemTest, StartsEmptyAndKeepsItsOneParameter)
{
    EXPECT_EQ(subsystem->GetVideoSubsystemInterfaceName(), "VideoSubsystemDirect3D8");
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_NotOperational);
    EXPECT_EQ(subsystem->GetD3DObject(), nullptr);
    EXPECT_EQ(subsystem->GetD3DDevice(), nullptr);
    EXPECT_EQ(subsystem->GetVideoWindow(), nullptr);

    NamedParameter value;
    ASSERT_TRUE(subsystem->GetPluginParameter("DestroyWindowBeforeD3DObjectRelease", value));
    EXPECT_EQ(value.GetValueType(), NamedParameter::e_vt_bool);
    EXPECT_TRUE(value.GetValueBool());
    // The value is an unsigned 0, not a bool. The type has to match exactly, so it is refused
    // instead of being converted to false.
    EXPECT_FALSE(
        subsystem->SetPluginParameter(NamedParameter("DestroyWindowBeforeD3DObjectRelease", 0u)));
    EXPECT_FALSE(subsystem->SetPluginParameter(NamedParameter("Other", false)));
    EXPECT_FALSE(subsystem->GetPluginParameter("Other", value));
    // Reads the parameter again to show that the two refused calls left it at true.
    ASSERT_TRUE(subsystem->GetPluginParameter("DestroyWindowBeforeD3DObjectRelease", value));
    EXPECT_TRUE(value.GetValueBool());
    EXPECT_TRUE(subsystem->SetPluginParameter(
        NamedParameter("DestroyWindowBeforeD3DObjectRelease", false)));
    ASSERT_TRUE(subsystem->GetPluginParameter("DestroyWindowBeforeD3DObjectRelease", value));
    EXPECT_FALSE(value.GetValueBool());
}

TEST_F(SubsystemTest, ProfileHoldsEveryConfigurationWhenEveryCheckPasses)
{
    std::ostringstream profileLog;
    VideoProfile profile;
    ASSERT_TRUE(subsystem->CollectProfileData(profileLog, profile));
    EXPECT_EQ(profileLog.str(), "");
    EXPECT_EQ(subsystem->GetD3DObject(), nullptr); // made for the collection only
    EXPECT_EQ(profile.GetDriverDescription(), "Quillomard software rasteriser");
    EXPECT_EQ(profile.GetDriverVersion(), "1.0.0.1");

    // 2 window modes x 2 rasterizer kinds x 2 back buffer counts x 4 depth formats = 32.
    ASSERT_EQ(profile.GetNumFrameBufferConfigs(), 32u);
    struct Depth
    {
        unsigned int depth, stencil;
    };
    // The order matters: it is the innermost loop of the expected enumeration, so reordering these
    // entries breaks the comparison by index.
    const Depth depths[] = {{16, 0}, {24, 0}, {24, 8}, {32, 0}};
    unsigned int index = 0;
    for (const bool fullscreen : {true, false})
        for (const bool hardware : {true, false})
            for (unsigned int backBuffers = 1; backBuffers <= 2; ++backBuffers)
                for (const Depth& d : depths)
                {
                    // The loops mirror the order in the profile, with fullscreen outermost. Index
                    // 9, for example, is fullscreen, not hardware, one back buffer and depth 24
                    // without stencil; index 16 is the first windowed entry. Since index is
                    // already advanced here, the failure text subtracts 1.
                    const FrameBufferConfig& c = profile.GetFrameBufferConfig(index++);
                    EXPECT_EQ(c, FrameBufferConfig(fullscreen, hardware, backBuffers, d.depth,
                                                   d.stencil, 0))
                        << "configuration " << index - 1;
                }
    // The desktop's 1024 x 768 and the smaller standard sizes, at 60 Hz.
    ASSERT_EQ(profile.GetNumDisplayModeProperties(), 3u);
    // The largest size sits at the last index, because the modes are sorted by ascending size.
    EXPECT_EQ(profile.GetDisplayModeProperties(2).Width, 1024u);
    EXPECT_EQ(profile.GetDisplayModeProperties(2).GetHighestRefreshFrequency(), 60u);
}

TEST_F(SubsystemTest, ProfileKeepsOnlySafe32BitModes)
{
    d3d8::AdapterSettings settings;
    // Of these seven modes three survive. 800 x 600 at 56 Hz and at 0 Hz, 512 x 384, and the
    // 16-bit 1024 x 768 are dropped. What remains is 640 x 480 at 60 Hz and 800 x 600 at 72 and 60
    // Hz, which makes two sizes.
    settings.modes = {{640, 480, 60, D3DFMT_X8R8G8B8}, {800, 600, 56, D3DFMT_X8R8G8B8},
                      {800, 600, 0, D3DFMT_X8R8G8B8},  {512, 384, 60, D3DFMT_X8R8G8B8},
                      {1024, 768, 75, D3DFMT_R5G6B5},  {800, 600, 72, D3DFMT_X8R8G8B8},
                      {800, 600, 60, D3DFMT_X8R8G8B8}};
    SetAdapter(settings);
    std::ostringstream profileLog;
    VideoProfile profile;
    ASSERT_TRUE(subsystem->CollectProfileData(profileLog, profile));
    ASSERT_EQ(profile.GetNumDisplayModeProperties(), 2u);
    const DisplayModeProperties& small = profile.GetDisplayModeProperties(0);
    EXPECT_EQ(small.MakeDesc(" x "), "640 x 480 x 32");
    EXPECT_EQ(small.GetNumRefreshFrequencies(), 1u);
    const DisplayModeProperties& medium = profile.GetDisplayModeProperties(1);
    EXPECT_EQ(medium.MakeDesc(" x "), "800 x 600 x 32");
    ASSERT_EQ(medium.GetNumRefreshFrequencies(), 2u);
    // The adapter lists 72 Hz before 60 Hz, so lowest and highest don't depend on the order of the
    // list.
    EXPECT_EQ(medium.GetLowestRefreshFrequency(), 60u);
    EXPECT_EQ(medium.GetHighestRefreshFrequency(), 72u);

    // With nothing but 16-bit modes the list ends up empty, yet the collection succeeds and the
    // frame buffer configurations are unaffected.
    settings.modes = {{640, 480, 60, D3DFMT_R5G6B5}, {1024, 768, 60, D3DFMT_R5G6B5}};
    SetAdapter(settings);
    VideoProfile sixteenBit;
    ASSERT_TRUE(subsystem->CollectProfileData(profileLog, sixteenBit));
    EXPECT_EQ(sixteenBit.GetNumDisplayModeProperties(), 0u);
    EXPECT_EQ(sixteenBit.GetNumFrameBufferConfigs(), 32u);
}

TEST_F(SubsystemTest, ProfileLeavesOutWhatTheAdapterRefuses)
{
    d3d8::AdapterSettings settings;
    settings.refUnavailable = true;
    settings.refusedDepthFormats = {D3DFMT_D32};
    SetAdapter(settings);
    std::ostringstream profileLog;
    VideoProfile profile;
    ASSERT_TRUE(subsystem->CollectProfileData(profileLog, profile));
    // Without the reference rasterizer and D32, 2 window modes x 1 rasterizer x 2 back buffer
    // counts x 3 depth formats = 12 remain.
    ASSERT_EQ(profile.GetNumFrameBufferConfigs(), 12u);
    for (unsigned int i = 0; i < 12; ++i)
    {
        EXPECT_TRUE(profile.GetFrameBufferConfig(i).HardwareRasterizer);
        EXPECT_NE(profile.GetFrameBufferConfig(i).DepthBits, 32u);
    }
    EXPECT_TRUE(profile.GetFrameBufferConfig(0).Fullscreen);
    // Each window mode has 6 entries, so index 6 is the first windowed one.
    EXPECT_FALSE(profile.GetFrameBufferConfig(6).Fullscreen);

    // Without adapter information the profile is still collected, but fails.
    settings = d3d8::AdapterSettings();
    // The settings were reset first, so the refusals above don't carry over and the count is back
    // at 32.
    settings.identifierFails = true;
    SetAdapter(settings);
    VideoProfile withoutInfo;
    EXPECT_FALSE(subsystem->CollectProfileData(profileLog, withoutInfo));
    // The log is shared with the successful collection above, so an exact match also shows that
    // that one wrote nothing.
    EXPECT_EQ(profileLog.str(), "Cannot access Direct3D8 adapter-info.\n");
    EXPECT_EQ(withoutInfo.GetNumFrameBufferConfigs(), 32u);
    EXPECT_EQ(withoutInfo.GetNumDisplayModeProperties(), 3u);

    // Without an API object nothing is collected.
    settings = d3d8::AdapterSettings();
    settings.createFails = true;
    SetAdapter(settings);
    // Collections append to the stream; without this the earlier message would still be in front
    // of the next one.
    profileLog.str("");
    VideoProfile empty;
    EXPECT_FALSE(subsystem->CollectProfileData(profileLog, empty));
    EXPECT_EQ(profileLog.str(), "Cannot create Direct3D8 object.\n");
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(SubsystemTest, ProfileDuringAnOpenWindowUsesItsApiObject)
{
    ASSERT_NE(subsystem->CreateVideoWindow(Windowed(64, 48), false), nullptr);
    IDirect3D8* object = subsystem->GetD3DObject();
    ASSERT_NE(object, nullptr);
    std::ostringstream profileLog;
    VideoProfile profile;
    ASSERT_TRUE(subsystem->CollectProfileData(profileLog, profile));
    // The same pointer as before: the collection neither replaced the window's object nor dropped
    // it, unlike the case without a window, where the getter is null afterwards.
    EXPECT_EQ(subsystem->GetD3DObject(), object);
    EXPECT_EQ(profile.GetNumFrameBufferConfigs(), 32u);
    // Still alive: the device and the object answer.
    D3DCAPS8 caps;
    EXPECT_EQ(object->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(subsystem->GetD3DDevice()->TestCooperativeLevel(), D3D_OK);
}

} // namespace
} // namespace direct3d8_test
