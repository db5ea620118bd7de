/*
 * Collects small writes in a buffer and passes them to a file descriptor in larger pieces.
 * startWriting must come first, and flushBytes last, since bytes left in the buffer are not
 * written otherwise. The descriptor is not closed here.
 */
#include "storage/byte_writer.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "storage/file_failures.hpp"
#include "storage/file_buffer_size.hpp"
#include "storage/retry_interrupted.hpp"

namespace wordlark {

namespace {

std::optional<Failure> writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count =
            retryInterrupted([&] { return write(descriptor, bytes.data(), bytes.size()); });
        if (count < 0) {
            return failureOfError(errno);
        }
        // write may take only part of the bytes, so the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return std::nullopt;
}

}  // namespace

void startWriting(ByteWriter& writer, int descriptor) {
    writer.descriptor = descriptor;
    writer.buffer.resize(fileBufferSize);
    writer.filled = 0;
}

std::optional<Failure> writeBytes(ByteWriter& writer, std::string_view bytes) {
    if (bytes.size() > writer.buffer.size() - writer.filled) {
        if (const auto failure = flushBytes(writer)) {
            return failure;
        }
        // The buffer has just been flushed, so writing past it keeps the bytes in order.
        if (bytes.size() >= writer.buffer.size()) {
            return writeAll(writer.descriptor, bytes);
        }
    }
    std::copy(bytes.begin(), bytes.end(), writer.buffer.begin() + static_cast<std::ptrdiff_t>(writer.filled));
    writer.filled += bytes.size();
    return std::nullopt;
}

std::optional<Failure> flushBytes(ByteWriter& writer) {
    const std::string_view pending(writer.buffer.data(), writer.filled);
    // Reset before writing: after a failure the pending bytes are given up, and a later flush does
    // not write them again.
    writer.filled = 0;
    return writeAll(writer.descriptor, pending);
}

}  // namespace wordlark
