#include "util/linkedlist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "util/textfile.h"
#include "util/vector.h"

namespace util {
namespace {

using Strings = std::vector<std::string>;
using StringList = LinkedList<std::string>;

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

TEST(LinkedListTest, ANewListIsEmpty) {
    StringList list;
    EXPECT_EQ(list.size(), 0);
    EXPECT_TRUE(list.isEmpty());
    auto it = list.listIterator();
    EXPECT_FALSE(it->hasNext());
    EXPECT_FALSE(it->hasPrevious());
    EXPECT_EQ(it->nextIndex(), 0);
    EXPECT_EQ(it->previousIndex(), 0);
}

TEST(LinkedListTest, AddAppendsAndAddFirstPrepends) {
    StringList list;
    EXPECT_TRUE(list.add("one"));
    EXPECT_TRUE(list.add("two"));
    EXPECT_TRUE(list.addFirst("zero"));
    EXPECT_EQ(contents(list), (Strings{"zero", "one", "two"}));
    EXPECT_FALSE(list.isEmpty());
}

TEST(LinkedListTest, AddAllOfACollectionGoesToTheFrontAndOfAnArrayToTheBack) {
    StringList list;
    fill(list, {"one", "two"});
    StringList other;
    fill(other, {"x", "y"});
    EXPECT_TRUE(list.addAll(other));
    EXPECT_EQ(contents(list), (Strings{"x", "y", "one", "two"}));

    StringList second;
    fill(second, {"one", "two"});
    EXPECT_TRUE(second.addAll(Strings{"x", "y"}));
    EXPECT_EQ(contents(second), (Strings{"one", "two", "x", "y"}));
    EXPECT_EQ(contents(other), (Strings{"x", "y"}));
}

TEST(LinkedListTest, AddAllOfAVectorAlsoGoesToTheFront) {
    // Any collection goes to the front, whatever container it is.
    LinkedList<float> list;
    list.add(1.0f);
    Vector<float> other;
    other.add(8.0f);
    other.add(9.0f);
    EXPECT_TRUE(list.addAll(other));
    EXPECT_EQ(list.toArray(), (std::vector<float>{8, 9, 1}));
}

TEST(LinkedListTest, AddAllAtAPosition) {
    StringList list;
    fill(list, {"a", "b", "c"});
    StringList other;
    fill(other, {"x", "y"});
    EXPECT_TRUE(list.addAll(1, other));
    EXPECT_EQ(contents(list), (Strings{"a", "x", "y", "b", "c"}));
    EXPECT_TRUE(list.addAll(5, other));
    EXPECT_EQ(contents(list), (Strings{"a", "x", "y", "b", "c", "x", "y"}));
    StringList empty;
    EXPECT_TRUE(list.addAll(2, empty));
    EXPECT_TRUE(list.addAll(empty));
    EXPECT_EQ(list.size(), 7);
}

TEST(LinkedListTest, AddAllOfItselfSeesOnlyTheElementsFromBefore) {
    StringList list;
    fill(list, {"one", "two"});
    EXPECT_TRUE(list.addAll(list));
    EXPECT_EQ(contents(list), (Strings{"one", "two", "one", "two"}));
    EXPECT_TRUE(list.addAll(2, list));
    EXPECT_EQ(contents(list), (Strings{"one", "two", "one", "two", "one", "two", "one", "two"}));
}

TEST(LinkedListTest, AddAtAPosition) {
    StringList list;
    fill(list, {"one", "two"});
    EXPECT_TRUE(list.add(2, "end"));
    EXPECT_TRUE(list.add(0, "start"));
    EXPECT_TRUE(list.add(2, "middle"));
    EXPECT_EQ(contents(list), (Strings{"start", "one", "middle", "two", "end"}));
    StringList empty;
    EXPECT_TRUE(empty.add(0, "only"));
    EXPECT_EQ(contents(empty), (Strings{"only"}));
}

TEST(LinkedListTest, GetSetAndRemoveAt) {
    StringList list;
    fill(list, {"zero", "one", "two"});
    EXPECT_EQ(list.get(1), "one");
    EXPECT_EQ(list.get(2), "two");
    EXPECT_EQ(list.set(1, "new"), "one");
    EXPECT_EQ(contents(list), (Strings{"zero", "new", "two"}));
    EXPECT_EQ(list.removeAt(0), "zero");
    EXPECT_EQ(contents(list), (Strings{"new", "two"}));
    EXPECT_EQ(list.removeAt(1), "two");
    EXPECT_EQ(contents(list), (Strings{"new"}));
}

TEST(LinkedListTest, Searches) {
    StringList list;
    fill(list, {"one", "two", "one", "two"});
    EXPECT_EQ(list.indexOf("two"), 1);
    EXPECT_EQ(list.lastIndexOf("two"), 3);
    EXPECT_EQ(list.lastIndexOf("one"), 2);
    EXPECT_EQ(list.indexOf("three"), -1);
    EXPECT_EQ(list.lastIndexOf("three"), -1);
    StringList empty;
    EXPECT_EQ(empty.lastIndexOf("one"), -1);
    EXPECT_EQ(empty.indexOf("one"), -1);
}

TEST(LinkedListTest, EqualityIsByContent) {
    StringList list;
    fill(list, {"one", "two", ""});
    std::string built = "tw";
    built += 'o';
    EXPECT_EQ(list.indexOf(built), 1);
    EXPECT_EQ(list.indexOf("Two"), -1);
    EXPECT_EQ(list.indexOf(""), 2);
    EXPECT_TRUE(list.contains(""));
    StringList noEmpty;
    fill(noEmpty, {"one"});
    EXPECT_FALSE(noEmpty.contains(""));
}

TEST(LinkedListTest, RemoveTakesTheFirstEqualElement) {
    StringList list;
    fill(list, {"one", "two", "one"});
    EXPECT_TRUE(list.remove("one"));
    EXPECT_EQ(contents(list), (Strings{"two", "one"}));
    EXPECT_FALSE(list.remove("three"));
    EXPECT_EQ(contents(list), (Strings{"two", "one"}));
    EXPECT_TRUE(list.remove("one"));  // the last element
    EXPECT_EQ(contents(list), (Strings{"two"}));
}

TEST(LinkedListTest, ClearEmptiesTheList) {
    StringList list;
    fill(list, {"a", "b", "c"});
    list.clear();
    EXPECT_EQ(list.size(), 0);
    auto it = list.listIterator();
    EXPECT_FALSE(it->hasNext());
    EXPECT_FALSE(it->hasPrevious());
    list.add("again");
    EXPECT_EQ(contents(list), (Strings{"again"}));
}

TEST(LinkedListTest, InheritedOperations) {
    StringList list;
    fill(list, {"a", "b", "c", "b"});
    StringList other;
    fill(other, {"b", "z", "b", "b"});
    EXPECT_TRUE(list.containsAll(list));
    EXPECT_FALSE(list.containsAll(other));
    EXPECT_FALSE(list.removeAll(other));  // z and the third b are absent
    EXPECT_EQ(contents(list), (Strings{"a", "c"}));
    EXPECT_TRUE(list.removeAll(list));
    EXPECT_EQ(contents(list), Strings{});
}

TEST(LinkedListTest, ForEachPassesACopy) {
    StringList list;
    fill(list, {"a", "b", "c"});
    int calls = 0;
    int result = list.forEach([&](std::string& s) {
        s = "changed";
        return ++calls == 2 ? 4 : 0;
    });
    EXPECT_EQ(result, 4);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(contents(list), (Strings{"a", "b", "c"}));
}

TEST(LinkedListTest, CallsThroughTheInterfaces) {
    StringList list;
    List<std::string>& asList = list;
    Collection<std::string>& asCollection = list;
    asCollection.add("b");
    asList.addFirst("a");
    asList.add(2, "c");
    EXPECT_EQ(asCollection.size(), 3);
    EXPECT_EQ(asList.get(2), "c");
    StringList other;
    fill(other, {"x"});
    asCollection.addAll(other);  // still to the front
    EXPECT_EQ(contents(list), (Strings{"x", "a", "b", "c"}));
}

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
    EXPECT_EQ(it->previous(), "two");
    EXPECT_EQ(it->nextIndex(), 1);
    EXPECT_EQ(it->previous(), "one");
    EXPECT_FALSE(it->hasPrevious());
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
    EXPECT_FALSE(it->hasPrevious());
    EXPECT_EQ(it->next(), "zero");
}

TEST(LinkedListTest, SetAfterAddActsOnTheElementReturnedBefore) {
    StringList list;
    fill(list, {"one", "two"});
    auto it = list.listIterator();
    EXPECT_EQ(it->next(), "one");
    it->add("x");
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
    EXPECT_EQ(it->nextIndex(), 0);
    EXPECT_EQ(it->next(), "x");
}

TEST(LinkedListTest, SeveralIteratorsMayWalkOneList) {
    StringList list;
    fill(list, {"a", "b"});
    auto first = list.listIterator();
    auto second = list.iterator();
    EXPECT_EQ(first->next(), "a");
    EXPECT_EQ(second->next(), "a");
    EXPECT_EQ(first->next(), "b");
    EXPECT_TRUE(second->hasNext());
}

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
             it.remove();
         }},
        {"set after toEnd",
         [](ListIterator<std::string>& it) {
             it.next();
             it.toEnd();
             it.set("x");
         }},
    };
    for (const Case& c : cases) {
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
