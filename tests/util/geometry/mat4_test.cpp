/*
 * Checks the sixteen-element matrix in two ways: by raw bits for fresh values, shared constants
 * and copies, and by exact text for toString(). The constant checks go through a typed suite for
 * float and double and are repeated after a second initConstants() call. The text tests build on
 * ZERO and IDENTITY, so wrong constants make them fail as well.
 */
#include "util/geometry/mat4.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace util::geometry {
namespace {

TEST(Mat4Test, FreshMatricesAreSixteenQuietNaNs) {
    const mat4<float> f;
    const mat4<double> d;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(std::bit_cast<uint32_t>(f[i]), 0x7FC00000u) << i;
        EXPECT_EQ(std::bit_cast<uint64_t>(d[i]), 0x7FF8000000000000ull) << i;
    }
}

template <typename T>
class Mat4ConstantsTest : public ::testing::Test {};
using ElementTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Mat4ConstantsTest, ElementTypes);

template <typename T>
void expectAllConstants() {
    for (int i = 0; i < 16; ++i) {
        // The diagonal lies at row * 4 + row, which gives 0, 5, 10 and 15.
        const T identity = (i == 0 || i == 5 || i == 10 || i == 15) ? T(1) : T(0);
        EXPECT_EQ(std::bit_cast<uint64_t>(static_cast<double>(mat4<T>::ZERO[i])), 0u) << i;
        EXPECT_EQ(std::bit_cast<uint64_t>(static_cast<double>(mat4<T>::IDENTITY[i])),
                  std::bit_cast<uint64_t>(static_cast<double>(identity)))
            << i;
    }
}

TYPED_TEST(Mat4ConstantsTest, FilledBeforeMain) { expectAllConstants<TypeParam>(); }

TYPED_TEST(Mat4ConstantsTest, ASecondInitialiserCallLeavesThem) {
    mat4<TypeParam>::initConstants();
    expectAllConstants<TypeParam>();
}

TEST(Mat4Test, CopiesCompareEqualBitwise) {
    mat4<float> copy = mat4<float>::IDENTITY;
    EXPECT_EQ(std::memcmp(&copy, &mat4<float>::IDENTITY, sizeof copy), 0);
    // Element 15 is 1 in IDENTITY, so this flips just the sign bit. The comparison below then also
    // shows that the copy has its own storage.
    copy[15] = -1.0f;
    EXPECT_NE(std::memcmp(&copy, &mat4<float>::IDENTITY, sizeof copy), 0);
}

TEST(Mat4Test, TextOfIdentity) {
    EXPECT_EQ(mat4<float>::IDENTITY.toString(),
              "((1, 0, 0, 0)\n (0, 1, 0, 0)\n (0, 0, 1, 0)\n (0, 0, 0, 1))");
}

TEST(Mat4Test, TextOfZero) {
    EXPECT_EQ(mat4<float>::ZERO.toString(),
              "((0, 0, 0, 0)\n (0, 0, 0, 0)\n (0, 0, 0, 0)\n (0, 0, 0, 0))");
}

TEST(Mat4Test, TextPrintsTheStorageOrderFourToALine) {
    mat4<float> a;
    for (int i = 0; i < 16; ++i) {
        a[i] = static_cast<float>(i);
    }
    EXPECT_EQ(a.toString(), "((0, 1, 2, 3)\n (4, 5, 6, 7)\n (8, 9, 10, 11)\n (12, 13, 14, 15))");
}

struct ElementTextCase {
    float value;
    const char* text;
};

// %g turns to exponent form when the decimal exponent is below -4 or at least 6: 123456 stays
// plain while 1234567 becomes 1.23457e+06, and 0.0001 stays plain while 0.00001 becomes 1e-05. The
// literal 1.0e-45f becomes the smallest subnormal float, 2^-149, hence 1.4013e-45.
TEST(Mat4Test, ElementTextIsPercentGOfTheDoubleWidenedElement) {
    const ElementTextCase cases[] = {
        // 0.1f is 0.100000001490116... as a double; six significant digits hide that.
        {0.1f, "0.1"},       {1234567.0f, "1.23457e+06"}, {123456.0f, "123456"},
        {0.00001f, "1e-05"}, {0.0001f, "0.0001"},         {-0.0f, "-0"},
        {2.5f, "2.5"},       {-3.0e38f, "-3e+38"},        {1.0e-45f, "1.4013e-45"},
    };
    for (const auto& c : cases) {
        mat4<float> a = mat4<float>::ZERO;
        // Index 6 is 1 * 4 + 2, the third number on the second line of the text.
        a[6] = c.value;
        EXPECT_EQ(a.toString(), std::string("((0, 0, 0, 0)\n (0, 0, ") + c.text +
                                    ", 0)\n (0, 0, 0, 0)\n (0, 0, 0, 0))")
            << c.text;
    }
}

}  // namespace
}  // namespace util::geometry
