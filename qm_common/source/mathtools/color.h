// Colours: color4f, four floats red, green, blue, alpha (nominally 0 to 1),
// for computation; color4b, four bytes stored blue, green, red, alpha, which
// read as one little-endian 32-bit word make 0xAARRGGBB, the colour word of the
// renderers. Constructors and Set take red, green, blue, alpha in both.
//
// Float to byte: times 255 in single precision, cut toward zero, low 8 bits
// kept, so values outside 0 to 1 wrap (1.5 gives 126). Byte to float: times
// the float 1/255.
#pragma once

#include "mathtools/scalar.h"

#include <iosfwd>

namespace quillomard
{

// Declared ahead because color4f names it in a constructor and an assignment before its
// definition.
struct color4b;

struct color4f
{
    // ToPtr() gives the address of red and its users go on to read four floats from there, so the
    // four must stay adjacent and in this order.
    float red, green, blue, alpha;

    static const color4f ZERO;
    static const color4f ONE;
    static const color4f BLACK;
    static const color4f DARK_GRAY;
    static const color4f GRAY;
    static const color4f LIGHT_GRAY;
    static const color4f WHITE;
    static const color4f RED;
    static const color4f GREEN;
    static const color4f BLUE;
    static const color4f CYAN;
    static const color4f MAGENTA;
    static const color4f YELLOW;

    // A plain "color4f c;" leaves the floats unset, whereas color4f() with parentheses zeroes
    // them.
    color4f() = default;
    constexpr color4f(float r, float g, float b, float a) : red(r), green(g), blue(b), alpha(a) {}
    // Reads p[0] to p[3], so p must point to at least four floats. Being explicit, it keeps a bare
    // pointer from turning into a colour unasked.
    explicit constexpr color4f(const float* p) : red(p[0]), green(p[1]), blue(p[2]), alpha(p[3]) {}
    color4f(const color4b& c) { *this = c; }
    color4f& operator=(const color4b& c);

    color4f& Set(float r, float g, float b, float a)
    {
        red = r;
        green = g;
        blue = b;
        alpha = a;
        return *this;
    }
    color4f& Set(const float* p) { return Set(p[0], p[1], p[2], p[3]); }

    float* ToPtr() { return &red; }
    const float* ToPtr() const { return &red; }
    // Lets a colour stand where a float array is expected, as ReadFloats and WriteFloats use it;
    // index 0 is red and index 3 alpha.
    operator float*() { return &red; }
    operator const float*() const { return &red; }

    // Set takes the four sums by value, so they are all worked out before the first store and this
    // object may itself be a or b, as in operator+=. Nothing is clamped: 0.75 + 0.5 gives 1.25.
    color4f& Add(const color4f& a, const color4f& b)
    {
        return Set(a.red + b.red, a.green + b.green, a.blue + b.blue, a.alpha + b.alpha);
    }
    color4f& operator+=(const color4f& c) { return Add(*this, c); }
    color4f& Add(const color4f& c) { return Add(*this, c); }
    // The sum is built in a temporary, so neither operand changes. The other binary operators work
    // the same way.
    color4f operator+(const color4f& c) const { return color4f().Add(*this, c); }

    color4f& Sub(const color4f& a, const color4f& b)
    {
        return Set(a.red - b.red, a.green - b.green, a.blue - b.blue, a.alpha - b.alpha);
    }
    color4f& operator-=(const color4f& c) { return Sub(*this, c); }
    color4f& Sub(const color4f& c) { return Sub(*this, c); }
    color4f operator-(const color4f& c) const { return color4f().Sub(*this, c); }

    color4f& Mul(const color4f& a, const color4f& b)
    {
        return Set(a.red * b.red, a.green * b.green, a.blue * b.blue, a.alpha * b.alpha);
    }
    color4f& operator*=(const color4f& c) { return Mul(*this, c); }
    color4f& Mul(const color4f& c) { return Mul(*this, c); }
    color4f operator*(const color4f& c) const { return color4f().Mul(*this, c); }

    // Divides component by component, alpha included. A zero in b is not caught: by the IEEE rules
    // it gives an infinity, or NaN for 0 / 0.
    color4f& Div(const color4f& a, const color4f& b)
    {
        return Set(a.red / b.red, a.green / b.green, a.blue / b.blue, a.alpha / b.alpha);
    }
    color4f& operator/=(const color4f& c) { return Div(*this, c); }
    color4f& Div(const color4f& c) { return Div(*this, c); }
    color4f operator/(const color4f& c) const { return color4f().Div(*this, c); }

    // Alpha is scaled with the rest: (1, 0.5, 0, 1) times 0.5 gives (0.5, 0.25, 0, 0.5).
    color4f& Mul(const color4f& c, float s)
    {
        return Set(c.red * s, c.green * s, c.blue * s, c.alpha * s);
    }
    color4f& operator*=(float s) { return Mul(*this, s); }
    color4f& Mul(float s) { return Mul(*this, s); }
    color4f operator*(float s) const { return color4f().Mul(*this, s); }

    // Division multiplies by the float reciprocal.
    color4f& Div(const color4f& c, float s) { return Mul(c, 1.0f / s); }
    // The reciprocal and the product are each rounded, so a result can differ in its last bits
    // from dividing each component by s.
    color4f& operator/=(float s) { return Div(*this, s); }
    color4f& Div(float s) { return Div(*this, s); }
    color4f operator/(float s) const { return color4f().Div(*this, s); }

    // Negates this object in place, alpha too; the unary minus below leaves it alone and returns a
    // negated copy.
    color4f& Neg() { return Mul(*this, -1.0f); }
    color4f& Neg(const color4f& c) { return Mul(c, -1.0f); }
    color4f operator-() const { return color4f().Mul(*this, -1.0f); }
    color4f& operator+() { return *this; }
    const color4f& operator+() const { return *this; }

    // An exact test without tolerance: a colour holding a NaN is not equal even to itself, while 0
    // and -0 count as equal.
    bool operator==(const color4f& c) const
    {
        return red == c.red && green == c.green && blue == c.blue && alpha == c.alpha;
    }
    bool operator!=(const color4f& c) const { return !(*this == c); }

    // Alpha is ignored.
    float Luminance() const { return 0.299f * red + 0.587f * green + 0.114f * blue; }
};

struct color4b
{
    // ToPtr() and any view of the colour as a word in memory rest on this order. The conversions
    // to and from unsigned int shift the components into place instead, so their results hold on
    // either byte order.
    unsigned char blue, green, red, alpha;

    static const color4b ZERO;
    static const color4b ONE;
    static const color4b BLACK;
    static const color4b DARK_GRAY;
    static const color4b GRAY;
    static const color4b LIGHT_GRAY;
    static const color4b WHITE;
    static const color4b RED;
    static const color4b GREEN;
    static const color4b BLUE;
    static const color4b CYAN;
    static const color4b MAGENTA;
    static const color4b YELLOW;

    color4b() = default;
    // The parameters come red first, but the initialisers follow the stored order, blue first.
    constexpr color4b(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
        : blue(b), green(g), red(r), alpha(a)
    {
    }
    color4b(const color4f& c) { *this = c; }

    color4b& Set(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
    {
        blue = b;
        green = g;
        red = r;
        alpha = a;
        return *this;
    }

    // Cuts rather than rounds: 0.5 becomes 127.5 and is stored as 127. Alpha is converted like the
    // others.
    color4b& operator=(const color4f& c)
    {
        return Set(FromFloat(c.red), FromFloat(c.green), FromFloat(c.blue), FromFloat(c.alpha));
    }
    // 0xAARRGGBB.
    color4b& operator=(unsigned int word)
    {
        // Each cast keeps the low 8 bits of the shifted word: 0x80FF4020 gives red 255, green 64,
        // blue 32 and alpha 128.
        return Set(static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 8),
                   static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 24));
    }
    operator unsigned int() const
    {
        // The casts come before the shifts because a byte would otherwise be promoted to int, and
        // 255 << 24 does not fit a 32-bit int. This undoes the assignment from a word exactly.
        return static_cast<unsigned int>(alpha) << 24 | static_cast<unsigned int>(red) << 16 |
               static_cast<unsigned int>(green) << 8 | blue;
    }

    // Points at blue, unlike color4f::ToPtr(), which points at red; code that indexes the
    // components cannot treat the two alike.
    unsigned char* ToPtr() { return &blue; }
    const unsigned char* ToPtr() const { return &blue; }
    operator unsigned char*() { return &blue; }
    operator const unsigned char*() const { return &blue; }

    bool operator==(const color4b& c) const
    {
        return blue == c.blue && green == c.green && red == c.red && alpha == c.alpha;
    }
    bool operator!=(const color4b& c) const { return !(*this == c); }

    // Swaps red and blue in place, leaving green and alpha; a second call restores the colour.
    color4b& FlipRGBOrder()
    {
        const unsigned char r = red;
        red = blue;
        blue = r;
        return *this;
    }
    // The constructor takes red first, so passing blue there makes the swap: red 10, green 20,
    // blue 30 come back as red 30, green 20, blue 10.
    color4b FlippedRGBOrder() const { return color4b(blue, green, red, alpha); }

private:
    // The low 8 bits of the product cut toward zero. At 2^31 and beyond those
    // bits are 0 (such floats are multiples of 256); NaN and the infinities
    // also give 0, where the C++ conversion would be undefined.
    static unsigned char FromFloat(float value)
    {
        const float scaled = value * 255.0f;
        // Written as a negated "less than" so that NaN, for which every ordered comparison is
        // false, also takes this branch.
        if (!(Abs(scaled) < 2147483648.0f))
            return 0;
        // Goes through int because converting a float straight to unsigned char is undefined
        // outside the byte's range, while int to unsigned char wraps: -0.5 gives -127.5, cut to
        // -127, stored as 129.
        return static_cast<unsigned char>(static_cast<int>(scaled));
    }
};

// Defined down here because it reads the members of color4b, which is incomplete inside color4f.
inline color4f& color4f::operator=(const color4b& c)
{
    constexpr float byteToFloat = 1.0f / 255.0f;
    return Set(c.red * byteToFloat, c.green * byteToFloat, c.blue * byteToFloat,
               c.alpha * byteToFloat);
}

// The constants are defined after both classes because a class cannot hold constexpr objects of
// its own type while it is still incomplete.
inline constexpr color4f color4f::ZERO{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr color4f color4f::ONE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr color4f color4f::BLACK{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr color4f color4f::DARK_GRAY{0.25f, 0.25f, 0.25f, 1.0f};
inline constexpr color4f color4f::GRAY{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr color4f color4f::LIGHT_GRAY{0.75f, 0.75f, 0.75f, 1.0f};
inline constexpr color4f color4f::WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr color4f color4f::RED{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr color4f color4f::GREEN{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr color4f color4f::BLUE{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr color4f color4f::CYAN{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr color4f color4f::MAGENTA{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr color4f color4f::YELLOW{1.0f, 1.0f, 0.0f, 1.0f};

inline constexpr color4b color4b::ZERO{0, 0, 0, 0};
inline constexpr color4b color4b::ONE{255, 255, 255, 255};
inline constexpr color4b color4b::BLACK{0, 0, 0, 255};
// The three greys are not what converting the float constants gives: 0.25, 0.5 and 0.75 are cut to
// 63, 127 and 191, one below the values here.
inline constexpr color4b color4b::DARK_GRAY{64, 64, 64, 255};
inline constexpr color4b color4b::GRAY{128, 128, 128, 255};
inline constexpr color4b color4b::LIGHT_GRAY{192, 192, 192, 255};
inline constexpr color4b color4b::WHITE{255, 255, 255, 255};
inline constexpr color4b color4b::RED{255, 0, 0, 255};
inline constexpr color4b color4b::GREEN{0, 255, 0, 255};
inline constexpr color4b color4b::BLUE{0, 0, 255, 255};
inline constexpr color4b color4b::CYAN{0, 255, 255, 255};
inline constexpr color4b color4b::MAGENTA{255, 0, 255, 255};
inline constexpr color4b color4b::YELLOW{255, 255, 0, 255};

// Binary forms: color4f as red, green, blue, alpha floats in the serialisation
// byte order; color4b as the bytes alpha, red, green, blue.
// A short read fails the stream and leaves the value untouched.
std::ostream& operator<=(std::ostream& out, const color4f& value);
std::istream& operator>=(std::istream& in, color4f& value);
std::ostream& operator<=(std::ostream& out, const color4b& value);
std::istream& operator>=(std::istream& in, color4b& value);

} // namespace quillomard
