#include "util/token.h"

#include <gtest/gtest.h>

#include <string>

namespace util {
namespace {

TEST(TokenTest, KeepsItsTextAndLine) {
    const Token t("w\xc3\xb6rd", 12);
    EXPECT_EQ(t.text(), "w\xc3\xb6rd");
    EXPECT_EQ(t.line(), 12);
}

TEST(TokenTest, ItsTextFormIsTheQualifiedClassName) {
    EXPECT_EQ(toString(Token("anything", 1)), "util.token.Token");
    EXPECT_EQ(toString(Token("else", 99)), "util.token.Token");
}

}  // namespace
}  // namespace util
