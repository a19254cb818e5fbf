// BMP by our own code. Written: 32bppRGB pixels as 24-bit rows, 32bppARGB
// pixels as 32-bit rows with a version-4 header whose masks include alpha;
// rows bottom-up. Read: uncompressed 8-bit (palette), 24-bit and 32-bit
// pictures, bottom-up or top-down, with 32-bit bit-field masks only in the
// standard byte positions. A 32-bit picture has alpha only when its header
// gives an alpha mask; an 8-bit one is grey when every palette entry is.
#include "platform/paint/picturecodec.h"

#include <cstring>
#include <fstream>
#include <ostream>
#include <vector>

namespace quillomard::platform::paint
{
namespace
{

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kV4HeaderSize = 108;
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;
// The masks are read as little-endian words, so red, 0x00FF0000, is byte 2 of a pixel. The file
// order is therefore blue, green, red, alpha, which is also how a 0xAARRGGBB word lies in
// little-endian memory, and pixels are copied without reordering.
constexpr std::uint32_t kMaskRed = 0x00FF0000;
constexpr std::uint32_t kMaskGreen = 0x0000FF00;
constexpr std::uint32_t kMaskBlue = 0x000000FF;
constexpr std::uint32_t kMaskAlpha = 0xFF000000;
constexpr std::uint32_t kPixelsPerMetre = 3780; // 96 dots per inch

std::uint32_t Read32(const unsigned char* at)
{
    // The top byte is widened to unsigned first: 0x80 or more, shifted by 24 as an int, would run
    // into the sign bit.
    return at[0] | (at[1] << 8) | (at[2] << 16) | (std::uint32_t{at[3]} << 24);
}

std::uint16_t Read16(const unsigned char* at)
{
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

void Put32(std::vector<unsigned char>& out, std::uint32_t value)
{
    // Lowest byte first whatever the machine's byte order: 3780 (0x0EC4) goes out as C4 0E 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void Put16(std::vector<unsigned char>& out, std::uint16_t value)
{
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

// Rows of a BMP are padded to whole 32-bit words.
std::uint64_t RowBytes(std::uint64_t width, unsigned int bits)
{
    // Three 24-bit pixels are 72 bits: (72 + 31) / 32 = 3 words, so 12 bytes, the last 3 of them
    // padding. The 64-bit width keeps the product from wrapping for a 32-bit width.
    return (width * bits + 31) / 32 * 4;
}

class BmpDecoder : public PictureDecoder
{
public:
    // Fills width, height and the fields that FitsFile and ReadPixels work from, then lets bit
    // depth and compression decide whether a palette or masks must be read too. It has to succeed
    // before those two are called: with m_bits still 0, RowBytes gives 0 and FitsFile would divide
    // by it.
    bool Open(RegularFile file) override
    {
        m_file = std::move(file);
        unsigned char head[kFileHeaderSize + kInfoHeaderSize];
        if (m_file.ReadAt(0, head, sizeof head) != sizeof head)
            return false;
        const unsigned char* const info = head + kFileHeaderSize;
        const std::uint32_t infoSize = Read32(info);
        const auto signedWidth = static_cast<std::int32_t>(Read32(info + 4));
        const auto signedHeight = static_cast<std::int32_t>(Read32(info + 8));
        m_bits = Read16(info + 14);
        const std::uint32_t compression = Read32(info + 16);
        m_offset = Read32(head + 10);
        // infoSize comes from the file, so the sum is made in 64 bits, where it cannot wrap.
        // INT32_MIN is refused because its negation below does not fit an int32_t.
        if (infoSize < kInfoHeaderSize ||
            kFileHeaderSize + std::uint64_t{infoSize} > m_file.GetSize() ||
            Read16(info + 12) != 1 || signedWidth <= 0 || signedHeight == 0 ||
            signedHeight == INT32_MIN)
            return false;
        // A negative height marks rows stored from the top down.
        m_topDown = signedHeight < 0;
        width = static_cast<unsigned int>(signedWidth);
        height = static_cast<unsigned int>(m_topDown ? -signedHeight : signedHeight);
        if (m_bits == 8 && compression == kRgb)
            return ReadPalette(Read32(info + 32), infoSize);
        if (m_bits == 24 && compression == kRgb)
            return true;
        if (m_bits == 32 && compression == kRgb)
            return true;
        if (m_bits == 32 && compression == kBitFields)
            return ReadMasks(infoSize);
        return false;
    }

    // Uncompressed: the rows must lie in the file.
    bool FitsFile(std::uint64_t fileBytes) const override
    {
        // Dividing the space left avoids a product of file values. With 12-byte rows, an offset of
        // 54 and a file of 78 bytes, 24 / 12 = 2 rows fit, so height 3 is refused.
        return m_offset <= fileBytes && height <= (fileBytes - m_offset) / RowBytes(width, m_bits);
    }

    // Reads one file row at a time and writes it as 4-byte pixels to row y of the block. When a
    // read comes up short it returns false, and the rows before it are already in the block.
    bool ReadPixels(const BitmapData& block) override
    {
        const std::uint64_t rowBytes = RowBytes(width, m_bits);
        std::vector<unsigned char> row(rowBytes);
        for (unsigned int y = 0; y < height; ++y)
        {
            // For a bottom-up picture of 3 rows of 12 bytes, y = 0 reads at 24 past m_offset and y
            // = 2 reads at 0.
            const std::uint64_t at = m_offset + rowBytes * (m_topDown ? y : height - 1 - y);
            if (m_file.ReadAt(at, row.data(), row.size()) != row.size())
                return false;
            const unsigned char* in = row.data();
            unsigned char* out = BlockRow(block, y);
            for (unsigned int x = 0; x < width; ++x, out += 4)
            {
                if (m_bits == 8)
                {
                    // The table has 256 entries whatever count the file gave, so no index byte can
                    // point past it.
                    std::memcpy(out, &m_palette[*in++ * 4], 4);
                    continue;
                }
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                // Without an alpha mask the fourth byte of a 32-bit pixel carries no alpha, so the
                // pixel is made opaque.
                out[3] = m_bits == 32 && (flags & ImageFlagsHasAlpha) != 0 ? in[3] : 0xFF;
                in += m_bits / 8;
            }
        }
        return true;
    }

private:
    bool ReadPalette(std::uint32_t count, std::uint32_t infoSize)
    {
        // A count of 0 stands for the full 256 entries; the upper limit keeps the read inside the
        // entries array.
        if (count == 0 || count > 256)
            count = 256;
        unsigned char entries[256 * 4];
        if (m_file.ReadAt(kFileHeaderSize + std::uint64_t{infoSize}, entries, 4 * count) !=
            4 * count)
            return false;
        m_palette.assign(256 * 4, 0);
        bool grey = true;
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const unsigned char* entry = entries + 4 * i;
            // Only blue, green and red are taken from the file; the fourth byte of an entry is
            // replaced by full alpha.
            std::memcpy(&m_palette[4 * i], entry, 3);
            m_palette[4 * i + 3] = 0xFF;
            grey = grey && entry[0] == entry[1] && entry[1] == entry[2];
        }
        // Indexes beyond the file's entries become opaque black rather than transparent.
        for (std::uint32_t i = count; i < 256; ++i)
            m_palette[4 * i + 3] = 0xFF;
        flags = grey ? ImageFlagsColorSpaceGRAY : 0;
        return true;
    }

    // The masks follow a 40-byte header, or sit inside a longer one.
    bool ReadMasks(std::uint32_t infoSize)
    {
        unsigned char masks[16] = {};
        // Either way the masks start at byte 54 of the file. A header of 56 bytes or more holds
        // four; a shorter one gives only red, green and blue, and so no alpha.
        const std::size_t wanted = infoSize >= kInfoHeaderSize + 16 ? 16 : 12;
        if (m_file.ReadAt(kFileHeaderSize + kInfoHeaderSize, masks, wanted) != wanted)
            return false;
        if (Read32(masks) != kMaskRed || Read32(masks + 4) != kMaskGreen ||
            Read32(masks + 8) != kMaskBlue)
            return false;
        // A fourth mask of another value, such as 0, does not refuse the picture; it is read as
        // opaque.
        const bool alphaMask = wanted == 16 && Read32(masks + 12) == kMaskAlpha;
        flags = alphaMask ? ImageFlagsHasAlpha : 0;
        return true;
    }

    RegularFile m_file;
    // Blue, green, red, 0xFF for each index; filled only for 8-bit pictures.
    std::vector<unsigned char> m_palette;
    std::uint32_t m_offset = 0;
    unsigned int m_bits = 0;
    bool m_topDown = false;
};

bool Recognises(const unsigned char* start, std::size_t size)
{
    return size >= 2 && start[0] == 'B' && start[1] == 'M';
}

std::unique_ptr<PictureDecoder> MakeDecoder()
{
    return std::make_unique<BmpDecoder>();
}

// Adds nothing, since Encode ignores the parameters it is given.
void ListParameters(std::vector<EncoderParameterInfo>&) {}

// Writes headers and rows in one pass, so all sizes are worked out before the first byte goes out.
bool Encode(const BitmapData& pixels, const std::string& path, const std::vector<EncoderParameter>&)
{
    const bool alpha = pixels.pixelFormat == PixelFormat32bppARGB;
    const unsigned int bits = alpha ? 32 : 24;
    const std::uint32_t infoSize = alpha ? kV4HeaderSize : kInfoHeaderSize;
    const std::uint64_t rowBytes = RowBytes(pixels.width, bits);
    const std::uint64_t imageBytes = rowBytes * pixels.height;
    const std::uint64_t fileBytes = kFileHeaderSize + infoSize + imageBytes;
    // Stands before the file is opened, so a refused size does not touch the path, and before the
    // casts below, which would cut larger values.
    if (fileBytes > UINT32_MAX || pixels.width > INT32_MAX || pixels.height > INT32_MAX)
        return false;
    std::vector<unsigned char> header;
    header.push_back('B');
    header.push_back('M');
    Put32(header, static_cast<std::uint32_t>(fileBytes));
    Put32(header, 0);
    Put32(header, kFileHeaderSize + infoSize);
    Put32(header, infoSize);
    Put32(header, pixels.width);
    // A positive height declares bottom-up rows, which the loop below must match by starting at
    // the last row.
    Put32(header, pixels.height);
    Put16(header, 1);
    Put16(header, static_cast<std::uint16_t>(bits));
    Put32(header, alpha ? kBitFields : kRgb);
    Put32(header, static_cast<std::uint32_t>(imageBytes));
    Put32(header, kPixelsPerMetre);
    Put32(header, kPixelsPerMetre);
    Put32(header, 0);
    Put32(header, 0);
    if (alpha)
    {
        for (const std::uint32_t mask : {kMaskRed, kMaskGreen, kMaskBlue, kMaskAlpha})
            Put32(header, mask);
        Put32(header, 0x73524742); // "sRGB" colour space
        // The rest of the version-4 header stays zero; the pixels then begin at byte 122, the
        // offset written above.
        header.resize(kFileHeaderSize + kV4HeaderSize, 0);
    }

    RegularFile file;
    std::unique_ptr<std::filebuf> buffer;
    if (file.OpenForWriting(path))
        buffer = file.ReleaseStreamBuffer();
    if (buffer == nullptr)
        return false;
    std::ostream out(buffer.get());
    out.write(reinterpret_cast<const char*>(header.data()),
              static_cast<std::streamsize>(header.size()));
    // Zeroed once: for 24-bit rows the padding bytes at the end are never written again and stay
    // 0.
    std::vector<unsigned char> row(rowBytes, 0);
    // The test comes before the decrement, so the body sees height - 1 down to 0 and the unsigned
    // y never wraps inside it.
    for (unsigned int y = pixels.height; y-- > 0 && out;)
    {
        const unsigned char* in = BlockRow(pixels, y);
        if (alpha)
            std::memcpy(row.data(), in, std::size_t{pixels.width} * 4);
        else
        {
            unsigned char* to = row.data();
            for (unsigned int x = 0; x < pixels.width; ++x, in += 4, to += 3)
                std::memcpy(to, in, 3);
        }
        out.write(reinterpret_cast<const char*>(row.data()),
                  static_cast<std::streamsize>(rowBytes));
    }
    // Closing flushes what is still buffered, so a full disk may show only here; it comes first so
    // that it happens even after a failed write.
    return buffer->close() != nullptr && !out.fail();
}

} // namespace

const PictureFormat& BmpFormat()
{
    static const PictureFormat format{
        {4, "image/bmp", "BMP"}, Recognises, MakeDecoder, ListParameters, Encode};
    return format;
}

} // namespace quillomard::platform::paint
