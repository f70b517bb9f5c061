#pragma once

#include <type_traits>

#include "util/geometry/vec2.h"

namespace util::geometry {

// A quaternion: the scalar part w first, then the vector part x, y, z.
template <typename T>
struct quat {
    T w, x, y, z;

    constexpr quat()
        : w(detail::defaultValue<T>()),
          x(detail::defaultValue<T>()),
          y(detail::defaultValue<T>()),
          z(detail::defaultValue<T>()) {}

    T& operator[](int i) { return (&w)[i]; }
    const T& operator[](int i) const { return (&w)[i]; }

    // Shared constant, filled by initConstants() before main and read-only afterwards.
    static const quat& IDENTITY;

    // Fills the constant on the first call only; later calls return at once.
    static void initConstants();

  private:
    static quat identity_;
    static unsigned initCalls_;
};

extern template struct quat<float>;
extern template struct quat<double>;

static_assert(sizeof(quat<float>) == 4 * sizeof(float) && std::is_standard_layout_v<quat<float>>);
static_assert(sizeof(quat<double>) == 4 * sizeof(double) &&
              std::is_standard_layout_v<quat<double>>);
static_assert(std::is_trivially_copyable_v<quat<float>>);

}  // namespace util::geometry
