/*
 * Fixes the quaternion's layout and starting values: fresh components are quiet NaN, index 0 is w,
 * and IDENTITY is 1 followed by three zeros. The identity check compares bits for float and
 * double, before and after another initConstants() call.
 */
#include "util/geometry/quat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace util::geometry {
namespace {

TEST(QuatTest, FreshQuaternionsAreQuietNaN) {
    const quat<float> f;
    const quat<double> d;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::bit_cast<uint32_t>(f[i]), 0x7FC00000u) << i;
        EXPECT_EQ(std::bit_cast<uint64_t>(d[i]), 0x7FF8000000000000ull) << i;
    }
}

TEST(QuatTest, TheScalarPartComesFirst) {
    quat<float> q;
    // Addresses are compared, so the index must return a reference into the object; equal values
    // alone would not show that.
    EXPECT_EQ(&q[0], &q.w);
    EXPECT_EQ(&q[1], &q.x);
    EXPECT_EQ(&q[2], &q.y);
    EXPECT_EQ(&q[3], &q.z);
}

template <typename T>
class QuatConstantsTest : public ::testing::Test {};
using ElementTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(QuatConstantsTest, ElementTypes);

template <typename T>
void expectIdentity() {
    // The order follows the index, so the leading 1 is w.
    const T expected[4] = {T(1), T(0), T(0), T(0)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::bit_cast<uint64_t>(static_cast<double>(quat<T>::IDENTITY[i])),
                  std::bit_cast<uint64_t>(static_cast<double>(expected[i])))
            << i;
    }
}

TYPED_TEST(QuatConstantsTest, IdentityFilledBeforeMain) { expectIdentity<TypeParam>(); }

TYPED_TEST(QuatConstantsTest, ASecondInitialiserCallLeavesIt) {
    quat<TypeParam>::initConstants();
    expectIdentity<TypeParam>();
}

}  // namespace
}  // namespace util::geometry
