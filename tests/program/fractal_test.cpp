#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "support/bits.h"
#include "support/phase.h"
#include "zarvoprogram.h"

namespace {

using util::geometry::vec2;
using util::geometry::vec3;

using support::bits;

struct ExpectedColor {
    float x, y, t;
    uint32_t red, green, blue;
};

// Bit patterns of the colours; the decimal values beside them are what the closed forms give.
const ExpectedColor EDGE_COLORS[] = {
    // Origin at t = 0 (phase A): z stays 0, the second attenuation halves the colour:
    // (0.5, (2 + sin 1) / 6 ≈ 0.4735785, 1/3).
    {0.0f, 0.0f, 0.0f, 0x3F000000u, 0x3EF278E1u, 0x3EAAAAABu},
    // Origin at t = 10 (phase B, cos(10/6) < 0): no attenuation at all:
    // ((2 + cos 10) / 3 ≈ 0.3869762, (2 + sin(sin 20 + 1 + sin 10)) / 3 ≈ 0.9932310,
    //  (2 - sin 10) / 3 ≈ 0.8480070).
    {0.0f, 0.0f, 10.0f, 0x3EC621BDu, 0x3F7E4463u, 0x3F5916FDu},
};

TEST(FractalColor, EdgeValuesAreBitExact) {
    for (const ExpectedColor& e : EDGE_COLORS) {
        SCOPED_TRACE(e.t);
        const vec3<float> colors[] = {fractalColor(e.x, e.y, e.t),
                                      fractalColor(FractalFrame(e.t), e.x, e.y),
                                      referenceFractalColor(e.x, e.y, e.t)};
        for (const vec3<float>& col : colors) {
            EXPECT_EQ(bits(col.x), e.red);
            EXPECT_EQ(bits(col.y), e.green);
            EXPECT_EQ(bits(col.z), e.blue);
        }
    }
}

TEST(FractalColor, EdgeValuesMatchTheirClosedForms) {
    // The same two points checked against the closed forms in double precision, so the bit
    // patterns above are known to be the intended colours and not whatever the code gave.
    vec3<float> a = fractalColor(0, 0, 0);
    EXPECT_EQ(a.x, 0.5f);
    EXPECT_EQ(a.y, static_cast<float>((2 + std::sin(1.0)) / 3) * 0.5f);
    EXPECT_EQ(a.z, static_cast<float>(1.0 / 3));
    vec3<float> b = fractalColor(0, 0, 10);
    EXPECT_EQ(b.x, static_cast<float>((2 + std::cos(10.0)) / 3));
    EXPECT_EQ(b.y, static_cast<float>((2 + std::sin(std::sin(20.0) + 1 + std::sin(10.0))) / 3));
    EXPECT_EQ(b.z, static_cast<float>((2 - std::sin(10.0)) / 3));
}

TEST(FractalColor, DependsOnItsArgumentsOnly) {
    vec3<float> first = fractalColor(0.25f, -0.5f, 3.0f);
    fractalColor(-0.9f, 0.01f, 17.0f);
    vec3<float> again = fractalColor(0.25f, -0.5f, 3.0f);
    EXPECT_EQ(bits(first.x), bits(again.x));
    EXPECT_EQ(bits(first.y), bits(again.y));
    EXPECT_EQ(bits(first.z), bits(again.z));
}

TEST(FractalFrame, HoldsTheTimeTerms) {
    // Phase B at t = 10 leaves cos 15t out; d0 and e0 are 2 cos t and 1 + cos 2t, rounded.
    const FractalFrame b(10.0f);
    EXPECT_FALSE(b.phaseA);
    EXPECT_EQ(bits(b.d0y), bits(static_cast<float>(2 * cosl(10.0L))));
    EXPECT_EQ(bits(b.e0y), bits(static_cast<float>(1 + cosl(20.0L))));
    const FractalFrame a(0.0f);
    EXPECT_TRUE(a.phaseA);
    EXPECT_EQ(a.cos15t, 1.0L);
    EXPECT_EQ(bits(a.d0y), bits(2.0f));
    EXPECT_EQ(bits(a.e0y), bits(2.0f));
}

TEST(FractalColor, ZeroPhaseCountsAsPhaseA) {
    EXPECT_TRUE(isPhaseA(0.0L));
    EXPECT_TRUE(isPhaseA(-0.0L));
    EXPECT_TRUE(isPhaseA(1e-4000L));
    EXPECT_FALSE(isPhaseA(-1e-4000L));
    EXPECT_FALSE(isPhaseA(-1.0L));
}

TEST(FractalColor, PhaseFollowsTheSignOfCosTOverSix) {
    // The last float before cos(t/6) turns negative near 3π, and the first one after it.
    const float last = support::lastTimeOfFirstPhaseA();
    const float first = std::nextafter(last, 10.0f);
    // At the origin z stays 0 in both phases; only phase A applies the second attenuation, which
    // near t = 3π is 1/(cos²(15π) + 1) ≈ 1/2, so blue ≈ 2/3 drops to ≈ 1/3.
    EXPECT_LT(fractalColor(0, 0, last).z, 0.4f);
    EXPECT_GT(fractalColor(0, 0, first).z, 0.6f);
}

struct MulDivCase {
    vec2<float> a, b, expected;
};

TEST(ComplexMulDivNorm, IsTheProductOverTheSquaredModulus) {
    const MulDivCase cases[] = {
        // The product over |b|², not the quotient a / b, which would be (1, 0).
        {{0, 1}, {0, 1}, {-1, 0}},
        {{3, 4}, {2, 0}, {1.5f, 2}},
        // |b|² = 0 is replaced by 0.001f: 0 / 0.001f = 0.
        {{1, 1}, {0, 0}, {0, 0}},
    };
    for (const MulDivCase& c : cases) {
        vec2<float> r = complexMulDivNorm(c.a, c.b);
        EXPECT_EQ(bits(r.x), bits(c.expected.x)) << c.a.x << "," << c.a.y;
        EXPECT_EQ(bits(r.y), bits(c.expected.y)) << c.a.x << "," << c.a.y;
    }
}

TEST(ComplexMulDivNorm, NaNModulusUsesTheReplacementDivisor) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // |b|² is NaN, so the divisor is 0.001f, but the numerators carry the NaN through.
    vec2<float> r = complexMulDivNorm({1, 1}, {nan, 0});
    EXPECT_TRUE(std::isnan(r.x));
    EXPECT_TRUE(std::isnan(r.y));
}

TEST(ComplexMulDivNorm, TinyModulusDividesByZero) {
    // |b|² = 2^-160 is nonzero, so it is not replaced, but it rounds to 0 in float.
    const float tiny = std::ldexp(1.0f, -80);
    vec2<float> r = complexMulDivNorm({1, 0}, {tiny, 0});
    EXPECT_EQ(r.x, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(r.y) || r.y == 0.0f);
}

TEST(DrawCoordinates, ColumnOneAndRowZero) {
    DrawCoordinate column = columnCoordinate(1);
    EXPECT_EQ(bits(static_cast<double>(column.vertex)), bits(-0.9979166388511658));
    EXPECT_EQ(bits(static_cast<double>(column.argument)), bits(-0.9979166984558105));
    DrawCoordinate row = rowCoordinate(0);
    EXPECT_EQ(bits(static_cast<double>(row.vertex)), bits(-1.0));
    EXPECT_EQ(bits(static_cast<double>(row.argument)), bits(-0.019999999552965164));
}

TEST(DrawCoordinates, ArgumentAndVertexDifferAtFiftyThreeColumns) {
    int differing = 0;
    for (int j = 0; j < ZARVO_COLUMNS; ++j) {
        DrawCoordinate c = columnCoordinate(j);
        if (c.vertex != c.argument) {
            ++differing;
            // Never more than one unit in the last place apart.
            EXPECT_EQ(std::nextafter(c.vertex, c.argument), c.argument) << j;
        }
    }
    EXPECT_EQ(differing, 53);
}

TEST(DrawCoordinates, VertexIsTwiceTheFractionMinusOne) {
    // Column j lies at 2j/960 - 1 and row i at 2i/89 - 1 as far as single precision goes.
    EXPECT_EQ(columnCoordinate(480).vertex, 0.0f);
    EXPECT_EQ(columnCoordinate(0).vertex, -1.0f);
    EXPECT_EQ(rowCoordinate(88).vertex,
              static_cast<float>(2 * static_cast<float>(88.0L / 89) - 1.0L));
}

TEST(SnapColor, NearerColourWinsTiesAndNaNGoBlue) {
    const vec3<float> orange(1.0f, 0.3f, 0.0f);
    const vec3<float> blue(0.0f, 0.0f, 1.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        vec3<float> col;
        vec3<float> expected;
    } cases[] = {
        {orange, orange},
        {blue, blue},
        {{0.9f, 0.3f, 0.1f}, orange},
        {{0.1f, 0.1f, 0.9f}, blue},
        // Equally far from both: (0.5, 0.15, 0.5) has the same squared distance to each colour.
        {{0.5f, 0.15f, 0.5f}, blue},
        {{nan, 0.0f, 0.0f}, blue},
        {{1.0f, 0.3f, nan}, blue},
    };
    for (const Case& c : cases) {
        vec3<float> r = snapColor(c.col);
        EXPECT_EQ(bits(r.x), bits(c.expected.x)) << c.col.x << " " << c.col.y << " " << c.col.z;
        EXPECT_EQ(bits(r.y), bits(c.expected.y));
        EXPECT_EQ(bits(r.z), bits(c.expected.z));
    }
}

}  // namespace
