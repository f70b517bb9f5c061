#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "support/bits.h"
#include "support/plaincollection.h"
#include "util/collection.h"
#include "util/linkedlist.h"
#include "util/vector.h"

namespace util {
namespace {

using support::PlainCollection;

using Floats = std::vector<float>;

// An operation whose argument is the receiver itself must act as it would on a separate copy of
// the receiver's elements: a walk over the argument would otherwise see the receiver's own
// changes, skipping elements or never ending. Run on the plain collection of the defaults and on
// both containers.
template <typename C>
class SelfArgumentTest : public ::testing::Test {};
using SelfArgumentContainers =
    ::testing::Types<PlainCollection<float>, Vector<float>, LinkedList<float>>;
TYPED_TEST_SUITE(SelfArgumentTest, SelfArgumentContainers);

template <typename C>
void fill(C& c, const Floats& items) {
    for (float x : items) {
        c.add(x);
    }
}

enum class SelfOp { REMOVE_ALL, ADD_ALL, CONTAINS_ALL, ADD_ALL_AT_0, ADD_ALL_AT_2, ADD_ALL_AT_END };

// Runs op on c with argument as the other collection.
template <typename C>
bool apply(SelfOp op, C& c, Collection<float>& argument) {
    switch (op) {
        case SelfOp::REMOVE_ALL:
            return c.removeAll(argument);
        case SelfOp::ADD_ALL:
            return c.addAll(argument);
        case SelfOp::CONTAINS_ALL:
            return c.containsAll(argument);
        default:
            break;
    }
    if constexpr (std::is_base_of_v<List<float>, C>) {
        List<float>& list = c;
        const int index = op == SelfOp::ADD_ALL_AT_0   ? 0
                          : op == SelfOp::ADD_ALL_AT_2 ? 2
                                                       : c.size();
        return list.addAll(index, argument);
    }
    ADD_FAILURE() << "not a list";
    return false;
}

struct SelfCase {
    SelfOp op;
    Floats before;
    bool result;
    Floats after;
};

TYPED_TEST(SelfArgumentTest, ActsAsOnACopyOfItsElements) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Floats four = {1.5f, 2.5f, 3.5f, 4.5f};
    const SelfCase cases[] = {
        {SelfOp::REMOVE_ALL, four, true, {}},
        {SelfOp::REMOVE_ALL, {1.5f, 1.5f, 2.5f, 1.5f}, true, {}},
        {SelfOp::REMOVE_ALL, {7.0f}, true, {}},
        {SelfOp::REMOVE_ALL, {}, true, {}},
        // NaN equals nothing, itself included, so no removal finds it.
        {SelfOp::REMOVE_ALL, {1.5f, nan, 2.5f}, false, {nan}},
        {SelfOp::ADD_ALL, {1.5f, 2.5f}, true, {1.5f, 2.5f, 1.5f, 2.5f}},
        {SelfOp::ADD_ALL, {}, true, {}},
        {SelfOp::CONTAINS_ALL, four, true, four},
        {SelfOp::CONTAINS_ALL, {}, true, {}},
        {SelfOp::CONTAINS_ALL, {1.5f, nan}, false, {1.5f, nan}},
        {SelfOp::ADD_ALL_AT_0, {1.5f, 2.5f}, true, {1.5f, 2.5f, 1.5f, 2.5f}},
        {SelfOp::ADD_ALL_AT_2, four, true, {1.5f, 2.5f, 1.5f, 2.5f, 3.5f, 4.5f, 3.5f, 4.5f}},
        {SelfOp::ADD_ALL_AT_END, four, true, {1.5f, 2.5f, 3.5f, 4.5f, 1.5f, 2.5f, 3.5f, 4.5f}},
    };
    for (const SelfCase& c : cases) {
        if (c.op >= SelfOp::ADD_ALL_AT_0 && !std::is_base_of_v<List<float>, TypeParam>) {
            continue;
        }
        SCOPED_TRACE(::testing::Message() << "operation " << static_cast<int>(c.op) << " on "
                                          << c.before.size() << " elements");
        TypeParam self;
        fill(self, c.before);
        // Through the interface, as a caller holding two collections would pass it.
        Collection<float>& argument = self;
        EXPECT_EQ(apply(c.op, self, argument), c.result);
        EXPECT_EQ(support::bits(self.toArray()), support::bits(c.after));

        // The same operation with a separate collection of the same elements agrees.
        TypeParam receiver;
        fill(receiver, c.before);
        TypeParam copy;
        fill(copy, c.before);
        EXPECT_EQ(apply(c.op, receiver, copy), c.result);
        EXPECT_EQ(support::bits(receiver.toArray()), support::bits(c.after));
    }
}

}  // namespace
}  // namespace util
