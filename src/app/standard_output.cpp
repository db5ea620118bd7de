#include "app/standard_output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "files/retry_interrupted.hpp"

namespace wordlark {

StandardOutputBuffer::StandardOutputBuffer() {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

std::optional<int> StandardOutputBuffer::finish() {
    writeWaiting();
    return error_;
}

StandardOutputBuffer::int_type StandardOutputBuffer::overflow(int_type character) {
    writeWaiting();
    if (!traits_type::eq_int_type(character, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(character);
        pbump(1);
    }
    return traits_type::not_eof(character);
}

int StandardOutputBuffer::sync() {
    writeWaiting();
    return error_ ? -1 : 0;
}

void StandardOutputBuffer::writeWaiting() {
    std::string_view waiting(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    while (!error_ && !waiting.empty()) {
        const ssize_t written = retryInterrupted(
            [&] { return ::write(STDOUT_FILENO, waiting.data(), waiting.size()); });
        if (written < 0) {
            error_ = errno;
        } else {
            waiting.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

std::optional<int> closeStandardOutput(StandardOutputBuffer& verbs) {
    std::optional<int> error = verbs.finish();
    errno = 0;
    // A write that failed earlier and left nothing waiting is known by the stream's error flag
    // alone, whose errno is gone by now.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        error = error.value_or(errno != 0 ? errno : EIO);
    }
    errno = 0;
    // Any write to a descriptor closed from the start has failed already, so EBADF here only
    // says that there was none.
    if (std::fclose(stdout) != 0 && errno != EBADF) {
        error = error.value_or(errno);
    }
    return error;
}

}  // namespace wordlark
