#include "util/geometry/rect.h"

#include "util/math.h"

namespace util::geometry {

rect rect::subRectWithRatio(double ratio) const {
    rect result = *this;
    const int32_t w = x2 - x1;
    const int32_t h = y2 - y1;
    // Both sides 0 give NaN here, which compares unordered and leaves the copy unchanged.
    const long double r = static_cast<long double>(w) / h;
    if (r < ratio) {
        const long double d = h - (1.0L / ratio) * w;
        // The excess is rounded to double before it is halved.
        const double half = static_cast<double>(d) * 0.5;
        result.y1 += util::round(half);
        result.y2 -= util::round(half);
    } else if (r > ratio) {
        const long double d = w - static_cast<long double>(h) * ratio;
        const double half = static_cast<double>(d) * 0.5;
        result.x1 += util::round(half);
        result.x2 -= util::round(half);
    }
    return result;
}

}  // namespace util::geometry
