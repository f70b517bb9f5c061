#include "util/geometry/vec4.h"

namespace util::geometry {

// Constant-initialised to the default value, so the constants read NaN (or 0) until the module
// initialiser below has run.
template <typename T>
vec4<T> vec4<T>::zero_;
template <typename T>
vec4<T> vec4<T>::one_;
template <typename T>
unsigned vec4<T>::initCalls_ = 0;

template <typename T>
const vec4<T>& vec4<T>::ZERO = vec4<T>::zero_;
template <typename T>
const vec4<T>& vec4<T>::ONE = vec4<T>::one_;

template <typename T>
void vec4<T>::initConstants() {
    if (++initCalls_ != 1) {
        return;
    }
    zero_ = vec4(T(0), T(0), T(0), T(0));
    one_ = vec4(T(1), T(1), T(1), T(1));
}

template struct vec4<int>;
template struct vec4<float>;
template struct vec4<double>;

namespace {

struct ModuleInit {
    ModuleInit() {
        vec4<int>::initConstants();
        vec4<float>::initConstants();
        vec4<double>::initConstants();
    }
};

const ModuleInit moduleInit;

}  // namespace

}  // namespace util::geometry
