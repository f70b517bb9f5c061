/*
 * Checks what counts as a match when a collection is searched: floating-point values match by
 * numeric ==, matrices by their bits, strings by length and bytes, and Token pointers by address.
 * The checks go through containsIn, which builds a fresh PlainCollection from a list and asks it
 * for one value, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "support/plaincollection.h"
#include "util/collection.h"
#include "util/geometry/mat4.h"
#include "util/token.h"

namespace util {
namespace {

using support::PlainCollection;

// The element equality of every instance, seen through the default contains.
template <typename T>
bool containsIn(std::vector<T> items, const T& x) {
    PlainCollection<T> c(std::move(items));
    return c.contains(x);
}

template <typename T>
class FloatingContainsTest : public ::testing::Test {};
using FloatingTypes = ::testing::Types<float, double, long double>;
TYPED_TEST_SUITE(FloatingContainsTest, FloatingTypes);

TYPED_TEST(FloatingContainsTest, NaNIsNeverFoundAndZeroesMatchEachOther) {
    using T = TypeParam;
    const T nan = std::numeric_limits<T>::quiet_NaN();
    EXPECT_FALSE(containsIn<T>({nan}, nan));
    // A bitwise comparison would fail here, since the two zeroes differ in their sign bit.
    EXPECT_TRUE(containsIn<T>({T(0)}, -T(0)));
    EXPECT_TRUE(containsIn<T>({-T(0)}, T(0)));
    EXPECT_TRUE(containsIn<T>({T(1), T(2.5)}, T(2.5)));
    EXPECT_FALSE(containsIn<T>({T(1), T(2.5)}, T(2)));
    EXPECT_FALSE(containsIn<T>({}, T(0)));
}

TEST(AbtractCollectionTest, ExtendedFloatsCompareAtFullWidth) {
    // With the 64-bit significand of x86 this is the next value after 1. Narrowed to double it
    // would round to 1.0, and the first check would wrongly find it.
    const long double onePlus = 1.0L + std::ldexp(1.0L, -63);
    EXPECT_FALSE(containsIn<long double>({1.0L}, onePlus));
    EXPECT_TRUE(containsIn<long double>({onePlus}, onePlus));
}

TEST(AbtractCollectionTest, MatricesCompareBitwise) {
    using M = geometry::mat4<float>;
    const M nanMatrix;  // sixteen quiet NaNs
    const M otherNanMatrix;
    M differentNaN;
    // Still a quiet NaN, but with its lowest payload bit set, so asking only whether both elements
    // are NaN would not tell the matrices apart.
    differentNaN[3] = std::bit_cast<float>(0x7FC00001u);
    M positiveZero = M::ZERO;
    M negativeZero = M::ZERO;
    negativeZero[7] = -0.0f;
    EXPECT_TRUE(containsIn<M>({nanMatrix}, otherNanMatrix));
    EXPECT_FALSE(containsIn<M>({nanMatrix}, differentNaN));
    EXPECT_FALSE(containsIn<M>({positiveZero}, negativeZero));
    EXPECT_TRUE(containsIn<M>({M::IDENTITY, positiveZero}, M::ZERO));
}

TEST(AbtractCollectionTest, StringsCompareByLengthAndBytes) {
    using S = std::string;
    EXPECT_TRUE(containsIn<S>({"one", "two"}, std::string("tw") + "o"));
    EXPECT_FALSE(containsIn<S>({"one", "two"}, "Two"));
    EXPECT_FALSE(containsIn<S>({"one", "two"}, "tw"));
    EXPECT_TRUE(containsIn<S>({"a", ""}, ""));
    EXPECT_FALSE(containsIn<S>({"a"}, ""));
    // The explicit length 3 keeps the NUL and the b; built from the bare literal, the string would
    // end at "a".
    EXPECT_TRUE(containsIn<S>({std::string("a\0b", 3)}, std::string("a\0b", 3)));
    EXPECT_FALSE(containsIn<S>({std::string("a\0b", 3)}, "a"));
}

TEST(AbtractCollectionTest, TokensCompareByIdentity) {
    Token t("word", 3);
    Token twin("word", 3);
    EXPECT_TRUE(containsIn<Token*>({&t}, &t));
    EXPECT_FALSE(containsIn<Token*>({&t}, &twin));
    EXPECT_TRUE(containsIn<Token*>({&t, nullptr}, nullptr));
    EXPECT_FALSE(containsIn<Token*>({&t}, nullptr));
}

}  // namespace
}  // namespace util
