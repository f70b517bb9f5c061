/*
 * Checks two-component vectors for int, float and double, with most floating-point results
 * compared by bits so that NaN, the sign of zero and the last rounding step all count. The inputs
 * are chosen to sit on rounding ties, which tells apart arithmetic rounded to the element type
 * from arithmetic done in extended precision first. A typed suite then checks the shared constants
 * before and after a repeated initConstants() call.
 */
#include "util/geometry/vec2.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "support/bits.h"

namespace util::geometry {
namespace {

constexpr uint32_t FLOAT_QUIET_NAN = 0x7FC00000u;
constexpr uint64_t DOUBLE_QUIET_NAN = 0x7FF8000000000000ull;

using support::bits;

TEST(Vec2Test, FreshFloatingPointVectorsAreQuietNaN) {
    const vec2<float> f;
    EXPECT_EQ(bits(f.x), FLOAT_QUIET_NAN);
    EXPECT_EQ(bits(f.y), FLOAT_QUIET_NAN);
    const vec2<double> d;
    EXPECT_EQ(bits(d.x), DOUBLE_QUIET_NAN);
    EXPECT_EQ(bits(d.y), DOUBLE_QUIET_NAN);
    // An int has no NaN to mark it as unset, so it starts at zero.
    const vec2<int> i;
    EXPECT_EQ(i.x, 0);
    EXPECT_EQ(i.y, 0);
}

TEST(Vec2Test, IndexAddressesTheNamedComponents) {
    vec2<float> v(1.0f, 2.0f);
    EXPECT_EQ(&v[0], &v.x);
    EXPECT_EQ(&v[1], &v.y);
    v[1] = 5.0f;
    EXPECT_EQ(bits(v.y), bits(5.0f));
    // Reading through a const reference exercises indexing on a const vector.
    const vec2<float>& c = v;
    EXPECT_EQ(bits(c[0]), bits(1.0f));
}

struct FloatSquaredLengthCase {
    float x, y;
    uint32_t expected;
};

TEST(Vec2Test, FloatSquaredLengthRoundsTheSumAfterEachAddition) {
    const FloatSquaredLengthCase cases[] = {
        {3.0f, 4.0f, bits(25.0f)},
        // 1 + 2^-24 lies halfway between two floats and rounds to the even one, 1.
        {1.0f, 0x1p-12f, bits(1.0f)},
        // 2^128 is beyond the float range.
        {0x1p64f, 0.0f, 0x7F800000u},
        {-3.0f, -4.0f, bits(25.0f)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bits(vec2<float>(c.x, c.y).squaredLength()), c.expected) << c.x << ", " << c.y;
    }
}

TEST(Vec2Test, SquaredLengthOfAFreshFloatVectorIsNaN) {
    // NaN passes through multiplication and addition, so a vector that was never filled shows up
    // in the result.
    EXPECT_TRUE(std::isnan(vec2<float>().squaredLength()));
}

TEST(Vec2Test, DoubleAndIntSquaredLength) {
    EXPECT_EQ(bits(vec2<double>(3.0, 4.0).squaredLength()), bits(25.0));
    // 1 + 2^-54 is a double tie and rounds to 1.
    EXPECT_EQ(bits(vec2<double>(1.0, 0x1p-27).squaredLength()), bits(1.0));
    EXPECT_EQ(vec2<int>(3, -4).squaredLength(), 25);
}

TEST(Vec2Test, SqrtIsUnroundedExtendedPrecision) {
    // The result is an 80-bit extended value: a 64-bit significand with its leading 1 stored, and
    // a sign-exponent word biased by 0x3FFF. Since the root of 2 lies between 1 and 2, its
    // exponent is 0 and that word is exactly 0x3FFF.
    const support::ExtendedBits root2 = bits(sqrt(2.0f));
    EXPECT_EQ(root2.significand, 0xB504F333F9DE6484ull);
    EXPECT_EQ(root2.signExponent, 0x3FFF);
    EXPECT_EQ(sqrt(2.0f), 1.4142135623730950488L);
    // Stored into a float: 1.41421353816986083984375.
    EXPECT_EQ(bits(static_cast<float>(sqrt(2.0f))), 0x3FB504F3u);
    EXPECT_TRUE(std::isnan(sqrt(-1.0f)));
    EXPECT_EQ(sqrt(25.0f), 5.0L);
}

TEST(Vec2Test, FloatOperatorsRoundEachComponentToFloat) {
    const vec2<float> a(1.0f, 3.0f);
    const vec2<float> b(0x1p-24f, 0.5f);
    const vec2<float> sum = a + b;
    EXPECT_EQ(bits(sum.x), bits(1.0f));  // tie to even
    EXPECT_EQ(bits(sum.y), bits(3.5f));
    const vec2<float> difference = a - b;
    // Floats just below 1 are 2^-24 apart, so this difference is exact, although the sum with the
    // same operand was a tie.
    EXPECT_EQ(bits(difference.x), bits(1.0f - 0x1p-24f));
    EXPECT_EQ(bits(difference.y), bits(2.5f));
    const vec2<float> product = a * 0.1f;
    EXPECT_EQ(bits(product.x), bits(0.1f));
    // 0.1f has the significand 0xCCCCCD. Three times that is 0x2666667, which is two bits too
    // long; dividing by 4 gives 0x999999 and three quarters, rounded up to 0x99999A.
    EXPECT_EQ(bits(product.y), 0x3E99999Au);  // 3 * 0.1f rounded to float
}

TEST(Vec2Test, DoubleOperatorsComputeInExtendedPrecisionFirst) {
    // The exact sum 1 + 2^-53 + 2^-80 is just above a double tie. Extended precision drops the
    // 2^-80 first, leaving the tie, which then rounds to 1; a plain double sum would round up.
    const vec2<double> a(1.0, 1.0);
    const vec2<double> b(0x1p-53 + 0x1p-80, 0x1p-53);
    const vec2<double> sum = a + b;
    EXPECT_EQ(bits(sum.x), bits(1.0));
    EXPECT_EQ(bits(sum.y), bits(1.0));
    const vec2<double> difference = a - b;
    // Doubles just below 1 are 2^-53 apart, so nothing is lost here in either precision.
    EXPECT_EQ(bits(difference.y), bits(1.0 - 0x1p-53));
}

TEST(Vec2Test, IntOperators) {
    const vec2<int> a(7, -2);
    const vec2<int> b(3, 5);
    const vec2<int> sum = a + b;
    const vec2<int> difference = a - b;
    const vec2<int> product = a * 3;
    EXPECT_EQ(sum.x, 10);
    EXPECT_EQ(sum.y, 3);
    EXPECT_EQ(difference.x, 4);
    EXPECT_EQ(difference.y, -7);
    EXPECT_EQ(product.x, 21);
    EXPECT_EQ(product.y, -6);
}

// Checked at compile time: code that names ZERO cannot assign to it.
static_assert(std::is_const_v<std::remove_reference_t<decltype(vec2<float>::ZERO)>>,
              "the shared constants are read-only");

template <typename T>
class Vec2ConstantsTest : public ::testing::Test {};
using ElementTypes = ::testing::Types<int, float, double>;
TYPED_TEST_SUITE(Vec2ConstantsTest, ElementTypes);

template <typename T>
void expectComponents(const vec2<T>& v, T x, T y) {
    // Comparing bytes works for int as well as the floating types, and it tells 0 from -0, which
    // == would not.
    EXPECT_EQ(std::memcmp(&v.x, &x, sizeof x), 0);
    EXPECT_EQ(std::memcmp(&v.y, &y, sizeof y), 0);
}

TYPED_TEST(Vec2ConstantsTest, FilledBeforeMain) {
    using T = TypeParam;
    expectComponents(vec2<T>::ZERO, T(0), T(0));
    expectComponents(vec2<T>::ONE, T(1), T(1));
}

TYPED_TEST(Vec2ConstantsTest, ASecondInitialiserCallLeavesThem) {
    using T = TypeParam;
    vec2<T>::initConstants();
    expectComponents(vec2<T>::ZERO, T(0), T(0));
    expectComponents(vec2<T>::ONE, T(1), T(1));
}

}  // namespace
}  // namespace util::geometry
