#pragma once

#include <string>

namespace util {

// The process-wide writer of "log.txt": one line per message, ending in CR LF, nothing added.
// Created on first use and never destroyed, so nothing of it runs at exit.
class Logger {
  public:
    static Logger& instance();

    // Writes text and CR LF while the file is open; does nothing once opening it has failed.
    void log(const std::string& text);

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

  private:
    Logger();
    ~Logger();

    // Unbuffered: every message has reached the operating system when log() returns, so the
    // file is complete even when the process stops abruptly afterwards.
    int file_ = -1;
};

}  // namespace util
