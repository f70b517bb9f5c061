/*
 * Checks four-component vectors: default values, the place of w, operators rounded to the element
 * type, and the ZERO and ONE constants. The constants are compared as whole objects for int, float
 * and double, before and after a repeated initConstants() call.
 */
#include "util/geometry/vec4.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "support/bits.h"

namespace util::geometry {
namespace {

using support::bits;

TEST(Vec4Test, FreshVectorsHoldTheDefaultValue) {
    const vec4<float> f;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bits(f[i]), 0x7FC00000u);
    }
    const vec4<double> d;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::bit_cast<uint64_t>(d[i]), 0x7FF8000000000000ull);
    }
    const vec4<int> n;
    // A set bit in any component would survive the OR, so 0 means that all four are 0.
    EXPECT_EQ(n.x | n.y | n.z | n.w, 0);
}

TEST(Vec4Test, IndexAddressesTheNamedComponents) {
    vec4<float> v(1.0f, 2.0f, 3.0f, 4.0f);
    // w is index 3, the last place, unlike a quaternion, where it is index 0.
    EXPECT_EQ(&v[3], &v.w);
    v[3] = 8.0f;
    EXPECT_EQ(bits(v.w), bits(8.0f));
}

TEST(Vec4Test, OperatorsRoundEachComponentToTheElementType) {
    const vec4<float> a(1.0f, 2.0f, 3.0f, 4.0f);
    const vec4<float> b(0x1p-24f, 1.0f, 1.0f, -4.0f);
    const vec4<float> sum = a + b;
    // 1 + 2^-24 is halfway between two floats and rounds to the even one, 1.
    EXPECT_EQ(bits(sum.x), bits(1.0f));
    EXPECT_EQ(bits(sum.w), bits(0.0f));
    const vec4<float> difference = a - b;
    EXPECT_EQ(bits(difference.w), bits(8.0f));
    const vec4<float> product = a * 2.0f;
    EXPECT_EQ(bits(product.w), bits(8.0f));
    const vec4<int> n = vec4<int>(1, 2, 3, 4) * -2;
    EXPECT_EQ(n.w, -8);
}

template <typename T>
class Vec4ConstantsTest : public ::testing::Test {};
using ElementTypes = ::testing::Types<int, float, double>;
TYPED_TEST_SUITE(Vec4ConstantsTest, ElementTypes);

template <typename T>
void expectAllConstants() {
    const vec4<T> zero(T(0), T(0), T(0), T(0));
    const vec4<T> one(T(1), T(1), T(1), T(1));
    // Comparing bytes would also catch a -0 in the floating-point constants.
    EXPECT_EQ(std::memcmp(&vec4<T>::ZERO, &zero, sizeof zero), 0);
    EXPECT_EQ(std::memcmp(&vec4<T>::ONE, &one, sizeof one), 0);
}

TYPED_TEST(Vec4ConstantsTest, FilledBeforeMain) { expectAllConstants<TypeParam>(); }

TYPED_TEST(Vec4ConstantsTest, ASecondInitialiserCallLeavesThem) {
    vec4<TypeParam>::initConstants();
    expectAllConstants<TypeParam>();
}

}  // namespace
}  // namespace util::geometry
