#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"

namespace support {

// A child process started with exec, its standard output and error captured in files and its
// standard input read from /dev/null.
class Process {
  public:
    struct Options {
        std::vector<std::string> argv;  // argv[0] is also the file executed
        std::string cwd;                // empty: the test's current directory
        // Variables to set (a value) or remove (nullopt) in a copy of the test's environment.
        std::vector<std::pair<std::string, std::optional<std::string>>> env;
    };

    explicit Process(const Options& options);
    // Kills a child that is still running.
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    // True once the child has ended; waits at most timeout for it.
    bool waitFor(std::chrono::milliseconds timeout);
    bool running();

    // After the child has ended: its exit code, or -1 when a signal ended it.
    int exitCode() const { return exitCode_; }
    int signal() const { return signal_; }
    std::string out() const { return readFile(files_.file("stdout")); }
    std::string err() const { return readFile(files_.file("stderr")); }

  private:
    void reap(int status);

    TempDir files_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int exitCode_ = -1;
    int signal_ = 0;
};

}  // namespace support
