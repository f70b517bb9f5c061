#pragma once

#include <type_traits>

#include "util/geometry/vec2.h"

namespace util::geometry {

// A four-component vector.
template <typename T>
struct vec4 {
    T x, y, z, w;

    constexpr vec4()
        : x(detail::defaultValue<T>()),
          y(detail::defaultValue<T>()),
          z(detail::defaultValue<T>()),
          w(detail::defaultValue<T>()) {}
    constexpr vec4(T x_, T y_, T z_, T w_) : x(x_), y(y_), z(z_), w(w_) {}

    T& operator[](int i) { return (&x)[i]; }
    const T& operator[](int i) const { return (&x)[i]; }

    // Each component is rounded to T once, after the extended-precision operation.
    vec4 operator+(const vec4& b) const {
        using W = detail::Wide<T>;
        return vec4(T(W(x) + b.x), T(W(y) + b.y), T(W(z) + b.z), T(W(w) + b.w));
    }
    vec4 operator-(const vec4& b) const {
        using W = detail::Wide<T>;
        return vec4(T(W(x) - b.x), T(W(y) - b.y), T(W(z) - b.z), T(W(w) - b.w));
    }
    vec4 operator*(T scalar) const {
        using W = detail::Wide<T>;
        return vec4(T(W(x) * scalar), T(W(y) * scalar), T(W(z) * scalar), T(W(w) * scalar));
    }

    // Shared constants, filled by initConstants() before main and read-only afterwards.
    static const vec4& ZERO;
    static const vec4& ONE;

    // Fills the constants on the first call only; later calls return at once.
    static void initConstants();

  private:
    static vec4 zero_;
    static vec4 one_;
    static unsigned initCalls_;
};

extern template struct vec4<int>;
extern template struct vec4<float>;
extern template struct vec4<double>;

static_assert(sizeof(vec4<int>) == 4 * sizeof(int) && std::is_standard_layout_v<vec4<int>>);
static_assert(sizeof(vec4<float>) == 4 * sizeof(float) && std::is_standard_layout_v<vec4<float>>);
static_assert(sizeof(vec4<double>) == 4 * sizeof(double) &&
              std::is_standard_layout_v<vec4<double>>);
static_assert(std::is_trivially_copyable_v<vec4<float>>);

}  // namespace util::geometry
