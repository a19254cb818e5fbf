/*
 * Keeps one table that ties the seven named codes to their text and Direct3D format. Lookups scan
 * it in either direction, or callers take the whole table as a span.
 */
#include "dataobjects/sampleformat.h"

#include "basetools/stringutils.h"

namespace quillomard::sample_formats
{
namespace
{

constexpr NamedSampleFormat g_namedFormats[] = {
    {e_sf_L8, "L8", platform::D3DFMT_L8},
    {e_sf_A8, "A8", platform::D3DFMT_A8},
    {e_sf_A8L8, "A8L8", platform::D3DFMT_A8L8},
    {e_sf_A4R4G4B4, "A4R4G4B4", platform::D3DFMT_A4R4G4B4},
    {e_sf_A1R5G5B5, "A1R5G5B5", platform::D3DFMT_A1R5G5B5},
    {e_sf_X8R8G8B8, "X8R8G8B8", platform::D3DFMT_X8R8G8B8},
    {e_sf_A8R8G8B8, "A8R8G8B8", platform::D3DFMT_A8R8G8B8},
};

} // namespace

std::string MapSampleFormatToName(unsigned int format)
{
    for (const NamedSampleFormat& named : g_namedFormats)
    {
        if (named.format == format)
            return named.name;
    }
    return "unknown";
}

unsigned int MapNameToSampleFormat(const std::string& name)
{
    // The table's names are in upper case, so raising the input makes the match ignore case:
    // "a8l8" finds e_sf_A8L8.
    const std::string upper = UpperCase(name);
    for (const NamedSampleFormat& named : g_namedFormats)
    {
        if (upper == named.name)
            return named.format;
    }
    return 0;
}

std::span<const NamedSampleFormat> NamedSampleFormats()
{
    // The span views a static table, so it stays valid for the whole run of the program.
    return g_namedFormats;
}

} // namespace quillomard::sample_formats
