/*
 * Provides the zero, one and unit-axis vectors for int, float and double. A file-level object
 * fills the private storage during static initialisation, and the public references read that same
 * storage.
 */
#include "util/geometry/vec3.h"

namespace util::geometry {

// Constant-initialised to the default value, so the constants read NaN (or 0) until the module
// initialiser below has run.
template <typename T>
vec3<T> vec3<T>::zero_;
template <typename T>
vec3<T> vec3<T>::one_;
template <typename T>
vec3<T> vec3<T>::unitX_;
template <typename T>
vec3<T> vec3<T>::unitY_;
template <typename T>
vec3<T> vec3<T>::unitZ_;
template <typename T>
unsigned vec3<T>::initCalls_ = 0;

template <typename T>
const vec3<T>& vec3<T>::ZERO = vec3<T>::zero_;
template <typename T>
const vec3<T>& vec3<T>::ONE = vec3<T>::one_;
template <typename T>
const vec3<T>& vec3<T>::UNIT_X = vec3<T>::unitX_;
template <typename T>
const vec3<T>& vec3<T>::UNIT_Y = vec3<T>::unitY_;
template <typename T>
const vec3<T>& vec3<T>::UNIT_Z = vec3<T>::unitZ_;

template <typename T>
void vec3<T>::initConstants() {
    // Each element type has its own counter, so filling the int constants does not stop the float
    // or double ones.
    if (++initCalls_ != 1) {
        return;
    }
    zero_ = vec3(T(0), T(0), T(0));
    one_ = vec3(T(1), T(1), T(1));
    unitX_ = vec3(T(1), T(0), T(0));
    unitY_ = vec3(T(0), T(1), T(0));
    unitZ_ = vec3(T(0), T(0), T(1));
}

// The header declares these instances extern, so their static members are defined here for every
// file that uses them.
template struct vec3<int>;
template struct vec3<float>;
template struct vec3<double>;

namespace {

struct ModuleInit {
    ModuleInit() {
        vec3<int>::initConstants();
        vec3<float>::initConstants();
        vec3<double>::initConstants();
    }
};

// Static initialisers in other files may run before this one; one that needs the constants can
// call initConstants() itself, and the call made here then returns at the counter.
const ModuleInit moduleInit;

}  // namespace

}  // namespace util::geometry
