/*
 * Exercises the linked list mainly through its cursor, which sits between elements and remembers
 * the one it last returned. next() and previous() move it, set() and remove() act on the
 * remembered element, and add() inserts at the cursor. Most tests check both the list's contents
 * and the cursor's index or next step, since an edit must keep the two in agreement. The misuse
 * tests run each bad call in a child process, because such a call ends the program with status 1.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/stringlist.h"
#include "util/linkedlist.h"

namespace util {
namespace {

using support::contents;
using support::fill;
using support::StringList;
using support::Strings;

// Cursor cases on one, two, three.
class LinkedListIteratorTest : public ::testing::Test {
  protected:
    void SetUp() override { fill(list, {"one", "two", "three"}); }
    StringList list;
};

TEST_F(LinkedListIteratorTest, WalksBothWays) {
    auto it = list.listIterator();
    EXPECT_EQ(it->next(), "one");
    EXPECT_EQ(it->next(), "two");
    // Turning round returns the same element again, because the cursor has just passed it and now
    // steps back over it.
    EXPECT_EQ(it->previous(), "two");
    EXPECT_EQ(it->nextIndex(), 1);
    EXPECT_EQ(it->previous(), "one");
    EXPECT_FALSE(it->hasPrevious());
    // With nothing before the cursor, previousIndex() gives 3, the size of this list, and not -1.
    // Use hasPrevious() to detect the start.
    EXPECT_EQ(it->previousIndex(), 3);
    EXPECT_EQ(it->nextIndex(), 0);
}

TEST_F(LinkedListIteratorTest, ToEnd) {
    auto it = list.listIterator();
    it->toEnd();
    EXPECT_FALSE(it->hasNext());
    EXPECT_EQ(it->nextIndex(), 3);
    EXPECT_EQ(it->previousIndex(), 2);
    EXPECT_EQ(it->previous(), "three");
    // An empty list has no last element, so toEnd() must cope with there being nothing to step
    // past.
    StringList empty;
    auto e = empty.listIterator();
    e->toEnd();
    EXPECT_FALSE(e->hasPrevious());
}

TEST_F(LinkedListIteratorTest, RemoveAfterNext) {
    auto it = list.listIterator();
    it->next();
    it->next();
    it->remove();
    EXPECT_EQ(contents(list), (Strings{"one", "three"}));
    // The removed element lay before the cursor, so the index drops from 2 to 1.
    EXPECT_EQ(it->nextIndex(), 1);
    EXPECT_EQ(it->next(), "three");
}

TEST_F(LinkedListIteratorTest, RemoveAfterPreviousAtTheEnd) {
    auto it = list.listIterator();
    it->toEnd();
    EXPECT_EQ(it->previous(), "three");
    it->remove();
    EXPECT_EQ(contents(list), (Strings{"one", "two"}));
    EXPECT_FALSE(it->hasNext());
    // The removed element lay after the cursor, so the index stays at 2, which is now the end.
    EXPECT_EQ(it->nextIndex(), 2);
    EXPECT_EQ(it->previous(), "two");
}

TEST_F(LinkedListIteratorTest, RemoveAfterPreviousInTheMiddle) {
    auto it = list.listIterator();
    it->next();
    it->next();
    EXPECT_EQ(it->previous(), "two");
    it->remove();
    EXPECT_EQ(contents(list), (Strings{"one", "three"}));
    EXPECT_EQ(it->nextIndex(), 1);
    // After previous(), the removed element is also the one next() would have returned. The cursor
    // must move on to its successor, or it would be left pointing at a removed node.
    EXPECT_EQ(it->next(), "three");
}

TEST_F(LinkedListIteratorTest, RemoveTheFirstElement) {
    auto it = list.listIterator();
    it->next();
    it->remove();
    EXPECT_EQ(contents(list), (Strings{"two", "three"}));
    EXPECT_FALSE(it->hasPrevious());
    EXPECT_EQ(it->next(), "two");
}

// Removing the sole element has to clear both ends of the list. Adding at the back and then at the
// front shows that neither end still refers to the old node.
TEST(LinkedListTest, RemovingTheOnlyElementLeavesBothEndsEmpty) {
    StringList list;
    list.add("only");
    auto it = list.listIterator();
    it->next();
    it->remove();
    EXPECT_EQ(list.size(), 0);
    EXPECT_FALSE(it->hasNext());
    EXPECT_FALSE(it->hasPrevious());
    list.add("again");
    EXPECT_EQ(contents(list), (Strings{"again"}));
    list.addFirst("first");
    EXPECT_EQ(contents(list), (Strings{"first", "again"}));
}

TEST(LinkedListTest, IteratorAddInTheMiddleAtTheEndAndInAnEmptyList) {
    StringList list;
    fill(list, {"one", "two"});
    auto it = list.listIterator();
    it->next();
    it->add("x");
    EXPECT_EQ(contents(list), (Strings{"one", "x", "two"}));
    // add() puts the new element after the cursor, so the index stays at 1 and next() returns "x".
    EXPECT_EQ(it->nextIndex(), 1);
    EXPECT_EQ(it->next(), "x");

    it->toEnd();
    it->add("end");
    EXPECT_EQ(contents(list), (Strings{"one", "x", "two", "end"}));
    EXPECT_EQ(it->next(), "end");
    EXPECT_FALSE(it->hasNext());

    StringList empty;
    auto e = empty.listIterator();
    e->add("only");
    EXPECT_EQ(contents(empty), (Strings{"only"}));
    EXPECT_EQ(e->next(), "only");
}

TEST(LinkedListTest, IteratorAddAtTheFront) {
    StringList list;
    fill(list, {"one"});
    auto it = list.listIterator();
    it->add("zero");
    EXPECT_EQ(contents(list), (Strings{"zero", "one"}));
    // The new element becomes the first in the list, yet the cursor stays in front of it.
    EXPECT_FALSE(it->hasPrevious());
    EXPECT_EQ(it->next(), "zero");
}

TEST(LinkedListTest, SetAfterAddActsOnTheElementReturnedBefore) {
    StringList list;
    fill(list, {"one", "two"});
    auto it = list.listIterator();
    EXPECT_EQ(it->next(), "one");
    it->add("x");
    // "one" is still the element last returned, since add() does not make "x" the target; set()
    // therefore replaces "one".
    it->set("y");
    EXPECT_EQ(contents(list), (Strings{"y", "x", "two"}));
}

TEST(LinkedListTest, RemoveAfterNextAndAddRemovesTheElementReturnedBefore) {
    StringList list;
    fill(list, {"one", "two"});
    auto it = list.listIterator();
    it->next();
    it->add("x");
    it->remove();
    EXPECT_EQ(contents(list), (Strings{"x", "two"}));
    // The cursor stood at 1, between "one" and "x". Removing "one" takes away an element before
    // it, which leaves 0.
    EXPECT_EQ(it->nextIndex(), 0);
    EXPECT_EQ(it->next(), "x");
}

TEST(LinkedListTest, SeveralIteratorsMayWalkOneList) {
    StringList list;
    fill(list, {"a", "b"});
    auto first = list.listIterator();
    // Each cursor keeps its own position: moving the first to the end leaves the second after "a".
    auto second = list.iterator();
    EXPECT_EQ(first->next(), "a");
    EXPECT_EQ(second->next(), "a");
    EXPECT_EQ(first->next(), "b");
    EXPECT_TRUE(second->hasNext());
}

// The list is destroyed when the test returns. Freeing each node from within its predecessor's
// destructor would nest 200000 calls deep and could exhaust the stack.
TEST(LinkedListTest, ALongListIsReleasedWithoutRecursion) {
    StringList list;
    for (int i = 0; i < 200000; ++i) {
        list.add("element");
    }
    EXPECT_EQ(list.size(), 200000);
}

// The list a child process checks on its way out: exit() runs the handler while the list, on the
// stack of the call that stopped, is still alive.
StringList* watched = nullptr;

void exitUnlessUnchanged() {
    if (watched->toArray() != Strings{"one", "two"}) {
        // exit() is already running here and must not be called again. _Exit() ends the process at
        // once, and status 3 fails the test's demand for status 1.
        std::_Exit(3);
    }
}

// A position outside 0 to size() ends the process with status 1 and nothing on stderr, and
// changes nothing before it does.
TEST(LinkedListMisuseTest, PositionsOutsideTheListStopTheProgramAndChangeNothing) {
    struct Case {
        const char* name;
        void (*misuse)(StringList&);
    };
    // The list has two elements, so 2 equals size(). It appears here for get, set and removeAt,
    // which need an element at that position, but not for the inserting calls.
    const Case cases[] = {
        {"add(3)", [](StringList& l) { l.add(3, "x"); }},
        {"add(-1)", [](StringList& l) { l.add(-1, "x"); }},
        {"addAll(3)",
         [](StringList& l) {
             StringList other;
             other.add("x");
             l.addAll(3, other);
         }},
        {"addAll(-1)",
         [](StringList& l) {
             StringList other;
             other.add("x");
             l.addAll(-1, other);
         }},
        {"get(-1)", [](StringList& l) { l.get(-1); }},
        {"get(3)", [](StringList& l) { l.get(3); }},
        {"set(-1)", [](StringList& l) { l.set(-1, "x"); }},
        {"set(5)", [](StringList& l) { l.set(5, "x"); }},
        {"removeAt(-2)", [](StringList& l) { l.removeAt(-2); }},
        {"removeAt(7)", [](StringList& l) { l.removeAt(7); }},
        // Position size() passes the walk; reading past the end is what stops.
        {"get(size)", [](StringList& l) { l.get(2); }},
        {"set(size)", [](StringList& l) { l.set(2, "x"); }},
        {"removeAt(size)", [](StringList& l) { l.removeAt(2); }},
    };
    for (const Case& c : cases) {
        // The statement runs in a child process, so the exit handler and the value of watched do
        // not carry over to the next case. The pattern "^$" requires empty stderr.
        EXPECT_EXIT(
            {
                StringList list;
                fill(list, {"one", "two"});
                watched = &list;
                std::atexit(exitUnlessUnchanged);
                c.misuse(list);
            },
            ::testing::ExitedWithCode(1), "^$")
            << c.name;
    }
}

// So do the cursor calls that would follow a null link.
TEST(LinkedListMisuseTest, CursorCallsWithoutTheirPreconditionStopTheProgram) {
    struct Case {
        const char* name;
        void (*misuse)(ListIterator<std::string>&);
    };
    const Case cases[] = {
        {"next at the end",
         [](ListIterator<std::string>& it) {
             it.toEnd();
             it.next();
         }},
        {"previous at the start", [](ListIterator<std::string>& it) { it.previous(); }},
        {"remove with nothing returned", [](ListIterator<std::string>& it) { it.remove(); }},
        {"set with nothing returned", [](ListIterator<std::string>& it) { it.set("x"); }},
        {"remove twice",
         [](ListIterator<std::string>& it) {
             it.next();
             it.remove();
             // The first remove() uses up the remembered element, so another next() or previous()
             // is needed before removing again.
             it.remove();
         }},
        {"set after toEnd",
         [](ListIterator<std::string>& it) {
             it.next();
             // toEnd() moves the cursor without returning anything, and it also drops the element
             // that next() had made available to set().
             it.toEnd();
             it.set("x");
         }},
    };
    for (const Case& c : cases) {
        // A fresh list and cursor are built in each child, so a case starts with the cursor at the
        // front and nothing returned yet.
        EXPECT_EXIT(
            {
                StringList list;
                fill(list, {"one", "two"});
                auto it = list.listIterator();
                c.misuse(*it);
            },
            ::testing::ExitedWithCode(1), "^$")
            << c.name;
    }
}

}  // namespace
}  // namespace util
