#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "util/linkedlist.h"

// Lists of words for the linked list tests.
namespace support {

using Strings = std::vector<std::string>;
using StringList = util::LinkedList<std::string>;

StringList& fill(StringList& list, std::initializer_list<const char*> words) {
    for (const char* w : words) {
        list.add(w);
    }
    return list;
}

// The contents walked forward, checked against a walk backward from the end, so a broken prev
// link or end pointer shows up as well as a broken next link.
Strings contents(StringList& list) {
    Strings forward = list.toArray();
    Strings backward;
    auto it = list.listIterator();
    it->toEnd();
    while (it->hasPrevious()) {
        backward.insert(backward.begin(), it->previous());
    }
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(static_cast<int>(forward.size()), list.size());
    return forward;
}

}  // namespace support
