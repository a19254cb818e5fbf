// Sample-format codes: bytes per sample in the top 8 bits, the component
// layout in the low 24 bits. A layout number means something only together
// with its byte size. 0 is no format: nothing names it, and callers treat it
// as an invalid request. Any other code is legal to the containers, which look
// only at the byte size; each operation that reads components says which
// formats it takes.
#pragma once

#include "platform/d3dformats.h"

#include <cstdint>
#include <span>
#include <string>

namespace quillomard
{

enum eSampleFormat : std::uint32_t
{
    e_sf_none = 0x00000000,
    // Named formats, laid out bit for bit as the Direct3D formats of the same
    // names; multi-byte words are little-endian.
    e_sf_L8 = 0x01000001,       // byte 0 luminance
    e_sf_A8 = 0x01000002,       // byte 0 alpha
    e_sf_A8L8 = 0x02000001,     // word 0xAALL
    e_sf_A4R4G4B4 = 0x02000010, // word 0xARGB, 4 bits each
    e_sf_A1R5G5B5 = 0x02000020, // A bit 15, R 10-14, G 5-9, B 0-4
    e_sf_X8R8G8B8 = 0x04000001, // word 0xXXRRGGBB, byte 3 ignored
    e_sf_A8R8G8B8 = 0x04000002, // word 0xAARRGGBB
    // One IEEE float normalised to 0..1 (1.0 stands for the byte 255); they
    // have no name and convert only to and from L8.
    e_sf_FP32NormL = 0x04001001,
    e_sf_FP32NormA = 0x04001002,
};

namespace sample_formats
{

// The raw format of byteSize bytes (1 to 255): layout 0, no meaning.
constexpr unsigned int UnknownSampleFormat(unsigned int byteSize)
{
    return byteSize << 24;
}

constexpr unsigned int ExtractByteSize(unsigned int format)
{
    return format >> 24;
}

constexpr unsigned int ExtractComponentLayout(unsigned int format)
{
    return format & 0xFFFFFF;
}

// The name of one of the seven named formats, "unknown" for every other code.
std::string MapSampleFormatToName(unsigned int format);

// The code of the named format whose name equals the upper-cased text, else 0.
// No trimming, no prefixes.
unsigned int MapNameToSampleFormat(const std::string& name);

struct NamedSampleFormat
{
    eSampleFormat format;
    const char* name;
    platform::D3DFORMAT d3dFormat; // the Direct3D format of the same layout
};

// The seven named formats in the order names are looked up.
std::span<const NamedSampleFormat> NamedSampleFormats();

} // namespace sample_formats
} // namespace quillomard
