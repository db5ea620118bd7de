#include "files/byte_writer.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/failure.hpp"
#include "files/file_buffer_size.hpp"
#include "files/retry_interrupted.hpp"

namespace wordlark {

namespace {

std::optional<Failure> writeAll(ByteWriter& writer, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = retryInterrupted(
            [&] { return write(writer.descriptor, bytes.data(), bytes.size()); });
        if (count < 0) {
            return failureOfError(errno);
        }
        writer.handedOver += static_cast<std::uint64_t>(count);
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return std::nullopt;
}

}  // namespace

void startWriting(ByteWriter& writer, int descriptor) {
    writer.descriptor = descriptor;
    writer.buffer.clear();
    writer.filled = 0;
    writer.handedOver = 0;
}

// The buffer grows with what waits in it, up to its full size: the many files that get a line or
// two (the asked list, the listing) then cost no more memory than those lines.
std::optional<Failure> writeBytes(ByteWriter& writer, std::string_view bytes) {
    if (bytes.size() > fileBufferSize - writer.filled) {
        if (const auto failure = flushBytes(writer)) {
            return failure;
        }
        if (bytes.size() >= fileBufferSize) {
            return writeAll(writer, bytes);
        }
    }
    if (writer.filled + bytes.size() > writer.buffer.size()) {
        writer.buffer.resize(
            std::min(fileBufferSize, std::max(2 * writer.buffer.size(), writer.filled + bytes.size())));
    }
    std::copy(bytes.begin(), bytes.end(), writer.buffer.begin() + static_cast<std::ptrdiff_t>(writer.filled));
    writer.filled += bytes.size();
    return std::nullopt;
}

std::optional<Failure> flushBytes(ByteWriter& writer) {
    const std::string_view pending(writer.buffer.data(), writer.filled);
    writer.filled = 0;
    return writeAll(writer, pending);
}

}  // namespace wordlark
