/*
 * Covers three-component vectors: default values, indexing, squared length, operators and the five
 * shared constants. Floating-point results are mostly compared by bits, with operands on rounding
 * ties to show when a sum is rounded to its element type. The constants are checked for int, float
 * and double, both as found at the start and after initConstants() runs again.
 */
#include "util/geometry/vec3.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "support/bits.h"

namespace util::geometry {
namespace {

using support::bits;

TEST(Vec3Test, FreshVectorsHoldTheDefaultValue) {
    const vec3<float> f;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bits(f[i]), 0x7FC00000u);
    }
    const vec3<double> d;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bits(d[i]), 0x7FF8000000000000ull);
    }
    const vec3<int> n;
    // The OR of the three is 0 only when each one is 0, so a single check covers the vector.
    EXPECT_EQ(n.x | n.y | n.z, 0);
}

TEST(Vec3Test, IndexAddressesTheNamedComponents) {
    vec3<int> v(1, 2, 3);
    EXPECT_EQ(&v[0], &v.x);
    EXPECT_EQ(&v[1], &v.y);
    EXPECT_EQ(&v[2], &v.z);
    v[2] = 9;
    EXPECT_EQ(v.z, 9);
}

struct FloatSquaredLengthCase {
    float x, y, z;
    uint32_t expected;
};

TEST(Vec3Test, FloatSquaredLengthRoundsTheSumAfterEachAddition) {
    const FloatSquaredLengthCase cases[] = {
        {1.0f, 2.0f, 2.0f, bits(9.0f)},
        // Each 2^-24 added to 1 is a tie that rounds back to 1; summed exactly the two would
        // have given the float 1 + 2^-23.
        {1.0f, 0x1p-12f, 0x1p-12f, bits(1.0f)},
        {0x1p64f, 0.0f, 0.0f, 0x7F800000u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bits(vec3<float>(c.x, c.y, c.z).squaredLength()), c.expected)
            << c.x << ", " << c.y << ", " << c.z;
    }
    // One NaN component is enough to make the sum NaN; here all three are.
    EXPECT_TRUE(std::isnan(vec3<float>().squaredLength()));
    EXPECT_EQ(bits(vec3<double>(1.0, 2.0, 2.0).squaredLength()), bits(9.0));
    EXPECT_EQ(vec3<int>(1, -2, 2).squaredLength(), 9);
}

TEST(Vec3Test, OperatorsRoundEachComponentToTheElementType) {
    const vec3<float> a(1.0f, 2.0f, -1.0f);
    const vec3<float> b(0x1p-24f, 0.25f, 1.0f);
    const vec3<float> sum = a + b;
    EXPECT_EQ(bits(sum.x), bits(1.0f));
    EXPECT_EQ(bits(sum.y), bits(2.25f));
    // -1 + 1 gives +0 under round-to-nearest, and the bit comparison would reject -0.
    EXPECT_EQ(bits(sum.z), bits(0.0f));
    const vec3<float> difference = a - b;
    EXPECT_EQ(bits(difference.z), bits(-2.0f));
    const vec3<float> product = a * -0.5f;
    // Halving is exact for these values, so the product checks the signs without any rounding.
    EXPECT_EQ(bits(product.x), bits(-0.5f));
    EXPECT_EQ(bits(product.z), bits(0.5f));
    // Extended first, then double: the 2^-80 is lost before the double tie rounds to 1.
    const vec3<double> d = vec3<double>(1.0, 0.0, 0.0) + vec3<double>(0x1p-53 + 0x1p-80, 0, 0);
    EXPECT_EQ(bits(d.x), bits(1.0));
}

template <typename T>
class Vec3ConstantsTest : public ::testing::Test {};
using ElementTypes = ::testing::Types<int, float, double>;
TYPED_TEST_SUITE(Vec3ConstantsTest, ElementTypes);

template <typename T>
void expectComponents(const vec3<T>& v, T x, T y, T z) {
    // The expected vector is built with the same type so that whole objects can be compared. This
    // needs each byte of a vec3 to be set by its constructor, and it makes 0 and -0 differ.
    const vec3<T> expected(x, y, z);
    EXPECT_EQ(std::memcmp(&v, &expected, sizeof v), 0) << v.x << ", " << v.y << ", " << v.z;
}

template <typename T>
void expectAllConstants() {
    expectComponents(vec3<T>::ZERO, T(0), T(0), T(0));
    expectComponents(vec3<T>::ONE, T(1), T(1), T(1));
    expectComponents(vec3<T>::UNIT_X, T(1), T(0), T(0));
    expectComponents(vec3<T>::UNIT_Y, T(0), T(1), T(0));
    expectComponents(vec3<T>::UNIT_Z, T(0), T(0), T(1));
}

TYPED_TEST(Vec3ConstantsTest, FilledBeforeMain) { expectAllConstants<TypeParam>(); }

TYPED_TEST(Vec3ConstantsTest, ASecondInitialiserCallLeavesThem) {
    // The constants already hold their values by now, so the call must write the same ones again
    // or leave them alone.
    vec3<TypeParam>::initConstants();
    expectAllConstants<TypeParam>();
}

}  // namespace
}  // namespace util::geometry
