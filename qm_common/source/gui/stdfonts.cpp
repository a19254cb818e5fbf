#include "gui/stdfonts.h"

#include "basetools/constructs.h"
#include "gui/fonttexture.h"
#include "gui/manager.h"

namespace quillomard::gui::std_fonts
{

namespace
{

// An empty glyph is 0.4 of a cell wide; every glyph box grows by one texel on
// each side, so that filtering never cuts the ink.
void MeasureStandardFont(FontTexture& font)
{
    font.CalcGlyphPropertiesFromImage(0.4f, 1.0f, 1.0f, 1.0f, 1.0f);
}

} // namespace

void RegisterFont_Default(std::ostream& /*log*/, bool asciiSubsetOnly, unsigned int textureWidth,
                          bool multiLevel, const std::string& name)
{
    AutoPtr<FontTexture> font(new FontTexture(asciiSubsetOnly, textureWidth, multiLevel));
    font->SetFamilyName(SystemFont_Default);
    MeasureStandardFont(*font);
    font->SetDefaultSpacingMono(0.0f);
    font->SetDefaultSpacing(0.05f);
    Manager::Instance().RegisterFont(name, font);
}

void RegisterFont_Console(std::ostream& /*log*/, bool asciiSubsetOnly, unsigned int textureWidth,
                          bool multiLevel, const std::string& name)
{
    AutoPtr<FontTexture> font(new FontTexture(asciiSubsetOnly, textureWidth, multiLevel));
    font->SetFamilyName(SystemFont_Console);
    font->SetImageGenerationParameters(0.9f, 0.0f, 0.0f, 0.0f, 0.0f);
    MeasureStandardFont(*font);
    Manager::Instance().RegisterFont(name, font);
}

} // namespace quillomard::gui::std_fonts
