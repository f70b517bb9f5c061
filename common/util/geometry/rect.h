#pragma once

#include <cstdint>
#include <type_traits>

namespace util::geometry {

// An integer rectangle between the corners (x1, y1) and (x2, y2); the 2D texture's bounds.
struct rect {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;

    constexpr rect() = default;
    // From two opposite corners in any order: the result has x1 <= x2 and y1 <= y2.
    constexpr rect(int32_t ax, int32_t ay, int32_t bx, int32_t by)
        : x1(ax < bx ? ax : bx),
          y1(ay < by ? ay : by),
          x2(ax < bx ? bx : ax),
          y2(ay < by ? by : ay) {}

    // The largest rectangle of the given width to height ratio centred in this one, with
    // whole-number edges; this rectangle is left as it is.
    rect subRectWithRatio(double ratio) const;
};

static_assert(sizeof(rect) == 4 * sizeof(int32_t) && std::is_standard_layout_v<rect>);
static_assert(std::is_trivially_copyable_v<rect>);

}  // namespace util::geometry
