#pragma once
// Reads a FIFO on a thread of its own while a program writes into it. The read end is open
// before the program starts, so that the program's open for writing finds a reader at once, and
// it never blocks, so that a program that never opens the FIFO cannot hang the test.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

namespace wordlark::testing {

class FifoReader {
public:
    explicit FifoReader(const std::filesystem::path& fifo)
        : descriptor_(open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
        if (descriptor_ < 0) {
            throw std::runtime_error("cannot open the FIFO " + fifo.string());
        }
        thread_ = std::thread([this] { read(); });
    }
    ~FifoReader() {
        writerEnded_ = true;
        thread_.join();
        close(descriptor_);
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    // What arrived: call it once the writing program has ended.
    std::string bytesAfterTheWriterEnded() {
        writerEnded_ = true;
        thread_.join();
        thread_ = std::thread([] {});
        return bytes_;
    }

private:
    // Reads until a writer has come and gone (end of file), or, once the writer has ended without
    // that, takes what is left.
    void read() {
        for (;;) {
            pollfd watched{descriptor_, POLLIN, 0};
            const int ready = poll(&watched, 1, 50);
            if (ready > 0) {
                if (!take()) {
                    return;
                }
            } else if (writerEnded_) {
                while (take()) {
                }
                return;
            }
        }
    }

    // False at the end of the file, or when nothing is there now.
    bool take() {
        std::array<char, 4096> piece{};
        const ssize_t count = ::read(descriptor_, piece.data(), piece.size());
        if (count > 0) {
            bytes_.append(piece.data(), static_cast<std::size_t>(count));
            return true;
        }
        return count < 0 && errno == EINTR;
    }

    int descriptor_;
    std::atomic<bool> writerEnded_{false};
    std::string bytes_;
    std::thread thread_;
};

}  // namespace wordlark::testing
