/*
 * Holds one OpenGL display-list name from construction to destruction; a sentry's scope records
 * into it and Execute replays it.
 */
#include "gltools/displaylist.h"

#include "gltools/openglexception.h"

#include <GL/gl.h>

namespace quillomard::gl_tools
{

DisplayList::DisplayList() : m_name(glGenLists(1))
{
    // glGenLists signals failure with 0; after the throw no destructor runs, so 0 is never
    // deleted.
    if (m_name == 0)
        QM_THROW(OpenGLException, "Cannot allocate GL-display-list name.");
}

DisplayList::~DisplayList()
{
    glDeleteLists(m_name, 1);
}

void DisplayList::Execute() const
{
    glCallList(m_name);
}

DisplayListCompileSentry::DisplayListCompileSentry(DisplayList& list)
{
    glNewList(list.GetName(), GL_COMPILE);
}

DisplayListCompileSentry::~DisplayListCompileSentry()
{
    glEndList();
}

} // namespace quillomard::gl_tools
