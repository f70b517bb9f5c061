/*
 * Drives the vector's list iterator over three elements and checks where its cursor stands after
 * each call. The cursor lies between elements, and the iterator also remembers the slot it
 * returned last, which is the one that remove and set act on. Changes made through the iterator
 * are then read back from the vector itself.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "util/vector.h"

namespace util {
namespace {

// Iterator cases over [p, q, r] = [1, 2, 3].
class VectorIteratorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        v.add(1.0f);
        v.add(2.0f);
        v.add(3.0f);
    }
    Vector<float> v;
};

TEST_F(VectorIteratorTest, AFreshIteratorStandsBeforeTheFirstElement) {
    auto it = v.listIterator();
    EXPECT_TRUE(it->hasNext());
    EXPECT_FALSE(it->hasPrevious());
    // With nothing before the cursor, previousIndex gives the size, 3 here, and not -1. Use
    // hasPrevious to detect the start.
    EXPECT_EQ(it->previousIndex(), 3);
    EXPECT_EQ(it->nextIndex(), 0);
}

TEST_F(VectorIteratorTest, WalksBothWays) {
    auto it = v.listIterator();
    EXPECT_EQ(it->next(), 1.0f);
    EXPECT_EQ(it->next(), 2.0f);
    EXPECT_EQ(it->previousIndex(), 1);
    EXPECT_EQ(it->previous(), 2.0f);
    EXPECT_EQ(it->nextIndex(), 1);
    EXPECT_EQ(it->previous(), 1.0f);
    EXPECT_FALSE(it->hasPrevious());
    EXPECT_EQ(it->previousIndex(), 3);
}

// Removing slot 0 moves 2 into it, so the cursor must step back from 1 to 0 or the next call would
// skip 2.
TEST_F(VectorIteratorTest, RemoveAfterNextKeepsTheCursorInPlace) {
    auto it = v.listIterator();
    EXPECT_EQ(it->next(), 1.0f);
    it->remove();
    EXPECT_EQ(it->next(), 2.0f);
    EXPECT_EQ(v.toArray(), (std::vector<float>{2, 3}));
}

TEST_F(VectorIteratorTest, RemoveAfterPreviousAtTheEnd) {
    auto it = v.listIterator();
    it->toEnd();
    EXPECT_EQ(it->previous(), 3.0f);
    // The removed slot 2 lies after the cursor, so the cursor stays at 2, which is now the end.
    it->remove();
    EXPECT_EQ(v.toArray(), (std::vector<float>{1, 2}));
    EXPECT_FALSE(it->hasNext());
    EXPECT_EQ(it->previous(), 2.0f);
}

// The insertion goes in at cursor 1 and leaves the cursor there, so the following next returns the
// added 9 before it reaches 2.
TEST_F(VectorIteratorTest, AddStandsBeforeTheAddedElement) {
    auto it = v.listIterator();
    it->next();
    it->add(9.0f);
    EXPECT_EQ(it->nextIndex(), 1);
    EXPECT_EQ(it->next(), 9.0f);
    EXPECT_EQ(it->next(), 2.0f);
    EXPECT_EQ(v.toArray(), (std::vector<float>{1, 9, 2, 3}));
}

// Two calls of next leave slot 1 as the last returned, which becomes 8. Two calls of previous then
// return slots 1 and 0, so the second set writes slot 0.
TEST_F(VectorIteratorTest, SetReplacesTheLastReturnedElement) {
    auto it = v.listIterator();
    it->next();
    it->next();
    it->set(8.0f);
    it->previous();
    it->previous();
    it->set(7.0f);
    EXPECT_EQ(v.toArray(), (std::vector<float>{7, 8, 3}));
}

TEST_F(VectorIteratorTest, SetAfterPreviousAndAddActsOnTheAddedSlot) {
    auto it = v.listIterator();
    it->next();
    it->previous();  // last = 0
    it->add(9.0f);   // inserted at 0, so slot 0 now holds the added element
    it->set(5.0f);
    EXPECT_EQ(v.toArray(), (std::vector<float>{5, 1, 2, 3}));
}

TEST_F(VectorIteratorTest, ToEndStandsAfterTheLastElement) {
    auto it = v.listIterator();
    it->toEnd();
    EXPECT_FALSE(it->hasNext());
    EXPECT_EQ(it->nextIndex(), 3);
    EXPECT_EQ(it->previous(), 3.0f);
}

TEST_F(VectorIteratorTest, AnIteratorHandedOutAsIteratorWalksForward) {
    auto it = v.iterator();
    std::vector<float> seen;
    while (it->hasNext()) {
        seen.push_back(it->next());
    }
    EXPECT_EQ(seen, (std::vector<float>{1, 2, 3}));
}

}  // namespace
}  // namespace util
