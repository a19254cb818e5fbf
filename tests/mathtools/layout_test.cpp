// Memory layouts and binary stream forms of the math types: both are read by
// other programs (renderers take the floats as stored, files keep the bytes).
#include "basetools/serialization.h"
#include "mathtools/color.h"
#include "mathtools/quaternion.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace quillomard
{
namespace
{

template <typename T>
constexpr bool IsPlainValue = std::is_standard_layout_v<T>&& std::is_trivially_copyable_v<T>&&
                                  std::is_trivially_default_constructible_v<T> &&
                              !std::is_polymorphic_v<T>;

static_assert(IsPlainValue<vec2> && sizeof(vec2) == 8);
static_assert(IsPlainValue<vec3> && sizeof(vec3) == 12);
static_assert(IsPlainValue<vec4> && sizeof(vec4) == 16);
static_assert(IsPlainValue<mat2> && sizeof(mat2) == 16);
static_assert(IsPlainValue<mat3> && sizeof(mat3) == 36);
static_assert(IsPlainValue<mat4> && sizeof(mat4) == 64);
static_assert(IsPlainValue<quat> && sizeof(quat) == 16);
static_assert(IsPlainValue<color4f> && sizeof(color4f) == 16);
static_assert(IsPlainValue<color4b> && sizeof(color4b) == 4);
static_assert(offsetof(vec4, w) == 12 && offsetof(quat, w) == 12);
static_assert(offsetof(color4f, red) == 0 && offsetof(color4f, alpha) == 12);
static_assert(offsetof(color4b, blue) == 0 && offsetof(color4b, green) == 1 &&
              offsetof(color4b, red) == 2 && offsetof(color4b, alpha) == 3);

std::vector<unsigned char> Bytes(const std::string& s)
{
    return std::vector<unsigned char>(s.begin(), s.end());
}

// The four bytes of a float in the given order.
std::vector<unsigned char> FloatBytes(std::initializer_list<float> values, bool bigEndian)
{
    std::vector<unsigned char> bytes;
    for (float value : values)
    {
        unsigned char raw[4];
        std::memcpy(raw, &value, 4); // little-endian machine
        for (int i = 0; i < 4; ++i)
            bytes.push_back(raw[bigEndian ? 3 - i : i]);
    }
    return bytes;
}

template <typename T>
std::vector<unsigned char> Written(const T& value, bool bigEndian)
{
    serializer_parameters::OutputStreamByteOrderSentry order(bigEndian);
    std::ostringstream out;
    out <= value;
    return Bytes(out.str());
}

template <typename T>
T ReadBack(const std::vector<unsigned char>& bytes, bool bigEndian)
{
    serializer_parameters::InputStreamByteOrderSentry order(bigEndian);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    T value;
    in >= value;
    EXPECT_TRUE(in.good());
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof()); // nothing left over
    return value;
}

TEST(Layout, RowsLieInsideMatricesInStorageOrder)
{
    mat4 m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(m.Row(i).ToPtr(), m.ToPtr() + 4 * i);
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(m[i][j], 4.0f * i + j);
    }
    mat3 m3(0, 1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(static_cast<const void*>(&m3.Row2()), static_cast<const void*>(m3.ToPtr() + 6));
    float raw[16];
    std::memcpy(raw, &m, sizeof raw);
    EXPECT_EQ(raw[7], 7.0f);
    const quat q(1, 2, 3, 4);
    EXPECT_EQ(q.ToPtr()[3], 4.0f);
}

TEST(Layout, FloatTypesWriteTheirFloatsInOrderInEitherByteOrder)
{
    for (bool big : {false, true})
    {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        const vec2 v2(1.5f, -2);
        const vec3 v3(1, 2, 3);
        const vec4 v4(1, 2, 3, 4);
        const mat2 m2(1, 2, 3, 4);
        const mat3 m3(1, 2, 3, 4, 5, 6, 7, 8, 9);
        const mat4 m4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
        const quat q(0.5f, -0.25f, 2, 1);
        const color4f c(0.1f, 0.2f, 0.3f, 0.4f);

        EXPECT_EQ(Written(v2, big), FloatBytes({1.5f, -2}, big));
        EXPECT_EQ(Written(v3, big), FloatBytes({1, 2, 3}, big));
        EXPECT_EQ(Written(v4, big), FloatBytes({1, 2, 3, 4}, big));
        EXPECT_EQ(Written(m2, big), FloatBytes({1, 2, 3, 4}, big));
        EXPECT_EQ(Written(m3, big), FloatBytes({1, 2, 3, 4, 5, 6, 7, 8, 9}, big));
        EXPECT_EQ(Written(m4, big),
                  FloatBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, big));
        EXPECT_EQ(Written(q, big), FloatBytes({0.5f, -0.25f, 2, 1}, big));
        EXPECT_EQ(Written(q, big).size(), 16u);
        EXPECT_EQ(Written(c, big), FloatBytes({0.1f, 0.2f, 0.3f, 0.4f}, big));

        EXPECT_EQ(ReadBack<vec2>(Written(v2, big), big), v2);
        EXPECT_EQ(ReadBack<vec3>(Written(v3, big), big), v3);
        EXPECT_EQ(ReadBack<vec4>(Written(v4, big), big), v4);
        EXPECT_EQ(ReadBack<mat2>(Written(m2, big), big), m2);
        EXPECT_EQ(ReadBack<mat3>(Written(m3, big), big), m3);
        EXPECT_EQ(ReadBack<mat4>(Written(m4, big), big), m4);
        EXPECT_EQ(ReadBack<quat>(Written(q, big), big), q);
        EXPECT_EQ(ReadBack<color4f>(Written(c, big), big), c);
    }
}

TEST(Layout, ByteColourWritesAlphaRedGreenBlue)
{
    const std::vector<unsigned char> red = {255, 255, 0, 0};
    EXPECT_EQ(Written(color4b::RED, false), red);
    EXPECT_EQ(Written(color4b::RED, true), red); // single bytes: no order
    const std::vector<unsigned char> mixed = {40, 10, 20, 30};
    EXPECT_EQ(Written(color4b(10, 20, 30, 40), false), mixed);
    EXPECT_EQ(ReadBack<color4b>(mixed, true), color4b(10, 20, 30, 40));
}

// Every cut of the value's bytes, in both orders, fails the stream and leaves
// the target as it was.
template <typename T>
void ExpectCutReadsChangeNothing(const T& written, const T& target)
{
    for (bool big : {false, true})
    {
        const std::vector<unsigned char> bytes = Written(written, big);
        serializer_parameters::InputStreamByteOrderSentry order(big);
        for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        {
            SCOPED_TRACE(testing::Message() << (big ? "big-endian" : "little-endian") << ", " << cut
                                            << " of " << bytes.size() << " bytes");
            std::istringstream in(std::string(bytes.begin(), bytes.begin() + cut));
            T value = target;
            in >= value;
            EXPECT_TRUE(in.fail());
            EXPECT_EQ(value, target);
        }
    }
}

TEST(Layout, ShortReadFailsTheStreamAndLeavesTheValueUntouched)
{
    ExpectCutReadsChangeNothing(vec2(1, 2), vec2(9, 9));
    ExpectCutReadsChangeNothing(vec3(1, 2, 3), vec3(9, 9, 9));
    ExpectCutReadsChangeNothing(vec4(1, 2, 3, 4), vec4(9, 9, 9, 9));
    ExpectCutReadsChangeNothing(quat(1, 2, 3, 4), quat(9, 9, 9, 9));
    ExpectCutReadsChangeNothing(mat2(1, 2, 3, 4), mat2(9, 9, 9, 9));
    ExpectCutReadsChangeNothing(mat3(1, 2, 3, 4, 5, 6, 7, 8, 9), mat3::IDENTITY);
    ExpectCutReadsChangeNothing(mat4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16),
                                mat4::IDENTITY);
    ExpectCutReadsChangeNothing(color4f(0.1f, 0.2f, 0.3f, 0.4f), color4f(9, 9, 9, 9));
    ExpectCutReadsChangeNothing(color4b(10, 20, 30, 40), color4b(9, 9, 9, 9));
}

} // namespace
} // namespace quillomard
