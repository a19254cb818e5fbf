/*
 * Reads the current state in each constructor's initializer list, before the body overwrites it,
 * and writes it back in the destructor.
 */
#include "gltools/glsentries.h"

#include "gltools/glstate.h"

#include <GL/gl.h>

namespace quillomard::gl_tools
{

// m_names is a reference, so the name table must outlive the sentry; the derived sentries pass
// namespace-scope constants.
PixelStoreSentry::PixelStoreSentry(const PixelStoreNames& names, const PixelStoreValues& values)
    : m_names(names), m_saved(ReadPixelStore(names))
{
    SetupPixelStore(names, values);
}

PixelStoreSentry::~PixelStoreSentry()
{
    SetupPixelStore(m_names, m_saved);
}

ReadBufferSentry::ReadBufferSentry(unsigned int buffer)
    : m_saved(static_cast<unsigned int>(GetInteger(GL_READ_BUFFER)))
{
    glReadBuffer(buffer);
}

ReadBufferSentry::~ReadBufferSentry()
{
    glReadBuffer(m_saved);
}

DrawBufferSentry::DrawBufferSentry(unsigned int buffer)
    : m_saved(static_cast<unsigned int>(GetInteger(GL_DRAW_BUFFER)))
{
    glDrawBuffer(buffer);
}

DrawBufferSentry::~DrawBufferSentry()
{
    glDrawBuffer(m_saved);
}

} // namespace quillomard::gl_tools
