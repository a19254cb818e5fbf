// The interface of every font the GUI draws text with: a video resource (its
// glyph texture lives in the renderer) that draws and measures runs of
// characters with given text metrics. Fonts are handed to the GUI manager,
// which owns them and finds them by name. The base keeps what every font is
// made from: its system family and style, its glyph count (the ASCII subset or
// all 256 codes) and the spacing layouts use when the metrics ask for it.
#pragma once

#include "gui/videoresource.h"

#include <cstdint>
#include <string>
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

    void DrawText(Renderer& renderer, const std::string& text, const DrawTextParams& params) const;
    float CalcTextWidth(const TextMetrics& metrics, const std::string& text) const;
    void CalcTextWidths(std::vector<float>& rightEdges, const TextMetrics& metrics,
                        const std::string& text) const;
    void CalcMaxVisibleText(unsigned int& count, float& width, float maxWidth,
                            const TextMetrics& metrics, const std::string& text) const;

    void SetFamilyName(const std::string& name) { m_familyName = name; }
    const std::string& GetFamilyName() const { return m_familyName; }
    void SetBold(bool bold) { m_bold = bold; }
    bool IsBold() const { return m_bold; }
    void SetItalic(bool italic) { m_italic = italic; }
    bool IsItalic() const { return m_italic; }

    // 128 glyphs for the ASCII subset, else 256.
    void SetAsciiSubsetOnly(bool asciiOnly) { m_numGlyphs = asciiOnly ? 128 : 256; }
    bool IsAsciiSubsetOnly() const { return m_numGlyphs < 256; }
    unsigned int GetNumGlyphs() const { return m_numGlyphs; }

    // In units of text height.
    void SetDefaultSpacingMono(float spacing) { m_defaultSpacingMono = spacing; }
    void SetDefaultSpacing(float spacing) { m_defaultSpacing = spacing; }
    float GetDefaultSpacingMono() const { return m_defaultSpacingMono; }
    float GetDefaultSpacing() const { return m_defaultSpacing; }
    float GetDefaultSpacing(bool mono) const
    {
        return mono ? m_defaultSpacingMono : m_defaultSpacing;
    }

    // The pixels added after every glyph but the last: the font's spacing
    // when the metrics ask for it, else theirs, scaled by their height.
    float CalcSpacingWidth(const TextMetrics& metrics) const;

protected:
    Font() = default;

private:
    std::string m_familyName = "Arial";
    bool m_bold = false;
    bool m_italic = false;
    std::uint32_t m_numGlyphs = 128;
    float m_defaultSpacingMono = 0.0f;
    float m_defaultSpacing = 0.0f;
};

} // namespace quillomard::gui
