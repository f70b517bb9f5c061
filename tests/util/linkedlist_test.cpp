/*
 * Pins down what a linked list promises its callers: where inserted elements land, which element a
 * search or removal picks, and what each call returns. A typical case loads a list with fill, acts
 * on it and compares the whole sequence through contents, so an element in the wrong place fails
 * even when the size is right. The cases share no state, as each builds its own lists. The last
 * one repeats some calls through references to the List and Collection bases to show that these
 * reach the same behaviour.
 */
#include "util/linkedlist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/stringlist.h"
#include "util/textfile.h"
#include "util/vector.h"

namespace util {
namespace {

using support::contents;
using support::fill;
using support::StringList;
using support::Strings;

TEST(LinkedListTest, ANewListIsEmpty) {
    StringList list;
    EXPECT_EQ(list.size(), 0);
    EXPECT_TRUE(list.isEmpty());
    auto it = list.listIterator();
    EXPECT_FALSE(it->hasNext());
    EXPECT_FALSE(it->hasPrevious());
    EXPECT_EQ(it->nextIndex(), 0);
    // The index is 0 here and not -1, so it can't tell a caller that no previous element exists;
    // hasPrevious() does.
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
    // The elements go in as a block: x stays before y rather than being prepended one by one into
    // y, x.
    EXPECT_TRUE(list.addAll(other));
    EXPECT_EQ(contents(list), (Strings{"x", "y", "one", "two"}));

    StringList second;
    fill(second, {"one", "two"});
    EXPECT_TRUE(second.addAll(Strings{"x", "y"}));
    EXPECT_EQ(contents(second), (Strings{"one", "two", "x", "y"}));
    // The source still holds its elements, so addAll() copies them and doesn't take them over.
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
    // 5 is the size at this point, so the position just past the last element is valid and means
    // appending.
    EXPECT_TRUE(list.addAll(5, other));
    EXPECT_EQ(contents(list), (Strings{"a", "x", "y", "b", "c", "x", "y"}));
    StringList empty;
    // True doesn't mean that the list changed: adding nothing gives it too.
    EXPECT_TRUE(list.addAll(2, empty));
    EXPECT_TRUE(list.addAll(empty));
    EXPECT_EQ(list.size(), 7);
}

TEST(LinkedListTest, AddAllOfItselfSeesOnlyTheElementsFromBefore) {
    StringList list;
    fill(list, {"one", "two"});
    // Here the source grows while it is being read. A copy loop that followed its own insertions
    // would not end, so the walk has to stop at the two elements present at the start.
    EXPECT_TRUE(list.addAll(list));
    EXPECT_EQ(contents(list), (Strings{"one", "two", "one", "two"}));
    // Position 2 splits the source itself: all four old elements go between its first and second
    // pair, which makes eight.
    EXPECT_TRUE(list.addAll(2, list));
    EXPECT_EQ(contents(list), (Strings{"one", "two", "one", "two", "one", "two", "one", "two"}));
}

TEST(LinkedListTest, AddAtAPosition) {
    StringList list;
    fill(list, {"one", "two"});
    EXPECT_TRUE(list.add(2, "end"));
    EXPECT_TRUE(list.add(0, "start"));
    // By now the list is start, one, two, end; the new element takes index 2 and pushes two to
    // index 3.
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
    // set() returns the value it replaced, not the new one.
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
    // Built at run time so that its characters lie elsewhere than the literal's; a comparison of
    // addresses would miss it.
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
    // Adding after clear() shows that no link to a removed element is left at either end.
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
    // Each element of the argument removes one equal element, and a miss doesn't stop the rest:
    // both b's of a, b, c, b go. The result is false if anything was missing, even though elements
    // were removed.
    EXPECT_FALSE(list.removeAll(other));  // z and the third b are absent
    EXPECT_EQ(contents(list), (Strings{"a", "c"}));
    // The argument shrinks while it is being used up, and still every element must go.
    EXPECT_TRUE(list.removeAll(list));
    EXPECT_EQ(contents(list), Strings{});
}

TEST(LinkedListTest, ForEachPassesACopy) {
    StringList list;
    fill(list, {"a", "b", "c"});
    int calls = 0;
    // A nonzero result from the callback ends the walk and becomes the result of forEach(): the
    // second call returns 4, so c is never visited.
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

}  // namespace
}  // namespace util
