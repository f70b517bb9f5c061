#include "util/geometry/quat.h"

namespace util::geometry {

// Constant-initialised to NaN, which the constant reads until the module initialiser below has
// run.
template <typename T>
quat<T> quat<T>::identity_;
template <typename T>
unsigned quat<T>::initCalls_ = 0;

template <typename T>
const quat<T>& quat<T>::IDENTITY = quat<T>::identity_;

template <typename T>
void quat<T>::initConstants() {
    if (++initCalls_ != 1) {
        return;
    }
    identity_.w = T(1);
    identity_.x = T(0);
    identity_.y = T(0);
    identity_.z = T(0);
}

template struct quat<float>;
template struct quat<double>;

namespace {

struct ModuleInit {
    ModuleInit() {
        quat<float>::initConstants();
        quat<double>::initConstants();
    }
};

const ModuleInit moduleInit;

}  // namespace

}  // namespace util::geometry
