/*
 * Generates the string list code that the header's extern declarations suppress elsewhere.
 */
#include "util/textfile.h"

namespace util {

template class AbstractSequentialList<std::string>;
template class LinkedList<std::string>;

}  // namespace util
