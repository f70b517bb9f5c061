/*
 * Checks how the vector prints, compares and copies its elements for each kind it holds: the three
 * floating types, matrices and pointers to tokens. The rule for equality differs by kind, which
 * the searches and removals show: floats compare by value, matrices by their bits and tokens by
 * address. Where a result must be exact the tests compare bit patterns, because == can't tell the
 * two zeros apart and never matches a NaN.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/bits.h"
#include "util/geometry/mat4.h"
#include "util/token.h"
#include "util/vector.h"

namespace util {
namespace {

using M = geometry::mat4<float>;
using support::bits;

TEST(VectorTest, ToStringPrintsEachElementWithPercentG) {
    Vector<float> floats;
    for (float x : {0.1f, 1234567.0f, 0.00001f, -0.0f, 1.0f}) {
        floats.add(x);
    }
    EXPECT_EQ(floats.toString(), "[0.1, 1.23457e+06, 1e-05, -0, 1]");

    Vector<double> doubles;
    doubles.add(2.5);
    doubles.add(1e100);
    EXPECT_EQ(doubles.toString(), "[2.5, 1e+100]");

    Vector<long double> extended;
    extended.add(1e4000L);  // beyond double's range: printed from the full value
    extended.add(0.125L);
    EXPECT_EQ(extended.toString(), "[1e+4000, 0.125]");
}

TEST(VectorTest, ToStringOfMatricesUsesTheirTextForm) {
    Vector<M> v;
    v.add(M::IDENTITY);
    v.add(M::ZERO);
    EXPECT_EQ(v.toString(), "[" + M::IDENTITY.toString() + ", " + M::ZERO.toString() + "]");
}

// The vector stores bare pointers, so the tokens here stay owned by the test. A null pointer is a
// legal element and prints as the word null.
TEST(VectorTest, ToStringOfTokensIsTheirClassName) {
    Token a("alpha", 1);
    Token b("beta", 2);
    Vector<Token*> v;
    v.add(&a);
    v.add(&b);
    EXPECT_EQ(v.toString(), "[util.token.Token, util.token.Token]");
    v.add(nullptr);
    EXPECT_EQ(v.toString(), "[util.token.Token, util.token.Token, null]");
}

// The twin has equal contents at a different address, so a comparison of contents would wrongly
// find it.
TEST(VectorTest, TokensAreFoundOnlyByIdentity) {
    Token a("same", 4);
    Token twin("same", 4);
    Vector<Token*> v;
    v.add(&a);
    EXPECT_EQ(v.indexOf(&a), 0);
    EXPECT_EQ(v.indexOf(&twin), -1);
    EXPECT_FALSE(v.remove(&twin));
    EXPECT_TRUE(v.contains(&a));
    EXPECT_EQ(v.get(0), &a);
}

template <typename T>
class VectorFloatingTest : public ::testing::Test {};
using FloatingTypes = ::testing::Types<float, double, long double>;
TYPED_TEST_SUITE(VectorFloatingTest, FloatingTypes);

TYPED_TEST(VectorFloatingTest, AStoredNaNIsNeverFound) {
    using T = TypeParam;
    const T nan = std::numeric_limits<T>::quiet_NaN();
    Vector<T> v;
    v.add(nan);
    EXPECT_EQ(v.size(), 1);
    EXPECT_FALSE(v.contains(nan));
    EXPECT_EQ(v.indexOf(nan), -1);
    EXPECT_EQ(v.lastIndexOf(nan), -1);
    EXPECT_FALSE(v.remove(nan));
    EXPECT_EQ(v.size(), 1);
    EXPECT_TRUE(std::isnan(v.get(0)));
}

// The search uses ==, under which -0 equals 0, so looking for -0 finds the 0 in slot 1.
TYPED_TEST(VectorFloatingTest, PositiveAndNegativeZeroMatch) {
    using T = TypeParam;
    Vector<T> v;
    v.add(T(1));
    v.add(T(0));
    EXPECT_EQ(v.indexOf(-T(0)), 1);
    EXPECT_TRUE(v.remove(-T(0)));
    EXPECT_EQ(v.size(), 1);
    EXPECT_EQ(v.get(0), T(1));
}

TEST(VectorTest, ExtendedFloatsAreNeverNarrowed) {
    // 2^-63 is the lowest bit of a 64-bit significand at 1. A pass through double would round the
    // sum to 1.0, so any narrowing shows up in the bits.
    const long double onePlus = 1.0L + std::ldexp(1.0L, -63);
    ASSERT_NE(onePlus, 1.0L);
    Vector<long double> v;
    v.add(onePlus);
    // Inserting at 0 shifts the first copy, so both slots now hold the value and set(1) below
    // returns the shifted one.
    v.add(0, onePlus);
    EXPECT_EQ(bits(v.get(0)), bits(onePlus));
    EXPECT_EQ(bits(v.set(1, 2.0L)), bits(onePlus));
    EXPECT_EQ(v.indexOf(onePlus), 0);
    EXPECT_EQ(v.indexOf(1.0L), -1);
    auto it = v.iterator();
    EXPECT_EQ(bits(it->next()), bits(onePlus));
    EXPECT_EQ(bits(v.removeAt(0)), bits(onePlus));
}

TEST(VectorTest, MatricesAreFoundBitwise) {
    Vector<M> v;
    v.add(M::IDENTITY);
    v.add(M());  // sixteen NaNs
    EXPECT_EQ(v.indexOf(M()), 1);
    M negativeZero = M::IDENTITY;
    // Element 1 of the identity is +0, so this changes just a sign bit: equal by ==, different
    // bitwise.
    negativeZero[1] = -0.0f;
    EXPECT_EQ(v.indexOf(negativeZero), -1);
    EXPECT_EQ(v.indexOf(M::IDENTITY), 0);
    EXPECT_TRUE(v.remove(M()));
    EXPECT_EQ(v.size(), 1);
}

TEST(VectorTest, MatricesComeOutAsCopiesButForEachReachesTheStoredOne) {
    Vector<M> v;
    v.add(M::IDENTITY);
    M copy = v.get(0);
    copy[0] = 5.0f;
    EXPECT_EQ(std::bit_cast<uint32_t>(v.get(0)[0]), std::bit_cast<uint32_t>(1.0f));
    // The callback takes a reference to the slot itself; returning 0 lets the walk go on.
    v.forEach([](M& m) {
        m[0] = 5.0f;
        return 0;
    });
    EXPECT_EQ(std::bit_cast<uint32_t>(v.get(0)[0]), std::bit_cast<uint32_t>(5.0f));
}

}  // namespace
}  // namespace util
