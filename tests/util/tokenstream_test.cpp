/*
 * Checks a reader that splits a file into whitespace-separated tokens with line numbers, and the
 * exceptions it throws when it can't open, read or number a file. Most tests write bytes to a
 * temporary file, construct a stream on its path and drain it with next(), then compare text and
 * line pairs with expected ones or with those of a reference splitter. Failures surface in the
 * constructor, so the error tests only construct a stream. Tokens are handed out as pointers that
 * stay usable only while their stream lives.
 */
#include "util/tokenstream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"
#include "support/tokens.h"

namespace util {
namespace {

using support::referenceTokens;
using support::Tokens;

class TokenStreamTest : public ::testing::Test {
  protected:
    // With the default name, a second call in the same test writes to the same path, so the file
    // holds the latest bytes only.
    std::string write(const std::string& bytes, const std::string& name = "tokens.txt") {
        const std::string path = dir_.file(name);
        support::writeFile(path, bytes);
        return path;
    }

    // Every token of the stream, read with next() until it returns null.
    static Tokens readAll(TokenStream& stream) {
        Tokens tokens;
        while (Token* t = stream.next()) {
            tokens.emplace_back(t->text(), t->line());
        }
        return tokens;
    }

    Tokens tokensOf(const std::string& bytes) {
        // The stream ends with this function and its tokens with it, which is why readAll()
        // returns texts and lines and not Token pointers.
        TokenStream stream(write(bytes));
        return readAll(stream);
    }

    support::TempDir dir_;
};

TEST_F(TokenStreamTest, SplitsLinesAndWords) {
    struct Case {
        const char* name;
        std::string bytes;
        Tokens expected;
    };
    const Case cases[] = {
        {"empty file", "", {}},
        {"four lines",
         "one two\n\n  three\tfour \r\nfive",
         {{"one", 1}, {"two", 1}, {"three", 3}, {"four", 3}, {"five", 4}}},
        {"CR alone ends a line", "x\ry", {{"x", 1}, {"y", 2}}},
        {"LF then CR is two line ends", "x\n\ry", {{"x", 1}, {"y", 3}}},
        {"CR LF is one line end", "x\r\ny", {{"x", 1}, {"y", 2}}},
        {"CR CR LF is two line ends", "x\r\r\ny", {{"x", 1}, {"y", 3}}},
        {"a final line end adds nothing", "a\n", {{"a", 1}}},
        {"blank lines still count", " \t \n\v\f\nz", {{"z", 3}}},
        {"only whitespace", " \t\r\n\v\f ", {}},
        {"tab, vertical tab, form feed and space separate",
         "a\tb\vc\fd e",
         {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}}},
        {"bytes from 0x80 are never whitespace",
         "caf\xc3\xa9 \xc2\xa0x\xc2\x85 \xff",
         {{"caf\xc3\xa9", 1}, {"\xc2\xa0x\xc2\x85", 1}, {"\xff", 1}}},
        {"other control bytes are token bytes",
         std::string("a\0b\x01 \x1f", 6),
         {{std::string("a\0b\x01", 4), 1}, {"\x1f", 1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tokensOf(c.bytes), c.expected) << c.name;
    }
}

TEST_F(TokenStreamTest, TokensAndLineEndsAcrossTheReadBuffer) {
    // The reader fills an 8192-byte buffer; put a CR LF pair, a token and a CR on each side of
    // the boundary.
    for (std::size_t at : {8190u, 8191u, 8192u, 8193u, 16383u}) {
        // The padding puts the next byte at offset at. With 8191 the CR is the last byte of one
        // buffer and the LF the first of the next, so the reader must remember the CR across the
        // refill or it counts two lines.
        const std::string pad(at, ' ');
        EXPECT_EQ(tokensOf(pad + "\r\nb"), (Tokens{{"b", 2}})) << at;
        // The counterpart: a CR remembered across the refill must not swallow a second CR.
        EXPECT_EQ(tokensOf(pad + "\r\rb"), (Tokens{{"b", 3}})) << at;
        EXPECT_EQ(tokensOf(pad + "\rb"), (Tokens{{"b", 2}})) << at;
        // From offset 8190, ab ends one buffer and cd begins the next; the halves must be joined
        // into one token.
        EXPECT_EQ(tokensOf(pad + "abcd e"), (Tokens{{"abcd", 1}, {"e", 1}})) << at;
        EXPECT_EQ(tokensOf(std::string(at - 2, 'q') + "rs\r\n"),
                  (Tokens{{std::string(at - 2, 'q') + "rs", 1}}))
            << at;
    }
    // 24593 bytes starting at offset 2 touch four buffers, so the token has to be collected over
    // several refills.
    const std::string huge(3 * 8192 + 17, 'h');
    EXPECT_EQ(tokensOf("a\n" + huge + " z"), (Tokens{{"a", 1}, {huge, 2}, {"z", 2}}));
}

TEST_F(TokenStreamTest, AgreesWithAPlainSplitOnRandomFiles) {
    const char alphabet[] = {'a', 'b', ' ', '\t', '\v', '\f', '\r', '\n', '\x80', '\xff', '\0'};
    // The fixed seed repeats the same files in each run, so a failure can be reproduced from the
    // file number.
    std::mt19937 random(20261221);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 1);
    for (int file = 0; file < 20; ++file) {
        // Sizes run from 5000 to 155461 bytes, so the files end at varied places in the read
        // buffer.
        std::string bytes(5000 + 7919 * static_cast<std::size_t>(file), '\0');
        for (char& c : bytes) {
            c = alphabet[pick(random)];
        }
        EXPECT_EQ(tokensOf(bytes), referenceTokens(bytes)) << "file " << file;
    }
}

TEST_F(TokenStreamTest, PeekShowsTheTokenNextReturns) {
    TokenStream stream(write("first second"));
    Token* peeked = stream.peek();
    ASSERT_NE(peeked, nullptr);
    EXPECT_EQ(peeked->text(), "first");
    // Peeking again must neither consume the token nor create another one.
    EXPECT_EQ(stream.peek(), peeked);
    EXPECT_EQ(stream.next(), peeked);  // the very same object
    Token* second = stream.next();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), "second");
    EXPECT_EQ(second->line(), 1);
    // The end is permanent: asking again, by either call, keeps giving null.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stream.next(), nullptr);
        EXPECT_EQ(stream.peek(), nullptr);
    }
}

TEST_F(TokenStreamTest, AnEmptyFileIsAtTheEndAtOnce) {
    TokenStream stream(write(""));
    EXPECT_EQ(stream.peek(), nullptr);
    EXPECT_EQ(stream.next(), nullptr);
}

TEST_F(TokenStreamTest, TokensStayValidAsLongAsTheStream) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i) {
        bytes += "w" + std::to_string(i) + (i % 7 == 0 ? "\n" : " ");
    }
    TokenStream stream(write(bytes));
    // The pointers are first used after the whole file has been read. Storage that moved or reused
    // tokens as it grew would leave the early ones dangling.
    std::vector<Token*> all;
    while (Token* t = stream.next()) {
        all.push_back(t);
    }
    ASSERT_EQ(all.size(), 5000u);
    for (int i = 0; i < 5000; ++i) {
        EXPECT_EQ(all[static_cast<std::size_t>(i)]->text(), "w" + std::to_string(i));
    }
    EXPECT_EQ(all.back()->line(), 4998 / 7 + 2);  // a line end after w0, w7, ..., w4998
}

std::string openMessage(const std::string& name) {
    return "Cannot open or create file '" + name + "'";
}

// Passes only if the constructor throws TokenStreamException with exactly this message. It reads
// what() as a C string, so it doesn't suit names that contain a NUL byte.
void expectMessage(const std::string& name, const std::string& message) {
    try {
        TokenStream stream(name);
        ADD_FAILURE() << "no exception for " << name;
    } catch (const TokenStreamException& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

TEST_F(TokenStreamTest, AFileThatCantBeOpenedGivesTheOpenMessage) {
    const std::string regular = write("x");
    const std::string names[] = {
        dir_.file("missing.txt"),
        "relative/missing %s %n %%.txt",  // the name is text, never a format
        dir_.path().string(),             // a directory
        regular + "/below",               // a path through a regular file
        "",
    };
    for (const std::string& name : names) {
        expectMessage(name, openMessage(name));
    }
}

// The system reads a file name up to its first NUL byte; the part before it names an existing
// file here, which must not be opened in its place.
TEST_F(TokenStreamTest, ANameWithANulByteOpensNoFile) {
    const std::string regular = write("x");
    const std::string nul(1, '\0');
    // Cut at the NUL, the first two would name the regular file and the third the directory.
    const std::string names[] = {regular + nul + ".more", regular + nul,
                                 dir_.path().string() + nul + "/tokens.txt"};
    for (const std::string& name : names) {
        const std::string expected = openMessage(name);
        try {
            TokenStream stream(name);
            ADD_FAILURE() << "no exception for " << name;
        } catch (const TokenStreamException& e) {
            // The message holds the name as passed, NUL included, so what() as a C string ends
            // early: compare its bytes up to the message's length.
            EXPECT_EQ(std::string(e.what(), expected.size()), expected);
            // The terminator comes right after the closing quote, so nothing is appended to the
            // message.
            EXPECT_EQ(e.what()[expected.size()], '\0');
        }
    }
}

// Reading permission is what a root process ignores, so as root the check runs with the
// effective user switched to nobody for its duration.
class UnprivilegedScope {
  public:
    UnprivilegedScope() {
        if (::geteuid() != 0) {
            active_ = true;
            return;
        }
        // The group goes first: once the effective user is no longer root, the process may not
        // switch its group.
        if (::setegid(65534) == 0 && ::seteuid(65534) == 0) {
            active_ = true;
            switched_ = true;
        }
    }
    ~UnprivilegedScope() {
        if (switched_) {
            // The user comes back first, because restoring the group needs root's rights again.
            EXPECT_EQ(::seteuid(0), 0);
            EXPECT_EQ(::setegid(0), 0);
        }
    }
    bool active() const { return active_; }

  private:
    // True when the process runs without root's rights, whether it started so or was switched;
    // switched_ tells the destructor that there is something to undo.
    bool active_ = false;
    bool switched_ = false;
};

TEST_F(TokenStreamTest, AnUnreadableFileGivesTheOpenMessage) {
    const std::string path = write("secret words");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    // Lets the switched user pass through the directory, so that a failed open comes from the
    // file's own mode. Both chmod calls must come before the switch, since only the owner or root
    // may make them.
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
    UnprivilegedScope scope;
    if (!scope.active()) {
        GTEST_SKIP() << "cannot drop root privileges here";
    }
    const int probe = ::open(path.c_str(), O_RDONLY);
    if (probe >= 0) {
        ::close(probe);
        GTEST_SKIP() << "a mode 000 file is still readable here";
    }
    expectMessage(path, openMessage(path));
}

// A stream whose first line has a number chosen by the test.
class LateStream : public TokenStream {
  public:
    // Starting close to the largest int reaches the limit with a few bytes instead of a file of
    // two billion lines.
    LateStream(const std::string& filename, int firstLine) : TokenStream(filename, firstLine) {}
};

TEST_F(TokenStreamTest, TokensUpToTheLargestLineNumberAndAnErrorBeyond) {
    const int last = std::numeric_limits<int>::max();
    // The reader fills 8192 bytes at a time; these end a token exactly at the buffer's end, at
    // the end of the file or in the middle of a token.
    const std::string toBufferEnd = std::string(8185, ' ') + "\nabcdef";
    // The spaces and the LF take 8188 bytes, so abcd fills the buffer and efgh arrives with the
    // next read. The string before it is 8185 + 1 + 6 = 8192 bytes, exactly one buffer.
    const std::string acrossBuffers = std::string(8187, ' ') + "\nabcdefgh";
    struct Case {
        const char* name;
        int firstLine;
        std::string bytes;
        Tokens expected;  // empty: the stream is refused
    };
    // Only a token needs a valid number. Line ends past the largest int are accepted while nothing
    // but whitespace follows, yet a single token there refuses the whole file, including the
    // tokens before it.
    const Case cases[] = {
        {"LF up to the last number", last - 1, "a\nb\n", {{"a", last - 1}, {"b", last}}},
        {"CR up to the last number",
         last - 2,
         "a\rb\r\nc",
         {{"a", last - 2}, {"b", last - 1}, {"c", last}}},
        {"lines without tokens beyond it", last, "a b\n\n \t\r\n\r\n", {{"a", last}, {"b", last}}},
        {"a token beyond, LF", last - 1, "a\nb\nc", {}},
        {"a token beyond, CR", last, "a\rb", {}},
        {"a token beyond, CR LF", last, "\r\nb", {}},
        {"a token at the buffer's end beyond", last, toBufferEnd, {}},
        {"a token at the buffer's end on the last", last - 1, toBufferEnd, {{"abcdef", last}}},
        {"a token across buffers beyond", last, acrossBuffers + " z", {}},
        {"a token across buffers on the last",
         last - 1,
         acrossBuffers + " z",
         {{"abcdefgh", last}, {"z", last}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.bytes);
        // Since an empty list marks a refusal, this table can't hold a file that is accepted but
        // has no tokens.
        if (c.expected.empty()) {
            try {
                LateStream stream(path, c.firstLine);
                ADD_FAILURE() << "no exception";
            } catch (const TokenStreamException& e) {
                EXPECT_EQ(std::string(e.what()), "Too many lines in file '" + path + "'");
            }
        } else {
            LateStream stream(path, c.firstLine);
            EXPECT_EQ(readAll(stream), c.expected);
        }
    }
}

// Depends on Linux's /proc. The open succeeds here, so the failure must carry the read message and
// not the open one.
TEST_F(TokenStreamTest, AReadErrorGivesTheReadMessage) {
    // /proc/self/mem opens, but reading at offset 0 (an unmapped address) fails.
    expectMessage("/proc/self/mem", "Cannot read file '/proc/self/mem'");
}

TEST_F(TokenStreamTest, TheExceptionIsCaughtAsTheMessageCarryingBase) {
    // The handler names only the standard base class: code that doesn't know TokenStreamException
    // must still catch it and get the full message.
    try {
        TokenStream stream(dir_.file("nothing"));
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), openMessage(dir_.file("nothing")));
    }
}

}  // namespace
}  // namespace util
