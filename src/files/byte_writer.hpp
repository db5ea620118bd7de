#pragma once
// Writing a file through a buffer of its own, so that small writes cost no system call each.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "files/failure.hpp"

namespace wordlark {

struct ByteWriter {
    int descriptor = -1;
    std::vector<char> buffer;
    std::size_t filled = 0;
    // Bytes handed to the system so far: where a write that failed half way began, without
    // asking the system for the offset before every write.
    std::uint64_t handedOver = 0;
};

void startWriting(ByteWriter& writer, int descriptor);

// The failures are returned rather than stopping the program, so that the caller can clean up
// first. Bytes that could not be written are dropped, never tried again.
std::optional<Failure> writeBytes(ByteWriter& writer, std::string_view bytes);
std::optional<Failure> flushBytes(ByteWriter& writer);

}  // namespace wordlark
