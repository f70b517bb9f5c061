#include "util/common.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace util {
namespace {

TEST(CommonTest, CopyWordsCopiesCountWordsAndNothingElse) {
    const uint32_t source[5] = {0x11223344u, 0xFFFFFFFFu, 0u, 0x80000000u, 0xDEADBEEFu};
    std::vector<uint32_t> destination(6, 0xA5A5A5A5u);
    copyWords(source, destination.data(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(destination[i], source[i]) << i;
    }
    EXPECT_EQ(destination[5], 0xA5A5A5A5u);
}

TEST(CommonTest, CopyWordsTakesAnUntypedPixelBuffer) {
    // An SDL surface hands out its pixels as void*; the words keep their byte order.
    alignas(4) const unsigned char pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const void* untyped = pixels;
    uint32_t destination[2] = {};
    copyWords(untyped, destination, 2);
    EXPECT_EQ(destination[0], 0x04030201u);
    EXPECT_EQ(destination[1], 0x08070605u);
}

TEST(CommonTest, CopyWordsWithCountZeroLeavesTheDestinationUntouched) {
    const uint32_t source[1] = {7u};
    uint32_t destination[1] = {0x5A5A5A5Au};
    copyWords(source, destination, 0);
    EXPECT_EQ(destination[0], 0x5A5A5A5Au);
    // No area at all is fine too when there is nothing to copy.
    copyWords(nullptr, nullptr, 0);
}

}  // namespace
}  // namespace util
