/*
 * Resolves family names to faces that fontconfig has, loads those faces for cairo and reads their
 * design metrics. A FontFamily settles its face family once, when it is made; Font and
 * GetDesignMetrics then go through CachedFace, which calls LoadFace on a miss and hands out
 * shared, immutable faces. The cache is the state that all fonts share, and a mutex guards it.
 * Fontconfig objects are held in FcHandle owners, so the early returns release them. Listing and
 * style queries ask fontconfig afresh at each call and do not load a face.
 */
#include "platform/paint/font.h"

#include "platform/paint/fontface.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <utility>

namespace quillomard::platform::paint
{

namespace
{

// A family name and the family whose faces serve for it when fontconfig has none of its own.
struct StandIn
{
    const char* family;
    const char* standIn;
};

constexpr StandIn kStandIns[] = {
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Times New Roman", "Liberation Serif"},
};

std::string Lower(const std::string& text)
{
    std::string lower = text;
    // Works byte by byte; the unsigned char parameter matters because tolower is undefined for
    // negative values, which bytes above 0x7F would be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    return Lower(a) == Lower(b);
}

// The pointer is the string's own buffer, so it is good only while that string lives unchanged.
const FcChar8* FcText(const std::string& text)
{
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

// The owner of one fontconfig object.
template <typename T, void (*Destroy)(T*)>
class FcHandle
{
public:
    // Takes ownership, and accepts null so that a failed fontconfig call can be wrapped first and
    // tested through get() afterwards.
    explicit FcHandle(T* object) : m_object(object) {}
    ~FcHandle()
    {
        if (m_object)
            Destroy(m_object);
    }
    // A copy would destroy the same object twice.
    FcHandle(const FcHandle&) = delete;
    FcHandle& operator=(const FcHandle&) = delete;
    T* get() const { return m_object; }

private:
    T* m_object;
};

using PatternHandle = FcHandle<FcPattern, FcPatternDestroy>;
using ObjectSetHandle = FcHandle<FcObjectSet, FcObjectSetDestroy>;
using FontSetHandle = FcHandle<FcFontSet, FcFontSetDestroy>;

// A pattern naming one family; built field by field, never parsed from text.
FcPattern* FamilyPattern(const std::string& family)
{
    // The caller owns the result; null means that fontconfig ran out of memory.
    FcPattern* pattern = FcPatternCreate();
    if (pattern && !FcPatternAddString(pattern, FC_FAMILY, FcText(family)))
    {
        FcPatternDestroy(pattern);
        return nullptr;
    }
    return pattern;
}

// Whether fontconfig has a face whose family (any of its names) is this one.
bool HasFaceOf(const std::string& family)
{
    if (family.empty())
        return false;
    // FcFontList does no substitution: it returns only faces that really match, while FcFontMatch
    // would offer some other family instead.
    PatternHandle pattern(FamilyPattern(family));
    ObjectSetHandle objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    if (!pattern.get() || !objects.get())
        return false;
    FontSetHandle fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    return fonts.get() && fonts.get()->nfont > 0;
}

// The family that supplies the faces of a named family; empty when none does.
std::string FaceFamilyOf(const std::string& name)
{
    // The family itself comes first, so an installed Arial is used even when Liberation Sans is
    // there too. For "arial" without such a face, the table yields "Liberation Sans", provided
    // that one has a face.
    if (HasFaceOf(name))
        return name;
    for (const StandIn& entry : kStandIns)
        if (EqualIgnoringCase(name, entry.family) && HasFaceOf(entry.standIn))
            return entry.standIn;
    return std::string();
}

// The family of the best face for a pattern after fontconfig's substitutions.
std::string MatchedFamily(const std::string& family)
{
    PatternHandle pattern(FamilyPattern(family));
    if (!pattern.get() || !FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern))
        return std::string();
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternHandle match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* matched = nullptr;
    if (!match.get() || FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) != FcResultMatch)
        return std::string();
    // The text belongs to the matched pattern, so it is copied into the returned string before the
    // handle destroys the pattern.
    return reinterpret_cast<const char*>(matched);
}

bool IsBold(FontStyle style)
{
    return style == FontStyle::e_bold || style == FontStyle::e_bold_italic;
}

bool IsItalic(FontStyle style)
{
    return style == FontStyle::e_italic || style == FontStyle::e_bold_italic;
}

// Whether the face's value of an integer property (or, for variable faces,
// its range) reaches into [low, high].
bool PropertyWithin(FcPattern* face, const char* property, double low, double high)
{
    int value = 0;
    // A variable face stores a range instead of a number, so the integer query fails for it and
    // the range is tried next. A property that is neither counts as not within.
    if (FcPatternGetInteger(face, property, 0, &value) == FcResultMatch)
        return value >= low && value <= high;
    FcRange* range = nullptr;
    double begin = 0.0;
    double end = 0.0;
    if (FcPatternGetRange(face, property, 0, &range) == FcResultMatch &&
        FcRangeGetDouble(range, &begin, &end))
        return end >= low && begin <= high;
    return false;
}

bool FaceHasStyle(FcPattern* face, FontStyle style)
{
    // The two weight ranges meet at demibold without overlapping, so a face with one fixed weight
    // is either regular or bold, not both.
    const bool weightOk = IsBold(style)
                              ? PropertyWithin(face, FC_WEIGHT, FC_WEIGHT_DEMIBOLD, 1000.0)
                              : PropertyWithin(face, FC_WEIGHT, 0.0, FC_WEIGHT_DEMIBOLD - 1);
    const bool slantOk = IsItalic(style)
                             ? PropertyWithin(face, FC_SLANT, FC_SLANT_ITALIC, FC_SLANT_OBLIQUE)
                             : PropertyWithin(face, FC_SLANT, FC_SLANT_ROMAN, FC_SLANT_ROMAN);
    return weightOk && slantOk;
}

// From the font file of a cairo face; all 0 when FreeType cannot say.
FontDesignMetrics ReadDesignMetrics(cairo_font_face_t* face)
{
    FontDesignMetrics metrics;
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &identity, &identity, options);
    cairo_font_options_destroy(options);
    FT_Face file = cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS
                       ? cairo_ft_scaled_font_lock_face(scaled)
                       : nullptr;
    if (file != nullptr)
    {
        metrics.emHeight = file->units_per_EM;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(file, FT_SFNT_OS2));
        // FreeType marks a missing OS/2 table with version 0xFFFF.
        if (os2 != nullptr && os2->version != 0xFFFF)
        {
            metrics.cellAscent = os2->usWinAscent;
            metrics.cellDescent = os2->usWinDescent;
        }
        else
        {
            metrics.cellAscent = static_cast<unsigned int>(std::max<int>(file->ascender, 0));
            // The descender is normally negative, below the baseline: -434 becomes 434. A value of
            // the other sign is held at 0, as the fields are unsigned.
            metrics.cellDescent = static_cast<unsigned int>(std::max<int>(-file->descender, 0));
        }
        // Every successful lock needs this unlock, and the FreeType face must not be used after
        // it.
        cairo_ft_scaled_font_unlock_face(scaled);
    }
    cairo_scaled_font_destroy(scaled);
    return metrics;
}

// Builds a face for the style by fontconfig's best match, which may be a different weight or slant
// when the family lacks the one wanted. Returns null when a step fails.
std::shared_ptr<const FontFace> LoadFace(const std::string& faceFamily, FontStyle style)
{
    PatternHandle pattern(FamilyPattern(faceFamily));
    if (!pattern.get())
        return nullptr;
    // Weight and slant must be in the pattern before the substitutions, which would otherwise fill
    // in defaults for them.
    FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                        IsBold(style) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT,
                        IsItalic(style) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern))
        return nullptr;
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternHandle match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match.get())
        return nullptr;
    // cairo keeps its own reference to the pattern.
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match.get());
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS)
    {
        // Even a face in error state is released here; on success the FontFace takes over this
        // reference and its destructor drops it.
        cairo_font_face_destroy(face);
        return nullptr;
    }
    return std::make_shared<const FontFace>(face, ReadDesignMetrics(face));
}

// Faces are loaded once per family and style and shared by every font.
std::shared_ptr<const FontFace> CachedFace(const std::string& faceFamily, FontStyle style)
{
    static std::mutex lock;
    static std::map<std::pair<std::string, FontStyle>, std::shared_ptr<const FontFace>> faces;
    // Held during the load as well, so two threads that want the same face do not both load it.
    const std::lock_guard<std::mutex> guard(lock);
    // Lower case makes "Arial" and "arial" share one entry.
    auto key = std::make_pair(Lower(faceFamily), style);
    auto found = faces.find(key);
    if (found != faces.end())
        return found->second;
    std::shared_ptr<const FontFace> face = LoadFace(faceFamily, style);
    // A failed load is not remembered, so the next request tries again.
    if (face)
        faces.emplace(std::move(key), face);
    return face;
}

} // namespace

FontFamily::FontFamily(const std::string& name) : m_name(name), m_faceFamily(FaceFamilyOf(name)) {}

FontFamily FontFamily::Generic(const char* alias)
{
    FontFamily family;
    family.m_faceFamily = MatchedFamily(alias);
    family.m_name = family.m_faceFamily.empty() ? alias : family.m_faceFamily;
    return family;
}

bool FontFamily::IsStyleAvailable(FontStyle style) const
{
    if (!IsInstalled())
        return false;
    PatternHandle pattern(FamilyPattern(m_faceFamily));
    ObjectSetHandle objects(FcObjectSetBuild(FC_WEIGHT, FC_SLANT, nullptr));
    if (!pattern.get() || !objects.get())
        return false;
    FontSetHandle faces(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!faces.get())
        return false;
    for (int i = 0; i < faces.get()->nfont; ++i)
        if (FaceHasStyle(faces.get()->fonts[i], style))
            return true;
    return false;
}

FontDesignMetrics FontFamily::GetDesignMetrics(FontStyle style) const
{
    if (!IsInstalled())
        return FontDesignMetrics();
    const std::shared_ptr<const FontFace> face = CachedFace(m_faceFamily, style);
    return face ? face->designMetrics : FontDesignMetrics();
}

bool IsFontFamilyInstalled(const std::string& name)
{
    return !FaceFamilyOf(name).empty();
}

void GetInstalledFontFamilyNames(std::vector<std::string>& names)
{
    // Cleared first, so the list is empty when fontconfig fails.
    names.clear();
    PatternHandle all(FcPatternCreate());
    ObjectSetHandle objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    if (!all.get() || !objects.get())
        return;
    FontSetHandle fonts(FcFontList(nullptr, all.get(), objects.get()));
    if (!fonts.get())
        return;
    std::map<std::string, std::string> byLowerName;
    for (int i = 0; i < fonts.get()->nfont; ++i)
    {
        FcChar8* family = nullptr;
        // A face can carry several family names, for instance in different languages; each is
        // listed.
        for (int n = 0;
             FcPatternGetString(fonts.get()->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
        {
            const std::string name = reinterpret_cast<const char*>(family);
            // emplace keeps the first spelling found. The lower-case key both removes duplicates
            // and gives the order of the result.
            byLowerName.emplace(Lower(name), name);
        }
    }
    // Runs after the real names, so an installed Arial keeps its own entry.
    for (const StandIn& entry : kStandIns)
        if (byLowerName.count(Lower(entry.standIn)))
            byLowerName.emplace(Lower(entry.family), entry.family);
    names.reserve(byLowerName.size());
    for (auto& [lower, name] : byLowerName)
        names.push_back(std::move(name));
}

Font::Font(const FontFamily& family, float pixelSize, FontStyle style)
    : m_family(family), m_size(pixelSize), m_style(style)
{
    // Otherwise m_face stays null, which makes IsValid false and DrawString draw nothing.
    if (family.IsInstalled())
        m_face = CachedFace(family.GetFaceFamily(), style);
}

} // namespace quillomard::platform::paint
