/*
 * Checks the bulk operations, forEach and toArray that a collection gets by default, run on
 * PlainCollection. That class can be told to refuse a value and counts the add and remove calls it
 * receives, so the tests see both the result and how far a loop went. Adding and removing in bulk
 * go through the whole argument even after a failure, and return true only if each step succeeded.
 * forEach instead ends at the first non-zero result.
 */
#include "util/collection.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "support/plaincollection.h"
#include "util/geometry/mat4.h"

namespace util {
namespace {

using support::PlainCollection;

using Floats = std::vector<float>;

TEST(AbtractCollectionTest, AddAllOfACollectionAddsEveryElementAndAndsTheResults) {
    PlainCollection<float> target;
    // The refused value sits in the middle: a loop that gave up there would make two calls and
    // never add 3.
    target.refuse(2.0f);
    PlainCollection<float> other({1.0f, 2.0f, 3.0f});
    EXPECT_FALSE(target.addAll(other));
    EXPECT_EQ(target.addCalls, 3);  // still called after the refusal
    EXPECT_EQ(target.items(), (Floats{1.0f, 3.0f}));

    PlainCollection<float> accepting;
    EXPECT_TRUE(accepting.addAll(other));
    EXPECT_EQ(accepting.items(), (Floats{1.0f, 2.0f, 3.0f}));
}

TEST(AbtractCollectionTest, AddAllOfAnArrayAddsInIndexOrderAndAndsTheResults) {
    PlainCollection<float> target;
    // Refusing the first value makes the last add succeed, so returning only the last result would
    // give true.
    target.refuse(1.0f);
    const float array[] = {1.0f, 5.0f, 4.0f};
    EXPECT_FALSE(target.addAll(array));
    EXPECT_EQ(target.addCalls, 3);
    EXPECT_EQ(target.items(), (Floats{5.0f, 4.0f}));
}

TEST(AbtractCollectionTest, AddAllOfNothingIsTrueAndChangesNothing) {
    PlainCollection<float> target({9.0f});
    PlainCollection<float> empty;
    EXPECT_TRUE(target.addAll(empty));
    EXPECT_TRUE(target.addAll(std::vector<float>{}));
    // The 9 passed to the constructor is not counted as an add call.
    EXPECT_EQ(target.addCalls, 0);
    EXPECT_EQ(target.items(), (Floats{9.0f}));
}

TEST(AbtractCollectionTest, ContainsAllStopsAtTheFirstMissingElement) {
    PlainCollection<float> target({1.0f, 2.0f, 3.0f});
    PlainCollection<float> present({3.0f, 1.0f});
    PlainCollection<float> oneMissing({3.0f, 7.0f, 1.0f});
    PlainCollection<float> empty;
    PlainCollection<float> emptyTarget;
    EXPECT_TRUE(target.containsAll(present));
    EXPECT_FALSE(target.containsAll(oneMissing));
    EXPECT_TRUE(target.containsAll(empty));
    // Nothing is missing from an empty argument, so the answer is true even for an empty receiver.
    EXPECT_TRUE(emptyTarget.containsAll(empty));
    EXPECT_FALSE(emptyTarget.containsAll(present));
}

TEST(AbtractCollectionTest, RemoveAllTriesEveryRemovalAndRemovesOneOccurrenceEach) {
    PlainCollection<float> target({1.0f, 2.0f, 2.0f, 3.0f, 4.0f});
    PlainCollection<float> other({2.0f, 5.0f, 3.0f});
    // Removing 2 takes the first of the two, 5 is absent and turns the result false, and 3 is
    // still removed after that, leaving 1, 2, 4.
    EXPECT_FALSE(target.removeAll(other));
    EXPECT_EQ(target.removeCalls, 3);
    EXPECT_EQ(target.items(), (Floats{1.0f, 2.0f, 4.0f}));

    PlainCollection<float> allPresent({4.0f, 1.0f});
    EXPECT_TRUE(target.removeAll(allPresent));
    EXPECT_EQ(target.items(), (Floats{2.0f}));
}

TEST(AbtractCollectionTest, IsEmptyExactlyWhenSizeIsZero) {
    PlainCollection<float> target;
    EXPECT_TRUE(target.isEmpty());
    target.add(0.0f);
    EXPECT_FALSE(target.isEmpty());
    target.remove(0.0f);
    EXPECT_TRUE(target.isEmpty());
}

TEST(AbtractCollectionTest, ToArrayIsANewArrayInIterationOrder) {
    PlainCollection<std::string> target({"b", "a", "c"});
    std::vector<std::string> array = target.toArray();
    EXPECT_EQ(array, (std::vector<std::string>{"b", "a", "c"}));
    array[0] = "changed";
    EXPECT_EQ(target.items()[0], "b");
    EXPECT_TRUE(PlainCollection<std::string>().toArray().empty());
}

TEST(AbtractCollectionTest, ForEachStopsAtTheFirstNonZeroResultAndReturnsIt) {
    PlainCollection<float> target({1.0f, 2.0f, 3.0f});
    int calls = 0;
    // Gives 0 for the first element and 7 for the second, so the third is not visited and calls
    // ends at 2.
    int result = target.forEach([&](float&) { return ++calls == 1 ? 0 : 7; });
    EXPECT_EQ(result, 7);
    EXPECT_EQ(calls, 2);

    calls = 0;
    EXPECT_EQ(target.forEach([&](float&) { return ++calls, 0; }), 0);
    EXPECT_EQ(calls, 3);

    PlainCollection<float> empty;
    calls = 0;
    // The callback would return 5 if it ran, so the 0 is the result for no elements.
    EXPECT_EQ(empty.forEach([&](float&) { return ++calls, 5; }), 0);
    EXPECT_EQ(calls, 0);
}

TEST(AbtractCollectionTest, DefaultForEachPassesACopy) {
    PlainCollection<std::string> target({"one", "two"});
    // The callback takes a non-const reference and may write to it, but the write lands in a
    // temporary copy and the stored strings keep their values.
    target.forEach([](std::string& s) {
        s = "changed";
        return 0;
    });
    EXPECT_EQ(target.items(), (std::vector<std::string>{"one", "two"}));

    geometry::mat4<float> m = geometry::mat4<float>::IDENTITY;
    PlainCollection<geometry::mat4<float>> matrices({m});
    matrices.forEach([](geometry::mat4<float>& e) {
        e[0] = 5.0f;
        return 0;
    });
    EXPECT_EQ(std::bit_cast<uint32_t>(matrices.items()[0][0]), std::bit_cast<uint32_t>(1.0f));
}

}  // namespace
}  // namespace util
