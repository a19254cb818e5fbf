// The BMP decoder of the picture files on arbitrary bytes (see picturefuzz.h).
#include "picturefuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return quillomard::fuzzing::DecodePicture(quillomard::platform::paint::BmpFormat(), data, size);
}
