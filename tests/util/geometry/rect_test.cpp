#include "util/geometry/rect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace util::geometry {
namespace {

void expectRect(const rect& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    EXPECT_EQ(r.x1, x1);
    EXPECT_EQ(r.y1, y1);
    EXPECT_EQ(r.x2, x2);
    EXPECT_EQ(r.y2, y2);
}

TEST(RectTest, FieldsAreStoredInOrder) {
    const rect r(1, 2, 3, 4);
    const int32_t expected[4] = {1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(&r, expected, sizeof expected), 0);
}

TEST(RectTest, CornersAreSortedIntoMinimumAndMaximum) {
    expectRect(rect(0, 0, -100, 50), -100, 0, 0, 50);
    expectRect(rect(10, 20, 0, 0), 0, 0, 10, 20);
    expectRect(rect(0, 0, 256, 128), 0, 0, 256, 128);
    expectRect(rect(), 0, 0, 0, 0);
}

struct SubRectCase {
    rect source;
    double ratio;
    rect expected;
};

TEST(RectTest, SubRectWithRatio) {
    const SubRectCase cases[] = {
        // Too wide: d = 801.78, half = 400.89.
        {rect(0, 0, 960, 89), 16.0 / 9.0, rect(401, 0, 559, 89)},
        // Too tall: d = 43.75, half = 21.875.
        {rect(0, 0, 100, 100), 16.0 / 9.0, rect(0, 22, 100, 78)},
        // 1600/900 exceeds the double ratio by about 1e-16, but half rounds to 0.
        {rect(0, 0, 1600, 900), 16.0 / 9.0, rect(0, 0, 1600, 900)},
        // Ties go to the even integer, so an odd excess is split unevenly.
        {rect(0, 0, 7, 1), 2.0, rect(2, 0, 5, 1)},
        {rect(0, 0, 9, 1), 2.0, rect(4, 0, 5, 1)},
        {rect(0, 0, 1, 7), 0.5, rect(0, 2, 1, 5)},
        // 0/0 compares unordered: unchanged.
        {rect(0, 0, 0, 0), 16.0 / 9.0, rect(0, 0, 0, 0)},
        // An infinite quotient is too wide: d = 10, half = 5.
        {rect(0, 0, 10, 0), 16.0 / 9.0, rect(5, 0, 5, 0)},
        {rect(10, 20, 30, 40), 1.0, rect(10, 20, 30, 40)},
        {rect(-50, -50, 50, 0), 1.0, rect(-25, -50, 25, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << c.source.x1 << ", " << c.source.y1 << ", " << c.source.x2 << ", "
                     << c.source.y2 << ") ratio " << c.ratio);
        const rect before = c.source;
        const rect result = c.source.subRectWithRatio(c.ratio);
        expectRect(result, c.expected.x1, c.expected.y1, c.expected.x2, c.expected.y2);
        expectRect(c.source, before.x1, before.y1, before.x2, before.y2);
    }
}

}  // namespace
}  // namespace util::geometry
