// How linear resampling treats the samples of each format: which bytes or
// floats it blends, or which packed layout it unpacks. Shared by the image
// and volume operations, so both support the same formats.
#pragma once

#include "dataobjects/sampleformat.h"

namespace quillomard::resampling
{

struct LinearForm
{
    enum eKind
    {
        e_unsupported,
        e_bytes,      // count bytes from byte offset 0
        e_floats,     // count floats from component 0
        e_packed4444, // A4R4G4B4 words
        e_packed1555, // A1R5G5B5 words
    };

    eSampleFormat format;
    eKind kind;
    unsigned int count;
};

// X8R8G8B8 blends its three colour bytes: the fourth byte of a destination
// sample keeps what it held.
inline constexpr LinearForm g_linearForms[] = {
    {e_sf_L8, LinearForm::e_bytes, 1},
    {e_sf_A8, LinearForm::e_bytes, 1},
    {e_sf_A8L8, LinearForm::e_bytes, 2},
    {e_sf_A8R8G8B8, LinearForm::e_bytes, 4},
    {e_sf_X8R8G8B8, LinearForm::e_bytes, 3},
    {e_sf_A4R4G4B4, LinearForm::e_packed4444, 0},
    {e_sf_A1R5G5B5, LinearForm::e_packed1555, 0},
    {e_sf_FP32NormL, LinearForm::e_floats, 1},
    {e_sf_FP32NormA, LinearForm::e_floats, 1},
};

// e_unsupported for raw and unknown formats.
inline LinearForm LinearFormOf(eSampleFormat format)
{
    for (const LinearForm& form : g_linearForms)
    {
        if (form.format == format)
            return form;
    }
    return {format, LinearForm::e_unsupported, 0};
}

} // namespace quillomard::resampling
