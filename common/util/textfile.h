#pragma once

#include <string>

#include "util/linkedlist.h"
#include "util/list.h"

namespace util {

// The linked list of strings, instantiated once in the library.
extern template class AbstractSequentialList<std::string>;
extern template class LinkedList<std::string>;

}  // namespace util
