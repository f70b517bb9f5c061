#include "util/geometry/vec2.h"

#include <cmath>

namespace util::geometry {

// Constant-initialised to the default value, so the constants read NaN (or 0) until the module
// initialiser below has run.
template <typename T>
vec2<T> vec2<T>::zero_;
template <typename T>
vec2<T> vec2<T>::one_;
template <typename T>
unsigned vec2<T>::initCalls_ = 0;

template <typename T>
const vec2<T>& vec2<T>::ZERO = vec2<T>::zero_;
template <typename T>
const vec2<T>& vec2<T>::ONE = vec2<T>::one_;

template <typename T>
void vec2<T>::initConstants() {
    if (++initCalls_ != 1) {
        return;
    }
    zero_ = vec2(T(0), T(0));
    one_ = vec2(T(1), T(1));
}

template struct vec2<int>;
template struct vec2<float>;
template struct vec2<double>;

namespace {

struct ModuleInit {
    ModuleInit() {
        vec2<int>::initConstants();
        vec2<float>::initConstants();
        vec2<double>::initConstants();
    }
};

const ModuleInit moduleInit;

}  // namespace

}  // namespace util::geometry
