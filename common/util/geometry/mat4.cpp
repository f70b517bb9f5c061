/*
 * Fills one zero and one identity matrix per element type during static initialisation; readers
 * reach them through constant references to the private storage.
 */
#include "util/geometry/mat4.h"

namespace util::geometry {

// Constant-initialised to NaN, which the constants read until the module initialiser below has
// run.
template <typename T>
mat4<T> mat4<T>::zero_;
template <typename T>
mat4<T> mat4<T>::identity_;
template <typename T>
unsigned mat4<T>::initCalls_ = 0;

template <typename T>
const mat4<T>& mat4<T>::ZERO = mat4<T>::zero_;
template <typename T>
const mat4<T>& mat4<T>::IDENTITY = mat4<T>::identity_;

template <typename T>
void mat4<T>::initConstants() {
    if (++initCalls_ != 1) {
        return;
    }
    for (int i = 0; i < 16; ++i) {
        zero_[i] = T(0);
    }
    for (int i = 0; i < 16; ++i) {
        // Five elements on is one row and one column further, so 0, 5, 10 and 15 become 1, whether
        // storage runs by rows or by columns.
        identity_[i] = (i % 5 == 0) ? T(1) : T(0);
    }
}

template struct mat4<float>;
template struct mat4<double>;

namespace {

struct ModuleInit {
    ModuleInit() {
        mat4<float>::initConstants();
        mat4<double>::initConstants();
    }
};

const ModuleInit moduleInit;

}  // namespace

}  // namespace util::geometry
