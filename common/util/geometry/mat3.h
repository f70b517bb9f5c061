#pragma once

#include <type_traits>

#include "util/geometry/vec2.h"

namespace util::geometry {

// A 3 x 3 matrix of nine consecutive elements, numbered in storage order.
template <typename T>
struct mat3 {
    T m[9];

    constexpr mat3() : m() {
        for (T& e : m) {
            e = detail::defaultValue<T>();
        }
    }

    T& operator[](int i) { return m[i]; }
    const T& operator[](int i) const { return m[i]; }

    // Shared constants, filled by initConstants() before main and read-only afterwards.
    static const mat3& ZERO;
    static const mat3& IDENTITY;

    // Fills the constants on the first call only; later calls return at once.
    static void initConstants();

  private:
    static mat3 zero_;
    static mat3 identity_;
    static unsigned initCalls_;
};

extern template struct mat3<float>;
extern template struct mat3<double>;

static_assert(sizeof(mat3<float>) == 9 * sizeof(float) && std::is_standard_layout_v<mat3<float>>);
static_assert(sizeof(mat3<double>) == 9 * sizeof(double) &&
              std::is_standard_layout_v<mat3<double>>);
static_assert(std::is_trivially_copyable_v<mat3<float>>);

}  // namespace util::geometry
