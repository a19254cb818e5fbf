/*
 * Wraps OpenGL's state queries as functions that return one value, and its paired enable and
 * disable calls as functions that take a bool. The typed getters go through QueryOne; the two
 * pixel set-ups pass their arguments to SetupPixelStore with the pack or unpack names.
 */
#include "gltools/glstate.h"

#include "gltools/pixelstore.h"

#include <GL/gl.h>

namespace quillomard::gl_tools
{

namespace
{

template <typename T>
T QueryOne(unsigned int pname, void (*get)(GLenum, T*))
{
    // Zeroed because OpenGL writes nothing for a name it rejects, so a failed query returns 0 or
    // null. There is room for one value only, which rules out names such as GL_VIEWPORT with its
    // four.
    T value{};
    get(pname, &value);
    return value;
}

} // namespace

unsigned char GetBoolean(unsigned int pname)
{
    return QueryOne<GLboolean>(pname, glGetBooleanv);
}

double GetDouble(unsigned int pname)
{
    return QueryOne<GLdouble>(pname, glGetDoublev);
}

float GetFloat(unsigned int pname)
{
    return QueryOne<GLfloat>(pname, glGetFloatv);
}

int GetInteger(unsigned int pname)
{
    return QueryOne<GLint>(pname, glGetIntegerv);
}

void* GetPointer(unsigned int pname)
{
    return QueryOne<void*>(pname, glGetPointerv);
}

void Enable(unsigned int capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void EnableClientState(unsigned int array, bool on)
{
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

void SetupPixelPack(unsigned char swapBytes, unsigned int alignment, unsigned int rowLength,
                    unsigned int imageHeight)
{
    SetupPixelStore(kPixelPackNames, {swapBytes, alignment, rowLength, imageHeight});
}

void SetupPixelUnpack(unsigned char swapBytes, unsigned int alignment, unsigned int rowLength,
                      unsigned int imageHeight)
{
    SetupPixelStore(kPixelUnpackNames, {swapBytes, alignment, rowLength, imageHeight});
}

} // namespace quillomard::gl_tools
