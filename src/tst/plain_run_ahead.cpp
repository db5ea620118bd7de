/*
 * Goes past plain lines on a second thread, from a given offset on. While the thread runs, only go
 * writes the result, the errno and the exception; finish joins it before reading them, so the join
 * is all the synchronisation those fields need. Without finish, the destructor raises the stop
 * flag and joins, and any failure is dropped.
 */
#include "tst/plain_run_ahead.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/failure.hpp"
#include "files/file_buffer_size.hpp"
#include "files/held_signals.hpp"
#include "files/line_bytes.hpp"
#include "files/plain_lines.hpp"
#include "files/read_bytes.hpp"
#include "files/retry_interrupted.hpp"

namespace wordlark {

namespace {

using namespace lineBytes;

constexpr std::size_t lookAhead = 64 * 1024;

// pread leaves the descriptor's file position alone, so this thread does not move other reads on
// the same descriptor.
ssize_t readAt(int descriptor, char* bytes, std::size_t size, std::uint64_t offset) {
    return retryInterrupted(
        [&] { return pread(descriptor, bytes, size, static_cast<off_t>(offset)); });
}

}  // namespace

std::optional<std::uint64_t> lineStartAfter(int descriptor, std::uint64_t offset) {
    const ReadBytes bytes = makeReadBytes(lookAhead);
    const ssize_t count = readAt(descriptor, bytes.get(), lookAhead, offset);
    const char* const begin = bytes.get();
    // A failed read gives -1, taken here as no bytes at all, so it ends in nullopt below.
    const char* const end = begin + std::max<ssize_t>(count, 0);
    const char* const lineEnd = std::find(begin, end, carriageReturn);
    // The byte after the CR is needed too, for its LF.
    if (end - lineEnd < 2) {
        return std::nullopt;
    }
    // With "ab", CR, LF, "cd" read at offset 100, the CR is at index 2 and the result is 104;
    // without the LF it would be 103.
    const char* const start = lineEnd[1] == lineFeed ? lineEnd + 2 : lineEnd + 1;
    return offset + static_cast<std::uint64_t>(start - begin);
}

PlainRunAhead::PlainRunAhead(int descriptor, std::string fileName, std::uint64_t start,
                             char markStart, LineStartObserver beforeLines)
    : fileName_(std::move(fileName)),
      start_(start),
      markStart_(markStart),
      beforeLines_(std::move(beforeLines)) {
    // Signals go to the threads that wait for them: the new thread starts with every signal
    // blocked, and this one's are as before once it has started.
    const SignalsHeld blocked(HeldSignals::all);
    thread_ = std::thread([this, descriptor] { go(descriptor); });
}

PlainRunAhead::~PlainRunAhead() {
    stopping_.store(true, std::memory_order_relaxed);
    if (thread_.joinable()) {
        thread_.join();
    }
}

// For one call only: joining a thread that was already joined throws std::system_error.
PlainRun PlainRunAhead::finish(const std::source_location& where) {
    thread_.join();
    if (failure_) {
        std::rethrow_exception(failure_);
    }
    if (readError_ != 0) {
        throw StorageError(failureOfError(readError_), fileName_, where);
    }
    return run_;
}

void PlainRunAhead::go(int descriptor) {
    try {
        const ReadBytes buffer = makeReadBytes(passBufferSize);
        std::uint64_t bufferOffset = start_;
        std::size_t filled = 0;
        std::size_t position = 0;
        std::uint64_t lines = 0;
        std::uint64_t untold = 0;  // lines to go by before the observer is told again
        bool justRead = false;
        while (!stopping_.load(std::memory_order_relaxed)) {
            // `untold` outlasts a refill of the buffer, so the observer is not told twice of the
            // same line start. It runs on this thread, not the caller's.
            if (untold == 0) {
                untold = beforeLines_(bufferOffset + position, static_cast<int>(lines));
            }
            const PlainLines plain =
                passPlainLines(buffer.get(), filled, position, untold, markStart_);
            if (plain.lines > 0) {
                lines += plain.lines;
                untold -= plain.lines;
                position = plain.end;
                justRead = false;
                continue;
            }
            // Bytes just read that the pace cannot go into need the rules: the run ends there.
            if (justRead) {
                break;
            }
            // A line cut by the buffer's end is read again from its start: with 1000 bytes filled
            // and `position` at 900, the next read begins 900 bytes further on. At the end of the
            // file it brings nothing, and the next round breaks out on `justRead`.
            bufferOffset += position;
            position = 0;
            const ssize_t count = readAt(descriptor, buffer.get(), passBufferSize, bufferOffset);
            if (count < 0) {
                // errno belongs to each thread, so its value is kept for finish to throw on the
                // caller's.
                readError_ = errno;
                break;
            }
            filled = static_cast<std::size_t>(count);
            justRead = true;
        }
        run_ = {lines, bufferOffset + position};
    } catch (...) {
        // An exception leaving a thread's function would end the program, so it is carried over to
        // finish.
        failure_ = std::current_exception();
    }
}

}  // namespace wordlark
