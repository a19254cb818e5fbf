/*
 * Checks by pixel and by glIsList that a display list records GL calls without drawing, replays
 * them on Execute, gives its name back on destruction and throws when no context is current.
 */
#include "gltools/displaylist.h"
#include "gltools/openglexception.h"
#include "osmesacontext.h"

#include <gtest/gtest.h>

namespace quillomard::gl_tools
{
namespace
{

class DisplayLists : public testing_support::OSMesaContextTest
{
protected:
    void ClearBlack()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
    }
};

TEST_F(DisplayLists, CompiledCommandsRunOnlyWhenExecuted)
{
    ClearBlack();
    DisplayList list;
    EXPECT_NE(list.GetName(), 0u);
    EXPECT_TRUE(glIsList(list.GetName()));
    {
        DisplayListCompileSentry compile(list);
        glColor3f(1, 0, 0);
        glRectf(-1, -1, 1, 1);
    }
    glFinish();
    // Still black, because the sentry only recorded the rectangle. Red sits in the low byte, so
    // opaque red reads 0xFF0000FF below.
    EXPECT_EQ(Pixel(32, 32), 0xFF000000u);
    list.Execute();
    glFinish();
    EXPECT_EQ(Pixel(32, 32), 0xFF0000FFu);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DisplayLists, DestructionFreesTheName)
{
    unsigned int name = 0;
    {
        DisplayList list;
        name = list.GetName();
        // Declared after the list, so it is destroyed first and the recording ends before the name
        // is deleted.
        DisplayListCompileSentry compile(list);
        glColor3f(0, 1, 0);
    }
    EXPECT_FALSE(glIsList(name));
}

TEST(DisplayListsWithoutContext, ConstructionThrows)
{
    try
    {
        DisplayList list;
        FAIL() << "no exception";
    }
    catch (const OpenGLException& e)
    {
        EXPECT_EQ(e.GetMessage(), "Cannot allocate GL-display-list name.");
    }
}

} // namespace
} // namespace quillomard::gl_tools
