/*
 * Holds the shared zero and identity matrices for float and double and fills them during static
 * initialisation. The public references are bound to private storage that is written in place, so
 * they show the final values without being rebound.
 */
#include "util/geometry/mat3.h"

namespace util::geometry {

// Constant-initialised to NaN, which the constants read until the module initialiser below has
// run.
template <typename T>
mat3<T> mat3<T>::zero_;
template <typename T>
mat3<T> mat3<T>::identity_;
template <typename T>
unsigned mat3<T>::initCalls_ = 0;

template <typename T>
const mat3<T>& mat3<T>::ZERO = mat3<T>::zero_;
template <typename T>
const mat3<T>& mat3<T>::IDENTITY = mat3<T>::identity_;

template <typename T>
void mat3<T>::initConstants() {
    if (++initCalls_ != 1) {
        return;
    }
    for (int i = 0; i < 9; ++i) {
        zero_[i] = T(0);
    }
    for (int i = 0; i < 9; ++i) {
        // Multiples of 4 are the diagonal of nine elements: 0, 4 and 8 become 1.
        identity_[i] = (i % 4 == 0) ? T(1) : T(0);
    }
}

template struct mat3<float>;
template struct mat3<double>;

namespace {

struct ModuleInit {
    ModuleInit() {
        mat3<float>::initConstants();
        mat3<double>::initConstants();
    }
};

const ModuleInit moduleInit;

}  // namespace

}  // namespace util::geometry
