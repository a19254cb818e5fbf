// The INFINITY constants of the math types must stay usable next to the C
// library's INFINITY, whichever is included first.
#include <cmath>

#include "mathtools/quaternion.h"

#include <math.h>

#include <gtest/gtest.h>

#include <limits>
#include <type_traits>

namespace
{

static_assert(std::is_same_v<decltype(INFINITY), const float>);
constexpr float infinityAtCompileTime = INFINITY; // still a constant expression

#ifndef INFINITY
#error "INFINITY must stay defined for code that tests for it"
#endif

TEST(Infinity, CAndMemberNamesBothWorkAfterCmath)
{
    using namespace quillomard;
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(infinityAtCompileTime, inf);
    EXPECT_TRUE(std::isinf(INFINITY));
    EXPECT_EQ(-INFINITY, -inf);

    EXPECT_EQ(vec2::INFINITY, vec2(inf, inf));
    EXPECT_EQ(vec3::INFINITY, vec3(inf, inf, inf));
    EXPECT_EQ(vec4::INFINITY, vec4(inf, inf, inf, inf));
    EXPECT_EQ(quat::INFINITY, quat(inf, inf, inf, inf));
    EXPECT_EQ(static_cast<float>(math_constants::PlusInfinity), vec3::INFINITY.x);
}

} // namespace
