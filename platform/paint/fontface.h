// The inside of a loaded face: cairo's font face made from fontconfig's
// match, and its font file's design metrics. Only the painting layer's
// sources include this header.
#pragma once

#include "platform/paint/font.h"

#include <cairo.h>

namespace quillomard::platform::paint
{

struct FontFace
{
    FontFace(cairo_font_face_t* face, const FontDesignMetrics& metrics)
        : cairoFace(face), designMetrics(metrics)
    {
    }
    ~FontFace() { cairo_font_face_destroy(cairoFace); }
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    cairo_font_face_t* cairoFace;
    FontDesignMetrics designMetrics;
};

} // namespace quillomard::platform::paint
