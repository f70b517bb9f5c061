#include "util/vector.h"

#include "util/geometry/mat4.h"
#include "util/token.h"

namespace util {

// The element types the library instantiates the growable array for.
template class Vector<float>;
template class Vector<double>;
template class Vector<long double>;
template class Vector<geometry::mat4<float>>;
template class Vector<Token*>;

}  // namespace util
