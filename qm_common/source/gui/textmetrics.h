// How text is laid out and drawn: the records that fonts, shaders and the GUI
// renderer share. Fonts turn the metrics into pixel widths.
#pragma once

#include "mathtools/color.h"
#include "mathtools/vector2.h"

#include <string>

namespace quillomard::gui
{

struct TextMetrics
{
    // Pixels: the height of a glyph quad.
    float height;
    // Every glyph with the font's common width and texture area.
    bool mono;
    // Spacing between glyphs from the font's default instead of spacing.
    bool useFontSpacing;
    // In units of text height.
    float spacing;
    // Factor on every glyph width.
    float widthScale;
    // Factor on the spacing between glyphs.
    float heightScale;

    TextMetrics(float height_ = 20.0f, bool mono_ = false, bool useFontSpacing_ = true,
                float spacing_ = 0.0f, float widthScale_ = 1.0f, float heightScale_ = 1.0f)
        : height(height_), mono(mono_), useFontSpacing(useFontSpacing_), spacing(spacing_),
          widthScale(widthScale_), heightScale(heightScale_)
    {
    }
};

struct TextMetricsL : TextMetrics
{
    // Distance from one line to the next, in units of height.
    float lineSpacing;

    TextMetricsL(const TextMetrics& metrics = TextMetrics(), float lineSpacing_ = 1.0f)
        : TextMetrics(metrics), lineSpacing(lineSpacing_)
    {
    }

    float AbsLineHeight() const { return height * lineSpacing; }
};

// What a shader draws its text with.
struct TextAttributes
{
    // A font registered with the GUI manager under this name.
    std::string fontName;
    TextMetricsL metrics;

    TextAttributes(const std::string& fontName_ = std::string(),
                   const TextMetricsL& metrics_ = TextMetricsL())
        : fontName(fontName_), metrics(metrics_)
    {
    }
};

// One text draw call.
struct DrawTextParams
{
    color4b color;
    // The top-left corner of the first glyph.
    vec2 position;
    TextMetrics metrics;

    DrawTextParams(color4b color_ = color4b::WHITE, const vec2& position_ = vec2::ZERO,
                   const TextMetrics& metrics_ = TextMetrics())
        : color(color_), position(position_), metrics(metrics_)
    {
    }
};

} // namespace quillomard::gui
