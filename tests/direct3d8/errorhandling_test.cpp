#include "d3d8tools/d3d8exception.h"
#include "d3d8tools/errorhandling.h"
#include "framework/frameworkexceptions.h"
#include "framework/libwrapperdxerr8.h"
#include "platform/d3d8/d3d8types.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{

using namespace quillomard;
using namespace quillomard::d3d8_tools;

const char* DescribeResult(std::int32_t resultCode)
{
    return resultCode == platform::D3DERR_INVALIDCALL ? "Invalid call" : "Other";
}

// Lends DescribeResult for its lifetime.
class LentErrorTexts : public LibWrapperDXErr8
{
public:
    // A virtual call in a constructor runs this class's own override, so the description function
    // is in place as soon as the object exists.
    LentErrorTexts() { Initialize(); }
    void Initialize() override { SetProcAddresses(&DescribeResult); }
};

TEST(D3DErrorReport, ReadsTheLentDescriptionAndTheFallbackWithoutOne)
{
    EXPECT_EQ(FormatD3DError(platform::D3DERR_INVALIDCALL, "IDirect3D8::CreateDevice", ""),
              "Direct3D8 IDirect3D8::CreateDevice failed with code: LibWrapperDXErr8 not "
              "initialized");
    {
        // The inner block bounds the object's life: at its closing brace the description function
        // is withdrawn, and the last check below sees the fallback text again.
        LentErrorTexts texts;
        EXPECT_EQ(FormatD3DError(platform::D3DERR_INVALIDCALL, "IDirect3DDevice8::Reset", ""),
                  "Direct3D8 IDirect3DDevice8::Reset failed with code: Invalid call");
        EXPECT_EQ(FormatD3DError(1, "IDirect3D8::GetDeviceCaps", "start-up"),
                  "Direct3D8 IDirect3D8::GetDeviceCaps failed with code: Other @ start-up");
    }
    EXPECT_EQ(FormatD3DError(1, "X::Y", "here"),
              "Direct3D8 X::Y failed with code: LibWrapperDXErr8 not initialized @ here");
}

TEST(D3DErrorReport, OnlyZeroIsSuccessForEveryCheck)
{
    std::string text = "untouched";
    EXPECT_FALSE(D3DErrorCheck(0, "A::B", "", &text));
    EXPECT_EQ(text, "untouched");
    EXPECT_NO_THROW(D3DErrorCheckE(0, "A::B", ""));
    EXPECT_NO_THROW(D3DErrorCheckThrow<VideoSubsystemRecoverableException>(0, "A::B", ""));

    // The value 1 is positive, so the usual HRESULT sign test would take it for success; these
    // checks must still report it as a failure.
    for (const long code : {1L, long{platform::D3DERR_DEVICELOST}})
    {
        // The text pointer is optional: with null the failure is still returned.
        EXPECT_TRUE(D3DErrorCheck(code, "A::B", "", nullptr));
        EXPECT_TRUE(D3DErrorCheck(code, "A::B", "", &text));
        EXPECT_EQ(text, FormatD3DError(code, "A::B", ""));
        EXPECT_THROW(D3DErrorCheckE(code, "A::B", ""), D3D8Exception);
        EXPECT_THROW(D3DErrorCheckThrow<VideoSubsystemRecoverableException>(code, "A::B", ""),
                     VideoSubsystemRecoverableException);
    }
}

TEST(D3DErrorReport, ExceptionsCarryTheReportAndTheirCheckSource)
{
    try
    {
        D3DErrorCheckE(platform::D3DERR_INVALIDCALL, "IDirect3DDevice8::CreateTexture", "");
        FAIL() << "no exception";
    }
    catch (const VideoRendererException& e)
    {
        EXPECT_NE(dynamic_cast<const D3D8Exception*>(&e), nullptr);
        EXPECT_EQ(e.GetMessage(), "Direct3D8 IDirect3DDevice8::CreateTexture failed with code: "
                                  "LibWrapperDXErr8 not initialized");
        // The throw sits in the source file for this check, but in the header for the template
        // D3DErrorCheckThrow, which is why the next case looks for errorhandling.h.
        EXPECT_NE(e.GetFile().find("errorhandling.cpp"), std::string::npos) << e.GetFile();
    }
    try
    {
        D3DErrorCheckThrow<VideoSubsystemException>(1, "IDirect3D8::CreateDevice", "");
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.GetMessage(), "Direct3D8 IDirect3D8::CreateDevice failed with code: "
                                  "LibWrapperDXErr8 not initialized");
        EXPECT_NE(e.GetFile().find("errorhandling.h"), std::string::npos) << e.GetFile();
    }
}

} // namespace
