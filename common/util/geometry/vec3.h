#pragma once

#include <type_traits>

#include "util/geometry/vec2.h"

namespace util::geometry {

// A three-component vector; the float instance is the RGB colour the program draws with.
template <typename T>
struct vec3 {
    T x, y, z;

    constexpr vec3()
        : x(detail::defaultValue<T>()),
          y(detail::defaultValue<T>()),
          z(detail::defaultValue<T>()) {}
    constexpr vec3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

    T& operator[](int i) { return (&x)[i]; }
    const T& operator[](int i) const { return (&x)[i]; }

    // Each component is rounded to T once, after the extended-precision operation.
    vec3 operator+(const vec3& b) const {
        using W = detail::Wide<T>;
        return vec3(T(W(x) + b.x), T(W(y) + b.y), T(W(z) + b.z));
    }
    vec3 operator-(const vec3& b) const {
        using W = detail::Wide<T>;
        return vec3(T(W(x) - b.x), T(W(y) - b.y), T(W(z) - b.z));
    }
    vec3 operator*(T scalar) const {
        using W = detail::Wide<T>;
        return vec3(T(W(x) * scalar), T(W(y) * scalar), T(W(z) * scalar));
    }

    // The square of a component is exact in extended precision; the running sum is rounded to
    // T after every addition.
    T squaredLength() const {
        using W = detail::Wide<T>;
        T s = T(0);
        s = T(W(s) + W(x) * x);
        s = T(W(s) + W(y) * y);
        s = T(W(s) + W(z) * z);
        return s;
    }

    // Shared constants, filled by initConstants() before main and read-only afterwards.
    static const vec3& ZERO;
    static const vec3& ONE;
    static const vec3& UNIT_X;
    static const vec3& UNIT_Y;
    static const vec3& UNIT_Z;

    // Fills the constants on the first call only; later calls return at once.
    static void initConstants();

  private:
    static vec3 zero_;
    static vec3 one_;
    static vec3 unitX_;
    static vec3 unitY_;
    static vec3 unitZ_;
    static unsigned initCalls_;
};

extern template struct vec3<int>;
extern template struct vec3<float>;
extern template struct vec3<double>;

static_assert(sizeof(vec3<int>) == 3 * sizeof(int) && std::is_standard_layout_v<vec3<int>>);
static_assert(sizeof(vec3<float>) == 3 * sizeof(float) && std::is_standard_layout_v<vec3<float>>);
static_assert(sizeof(vec3<double>) == 3 * sizeof(double) &&
              std::is_standard_layout_v<vec3<double>>);
static_assert(std::is_trivially_copyable_v<vec3<float>>);

}  // namespace util::geometry
