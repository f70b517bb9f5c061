#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <ios>
#include <ostream>
#include <vector>

#include "util/geometry/vec2.h"
#include "util/geometry/vec3.h"
#include "util/geometry/vec4.h"

// Bit patterns of floating-point values, for exact comparisons: two results are the same when
// their bits are, so NaNs compare by their payload and -0 differs from +0. EXPECT_EQ on these
// prints the patterns of both sides when they differ.
namespace support {

// The 80 value bits of an x87 extended value: the 64-bit significand (explicit integer bit
// included) and the sign with the 15-bit exponent. The other bytes of its slot are padding.
struct ExtendedBits {
    uint64_t significand;
    uint16_t signExponent;

    bool operator==(const ExtendedBits&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ExtendedBits& b) {
    const auto flags = out.flags();
    out << std::hex << std::uppercase << "0x" << b.signExponent << ":0x" << b.significand;
    out.flags(flags);
    return out;
}

inline uint32_t bits(float v) { return std::bit_cast<uint32_t>(v); }
inline uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

inline ExtendedBits bits(long double v) {
    static_assert(sizeof(long double) >= 10, "x87 extended long double");
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    ExtendedBits b{};
    std::memcpy(&b.significand, bytes, sizeof b.significand);
    std::memcpy(&b.signExponent, bytes + 8, sizeof b.signExponent);
    return b;
}

// Vectors: the bits of each component.
template <typename T>
auto bits(const util::geometry::vec2<T>& v) {
    return std::array{bits(v.x), bits(v.y)};
}

template <typename T>
auto bits(const util::geometry::vec3<T>& v) {
    return std::array{bits(v.x), bits(v.y), bits(v.z)};
}

template <typename T>
auto bits(const util::geometry::vec4<T>& v) {
    return std::array{bits(v.x), bits(v.y), bits(v.z), bits(v.w)};
}

// A sequence of values, element by element.
template <typename T>
auto bits(const std::vector<T>& values) {
    std::vector<decltype(bits(values[0]))> out;
    out.reserve(values.size());
    for (const T& v : values) {
        out.push_back(bits(v));
    }
    return out;
}

}  // namespace support
