#pragma once
// The second half of a large file's count, gone through on a thread of its own while the caller
// counts the first: the plain lines from a line start near the middle of the file on, told to
// an observer of their own. Whether that place is a line start at all, only the caller's count
// can tell when it gets there; if it is not, the run is simply dropped.

#include <atomic>
#include <cstdint>
#include <exception>
#include <optional>
#include <source_location>
#include <string>
#include <thread>

#include "tst/tst_format.hpp"

namespace wordlark {

struct PlainRun {
    std::uint64_t lines = 0;  // gone past from the run's start, every one an entry line
    std::uint64_t end = 0;    // where the line after them starts
};

// The place after the first CR (and the LF right after it) at or after `offset` within the
// next 64 KiB of the file: where a line starts, unless the lines before make it part of one.
// None when there is no such CR, or the file cannot be read there.
std::optional<std::uint64_t> lineStartAfter(int descriptor, std::uint64_t offset);

class PlainRunAhead {
public:
    // Goes past the plain lines of `descriptor` from `start` on, as skipLines would, telling
    // `beforeLines` about them as a count does, with lines and entries counted from `start`.
    // Stops before the first line that may need the reading rules (or begins with
    // `markStart`), at the end of the file, or when this is destroyed. The descriptor must stay
    // open until then; `fileName` is for the failures. Throws std::system_error when no thread
    // can be started.
    PlainRunAhead(int descriptor, std::string fileName, std::uint64_t start, char markStart,
                  LineStartObserver beforeLines);
    // Stops the run where it is and waits for its thread.
    ~PlainRunAhead();
    PlainRunAhead(const PlainRunAhead&) = delete;
    PlainRunAhead& operator=(const PlainRunAhead&) = delete;

    std::uint64_t start() const { return start_; }
    // Waits for the run to end; a failure to read the file is thrown here, with the place
    // `where`.
    PlainRun finish(const std::source_location& where);

private:
    std::string fileName_;
    std::uint64_t start_;
    char markStart_;
    LineStartObserver beforeLines_;
    PlainRun run_;
    int readError_ = 0;  // errno of a read that failed
    std::exception_ptr failure_;  // anything else that ended the run
    std::atomic<bool> stopping_{false};
    std::thread thread_;

    void go(int descriptor);
};

}  // namespace wordlark
