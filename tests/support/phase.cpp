/*
 * Starts at 3π rounded to a float and steps by neighbouring floats, down past negative cosines,
 * then up to the last nonnegative one.
 */
#include "support/phase.h"

#include <cmath>

namespace support {

float lastTimeOfFirstPhaseA() {
    float t = static_cast<float>(3 * 3.14159265358979323846L);
    while (cosl(static_cast<long double>(t) / 6) < 0) {
        t = std::nextafter(t, 0.0f);
    }
    while (cosl(static_cast<long double>(std::nextafter(t, 10.0f)) / 6) >= 0) {
        t = std::nextafter(t, 10.0f);
    }
    return t;
}

}  // namespace support
