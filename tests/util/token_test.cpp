#include "util/token.h"

#include <gtest/gtest.h>

#include <string>

namespace util {
namespace {

TEST(TokenTest, KeepsACopyOfItsTextAndItsLine) {
    // Short texts are kept in place and long ones on the heap; both must read back whole.
    const std::string texts[] = {
        "x",
        "w\xc3\xb6rd",
        std::string(15, 'a'),
        std::string(16, 'b'),
        std::string("nul\0inside", 10),
        std::string(100000, 'c') + "end",
    };
    int line = 1;
    for (const std::string& text : texts) {
        std::string source = text;
        const Token t(source, line);
        source.assign(source.size(), '#');  // the token has its own copy
        EXPECT_EQ(t.text(), text);
        EXPECT_EQ(t.text().size(), text.size());
        EXPECT_EQ(t.line(), line);
        line *= 7;
    }
}

TEST(TokenTest, ItsTextFormIsTheQualifiedClassName) {
    EXPECT_EQ(toString(Token("anything", 1)), "util.token.Token");
    EXPECT_EQ(toString(Token(std::string(40, 'z'), 99)), "util.token.Token");
}

}  // namespace
}  // namespace util
