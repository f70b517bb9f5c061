/*
 * Exercises the vector of floats as a list: growth and shrinking of its storage, insertion,
 * removal, search, bulk operations and the callback walk. Capacity is part of the tested
 * behaviour, so many cases pick sizes that lie exactly on a limit where it changes. The last two
 * tests cover misuse, which must end the process; each such call runs in a death test's child
 * process, so the test program itself carries on to the next case.
 */
#include "util/vector.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace util {
namespace {

std::vector<float> contents(Vector<float>& v) { return v.toArray(); }

// The values restart at 0 on each call whatever the vector already holds, so an element equals its
// index only if the vector was empty before.
void appendRange(Vector<float>& v, int n) {
    for (int i = 0; i < n; ++i) {
        v.add(static_cast<float>(i));
    }
}

TEST(VectorTest, ANewVectorIsEmptyWithCapacity16) {
    Vector<float> v;
    EXPECT_EQ(v.size(), 0);
    EXPECT_EQ(v.capacity(), 16);
    EXPECT_TRUE(v.isEmpty());
    EXPECT_EQ(v.toString(), "[]");
}

TEST(VectorTest, CapacityGrowsToTwiceItselfPlusOneWhenFull) {
    Vector<float> v;
    struct Step {
        int size;
        int capacity;
    };
    // One vector runs through all the steps, so the sizes must ascend. Each pair brackets a limit:
    // 16 elements still fit in 16 slots, while the 17th makes it 2 * 16 + 1 = 33, then 67, 135 and
    // 271.
    const Step steps[] = {{1, 16},  {16, 16}, {17, 33},  {33, 33},
                          {34, 67}, {67, 67}, {68, 135}, {136, 271}};
    for (const Step& step : steps) {
        while (v.size() < step.size) {
            v.add(static_cast<float>(v.size()));
        }
        EXPECT_EQ(v.capacity(), step.capacity) << "size " << step.size;
    }
    for (int i = 0; i < v.size(); ++i) {
        ASSERT_EQ(v.get(i), static_cast<float>(i));  // growth keeps every element in place
    }
}

// Clearing gives up the initial 16 slots as well. The same growth rule then starts from 0: 2 * 0 +
// 1 = 1, then 3, 7, 15 and 31.
TEST(VectorTest, AfterClearTheCapacityRestartsFromZero) {
    Vector<float> v;
    appendRange(v, 40);
    v.clear();
    EXPECT_EQ(v.size(), 0);
    EXPECT_EQ(v.capacity(), 0);
    EXPECT_TRUE(v.isEmpty());
    struct Step {
        int size;
        int capacity;
    };
    const Step steps[] = {{1, 1}, {2, 3}, {3, 3}, {4, 7}, {8, 15}, {9, 15}, {16, 31}};
    for (const Step& step : steps) {
        while (v.size() < step.size) {
            v.add(1.0f);
        }
        EXPECT_EQ(v.capacity(), step.capacity) << "size " << step.size;
    }
}

// The decision uses the size before the removal and compares it with half of the capacity less
// one. At capacity 33 that is 16: 15 elements shrink it to 16 slots, while 16 elements leave it
// alone, even though 15 remain afterwards. At capacity 16 the limit is 7.5, so 7 elements shrink
// it and 8 don't; the new capacity is rounded down to 7.
TEST(VectorTest, RemoveAtShrinksOnlyWhenFewerThanHalfTheSlotsAreInUse) {
    struct Case {
        int appends;  // from a new vector
        int removalsBefore;
        int capacityBefore;
        int capacityAfter;
    };
    const Case cases[] = {
        {17, 2, 33, 16},  // 15 of 33 in use
        {17, 1, 33, 33},  // 16 of 33 in use
        {7, 0, 16, 7},    // 7 of 16 in use
        {8, 0, 16, 16},   // 8 of 16 in use
    };
    for (const Case& c : cases) {
        Vector<float> v;
        appendRange(v, c.appends);
        for (int i = 0; i < c.removalsBefore; ++i) {
            v.removeAt(v.size() - 1);
        }
        const int sizeBefore = v.size();
        ASSERT_EQ(v.capacity(), c.capacityBefore);
        EXPECT_EQ(v.removeAt(0), 0.0f);
        EXPECT_EQ(v.capacity(), c.capacityAfter) << c.appends << " " << c.removalsBefore;
        ASSERT_EQ(v.size(), sizeBefore - 1);
        for (int i = 0; i < v.size(); ++i) {
            EXPECT_EQ(v.get(i), static_cast<float>(i + 1));  // nothing lost by the shrink
        }
    }
}

// The removal leaves 6 elements in 7 slots, so one slot is still free for the add.
TEST(VectorTest, AnAddRightAfterAShrinkDoesNotGrowAgain) {
    Vector<float> v;
    appendRange(v, 7);
    v.removeAt(0);
    ASSERT_EQ(v.capacity(), 7);
    v.add(1.0f);
    EXPECT_EQ(v.capacity(), 7);
    EXPECT_EQ(v.size(), 7);
}

// The capacity starts at 135 and steps down as the size before a removal falls below each limit:
// at 66 to 67, at 32 to 33, at 15 to 16, at 7 to 7 and at 2 to 3. It stays at 3 for the last
// removal. Taking the middle element makes the removals shift a tail while the storage shrinks.
TEST(VectorTest, RemovingDownToEmptyAndGrowingAgain) {
    Vector<float> v;
    appendRange(v, 100);
    while (!v.isEmpty()) {
        v.removeAt(v.size() / 2);
    }
    EXPECT_EQ(v.capacity(), 3);  // 1 of 3 in use is not fewer than (3 - 1) / 2
    appendRange(v, 5);
    EXPECT_EQ(contents(v), (std::vector<float>{0, 1, 2, 3, 4}));
}

TEST(VectorTest, PositionalInsertion) {
    Vector<float> v;
    v.add(1.0f);
    v.add(2.0f);
    EXPECT_TRUE(v.add(2, 3.0f));  // at size: appends
    EXPECT_TRUE(v.add(0, 0.0f));  // at 0: prepends
    EXPECT_TRUE(v.add(2, 1.5f));
    EXPECT_TRUE(v.addFirst(-1.0f));
    EXPECT_EQ(contents(v), (std::vector<float>{-1, 0, 1, 1.5f, 2, 3}));
}

// The 16 slots are full, so this insertion must both enlarge the storage and open a gap at 5.
// Elements before the gap keep their index and later ones move up by one.
TEST(VectorTest, InsertionAtAGrowthKeepsEveryElement) {
    Vector<float> v;
    appendRange(v, 16);
    v.add(5, 99.0f);
    EXPECT_EQ(v.capacity(), 33);
    ASSERT_EQ(v.size(), 17);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(v.get(i), i < 5 ? i : i == 5 ? 99.0f : i - 1);
    }
}

TEST(VectorTest, AddAllAppendsAndAddAllAtAnIndexInserts) {
    Vector<float> v;
    v.add(1.0f);
    v.add(2.0f);
    Vector<float> other;
    other.add(8.0f);
    other.add(9.0f);
    EXPECT_TRUE(v.addAll(other));
    EXPECT_EQ(contents(v), (std::vector<float>{1, 2, 8, 9}));
    EXPECT_TRUE(v.addAll(0, other));
    EXPECT_EQ(contents(v), (std::vector<float>{8, 9, 1, 2, 8, 9}));
    // The pair goes in as a block between the leading 8 and 9, keeping its own order: 8, then 8 9,
    // then 9 1 2 8 9.
    EXPECT_TRUE(v.addAll(1, other));
    EXPECT_EQ(contents(v), (std::vector<float>{8, 8, 9, 9, 1, 2, 8, 9}));
    EXPECT_TRUE(v.addAll(std::vector<float>{5.0f, 6.0f}));  // the array form appends too
    EXPECT_EQ(v.size(), 10);
    EXPECT_EQ(v.get(9), 6.0f);
    EXPECT_EQ(contents(other), (std::vector<float>{8, 9}));
}

// Source and destination are the same vector here, so the elements to insert must be fixed before
// it changes. A loop that kept reading the growing vector would pick up its own insertions.
TEST(VectorTest, AddAllOfItselfInsertsTheElementsItHadBefore) {
    Vector<float> v;
    v.add(1.0f);
    v.add(2.0f);
    EXPECT_TRUE(v.addAll(v));
    EXPECT_EQ(contents(v), (std::vector<float>{1, 2, 1, 2}));
    // The call through the base type must cope with the aliasing too. At index 1 the old 1 2 1 2
    // lands between the first 1 and the remaining 2 1 2.
    Collection<float>& asCollection = v;
    EXPECT_TRUE(v.addAll(1, asCollection));
    EXPECT_EQ(contents(v), (std::vector<float>{1, 1, 2, 1, 2, 2, 1, 2}));
}

TEST(VectorTest, GetSetAndRemoveAtReturnTheElements) {
    Vector<float> v;
    appendRange(v, 3);
    EXPECT_EQ(v.get(1), 1.0f);
    EXPECT_EQ(v.set(1, 7.0f), 1.0f);
    EXPECT_EQ(v.get(1), 7.0f);
    EXPECT_EQ(v.removeAt(1), 7.0f);
    EXPECT_EQ(contents(v), (std::vector<float>{0, 2}));
}

TEST(VectorTest, SearchesFindTheFirstAndLastEqualElement) {
    Vector<float> v;
    for (float x : {1.0f, 2.0f, 1.0f, 2.0f}) {
        v.add(x);
    }
    EXPECT_EQ(v.indexOf(2.0f), 1);
    EXPECT_EQ(v.lastIndexOf(2.0f), 3);
    EXPECT_EQ(v.lastIndexOf(1.0f), 2);
    EXPECT_EQ(v.indexOf(3.0f), -1);
    EXPECT_EQ(v.lastIndexOf(3.0f), -1);
    EXPECT_TRUE(v.remove(1.0f));  // only the first one goes
    EXPECT_EQ(contents(v), (std::vector<float>{2, 1, 2}));
}

// Seven of 16 slots in use is a state in which a real removal would shrink the storage, so an
// unchanged capacity shows that a failed search leaves it alone.
TEST(VectorTest, RemovingAnAbsentElementChangesNothing) {
    Vector<float> v;
    appendRange(v, 7);
    EXPECT_FALSE(v.remove(42.0f));
    EXPECT_EQ(v.size(), 7);
    EXPECT_EQ(v.capacity(), 16);
}

TEST(VectorTest, DefaultOperationsWorkThroughTheVectorsOwn) {
    Vector<float> v;
    appendRange(v, 5);
    Vector<float> other;
    other.add(4.0f);
    other.add(9.0f);
    other.add(0.0f);
    EXPECT_TRUE(v.contains(3.0f));
    EXPECT_FALSE(v.containsAll(other));
    // A false result doesn't mean that nothing changed: 4 and 0 are removed, while 9 was never in
    // the vector.
    EXPECT_FALSE(v.removeAll(other));
    EXPECT_EQ(contents(v), (std::vector<float>{1, 2, 3}));
    other.remove(9.0f);
    other.clear();
    // An emptied collection has no element that could be absent, so the answer is true.
    EXPECT_TRUE(v.containsAll(other));
}

TEST(VectorTest, CallsThroughTheInterfacesReachTheVector) {
    Vector<float> v;
    List<float>& list = v;
    Collection<float>& collection = v;
    collection.add(1.0f);
    list.add(0, 0.0f);
    list.addFirst(-1.0f);
    EXPECT_EQ(collection.size(), 3);
    EXPECT_EQ(list.get(0), -1.0f);
    EXPECT_EQ(v.capacity(), 16);
    // Vector's forEach (passing the stored element) is the one reached through Collection.
    collection.forEach([](float& x) {
        x *= 2;
        return 0;
    });
    EXPECT_EQ(contents(v), (std::vector<float>{-2, 0, 2}));
}

// The first call writes 10 and returns 0, so the walk goes on. The second writes 11 and returns 7,
// which ends the walk and becomes its result, leaving 2 and 3 untouched. With no elements the
// callback isn't called and the result is 0.
TEST(VectorTest, ForEachPassesTheStoredElementAndStopsAtANonZeroResult) {
    Vector<float> v;
    appendRange(v, 4);
    int calls = 0;
    int result = v.forEach([&](float& x) {
        x = 10.0f + static_cast<float>(calls);
        return ++calls == 2 ? 7 : 0;
    });
    EXPECT_EQ(result, 7);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(contents(v), (std::vector<float>{10, 11, 2, 3}));
    Vector<float> empty;
    EXPECT_EQ(empty.forEach([](float&) { return 3; }), 0);
}

// The callback shortens the vector during the walk: the first call leaves 2 elements and the
// second leaves 1, so index 2 is out of range and there is no third call. A size read once at the
// start would run past the end.
TEST(VectorTest, ForEachReReadsTheSizeBeforeEachCall) {
    Vector<float> v;
    appendRange(v, 3);
    int calls = 0;
    v.forEach([&](float&) {
        ++calls;
        if (v.size() > 1) {
            v.removeAt(v.size() - 1);
        }
        return 0;
    });
    EXPECT_EQ(calls, 2);
}

// Misuse that would read or write outside the array ends the process with status 1 and no
// message.
TEST(VectorMisuseTest, IndexesOutsideTheirRangeStopTheProgram) {
    struct Case {
        const char* name;
        void (*misuse)(Vector<float>&);
    };
    // With three elements the bounds differ by operation: get, set and removeAt accept 0 to 2, but
    // an insertion also accepts 3, which appends. Its first bad index is therefore size + 1.
    const Case cases[] = {{"get(-1)", [](Vector<float>& v) { v.get(-1); }},
                          {"get(size)", [](Vector<float>& v) { v.get(v.size()); }},
                          {"set(size)", [](Vector<float>& v) { v.set(v.size(), 0.0f); }},
                          {"set(-1)", [](Vector<float>& v) { v.set(-1, 0.0f); }},
                          {"removeAt(size)", [](Vector<float>& v) { v.removeAt(v.size()); }},
                          {"removeAt(-1)", [](Vector<float>& v) { v.removeAt(-1); }},
                          {"add(size + 1)", [](Vector<float>& v) { v.add(v.size() + 1, 0.0f); }},
                          {"add(-1)", [](Vector<float>& v) { v.add(-1, 0.0f); }},
                          {"addAll(-1)",
                           [](Vector<float>& v) {
                               Vector<float> other;
                               other.add(1.0f);
                               v.addAll(-1, other);
                           }},
                          {"get after clear", [](Vector<float>& v) {
                               v.clear();
                               v.get(0);
                           }}};
    for (const Case& c : cases) {
        // The vector is built inside the statement, so each case starts fresh in the child. The
        // pattern ^$ demands that nothing was written to stderr.
        EXPECT_EXIT(
            {
                Vector<float> v;
                appendRange(v, 3);
                c.misuse(v);
            },
            ::testing::ExitedWithCode(1), "^$")
            << c.name;
    }
}

TEST(VectorMisuseTest, IteratorCallsWithoutTheirPreconditionStopTheProgram) {
    struct Case {
        const char* name;
        void (*misuse)(Vector<float>&, ListIterator<float>&);
    };
    // Two kinds of state are tested. The remembered slot is absent at first and is dropped by
    // remove and by toEnd, so set or remove then has no target. The cursor isn't adjusted when the
    // vector is changed directly: after toEnd and clear it still stands at 3 with size 0, so each
    // call must check it against the vector's present size.
    const Case cases[] = {
        {"next at the end",
         [](Vector<float>&, ListIterator<float>& it) {
             it.toEnd();
             it.next();
         }},
        {"previous at the start", [](Vector<float>&, ListIterator<float>& it) { it.previous(); }},
        {"remove with nothing returned",
         [](Vector<float>&, ListIterator<float>& it) { it.remove(); }},
        {"set with nothing returned",
         [](Vector<float>&, ListIterator<float>& it) { it.set(0.0f); }},
        {"remove twice",
         [](Vector<float>&, ListIterator<float>& it) {
             it.next();
             it.remove();
             it.remove();
         }},
        {"set after toEnd",
         [](Vector<float>&, ListIterator<float>& it) {
             it.next();
             it.toEnd();
             it.set(0.0f);
         }},
        {"next after the vector was cleared",
         [](Vector<float>& v, ListIterator<float>& it) {
             v.clear();
             it.next();
         }},
        {"previous after the vector shrank under the cursor",
         [](Vector<float>& v, ListIterator<float>& it) {
             it.toEnd();
             v.clear();
             it.previous();
         }},
        {"add after the vector shrank under the cursor",
         [](Vector<float>& v, ListIterator<float>& it) {
             it.toEnd();
             v.clear();
             it.add(1.0f);
         }}};
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                Vector<float> v;
                appendRange(v, 3);
                auto it = v.listIterator();
                c.misuse(v, *it);
            },
            ::testing::ExitedWithCode(1), "^$")
            << c.name;
    }
}

}  // namespace
}  // namespace util
