#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace util::geometry {

namespace detail {

// Fresh float/double storage is a quiet NaN, integers are 0.
template <typename T>
constexpr T defaultValue() {
    if constexpr (std::is_floating_point_v<T>) {
        return std::numeric_limits<T>::quiet_NaN();
    } else {
        return T(0);
    }
}

// The type in which one componentwise operation is computed before it is rounded into the
// component: 80-bit extended for the floating-point types, the type itself otherwise.
template <typename T>
using Wide = std::conditional_t<std::is_floating_point_v<T>, long double, T>;

}  // namespace detail

// A two-component vector; the float instance is the complex number of the fractal colour.
template <typename T>
struct vec2 {
    T x, y;

    constexpr vec2() : x(detail::defaultValue<T>()), y(detail::defaultValue<T>()) {}
    constexpr vec2(T x_, T y_) : x(x_), y(y_) {}

    T& operator[](int i) { return (&x)[i]; }
    const T& operator[](int i) const { return (&x)[i]; }

    // Each component is rounded to T once, after the extended-precision operation.
    vec2 operator+(const vec2& b) const {
        using W = detail::Wide<T>;
        return vec2(T(W(x) + b.x), T(W(y) + b.y));
    }
    vec2 operator-(const vec2& b) const {
        using W = detail::Wide<T>;
        return vec2(T(W(x) - b.x), T(W(y) - b.y));
    }
    vec2 operator*(T scalar) const {
        using W = detail::Wide<T>;
        return vec2(T(W(x) * scalar), T(W(y) * scalar));
    }

    // The square of a component is exact in extended precision; the running sum is rounded to
    // T after every addition.
    T squaredLength() const {
        using W = detail::Wide<T>;
        T s = T(0);
        s = T(W(s) + W(x) * x);
        s = T(W(s) + W(y) * y);
        return s;
    }

    // Shared constants, filled by initConstants() before main and read-only afterwards.
    static const vec2& ZERO;
    static const vec2& ONE;

    // Fills the constants on the first call only; later calls return at once.
    static void initConstants();

  private:
    static vec2 zero_;
    static vec2 one_;
    static unsigned initCalls_;
};

extern template struct vec2<int>;
extern template struct vec2<float>;
extern template struct vec2<double>;

static_assert(sizeof(vec2<int>) == 2 * sizeof(int) && std::is_standard_layout_v<vec2<int>>);
static_assert(sizeof(vec2<float>) == 2 * sizeof(float) && std::is_standard_layout_v<vec2<float>>);
static_assert(sizeof(vec2<double>) == 2 * sizeof(double) &&
              std::is_standard_layout_v<vec2<double>>);
static_assert(std::is_trivially_copyable_v<vec2<float>>);

// Square root of a single-precision value, left unrounded in extended precision; the caller
// decides where it is rounded to float. Inline: the fractal takes three per point.
inline long double sqrt(float v) { return sqrtl(static_cast<long double>(v)); }

}  // namespace util::geometry
