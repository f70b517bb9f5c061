/*
 * Pins down the nine-element matrix by bit pattern: what a fresh one holds, how its index maps to
 * storage, and what the shared ZERO and IDENTITY hold. The constant checks run once per element
 * type through a typed suite, then again after an explicit initConstants() call, so repeating that
 * call must be harmless.
 */
#include "util/geometry/mat3.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace util::geometry {
namespace {

TEST(Mat3Test, FreshMatricesAreNineQuietNaNs) {
    const mat3<float> f;
    const mat3<double> d;
    for (int i = 0; i < 9; ++i) {
        // NaN is unequal even to itself, so the bits are compared instead of the values.
        EXPECT_EQ(std::bit_cast<uint32_t>(f[i]), 0x7FC00000u) << i;
        EXPECT_EQ(std::bit_cast<uint64_t>(d[i]), 0x7FF8000000000000ull) << i;
    }
}

TEST(Mat3Test, ElementsAreAddressedInStorageOrder) {
    mat3<float> a;
    for (int i = 0; i < 9; ++i) {
        a[i] = static_cast<float>(i);
    }
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(&a[i], &a.m[0] + i);
        EXPECT_EQ(std::bit_cast<uint32_t>(a.m[i]), std::bit_cast<uint32_t>(static_cast<float>(i)));
    }
}

template <typename T>
class Mat3ConstantsTest : public ::testing::Test {};
using ElementTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Mat3ConstantsTest, ElementTypes);

template <typename T>
void expectAllConstants() {
    for (int i = 0; i < 9; ++i) {
        const T identity = (i == 0 || i == 4 || i == 8) ? T(1) : T(0);
        // Widening float to double is exact and keeps the sign of zero, so one 64-bit comparison
        // serves both types and -0 would fail.
        EXPECT_EQ(std::bit_cast<uint64_t>(static_cast<double>(mat3<T>::ZERO[i])), 0u) << i;
        EXPECT_EQ(std::bit_cast<uint64_t>(static_cast<double>(mat3<T>::IDENTITY[i])),
                  std::bit_cast<uint64_t>(static_cast<double>(identity)))
            << i;
    }
}

TYPED_TEST(Mat3ConstantsTest, FilledBeforeMain) { expectAllConstants<TypeParam>(); }

TYPED_TEST(Mat3ConstantsTest, ASecondInitialiserCallLeavesThem) {
    mat3<TypeParam>::initConstants();
    expectAllConstants<TypeParam>();
}

}  // namespace
}  // namespace util::geometry
