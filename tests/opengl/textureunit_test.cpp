/*
 * Checks the wrappers for texture units, texture coordinate arrays and texture bindings against
 * the state that OpenGL itself reports. Units and arrays are two separate selections, and enabling
 * a target or an array acts on whichever one is selected. The wrappers therefore switch to the
 * wanted index, act and switch back, and the tests look both at the changed unit and at the one
 * that was active before. Reconnecting the registry with a filter imitates older drivers on the
 * same context, because direct OpenGL calls still reach the full driver.
 */
#include "dataobjects/checkmessages.h"
#include "framework/glentrypoints.h"
#include "gltools/glstate.h"
#include "gltools/openglexception.h"
#include "gltools/textureunit.h"
#include "osmesacontext.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillomard::gl_tools
{
namespace
{

using testing_support::Asserted;
using testing_support::CheckMessages;

class TextureUnits : public testing_support::OSMesaContextTest
{
protected:
    // Leaves the given unit active, so checks of the active unit have to come before a call to
    // this.
    static bool AllOff(unsigned int unit)
    {
        glActiveTexture(GL_TEXTURE0 + unit);
        return !glIsEnabled(GL_TEXTURE_1D) && !glIsEnabled(GL_TEXTURE_2D) &&
               !glIsEnabled(GL_TEXTURE_3D) && !glIsEnabled(GL_TEXTURE_CUBE_MAP);
    }

    // Takes a plain function pointer, so the lambdas passed in cannot capture and have to fetch
    // the number of units themselves.
    static std::string ThrownMessage(void (*make)())
    {
        try
        {
            make();
        }
        catch (const OpenGLException& e)
        {
            return e.GetMessage();
        }
        return "(nothing thrown)";
    }
};

TEST_F(TextureUnits, MesaUnitsAndArraysBySwitching)
{
    ConnectRegistry();
    const unsigned int units = TextureUnit::GetNumUnits();
    // The steps below use indices up to 3.
    ASSERT_GE(units, 4u);
    EXPECT_EQ(units, static_cast<unsigned int>(GetInteger(GL_MAX_TEXTURE_UNITS)));
    EXPECT_EQ(TextureCoordArray::GetNumArrays(), units);
    EXPECT_EQ(TextureUnit(2).GetName(), static_cast<unsigned int>(GL_TEXTURE2));
    EXPECT_EQ(TextureUnit(2).GetIndex(), 2u);

    TextureUnit(3).Activate();
    EXPECT_EQ(TextureUnit::GetActiveUnitIndex(), 3u);
    {
        // The sentry selects unit 1 for this block and brings back unit 3 at its end.
        TextureUnit::ActiveUnitSentry sentry(1);
        EXPECT_EQ(TextureUnit::GetActiveUnitIndex(), 1u);
    }
    EXPECT_EQ(TextureUnit::GetActiveUnitIndex(), 3u);

    // Enabling on unit 2 must not change the selection, although OpenGL can only enable on the
    // active unit.
    TextureUnit(2).Enable(GL_TEXTURE_2D);
    EXPECT_EQ(TextureUnit::GetActiveUnitIndex(), 3u);
    {
        TextureUnit::ActiveUnitSentry sentry(2);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    }
    // Unit 3 is active again and its own 2D flag is still off, so the enable reached unit 2 alone.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    // Coordinate arrays have their own selection in OpenGL's client state, apart from the active
    // texture unit.
    TextureCoordArray(1).Activate();
    EXPECT_EQ(TextureCoordArray::GetActiveArrayIndex(), 1u);
    TextureCoordArray(2).Enable();
    {
        TextureCoordArray::ActiveArraySentry sentry(2);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    }
    EXPECT_EQ(TextureCoordArray::GetActiveArrayIndex(), 1u);
    TextureCoordArray(2).Disable();
    {
        TextureCoordArray::ActiveArraySentry sentry(2);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureUnits, ResettingAllDisablesEveryTargetAndActivatesUnit0)
{
    ConnectRegistry();
    const unsigned int units = TextureUnit::GetNumUnits();
    for (unsigned int i = 0; i < units; ++i)
    {
        TextureUnit::EnableUnit(i, GL_TEXTURE_2D);
        TextureUnit::EnableUnit(i, GL_TEXTURE_3D);
        TextureUnit::EnableUnit(i, GL_TEXTURE_CUBE_MAP);
        TextureCoordArray::EnableArray(i);
    }
    // Starting from the last index shows that the reset really selects 0 and does not just find it
    // selected.
    TextureUnit::ActivateUnit(units - 1);
    TextureCoordArray::ActivateArray(units - 1);

    TextureUnit::DisableAllUnitsAndActivateUnit0();
    TextureCoordArray::DisableAllArraysAndActivateArray0();
    // These two checks come before the loop, which changes both selections as it goes.
    EXPECT_EQ(TextureUnit::GetActiveUnitIndex(), 0u);
    EXPECT_EQ(TextureCoordArray::GetActiveArrayIndex(), 0u);
    for (unsigned int i = 0; i < units; ++i)
    {
        EXPECT_TRUE(AllOff(i)) << i;
        glClientActiveTexture(GL_TEXTURE0 + i);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY)) << i;
    }
}

// The activation calls, recorded through the entry-point variable and passed on.
std::vector<unsigned int> g_activated;
// Has to be set before RecordActiveTexture is installed, since the recorder calls through it.
PFNGLACTIVETEXTUREPROC g_realActiveTexture = nullptr;

// The signature and calling convention must match the entry-point variable that this function is
// stored in.
void GLAPIENTRY RecordActiveTexture(GLenum unit)
{
    // Stores the index rather than the enum, so GL_TEXTURE2 is recorded as 2.
    g_activated.push_back(unit - GL_TEXTURE0);
    g_realActiveTexture(unit);
}

TEST_F(TextureUnits, ActivationCallsAreMadeOnlyWhereTheUnitChanges)
{
    ConnectRegistry();
    g_realActiveTexture = gl_ext::glActiveTexture;
    gl_ext::glActiveTexture = RecordActiveTexture;
    g_activated.clear();
    {
        // Unit 0 is already active in a new context, so neither entering nor leaving the block may
        // make a call.
        TextureUnit::ActiveUnitSentry same(0);
    }
    EXPECT_TRUE(g_activated.empty());
    {
        TextureUnit::ActiveUnitSentry other(2);
    }
    // One call selects unit 2 on entry, and one goes back to unit 0 on exit.
    EXPECT_EQ(g_activated, (std::vector<unsigned int>{2, 0}));

    g_activated.clear();
    TextureUnit::DisableAllUnitsAndActivateUnit0();
    std::vector<unsigned int> expected;
    for (unsigned int i = 0; i < TextureUnit::GetNumUnits(); ++i)
        expected.push_back(i);
    // The reset visits each unit once and then returns to the first; with 4 units the record is 0,
    // 1, 2, 3, 0.
    expected.push_back(0);
    EXPECT_EQ(g_activated, expected);
    // The variable is global, so the recorder would otherwise still be called by later tests.
    gl_ext::glActiveTexture = g_realActiveTexture;
}

TEST_F(TextureUnits, TargetsDisabledFollowTheCoreVersions)
{
    const struct
    {
        bool core12, core13;
        // Whether each target is expected to be off afterwards: 3D follows core 1.2 and cube maps
        // follow core 1.3.
        bool offAfter3D, offAfterCube;
    } cases[] = {
        {true, true, true, true}, {true, false, true, false}, {false, false, false, false}};
    for (const auto& c : cases)
    {
        ConnectRegistry(
            [&](gl_ext::eExtension e) {
                return (e != gl_ext::e_GL_CORE_12 || c.core12) &&
                       (e != gl_ext::e_GL_CORE_13 || c.core13);
            });
        // These direct calls ignore the filter, so all four targets start enabled in every case. A
        // target that the filtered version lacks must then be left on.
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_TEXTURE_1D);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_TEXTURE_3D);
        glEnable(GL_TEXTURE_CUBE_MAP);
        TextureUnit::DisableActiveUnit();
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(!glIsEnabled(GL_TEXTURE_3D), c.offAfter3D) << c.core12 << c.core13;
        EXPECT_EQ(!glIsEnabled(GL_TEXTURE_CUBE_MAP), c.offAfterCube) << c.core12 << c.core13;
    }
}

TEST_F(TextureUnits, DisabledMultitextureMeansOneUnitWhateverThePointersHold)
{
    ConnectRegistry();
    ASSERT_NE(gl_ext::glActiveTexture, nullptr);
    // Selects unit 2 behind the wrappers' back, so that a later call to the driver would show.
    glActiveTexture(GL_TEXTURE2);
    ConnectRegistry([](gl_ext::eExtension e)
                    { return e != gl_ext::e_GL_CORE_13 && e != gl_ext::e_GL_ARB_multitexture; });
    ASSERT_NE(gl_ext::glActiveTexture, nullptr); // left bound by the set-up

    EXPECT_EQ(TextureUnit::GetNumUnits(), 1u);
    EXPECT_EQ(TextureCoordArray::GetNumArrays(), 1u);
    // The wrapper answers 0 without asking OpenGL, whose active unit is still 2.
    EXPECT_EQ(TextureUnit::GetActiveUnitIndex(), 0u);
    EXPECT_EQ(TextureCoordArray::GetActiveArrayIndex(), 0u);
    TextureUnit(0).Activate(); // calls nothing
    EXPECT_EQ(GetInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
    EXPECT_EQ(ThrownMessage([] { TextureUnit unit(1); }), "Texture-unit-index out of range.");
    EXPECT_EQ(ThrownMessage([] { TextureCoordArray array(1); }),
              "Texture-coord-array-index out of range.");
}

TEST_F(TextureUnits, OutOfRangeIndicesAreAssertedAndReachOpenGL)
{
    ConnectRegistry();
    const unsigned int units = TextureUnit::GetNumUnits();
    // The constructor throws for the first index past the end, while the static calls below only
    // assert and pass the index on.
    EXPECT_EQ(ThrownMessage([] { TextureUnit unit(TextureUnit::GetNumUnits()); }),
              "Texture-unit-index out of range.");
    // A driver may accept a few more unit enums than it has fixed-function units; adding 1000 goes
    // well past those.
    EXPECT_EQ(CheckMessages([&] { TextureUnit::ActivateUnit(units + 1000); }),
              Asserted({"Texture-unit index out of range."}));
    // Reading the error also clears it, so the next check sees only the array call's error.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    EXPECT_EQ(CheckMessages([&] { TextureCoordArray::ActivateArray(units + 1000); }),
              Asserted({"Texture-coord-array index out of range."}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
}

TEST_F(TextureUnits, BindingSentriesBindOnlyWhatIsNotBound)
{
    ConnectRegistry();
    GLuint textures[3] = {};
    glGenTextures(3, textures);
    {
        TextureBindingSentry2D first(textures[0]);
        EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), static_cast<int>(textures[0]));
        {
            // This one finds its texture already bound, so it has nothing to restore. The inner
            // sentries end in reverse order: the second puts textures[0] back, and this one leaves
            // it there.
            TextureBindingSentry2D same(textures[0]);
            TextureBindingSentry2D other(textures[1]);
            EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), static_cast<int>(textures[1]));
        }
        EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), static_cast<int>(textures[0]));
        // A texture name belongs to the target it is first bound to, so the 1D sentry needs a name
        // not yet used for 2D.
        TextureBindingSentry1D oneD(textures[2]);
        TextureBindingSentry3D threeD(0);
        EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_1D), static_cast<int>(textures[2]));
    }
    EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), 0);
    EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_1D), 0);
    glDeleteTextures(3, textures);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    ConnectRegistry([](gl_ext::eExtension e) { return e != gl_ext::e_GL_CORE_12; });
    EXPECT_EQ(ThrownMessage([] { TextureBindingSentry3D sentry(5); }),
              "3D textures are not supported by active GL-driver.");
    // The exception has to come before any bind, so the 3D binding is still 0.
    EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_3D), 0);
}

} // namespace
} // namespace quillomard::gl_tools
