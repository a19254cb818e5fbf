/*
 * Checks the wrappers for GL state, pixel-store settings and stacks against a Mesa context. The
 * sentry tests set a known state, let a sentry change it within a block, then read GL back after
 * the block to see what was restored. CheckMessages runs a piece of code and returns the assertion
 * messages it raised, so stack misuse can be tested without ending the run. The pixel-store and
 * dump tests connect the registry first, because image height and glActiveTexture depend on it.
 */
#include "dataobjects/checkmessages.h"
#include "gltools/glsentries.h"
#include "gltools/glstacks.h"
#include "gltools/glstate.h"
#include "osmesacontext.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quillomard::gl_tools
{
namespace
{

using testing_support::Asserted;
using testing_support::CheckMessages;

class GLState : public testing_support::OSMesaContextTest
{
};

TEST_F(GLState, QueriesAndSwitches)
{
    Enable(GL_BLEND, true);
    EXPECT_EQ(GetBoolean(GL_BLEND), GL_TRUE);
    Enable(GL_BLEND, false);
    EXPECT_EQ(GetBoolean(GL_BLEND), GL_FALSE);
    EnableClientState(GL_VERTEX_ARRAY, true);
    EXPECT_EQ(GetInteger(GL_VERTEX_ARRAY), 1);
    EnableClientState(GL_VERTEX_ARRAY, false);
    EXPECT_EQ(GetInteger(GL_VERTEX_ARRAY), 0);

    glLineWidth(2.5f);
    EXPECT_FLOAT_EQ(GetFloat(GL_LINE_WIDTH), 2.5f);
    EXPECT_DOUBLE_EQ(GetDouble(GL_LINE_WIDTH), 2.5);
    const float vertices[3] = {};
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    EXPECT_EQ(GetPointer(GL_VERTEX_ARRAY_POINTER), vertices);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Fields follow the argument order of the setup functions and sentries, so one brace list reads
// the same in both.
struct PixelStoreState
{
    int swapBytes, alignment, rowLength, imageHeight;
};

PixelStoreState ReadUnpack()
{
    return {GetInteger(GL_UNPACK_SWAP_BYTES), GetInteger(GL_UNPACK_ALIGNMENT),
            GetInteger(GL_UNPACK_ROW_LENGTH), GetInteger(GL_UNPACK_IMAGE_HEIGHT)};
}

PixelStoreState ReadPack()
{
    return {GetInteger(GL_PACK_SWAP_BYTES), GetInteger(GL_PACK_ALIGNMENT),
            GetInteger(GL_PACK_ROW_LENGTH), GetInteger(GL_PACK_IMAGE_HEIGHT)};
}

void ExpectState(const PixelStoreState& actual, const PixelStoreState& expected)
{
    EXPECT_EQ(actual.swapBytes, expected.swapBytes);
    EXPECT_EQ(actual.alignment, expected.alignment);
    EXPECT_EQ(actual.rowLength, expected.rowLength);
    EXPECT_EQ(actual.imageHeight, expected.imageHeight);
}

TEST_F(GLState, PixelSentriesSetAndRestoreWithAndWithoutImageHeight)
{
    ConnectRegistry(); // OpenGL 1.2 supported: image height counts
    // These values differ from the sentries' and from GL's defaults, so a restore to the defaults
    // would be noticed.
    SetupPixelUnpack(1, 8, 5, 3);
    SetupPixelPack(1, 2, 7, 4);
    {
        // Without arguments the sentry sets no swapping, alignment 1 and zero lengths, that is
        // tightly packed rows.
        PixelUnpackSentry unpack;
        ExpectState(ReadUnpack(), {0, 1, 0, 0});
        PixelPackSentry pack(0, 4, 16, 9);
        ExpectState(ReadPack(), {0, 4, 16, 9});
    }
    ExpectState(ReadUnpack(), {1, 8, 5, 3});
    ExpectState(ReadPack(), {1, 2, 7, 4});

    // Without OpenGL 1.2 the image height is neither set nor restored.
    ConnectRegistry([](gl_ext::eExtension e) { return e != gl_ext::e_GL_CORE_12; });
    {
        PixelUnpackSentry unpack(0, 2, 4, 6);
        // The 6 is ignored: image height stays at the 3 set at the start of the test.
        ExpectState(ReadUnpack(), {0, 2, 4, 3});
        glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, 11);
    }
    // The 11 written inside the block survives, while the other three values return.
    ExpectState(ReadUnpack(), {1, 8, 5, 11});
}

TEST_F(GLState, BufferSentriesRestoreTheBuffer)
{
    // One saved value serves both buffers below, which relies on them starting out equal.
    const int front = GetInteger(GL_READ_BUFFER);
    {
        ReadBufferSentry read(GL_FRONT);
        DrawBufferSentry draw(GL_FRONT);
        EXPECT_EQ(GetInteger(GL_READ_BUFFER), GL_FRONT);
        EXPECT_EQ(GetInteger(GL_DRAW_BUFFER), GL_FRONT);
    }
    EXPECT_EQ(GetInteger(GL_READ_BUFFER), front);
    EXPECT_EQ(GetInteger(GL_DRAW_BUFFER), front);
}

TEST_F(GLState, MatrixStacksByMode)
{
    ConnectRegistry();
    const struct
    {
        unsigned int mode;
        const char* name;
        bool counted;
    } cases[] = {
        {GL_MODELVIEW, "ModelViewMatrixStack", true},
        {GL_PROJECTION, "ProjectionMatrixStack", true},
        {GL_TEXTURE, "TextureMatrixStack", true},
        {GL_COLOR, "ColorMatrixStack", false}, // Mesa offers no imaging subset
        {0x1234, "UnknownMatrixStack", false},
    };
    for (const auto& c : cases)
    {
        const MatrixStack stack(c.mode);
        EXPECT_EQ(MatrixStack::GetStackName(c.mode), c.name);
        // Uncounted modes report depth 0 and no room; a real matrix stack starts at 1, as GL
        // counts its current matrix.
        EXPECT_EQ(stack.GetDepth(), c.counted ? 1u : 0u) << c.name;
        EXPECT_EQ(stack.GetMaxDepth() > 1, c.counted) << c.name;
        EXPECT_EQ(stack.GetAvailableSpace(), stack.GetMaxDepth() - stack.GetDepth());
    }

    // Set first so the mode left behind can be told apart: the sentry restores the stack but
    // leaves GL_PROJECTION active.
    glMatrixMode(GL_MODELVIEW);
    {
        MatrixStackSentry projection(GL_PROJECTION);
        EXPECT_EQ(MatrixStack::GetStackDepth(GL_PROJECTION), 2u);
    }
    EXPECT_EQ(MatrixStack::GetStackDepth(GL_PROJECTION), 1u);
    EXPECT_EQ(MatrixStack::GetActiveMatrixMode(), static_cast<unsigned int>(GL_PROJECTION));
    MatrixStack modelView(GL_MODELVIEW);
    // GL_PROJECTION is still active here, so Push has to select the model-view stack itself.
    modelView.Push();
    EXPECT_EQ(modelView.GetDepth(), 2u);
    modelView.Pop();
    EXPECT_EQ(modelView.GetDepth(), 1u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLState, ImminentOverflowAndUnderflowAreAssertedAndStillIssued)
{
    MatrixStack modelView(GL_MODELVIEW);
    // A fresh stack has depth 1 and its last matrix cannot be popped. The wrapper asserts, yet the
    // call still reaches GL, as the error flag shows.
    EXPECT_EQ(CheckMessages([&] { modelView.Pop(); }),
              Asserted({"ModelViewMatrixStack underflow imminent."}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_STACK_UNDERFLOW));

    while (modelView.GetAvailableSpace() != 0)
        modelView.Push();
    EXPECT_EQ(CheckMessages([&] { modelView.Push(); }),
              Asserted({"ModelViewMatrixStack overflow imminent."}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_STACK_OVERFLOW));

    // With a maximum depth of 0 this stack has no room even when untouched.
    EXPECT_EQ(CheckMessages([] { MatrixStack::Push(GL_COLOR); }),
              Asserted({"ColorMatrixStack overflow imminent."}));
    // Attribute stacks start at 0, not 1, so the first pop already underflows.
    EXPECT_EQ(CheckMessages([] { AttribStack::Pop(); }),
              Asserted({"AttributeStack underflow imminent."}));
    EXPECT_EQ(CheckMessages([] { ClientAttribStack::Pop(); }),
              Asserted({"ClientAttributeStack underflow imminent."}));
    // Drains whatever errors the calls above left, since glGetError hands out one flag per call.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    // Balanced use must raise no message: the depth is 1 inside the sentries and 0 again after
    // them.
    EXPECT_TRUE(CheckMessages(
                    []
                    {
                        AttribStackSentry attrib(GL_ENABLE_BIT);
                        ClientAttribStackSentry client(GL_CLIENT_PIXEL_STORE_BIT);
                        EXPECT_EQ(AttribStack::GetStackDepth(), 1u);
                        EXPECT_EQ(ClientAttribStack::GetStackDepth(), 1u);
                    })
                    .empty());
    EXPECT_EQ(AttribStack::GetStackDepth(), 0u);
    EXPECT_EQ(ClientAttribStack::GetStackDepth(), 0u);
}

TEST_F(GLState, AttributeSentryRestoresTheState)
{
    glDisable(GL_BLEND);
    {
        AttribStackSentry attrib(GL_ENABLE_BIT);
        glEnable(GL_BLEND);
    }
    EXPECT_EQ(GetBoolean(GL_BLEND), GL_FALSE);
}

TEST_F(GLState, DumpWritesEveryStackAndKeepsTheActiveUnit)
{
    ConnectRegistry();
    glActiveTexture(GL_TEXTURE3);
    // Texture matrix stacks exist per unit, so the push below deepens unit 3 alone and the dump
    // must visit each unit to see it.
    glMatrixMode(GL_TEXTURE);
    glPushMatrix(); // unit 3's texture stack at depth 2
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    std::ostringstream dump;
    DumpAllStacks(dump);

    const unsigned int units = static_cast<unsigned int>(GetInteger(GL_MAX_TEXTURE_UNITS));
    const auto texMax = std::to_string(GetInteger(GL_MAX_TEXTURE_STACK_DEPTH));
    std::ostringstream expected;
    expected << "----- OpenGL stack dump -----\n";
    expected << "\tModelView...: 2 / " << GetInteger(GL_MAX_MODELVIEW_STACK_DEPTH) << '\n';
    expected << "\tProjection..: 1 / " << GetInteger(GL_MAX_PROJECTION_STACK_DEPTH) << '\n';
    // One-digit units get an extra dot to keep the column, so the label takes 12 characters for
    // both unit 3 and unit 10. Unit 3 alone shows depth 2.
    for (unsigned int i = 0; i < units; ++i)
        expected << "\tTexture" << i << (i < 10 ? "." : "") << "...: " << (i == 3 ? 2 : 1) << " / "
                 << texMax << '\n';
    expected << "\tColor.......: 0 / 0\n";
    expected << "\tAttrib......: 0 / " << GetInteger(GL_MAX_ATTRIB_STACK_DEPTH) << '\n';
    expected << "\tClientAttrib: 0 / " << GetInteger(GL_MAX_CLIENT_ATTRIB_STACK_DEPTH) << "\n\n";
    EXPECT_EQ(dump.str(), expected.str());
    // Reading each unit's depth means switching the active unit, so the dump has to put unit 3
    // back.
    EXPECT_EQ(GetInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE3);
}

} // namespace
} // namespace quillomard::gl_tools
