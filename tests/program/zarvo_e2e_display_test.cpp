// The real program, started as a user starts it, on an Xvfb of the test's own and driven with
// real X events: xdotool's keys, and the close request a window manager sends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "support/files.h"
#include "support/process.h"
#include "support/xvfb.h"

// After gtest: the X11 headers define None, Bool and the like.
#include "support/x11.h"

namespace {

using namespace std::chrono_literals;
using support::Process;
using support::readFile;
using support::TempDir;

const char NORMAL_LOG[] = ">sdl.State.this()\r\n<sdl.State.this()\r\n";
// Generous: the sanitizer build draws a frame in a fraction of a second, not milliseconds.
const auto START_TIMEOUT = 60s;
const auto END_TIMEOUT = 60s;

// A copy of the program in a directory of its own: "log.txt" goes next to it.
class Installed {
  public:
    Installed() {
        std::filesystem::copy_file(ZARVO_BINARY, binary());
        std::filesystem::permissions(binary(), std::filesystem::perms::owner_all);
    }
    std::string dir() const { return dir_.path(); }
    std::string binary() const { return dir_.file("zarvo"); }
    std::string log() const { return dir_.file("log.txt"); }

  private:
    TempDir dir_;
};

void xdotool(const support::Xvfb& xvfb, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/usr/bin/env", "xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    Process p({argv, "", {{"DISPLAY", xvfb.display()}}});
    ASSERT_TRUE(p.waitFor(20s));
    ASSERT_EQ(p.exitCode(), 0) << p.err();
}

class ZarvoEndToEnd : public testing::Test {
  protected:
    // Starts the program on the test's display and waits for its window.
    void start(std::vector<std::string> argv, const std::string& cwd = "",
               std::vector<std::pair<std::string, std::optional<std::string>>> env = {}) {
        env.emplace_back("DISPLAY", xvfb_.display());
        process_.emplace(Process::Options{std::move(argv), cwd, std::move(env)});
        std::optional<Window> w = x_.findWindow("Zarvo", START_TIMEOUT);
        ASSERT_TRUE(w) << "no window; stderr: " << (process_->waitFor(0ms) ? process_->err() : "");
        window_ = *w;
    }

    void startInstalled() { start({installed_.binary()}); }

    void expectStillRunning() {
        // Several frames' time.
        std::this_thread::sleep_for(1s);
        EXPECT_TRUE(process_->running());
    }

    void expectNormalEnd() {
        ASSERT_TRUE(process_->waitFor(END_TIMEOUT)) << "the program is still running";
        EXPECT_EQ(process_->signal(), 0);
        EXPECT_EQ(process_->exitCode(), 0) << process_->err();
        EXPECT_EQ(process_->err(), "");
    }

    support::Xvfb xvfb_;
    support::XConnection x_{xvfb_.display()};
    Installed installed_;
    std::optional<Process> process_;
    Window window_ = 0;
};

TEST_F(ZarvoEndToEnd, ReleasingEscapeEndsTheProgramPressingItDoesNot) {
    support::writeFile(installed_.log(), "whatever an earlier run left, and more than that\n");
    startInstalled();
    xdotool(xvfb_, {"windowfocus", "--sync", std::to_string(window_)});
    xdotool(xvfb_, {"keydown", "Escape"});
    expectStillRunning();
    xdotool(xvfb_, {"keyup", "Escape"});
    expectNormalEnd();
    EXPECT_EQ(process_->out(), "");
    EXPECT_EQ(readFile(installed_.log()), NORMAL_LOG);
}

TEST_F(ZarvoEndToEnd, OtherKeysAndTheMouseDoNotEndIt) {
    startInstalled();
    xdotool(xvfb_, {"windowfocus", "--sync", std::to_string(window_)});
    xdotool(xvfb_, {"key", "q", "Return", "space", "ctrl+c", "alt+F4"});
    xdotool(xvfb_, {"mousemove", "--window", std::to_string(window_), "100", "40", "click", "1"});
    expectStillRunning();
    xdotool(xvfb_, {"key", "Escape"});
    expectNormalEnd();
}

TEST_F(ZarvoEndToEnd, ClosingTheWindowEndsTheProgram) {
    startInstalled();
    expectStillRunning();
    x_.sendDeleteWindow(window_);
    expectNormalEnd();
    EXPECT_EQ(process_->out(), "");
    EXPECT_EQ(readFile(installed_.log()), NORMAL_LOG);
}

TEST_F(ZarvoEndToEnd, UncreatableLogIsReportedOnceAndTheProgramRunsOn) {
    std::filesystem::create_directory(installed_.log());
    startInstalled();
    expectStillRunning();
    x_.sendDeleteWindow(window_);
    expectNormalEnd();
    EXPECT_EQ(process_->out(), "Cannot open or create file 'log.txt'\n");
    EXPECT_TRUE(std::filesystem::is_empty(installed_.log()));
}

// However it is started, the program finds its own directory and writes its log there, not in
// the directory it was started from.
TEST_F(ZarvoEndToEnd, StartsFromItsOwnDirectory) {
    start({"./zarvo"}, installed_.dir());
    x_.sendDeleteWindow(window_);
    expectNormalEnd();
    EXPECT_EQ(readFile(installed_.log()), NORMAL_LOG);
}

TEST_F(ZarvoEndToEnd, StartsByAbsolutePathFromElsewhere) {
    TempDir elsewhere;
    start({installed_.binary()}, elsewhere.path());
    x_.sendDeleteWindow(window_);
    expectNormalEnd();
    EXPECT_EQ(readFile(installed_.log()), NORMAL_LOG);
    EXPECT_FALSE(std::filesystem::exists(elsewhere.file("log.txt")));
}

TEST_F(ZarvoEndToEnd, StartsThroughPath) {
    TempDir elsewhere;
    // The shell finds it on PATH and hands it its bare name as the first argument.
    const char* path = std::getenv("PATH");
    start({"/bin/sh", "-c", "exec zarvo"}, elsewhere.path(),
          {{"PATH", installed_.dir() + ":" + (path != nullptr ? path : "/usr/bin:/bin")}});
    x_.sendDeleteWindow(window_);
    expectNormalEnd();
    EXPECT_EQ(readFile(installed_.log()), NORMAL_LOG);
    EXPECT_FALSE(std::filesystem::exists(elsewhere.file("log.txt")));
}

// Without an X display, Debian's SDL falls back to its text-mode video driver, which has no
// OpenGL. TERM is set: that driver needs a terminal type, as every console has.
TEST(ZarvoWithoutDisplay, ReportsSDLsErrorAndEndsWithStatus1) {
    Installed installed;
    Process p({{installed.binary()}, "", {{"DISPLAY", std::nullopt}, {"TERM", "xterm"}}});
    ASSERT_TRUE(p.waitFor(END_TIMEOUT));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(p.err(), "Error: Unable to create screen surface : OpenGL not available\n");
    // SDL had started: the log holds both lines of its start.
    EXPECT_EQ(readFile(installed.log()), NORMAL_LOG);
}

// Reads the terminal's side until the child has ended and closed it.
void drain(int master) {
    char buffer[4096];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 60000) <= 0) {
            return;
        }
        if (::read(master, buffer, sizeof buffer) <= 0) {
            return;
        }
    }
}

// The text-mode driver takes the terminal over (raw mode, alternate screen); the error exit
// shuts SDL down first, which hands the terminal back as it was.
TEST(ZarvoWithoutDisplay, LeavesTheTerminalAsItFoundIt) {
    Installed installed;
    TempDir results;
    const std::string script = "stty -g > '" + results.file("before") + "'; '" +
                               installed.binary() + "' 2> '" + results.file("err") +
                               "'; echo $? > '" + results.file("status") + "'; stty -g > '" +
                               results.file("after") + "'";
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::unsetenv("DISPLAY");
        ::setenv("TERM", "xterm", 1);
        ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    drain(master);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(master);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(readFile(results.file("status")), "1\n");
    EXPECT_EQ(readFile(results.file("err")),
              "Error: Unable to create screen surface : OpenGL not available\n");
    const std::string before = readFile(results.file("before"));
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(readFile(results.file("after")), before);
}

}  // namespace
