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

#include "util/geometry/mat4.h"
#include "util/iterator.h"
#include "util/linkedlist.h"
#include "util/token.h"
#include "util/vector.h"

namespace util {
namespace {

// The smallest collection over the abstract base: it supplies only the five abstract operations,
// so every other call runs the shared defaults. Its add refuses (returns false for, but still
// counts) one chosen value, which shows how the defaults combine the results.
template <typename T>
class PlainCollection : public AbtractCollection<T> {
  public:
    explicit PlainCollection(std::vector<T> items = {}) : items_(std::move(items)) {}

    void refuse(const T& v) {
        refused_ = v;
        refusing_ = true;
    }

    void clear() override { items_.clear(); }

    bool add(T v) override {
        ++addCalls;
        if (refusing_ && detail::elementEquals(v, refused_)) {
            return false;
        }
        items_.push_back(v);
        return true;
    }

    bool remove(const T& x) override {
        ++removeCalls;
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if (detail::elementEquals(*it, x)) {
                items_.erase(it);
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<Iterator<T>> iterator() override {
        return std::make_unique<PlainIterator>(items_);
    }

    int size() override { return static_cast<int>(items_.size()); }

    const std::vector<T>& items() const { return items_; }

    int addCalls = 0;
    int removeCalls = 0;

  private:
    class PlainIterator : public Iterator<T> {
      public:
        explicit PlainIterator(const std::vector<T>& items) : items_(items) {}
        bool hasNext() override { return next_ < items_.size(); }
        T next() override { return items_.at(next_++); }

      private:
        const std::vector<T>& items_;
        std::size_t next_ = 0;
    };

    std::vector<T> items_;
    T refused_{};
    bool refusing_ = false;
};

using Floats = std::vector<float>;

TEST(AbtractCollectionTest, AddAllOfACollectionAddsEveryElementAndAndsTheResults) {
    PlainCollection<float> target;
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
    EXPECT_TRUE(emptyTarget.containsAll(empty));
    EXPECT_FALSE(emptyTarget.containsAll(present));
}

TEST(AbtractCollectionTest, RemoveAllTriesEveryRemovalAndRemovesOneOccurrenceEach) {
    PlainCollection<float> target({1.0f, 2.0f, 2.0f, 3.0f, 4.0f});
    PlainCollection<float> other({2.0f, 5.0f, 3.0f});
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
    int result = target.forEach([&](float&) { return ++calls == 1 ? 0 : 7; });
    EXPECT_EQ(result, 7);
    EXPECT_EQ(calls, 2);

    calls = 0;
    EXPECT_EQ(target.forEach([&](float&) { return ++calls, 0; }), 0);
    EXPECT_EQ(calls, 3);

    PlainCollection<float> empty;
    calls = 0;
    EXPECT_EQ(empty.forEach([&](float&) { return ++calls, 5; }), 0);
    EXPECT_EQ(calls, 0);
}

TEST(AbtractCollectionTest, DefaultForEachPassesACopy) {
    PlainCollection<std::string> target({"one", "two"});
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

// The element equality of every instance, seen through the default contains.
template <typename T>
bool containsIn(std::vector<T> items, const T& x) {
    PlainCollection<T> c(std::move(items));
    return c.contains(x);
}

template <typename T>
class FloatingContainsTest : public ::testing::Test {};
using FloatingTypes = ::testing::Types<float, double, long double>;
TYPED_TEST_SUITE(FloatingContainsTest, FloatingTypes);

TYPED_TEST(FloatingContainsTest, NaNIsNeverFoundAndZeroesMatchEachOther) {
    using T = TypeParam;
    const T nan = std::numeric_limits<T>::quiet_NaN();
    EXPECT_FALSE(containsIn<T>({nan}, nan));
    EXPECT_TRUE(containsIn<T>({T(0)}, -T(0)));
    EXPECT_TRUE(containsIn<T>({-T(0)}, T(0)));
    EXPECT_TRUE(containsIn<T>({T(1), T(2.5)}, T(2.5)));
    EXPECT_FALSE(containsIn<T>({T(1), T(2.5)}, T(2)));
    EXPECT_FALSE(containsIn<T>({}, T(0)));
}

TEST(AbtractCollectionTest, ExtendedFloatsCompareAtFullWidth) {
    const long double onePlus = 1.0L + std::ldexp(1.0L, -63);
    EXPECT_FALSE(containsIn<long double>({1.0L}, onePlus));
    EXPECT_TRUE(containsIn<long double>({onePlus}, onePlus));
}

TEST(AbtractCollectionTest, MatricesCompareBitwise) {
    using M = geometry::mat4<float>;
    const M nanMatrix;  // sixteen quiet NaNs
    const M otherNanMatrix;
    M differentNaN;
    differentNaN[3] = std::bit_cast<float>(0x7FC00001u);
    M positiveZero = M::ZERO;
    M negativeZero = M::ZERO;
    negativeZero[7] = -0.0f;
    EXPECT_TRUE(containsIn<M>({nanMatrix}, otherNanMatrix));
    EXPECT_FALSE(containsIn<M>({nanMatrix}, differentNaN));
    EXPECT_FALSE(containsIn<M>({positiveZero}, negativeZero));
    EXPECT_TRUE(containsIn<M>({M::IDENTITY, positiveZero}, M::ZERO));
}

TEST(AbtractCollectionTest, StringsCompareByLengthAndBytes) {
    using S = std::string;
    EXPECT_TRUE(containsIn<S>({"one", "two"}, std::string("tw") + "o"));
    EXPECT_FALSE(containsIn<S>({"one", "two"}, "Two"));
    EXPECT_FALSE(containsIn<S>({"one", "two"}, "tw"));
    EXPECT_TRUE(containsIn<S>({"a", ""}, ""));
    EXPECT_FALSE(containsIn<S>({"a"}, ""));
    EXPECT_TRUE(containsIn<S>({std::string("a\0b", 3)}, std::string("a\0b", 3)));
    EXPECT_FALSE(containsIn<S>({std::string("a\0b", 3)}, "a"));
}

TEST(AbtractCollectionTest, TokensCompareByIdentity) {
    Token t("word", 3);
    Token twin("word", 3);
    EXPECT_TRUE(containsIn<Token*>({&t}, &t));
    EXPECT_FALSE(containsIn<Token*>({&t}, &twin));
    EXPECT_TRUE(containsIn<Token*>({&t, nullptr}, nullptr));
    EXPECT_FALSE(containsIn<Token*>({&t}, nullptr));
}

// An operation whose argument is the receiver itself must act as it would on a separate copy of
// the receiver's elements: a walk over the argument would otherwise see the receiver's own
// changes, skipping elements or never ending. Run on the plain collection of the defaults and on
// both containers.
template <typename C>
class SelfArgumentTest : public ::testing::Test {};
using SelfArgumentContainers =
    ::testing::Types<PlainCollection<float>, Vector<float>, LinkedList<float>>;
TYPED_TEST_SUITE(SelfArgumentTest, SelfArgumentContainers);

using Bits = std::vector<std::uint32_t>;

template <typename C>
void fill(C& c, const Floats& items) {
    for (float x : items) {
        c.add(x);
    }
}

// The elements by bit pattern, so that NaN elements compare too.
template <typename C>
Bits bitsOf(C& c) {
    Bits bits;
    for (float x : c.toArray()) {
        bits.push_back(std::bit_cast<std::uint32_t>(x));
    }
    return bits;
}

Bits bitsOf(const Floats& items) {
    Bits bits;
    for (float x : items) {
        bits.push_back(std::bit_cast<std::uint32_t>(x));
    }
    return bits;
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
        EXPECT_EQ(bitsOf(self), bitsOf(c.after));

        // The same operation with a separate collection of the same elements agrees.
        TypeParam receiver;
        fill(receiver, c.before);
        TypeParam copy;
        fill(copy, c.before);
        EXPECT_EQ(apply(c.op, receiver, copy), c.result);
        EXPECT_EQ(bitsOf(receiver), bitsOf(c.after));
    }
}

}  // namespace
}  // namespace util
