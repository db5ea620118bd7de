#pragma once
// Standard output of the command line, and its end: as in the GNU tools, a write there that
// failed (a full disk, a closed descriptor, a reader gone) is an error of the command, so that a
// script never takes a cut output for a whole one.

#include <array>
#include <optional>
#include <streambuf>

namespace wordlark {

// What the verbs write, to descriptor 1 through a buffer of its own that keeps the error of the
// first write that failed. What comes after a failed write is dropped, never tried again.
class StandardOutputBuffer : public std::streambuf {
public:
    StandardOutputBuffer();
    StandardOutputBuffer(const StandardOutputBuffer&) = delete;
    StandardOutputBuffer& operator=(const StandardOutputBuffer&) = delete;

    // Writes what waits; the errno value of the first write that failed, if one did.
    std::optional<int> finish();

protected:
    int_type overflow(int_type character) override;
    int sync() override;

private:
    void writeWaiting();

    std::array<char, 1 << 16> buffer_{};
    std::optional<int> error_;
};

// Writes out the verbs' buffer and C's stdout (which the help and a test's percentage go
// through), then closes stdout; the errno value of the first write or close that failed. A
// descriptor 1 closed from the start is no failure when nothing was to be written there.
std::optional<int> closeStandardOutput(StandardOutputBuffer& verbs);

}  // namespace wordlark
