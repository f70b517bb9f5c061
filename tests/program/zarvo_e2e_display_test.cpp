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
#include <utility>
#include <vector>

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

const char NO_VIDEO[] = "Error: Unable to initialize SDL subsystem.\n";
const char NO_OPENGL[] = "Error: Unable to create screen surface : OpenGL not available\n";

// Without an X display, SDL left to itself would fall back to a text-mode video driver, which has
// no OpenGL and takes the terminal over (or, with TERM unset, ends the process itself). The
// program asks for X11 unless the user names a driver, so the start fails with SDL's error.
TEST(ZarvoWithoutDisplay, ReportsSDLsErrorAndEndsWithStatus1) {
    using Env = std::vector<std::pair<std::string, std::optional<std::string>>>;
    struct Case {
        const char* name;
        Env env;
        const char* err;
        const char* log;
    };
    const std::string startedOnly = ">sdl.State.this()\r\n";
    const Case cases[] = {
        {"TERM unset", {{"TERM", std::nullopt}}, NO_VIDEO, startedOnly.c_str()},
        {"TERM set", {{"TERM", "xterm"}}, NO_VIDEO, startedOnly.c_str()},
        {"a display that does not answer",
         {{"DISPLAY", ":4093"}, {"TERM", "xterm"}},
         NO_VIDEO,
         startedOnly.c_str()},
        // The user's choice is kept: SDL starts on the dummy driver, which has no OpenGL.
        {"the user's driver",
         {{"SDL_VIDEODRIVER", "dummy"}, {"TERM", "xterm"}},
         NO_OPENGL,
         NORMAL_LOG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installed installed;
        Env env = {{"DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
        env.insert(env.end(), c.env.begin(), c.env.end());
        Process p({{installed.binary()}, "", env});
        ASSERT_TRUE(p.waitFor(END_TIMEOUT));
        EXPECT_EQ(p.signal(), 0);
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_EQ(p.err(), c.err);
        EXPECT_EQ(p.out(), "");
        EXPECT_EQ(readFile(installed.log()), c.log);
    }
}

// Reads the terminal's side until the child has ended and closed it; returns what was written
// to the terminal.
std::string drainAll(int master) {
    std::string written;
    char buffer[4096];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 60000) <= 0) {
            return written;
        }
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) {
            return written;
        }
        written.append(buffer, static_cast<std::size_t>(n));
    }
}

// Started from a terminal without a display, the program writes nothing to it (standard output
// is the terminal here) and leaves its settings as they were, with TERM set or not.
TEST(ZarvoWithoutDisplay, LeavesTheTerminalAsItFoundIt) {
    const std::optional<std::string> terms[] = {std::nullopt, "xterm"};
    for (const std::optional<std::string>& term : terms) {
        SCOPED_TRACE(term.value_or("TERM unset"));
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
            ::unsetenv("SDL_VIDEODRIVER");
            if (term) {
                ::setenv("TERM", term->c_str(), 1);
            } else {
                ::unsetenv("TERM");
            }
            ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const std::string written = drainAll(master);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(master);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(written, "");
        EXPECT_EQ(readFile(results.file("status")), "1\n");
        EXPECT_EQ(readFile(results.file("err")), NO_VIDEO);
        const std::string before = readFile(results.file("before"));
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(readFile(results.file("after")), before);
    }
}

}  // namespace
