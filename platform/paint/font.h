// Font families and fonts, from fontconfig's faces.
//
// A family counts as installed when fontconfig has a face of it, or of its
// metric-compatible stand-in: Liberation Sans for Arial, Liberation Mono for
// Courier New, Liberation Serif for Times New Roman. Family names compare
// ignoring case. The generic families are fontconfig's choices for
// sans-serif, serif and monospace. A family that is not installed gives fonts
// that draw nothing; what to use instead is the caller's rule.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quillomard::platform::paint
{

enum class FontStyle
{
    e_regular,
    e_bold,
    e_italic,
    e_bold_italic
};

// A face's design metrics in font units: the em square, and the cell above
// and below the baseline (the OS/2 table's Windows ascent and descent where
// the font has them, else the horizontal header's ascender and descender).
struct FontDesignMetrics
{
    unsigned int emHeight = 0;
    unsigned int cellAscent = 0;
    unsigned int cellDescent = 0;
};

class FontFamily
{
public:
    explicit FontFamily(const std::string& name);
    static FontFamily GenericSansSerif() { return Generic("sans-serif"); }
    static FontFamily GenericSerif() { return Generic("serif"); }
    static FontFamily GenericMonospace() { return Generic("monospace"); }

    // The name asked for; for a generic family the family fontconfig chose
    // (or "sans-serif", "serif", "monospace" when it chose none).
    const std::string& GetName() const { return m_name; }
    bool IsInstalled() const { return !m_faceFamily.empty(); }
    // The installed family whose faces are used: the name itself, its
    // stand-in or fontconfig's choice; empty when not installed.
    const std::string& GetFaceFamily() const { return m_faceFamily; }

    // Whether a face of the family is designed in that style: bold counts
    // from demibold up, italic takes italic or oblique faces; what would be
    // synthesised does not count. False when not installed.
    bool IsStyleAvailable(FontStyle style) const;
    // Of the face that fonts of that style use; all 0 when not installed.
    FontDesignMetrics GetDesignMetrics(FontStyle style) const;

private:
    FontFamily() = default;
    static FontFamily Generic(const char* alias);

    std::string m_name;
    std::string m_faceFamily;
};

bool IsFontFamilyInstalled(const std::string& name);

// Every name that counts as installed, each once, sorted ignoring case:
// fontconfig's family names and the names whose stand-ins it has.
void GetInstalledFontFamilyNames(std::vector<std::string>& names);

// The painting layer's handle of a loaded face; opaque outside it.
struct FontFace;

// A family at an em size in pixels and a style. A family without a face of
// that style gets the nearest face (bold and slant may then be synthesised).
class Font
{
public:
    Font(const FontFamily& family, float pixelSize, FontStyle style = FontStyle::e_regular);

    // The family is installed, a face was loaded and the size is above 0.
    bool IsValid() const { return m_face != nullptr && m_size > 0.0f; }
    const FontFamily& GetFamily() const { return m_family; }
    float GetSize() const { return m_size; }
    FontStyle GetStyle() const { return m_style; }

    const std::shared_ptr<const FontFace>& GetFace() const { return m_face; }

private:
    FontFamily m_family;
    float m_size;
    FontStyle m_style;
    std::shared_ptr<const FontFace> m_face;
};

} // namespace quillomard::platform::paint
