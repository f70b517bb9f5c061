#include "util/logger.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/files.h"

namespace {

using support::InTempDir;
using support::readFile;
using support::writeFile;

// Each test runs in a process of its own (ctest), so each sees a Logger not yet created.

TEST(Logger, TruncatesTheOldFileAndWritesCrLfLines) {
    InTempDir here;
    writeFile("log.txt", "what an earlier run left here\n");
    util::Logger& logger = util::Logger::instance();
    EXPECT_EQ(readFile("log.txt"), "");
    logger.log(">sdl.State.this()");
    logger.log("<sdl.State.this()");
    // Read while the file is still open: nothing waits in a buffer.
    EXPECT_EQ(readFile("log.txt"), ">sdl.State.this()\r\n<sdl.State.this()\r\n");
    EXPECT_EQ(readFile("log.txt").size(), 38u);
}

TEST(Logger, EmptyTextWritesABareLineEnd) {
    InTempDir here;
    util::Logger::instance().log("");
    util::Logger::instance().log("    SDL_Quit();");
    EXPECT_EQ(readFile("log.txt"), "\r\n    SDL_Quit();\r\n");
}

TEST(Logger, TextIsWrittenAsGivenNotAsAFormat) {
    InTempDir here;
    util::Logger::instance().log("100% %s %n done");
    EXPECT_EQ(readFile("log.txt"), "100% %s %n done\r\n");
}

TEST(Logger, SecondInstanceIsTheSameAndDoesNotTruncateAgain) {
    InTempDir here;
    util::Logger& first = util::Logger::instance();
    first.log("kept");
    util::Logger& second = util::Logger::instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(readFile("log.txt"), "kept\r\n");
}

TEST(Logger, UncreatableFileIsReportedOnceAndLoggingStaysOff) {
    InTempDir here;
    std::filesystem::create_directory("log.txt");
    testing::internal::CaptureStdout();
    util::Logger::instance().log("first");
    util::Logger::instance().log("second");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot open or create file 'log.txt'\n");
    EXPECT_TRUE(std::filesystem::is_directory("log.txt"));
    EXPECT_TRUE(std::filesystem::is_empty("log.txt"));
}

TEST(Logger, FailedWriteIsReportedAndLaterMessagesAreTriedAgain) {
    InTempDir here;
    // Every write to /dev/full fails.
    std::filesystem::create_symlink("/dev/full", "log.txt");
    testing::internal::CaptureStdout();
    util::Logger::instance().log("first");
    util::Logger::instance().log("second");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "unable to write to stream\nunable to write to stream\n");
}

// The file takes 10 bytes and no more; past the limit write() fails instead of raising
// SIGXFSZ. Runs in a child, so the limit goes with it. The limit covers every file the child
// writes, the death test's record of stderr included, so the child checks what it wrote to
// stdout (a pipe, which has no limit) itself: 0 when all is as it should be.
void logPastAFileSizeLimit() {
    int out[2];
    if (::pipe(out) != 0) {
        std::exit(4);
    }
    ::dup2(out[1], STDOUT_FILENO);
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{10, 10};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    util::Logger::instance().log("0123456789abcdef");
    util::Logger::instance().log("more");
    std::fflush(stdout);
    char buffer[256];
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    const std::string printed(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    if (printed != "unable to write to stream\nunable to write to stream\n") {
        std::exit(2);
    }
    std::exit(readFile("log.txt") == "0123456789" ? 0 : 3);
}

TEST(Logger, ShortWriteLeavesTheRestOfTheLineUnwritten) {
    InTempDir here;
    EXPECT_EXIT(logPastAFileSizeLimit(), testing::ExitedWithCode(0), "");
}

}  // namespace
