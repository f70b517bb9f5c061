#pragma once

#include <algorithm>
#include <concepts>
#include <cstdio>
#include <string>
#include <type_traits>

#include "util/geometry/vec2.h"

namespace util::geometry {

// A 4 x 4 matrix of sixteen consecutive elements, numbered in storage order. It holds nothing
// but its elements, so two matrices can be compared bitwise.
template <typename T>
struct mat4 {
    T m[16];

    constexpr mat4() : m() {
        for (T& e : m) {
            e = detail::defaultValue<T>();
        }
    }

    T& operator[](int i) { return m[i]; }
    const T& operator[](int i) const { return m[i]; }

    // The elements in storage order, four to a line: "((a, b, c, d)\n (e, ...)\n ... (m, n, o,
    // p))".
    std::string toString() const requires std::same_as<T, float> {
        std::string text = "((";
        for (int i = 0; i < 16; ++i) {
            if (i % 4 != 0) {
                text += ", ";
            } else if (i != 0) {
                text += ")\n";
                text += " (";
            }
            char buffer[20];
            int written = std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(m[i]));
            // A double never needs more than 13 characters here; the clamp only guards the buffer.
            written = std::clamp(written, 0, static_cast<int>(sizeof buffer) - 1);
            text.append(buffer, static_cast<std::size_t>(written));
        }
        text += "))";
        return text;
    }

    // Shared constants, filled by initConstants() before main and read-only afterwards.
    static const mat4& ZERO;
    static const mat4& IDENTITY;

    // Fills the constants on the first call only; later calls return at once.
    static void initConstants();

  private:
    static mat4 zero_;
    static mat4 identity_;
    static unsigned initCalls_;
};

extern template struct mat4<float>;
extern template struct mat4<double>;

static_assert(sizeof(mat4<float>) == 16 * sizeof(float) && std::is_standard_layout_v<mat4<float>>);
static_assert(sizeof(mat4<double>) == 16 * sizeof(double) &&
              std::is_standard_layout_v<mat4<double>>);
static_assert(std::is_trivially_copyable_v<mat4<float>>);

}  // namespace util::geometry
