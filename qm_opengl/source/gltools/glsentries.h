// Scope sentries over pixel-store and buffer state: the constructor saves the
// current values and sets its own, the destructor sets the saved ones again.
// Nested sentries restore in reverse order.
#pragma once

#include "basetools/constructs.h"
#include "gltools/pixelstore.h"

namespace quillomard::gl_tools
{

class PixelStoreSentry : public NoCopy
{
public:
    ~PixelStoreSentry();

protected:
    PixelStoreSentry(const PixelStoreNames& names, const PixelStoreValues& values);

private:
    const PixelStoreNames& m_names;
    PixelStoreValues m_saved;
};

class PixelPackSentry : public PixelStoreSentry
{
public:
    explicit PixelPackSentry(unsigned char swapBytes = 0, unsigned int alignment = 1,
                             unsigned int rowLength = 0, unsigned int imageHeight = 0)
        : PixelStoreSentry(kPixelPackNames, {swapBytes, alignment, rowLength, imageHeight})
    {
    }
};

class PixelUnpackSentry : public PixelStoreSentry
{
public:
    explicit PixelUnpackSentry(unsigned char swapBytes = 0, unsigned int alignment = 1,
                               unsigned int rowLength = 0, unsigned int imageHeight = 0)
        : PixelStoreSentry(kPixelUnpackNames, {swapBytes, alignment, rowLength, imageHeight})
    {
    }
};

// Buffer is an OpenGL buffer enumerant; the default is GL_BACK.
class ReadBufferSentry : public NoCopy
{
public:
    explicit ReadBufferSentry(unsigned int buffer = 0x0405);
    ~ReadBufferSentry();

private:
    unsigned int m_saved;
};

class DrawBufferSentry : public NoCopy
{
public:
    explicit DrawBufferSentry(unsigned int buffer = 0x0405);
    ~DrawBufferSentry();

private:
    unsigned int m_saved;
};

} // namespace quillomard::gl_tools
