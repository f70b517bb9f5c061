// What the vector does when its storage can't be had. This executable defines realloc itself: it
// passes every call on to the allocator's own, except the one call a test arms it to refuse.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "support/bits.h"
#include "util/vector.h"

namespace {

bool refuseNextRealloc = false;
int refusedReallocs = 0;

}  // namespace

extern "C" void* realloc(void* p, std::size_t size) {
    using Realloc = void* (*)(void*, std::size_t);
    static const Realloc real = reinterpret_cast<Realloc>(dlsym(RTLD_NEXT, "realloc"));
    if (refuseNextRealloc) {
        refuseNextRealloc = false;
        ++refusedReallocs;
        return nullptr;
    }
    return real(p, size);
}

namespace util {
namespace {

// A vector of n elements 0.5, 1.5, ... after `cleared` (the capacity then starts from 0).
void fill(Vector<float>& v, int n, bool cleared) {
    if (cleared) {
        v.clear();
    }
    for (int i = 0; i < n; ++i) {
        v.add(static_cast<float>(i) + 0.5f);
    }
}

struct GrowthCase {
    const char* name;
    int size;  // the vector is full at this size: the next insertion must grow it
    bool cleared;
    std::function<void(Vector<float>&)> insert;
};

TEST(VectorAllocationTest, AFailedGrowthLeavesTheVectorAsItWas) {
    const GrowthCase cases[] = {
        {"add", 16, false, [](Vector<float>& v) { v.add(9.0f); }},
        {"add at 0", 16, false, [](Vector<float>& v) { v.add(0, 9.0f); }},
        {"add in the middle", 33, false, [](Vector<float>& v) { v.add(5, 9.0f); }},
        {"addFirst", 16, false, [](Vector<float>& v) { v.addFirst(9.0f); }},
        {"iterator add", 16, false,
         [](Vector<float>& v) {
             auto it = v.listIterator();
             it->next();
             it->add(9.0f);
         }},
        {"add after clear", 0, true, [](Vector<float>& v) { v.add(9.0f); }},
        {"add after clear, size 3", 3, true, [](Vector<float>& v) { v.add(9.0f); }},
    };
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(c.name);
        Vector<float> v;
        fill(v, c.size, c.cleared);
        ASSERT_EQ(v.capacity(), c.size);
        const auto before = support::bits(v.toArray());

        refusedReallocs = 0;
        refuseNextRealloc = true;
        EXPECT_THROW(c.insert(v), std::bad_alloc);
        refuseNextRealloc = false;
        ASSERT_EQ(refusedReallocs, 1);
        EXPECT_EQ(v.size(), c.size);
        EXPECT_EQ(v.capacity(), c.size);
        EXPECT_EQ(support::bits(v.toArray()), before);

        // Once storage is there again the same insertion grows the vector as usual.
        c.insert(v);
        EXPECT_EQ(v.size(), c.size + 1);
        EXPECT_EQ(v.capacity(), c.size * 2 + 1);
    }
}

// Lowering the capacity only gives storage back; when the allocator can't move the elements to a
// smaller block, the removal keeps the larger one and still takes place.
TEST(VectorAllocationTest, AFailedShrinkStillRemoves) {
    Vector<float> v;
    fill(v, 34, false);  // capacity 67
    for (int i = 0; i < 19; ++i) {
        v.removeAt(v.size() - 1);  // capacity 33 with 15 elements
    }
    ASSERT_EQ(v.capacity(), 33);
    ASSERT_EQ(v.size(), 15);
    auto expected = support::bits(v.toArray());
    expected.erase(expected.begin() + 3);

    refusedReallocs = 0;
    refuseNextRealloc = true;
    EXPECT_EQ(support::bits(v.removeAt(3)), support::bits(3.5f));
    refuseNextRealloc = false;
    ASSERT_EQ(refusedReallocs, 1);
    EXPECT_EQ(v.size(), 14);
    EXPECT_EQ(v.capacity(), 16);
    EXPECT_EQ(support::bits(v.toArray()), expected);

    // The next growth starts from the lowered capacity.
    fill(v, 3, false);
    EXPECT_EQ(v.size(), 17);
    EXPECT_EQ(v.capacity(), 33);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(v.get(16)), std::bit_cast<std::uint32_t>(2.5f));
}

}  // namespace
}  // namespace util
