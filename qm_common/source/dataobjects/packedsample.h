// Packed 16- and 32-bit samples read and written field by field. A getter
// returns the field shifted down to bit 0; a setter writes the low bits of the
// value (as many as the field has) into the field, keeps every other bit of
// the word and returns the word.
#pragma once

namespace quillomard::sample_formats
{

// A packed layout named at compile time by its word type and the (mask, shift)
// pairs of its fields A, R, G, B.
template <typename TWord, unsigned int AMask, unsigned int AShift, unsigned int RMask,
          unsigned int RShift, unsigned int GMask, unsigned int GShift, unsigned int BMask,
          unsigned int BShift>
struct PackedSample4
{
    using Word = TWord;

    struct Field
    {
        unsigned int mask;
        unsigned int shift;
    };
    static constexpr Field A{AMask, AShift};
    static constexpr Field R{RMask, RShift};
    static constexpr Field G{GMask, GShift};
    static constexpr Field B{BMask, BShift};
    static constexpr Field Fields[4] = {A, R, G, B};

    static constexpr unsigned int Get(Word word, Field field)
    {
        return (static_cast<unsigned int>(word) >> field.shift) & field.mask;
    }
    static constexpr Word Set(Word& word, Field field, unsigned int value)
    {
        word = static_cast<Word>((word & ~(field.mask << field.shift)) |
                                 ((value & field.mask) << field.shift));
        return word;
    }

    static constexpr unsigned int GetA(Word word) { return Get(word, A); }
    static constexpr unsigned int GetR(Word word) { return Get(word, R); }
    static constexpr unsigned int GetG(Word word) { return Get(word, G); }
    static constexpr unsigned int GetB(Word word) { return Get(word, B); }
    static constexpr Word SetA(Word& word, unsigned int value) { return Set(word, A, value); }
    static constexpr Word SetR(Word& word, unsigned int value) { return Set(word, R, value); }
    static constexpr Word SetG(Word& word, unsigned int value) { return Set(word, G, value); }
    static constexpr Word SetB(Word& word, unsigned int value) { return Set(word, B, value); }
};

using PackedSample4_UShort4444 = PackedSample4<unsigned short, 15, 12, 15, 8, 15, 4, 15, 0>;
using PackedSample4_UShort1555 = PackedSample4<unsigned short, 1, 15, 31, 10, 31, 5, 31, 0>;
using PackedSample4_UInt8888 = PackedSample4<unsigned int, 255, 24, 255, 16, 255, 8, 255, 0>;

// A4R4G4B4: A bits 12-15, R 8-11, G 4-7, B 0-3.
constexpr unsigned int GetA_UShort4444(unsigned short w)
{
    return PackedSample4_UShort4444::GetA(w);
}
constexpr unsigned int GetR_UShort4444(unsigned short w)
{
    return PackedSample4_UShort4444::GetR(w);
}
constexpr unsigned int GetG_UShort4444(unsigned short w)
{
    return PackedSample4_UShort4444::GetG(w);
}
constexpr unsigned int GetB_UShort4444(unsigned short w)
{
    return PackedSample4_UShort4444::GetB(w);
}
constexpr unsigned short SetA_UShort4444(unsigned short& w, unsigned int value)
{
    return PackedSample4_UShort4444::SetA(w, value);
}
constexpr unsigned short SetR_UShort4444(unsigned short& w, unsigned int value)
{
    return PackedSample4_UShort4444::SetR(w, value);
}
constexpr unsigned short SetG_UShort4444(unsigned short& w, unsigned int value)
{
    return PackedSample4_UShort4444::SetG(w, value);
}
constexpr unsigned short SetB_UShort4444(unsigned short& w, unsigned int value)
{
    return PackedSample4_UShort4444::SetB(w, value);
}

// A1R5G5B5: A bit 15, R bits 10-14, G 5-9, B 0-4.
constexpr unsigned int GetA_UShort1555(unsigned short w)
{
    return PackedSample4_UShort1555::GetA(w);
}
constexpr unsigned int GetR_UShort1555(unsigned short w)
{
    return PackedSample4_UShort1555::GetR(w);
}
constexpr unsigned int GetG_UShort1555(unsigned short w)
{
    return PackedSample4_UShort1555::GetG(w);
}
constexpr unsigned int GetB_UShort1555(unsigned short w)
{
    return PackedSample4_UShort1555::GetB(w);
}
constexpr unsigned short SetA_UShort1555(unsigned short& w, unsigned int value)
{
    return PackedSample4_UShort1555::SetA(w, value);
}
constexpr unsigned short SetR_UShort1555(unsigned short& w, unsigned int value)
{
    return PackedSample4_UShort1555::SetR(w, value);
}
constexpr unsigned short SetG_UShort1555(unsigned short& w, unsigned int value)
{
    return PackedSample4_UShort1555::SetG(w, value);
}
constexpr unsigned short SetB_UShort1555(unsigned short& w, unsigned int value)
{
    return PackedSample4_UShort1555::SetB(w, value);
}

// A8R8G8B8 as one word: A bits 24-31, R 16-23, G 8-15, B 0-7.
constexpr unsigned int GetA_UInt8888(unsigned int w)
{
    return PackedSample4_UInt8888::GetA(w);
}
constexpr unsigned int GetR_UInt8888(unsigned int w)
{
    return PackedSample4_UInt8888::GetR(w);
}
constexpr unsigned int GetG_UInt8888(unsigned int w)
{
    return PackedSample4_UInt8888::GetG(w);
}
constexpr unsigned int GetB_UInt8888(unsigned int w)
{
    return PackedSample4_UInt8888::GetB(w);
}
constexpr unsigned int SetA_UInt8888(unsigned int& w, unsigned int value)
{
    return PackedSample4_UInt8888::SetA(w, value);
}
constexpr unsigned int SetR_UInt8888(unsigned int& w, unsigned int value)
{
    return PackedSample4_UInt8888::SetR(w, value);
}
constexpr unsigned int SetG_UInt8888(unsigned int& w, unsigned int value)
{
    return PackedSample4_UInt8888::SetG(w, value);
}
constexpr unsigned int SetB_UInt8888(unsigned int& w, unsigned int value)
{
    return PackedSample4_UInt8888::SetB(w, value);
}

// The nibbles of a byte: high bits 4-7, low bits 0-3.
constexpr unsigned char SetNibbleHigh(unsigned char& byte, unsigned int value)
{
    byte = static_cast<unsigned char>((byte & 0x0F) | ((value & 0x0F) << 4));
    return byte;
}
constexpr unsigned char SetNibbleLow(unsigned char& byte, unsigned int value)
{
    byte = static_cast<unsigned char>((byte & 0xF0) | (value & 0x0F));
    return byte;
}

} // namespace quillomard::sample_formats
