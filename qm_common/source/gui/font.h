// The interface of every font the GUI draws text with: a video resource (its
// glyph texture lives in the renderer) that draws and measures runs of
// characters with given text metrics. Fonts are handed to the GUI manager,
// which owns them and finds them by name.
#pragma once

#include "gui/videoresource.h"

#include <vector>

namespace quillomard::gui
{

class Renderer;
struct DrawTextParams;
struct TextMetrics;

class Font : public virtual VideoResource
{
public:
    ~Font() override;

    virtual void DrawText(Renderer& renderer, unsigned int length, const char* chars,
                          const DrawTextParams& params) const = 0;
    // Pixel widths under the metrics.
    virtual float CalcGlyphWidth(const TextMetrics& metrics, char ch) const = 0;
    virtual float CalcTextWidth(const TextMetrics& metrics, unsigned int length,
                                const char* chars) const = 0;
    // The right edge of every character of the run.
    virtual void CalcTextWidths(std::vector<float>& rightEdges, const TextMetrics& metrics,
                                unsigned int length, const char* chars) const = 0;
    // How many leading characters fit into maxWidth, and their width.
    virtual void CalcMaxVisibleText(unsigned int& count, float& width, float maxWidth,
                                    const TextMetrics& metrics, unsigned int length,
                                    const char* chars) const = 0;

protected:
    Font() = default;
};

} // namespace quillomard::gui
