// The inside of a loaded face: cairo's font face made from fontconfig's
// match. Only the painting layer's sources include this header.
#pragma once

#include "platform/paint/font.h"

#include <cairo.h>

namespace quillomard::platform::paint
{

struct FontFace
{
    explicit FontFace(cairo_font_face_t* face) : cairoFace(face) {}
    ~FontFace() { cairo_font_face_destroy(cairoFace); }
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    cairo_font_face_t* cairoFace;
};

} // namespace quillomard::platform::paint
