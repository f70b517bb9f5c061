// ilInit and iluInit are wrapped here to count how often the loader initialises DevIL; each
// wrapper calls the real function. Each test case runs in a fresh process, so the counts start
// at zero with the singleton not yet created.
#include <IL/il.h>
#include <IL/ilu.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "util/devilimage.h"

namespace {

int ilInits = 0;
int iluInits = 0;

// The real function from its library. The library is opened by name: with this file's own
// definition of iluInit the linker has no reason to keep ILU among the program's libraries.
template <typename Function>
Function real(const char* library, const char* name) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_GLOBAL);
    if (handle == nullptr) {
        ADD_FAILURE() << dlerror();
        std::abort();
    }
    return reinterpret_cast<Function>(dlsym(handle, name));
}

}  // namespace

extern "C" void ILAPIENTRY ilInit() {
    static const auto next = real<void (*)()>("libIL.so.1", "ilInit");
    ++ilInits;
    next();
}

extern "C" void ILAPIENTRY iluInit() {
    static const auto next = real<void (*)()>("libILU.so.1", "iluInit");
    ++iluInits;
    next();
}

namespace {

// The singleton initialises both libraries, the first image once more, later images not at all.
TEST(DevilInitialisation, TwoImagesInitialiseTwiceInAll) {
    util::DevilState::instance();
    EXPECT_EQ(ilInits, 1);
    EXPECT_EQ(iluInits, 1);
    util::DevilState::instance();
    EXPECT_EQ(ilInits, 1);

    util::DevilImage first;
    EXPECT_EQ(ilInits, 2);
    EXPECT_EQ(iluInits, 2);
    util::DevilImage second;
    EXPECT_EQ(ilInits, 2);
    EXPECT_EQ(iluInits, 2);
    EXPECT_NE(first.id(), second.id());
}

TEST(DevilInitialisation, FirstImageCreatesTheSingleton) {
    util::DevilImage image;
    EXPECT_EQ(ilInits, 2);
    EXPECT_EQ(iluInits, 2);
    util::DevilState::instance();
    EXPECT_EQ(ilInits, 2);
}

}  // namespace
