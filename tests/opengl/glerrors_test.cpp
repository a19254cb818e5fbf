/*
 * Pins down how GL error codes become text, return values and exceptions. The text tests need no
 * context; the fixture tests raise a real error with an enumerant GL does not know, then let a
 * check consume it. A flag left set by one step would be reported by the next check, so each
 * raised error is consumed before the test goes on.
 */
#include "gltools/glerrors.h"
#include "gltools/openglexception.h"
#include "osmesacontext.h"

#include <gtest/gtest.h>

namespace quillomard::gl_tools
{
namespace
{

using testing_support::OSMesaContextTest;

TEST(GLErrorTexts, EveryCodeHasItsText)
{
    // 0x0506 directly follows the known run 0x0500 to 0x0505 and must still fall to the unknown
    // text.
    const struct
    {
        unsigned int code;
        const char* text;
    } cases[] = {
        {0, "no error"},
        {0x0500, "invalid enumerant"},
        {0x0501, "invalid value"},
        {0x0502, "invalid operation"},
        {0x0503, "stack overflow"},
        {0x0504, "stack underflow"},
        {0x0505, "out of memory"},
        {0x8031, "table too large"},
        {0x0506, "unknown error code"},
        {0xFFFFFFFF, "unknown error code"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GLErrorString(c.code), c.text) << std::hex << c.code;
}

TEST(GLErrorTexts, FormatAddsTheLocationOnlyWhenGiven)
{
    EXPECT_EQ(FormatGLError(0x0502, ""), "OpenGL failed with code: invalid operation");
    EXPECT_EQ(FormatGLError(0x0505, "Texture2D::Load @ x"),
              "OpenGL failed with code: out of memory @ Texture2D::Load @ x");
}

class GLErrorChecks : public OSMesaContextTest
{
};

TEST_F(GLErrorChecks, ReadOneFlagPerCall)
{
    std::string text = "kept";
    // 7 is none of the codes in the table above, so finding it again shows that a check without an
    // error leaves both outputs alone.
    unsigned int code = 7;
    EXPECT_FALSE(GLErrorCheck("here", &code, &text));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(code, 7u);

    glEnable(0x1234); // invalid enumerant
    EXPECT_TRUE(GLErrorCheck("here", &code, &text));
    EXPECT_EQ(code, 0x0500u);
    EXPECT_EQ(text, "OpenGL failed with code: invalid enumerant @ here");
    EXPECT_FALSE(GLErrorCheck("here", &code, &text));

    // Null outputs still take the flag.
    glEnable(0x1234);
    EXPECT_TRUE(GLErrorCheck(""));
    EXPECT_FALSE(GLErrorCheck(""));
}

TEST_F(GLErrorChecks, ThrowingCheckCarriesTheTextAndItsOwnPosition)
{
    EXPECT_NO_THROW(GLErrorCheckE("idle"));
    glEnable(0x1234);
    try
    {
        GLErrorCheckE("Frame");
        FAIL() << "no exception";
    }
    catch (const VideoRendererException& e)
    {
        EXPECT_NE(dynamic_cast<const OpenGLException*>(&e), nullptr);
        EXPECT_EQ(e.GetMessage(), "OpenGL failed with code: invalid enumerant @ Frame");
        // The position is that of the throw inside the helper, so callers are told apart by the
        // location text.
        EXPECT_NE(e.GetFile().find("glerrors.cpp"), std::string::npos);
    }
    EXPECT_NO_THROW(GLErrorCheckE("after"));
}

} // namespace
} // namespace quillomard::gl_tools
