#include "gltools/glstate.h"

#include "framework/glregistry.h"
#include "gltools/pixelstore.h"

#include <GL/gl.h>

namespace quillomard::gl_tools
{

namespace
{

template <typename T>
T QueryOne(unsigned int pname, void (*get)(GLenum, T*))
{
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

void SetupPixelStore(const PixelStoreNames& names, const PixelStoreValues& values)
{
    glPixelStorei(names.swapBytes, values.swapBytes);
    glPixelStorei(names.alignment, static_cast<GLint>(values.alignment));
    glPixelStorei(names.rowLength, static_cast<GLint>(values.rowLength));
    if (gl_ext::IsSupported(gl_ext::e_GL_CORE_12))
        glPixelStorei(names.imageHeight, static_cast<GLint>(values.imageHeight));
}

PixelStoreValues ReadPixelStore(const PixelStoreNames& names)
{
    PixelStoreValues values{};
    values.swapBytes = static_cast<unsigned char>(GetInteger(names.swapBytes));
    values.alignment = static_cast<unsigned int>(GetInteger(names.alignment));
    values.rowLength = static_cast<unsigned int>(GetInteger(names.rowLength));
    if (gl_ext::IsSupported(gl_ext::e_GL_CORE_12))
        values.imageHeight = static_cast<unsigned int>(GetInteger(names.imageHeight));
    return values;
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
