#pragma once
// Sparse test files: data written with pwrite(2) around holes that are never written, beside the
// same bytes written out densely, for the tests and benchmarks of reading past holes.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wordlark::testing {

// Holes begin and end on multiples of this, the block of every usual file system: a hole meant
// to start right after a byte then starts there, not at the next block.
inline constexpr std::uint64_t holeGrain = 4096;

class SparseShape {
public:
    // Bytes right after what the shape holds so far.
    SparseShape& data(std::string_view bytes) {
        parts_.push_back({std::string(bytes), 0});
        size_ += bytes.size();
        return *this;
    }

    // `tail` so that it ends on a multiple of holeGrain, after a line of filler ended by
    // `lineEnd`: the hole that follows starts right after the tail's last byte.
    // The filler line begins with `fillerStart`: a header line ("VOL ") is no entry to any verb.
    SparseShape& dataToGrain(std::string_view tail, std::string_view lineEnd = "\r\n",
                             std::string_view fillerStart = "F ") {
        const std::uint64_t least = size_ + tail.size() + lineEnd.size() + fillerStart.size() + 2;
        const std::uint64_t end = (least + holeGrain - 1) / holeGrain * holeGrain;
        const std::size_t filler = end - size_ - tail.size() - lineEnd.size();
        return data(std::string(fillerStart) + std::string(filler - fillerStart.size(), 'f') +
                    std::string(lineEnd) + std::string(tail));
    }

    // A hole of `length` bytes, a multiple of holeGrain, where the shape ends so far (which
    // must be a multiple of it too).
    SparseShape& hole(std::uint64_t length) {
        if (size_ % holeGrain != 0 || length % holeGrain != 0 || length == 0) {
            throw std::logic_error("a hole off the grain of the file system's blocks");
        }
        parts_.push_back({std::string(), length});
        size_ += length;
        return *this;
    }

    std::uint64_t size() const { return size_; }

    // The bytes of the file, every hole written out as its NULs; the first `most` of them.
    std::string denseBytes(std::uint64_t most = std::numeric_limits<std::uint64_t>::max()) const {
        return bytesWithHolesAs([](std::uint64_t n) { return n; }, most);
    }
    // The same with every hole as a single NUL, which the reading rules of test files read
    // alike: each NUL is dropped, and it keeps a CR and an LF on either side of it apart.
    std::string compactBytes() const {
        return bytesWithHolesAs([](std::uint64_t) { return std::uint64_t{1}; },
                                std::numeric_limits<std::uint64_t>::max());
    }

    // Makes the file `name` with its holes never written. False when the file system of the
    // directory does not tell the holes from data (lseek(2) finds data at a hole's start), so
    // that a reader could not skip them there.
    bool writeSparse(const std::string& name) const {
        const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (descriptor < 0) {
            throw std::runtime_error("cannot create " + name);
        }
        bool written = true;
        std::uint64_t offset = 0;
        for (const Part& part : parts_) {
            if (part.holeLength == 0 &&
                pwrite(descriptor, part.bytes.data(), part.bytes.size(),
                       static_cast<off_t>(offset)) != static_cast<ssize_t>(part.bytes.size())) {
                written = false;
            }
            offset += part.holeLength + part.bytes.size();
        }
        written = written && ftruncate(descriptor, static_cast<off_t>(size_)) == 0;
        const bool holesTold = written && holesAreTold(descriptor);
        close(descriptor);
        if (!written) {
            throw std::runtime_error("cannot write " + name);
        }
        return holesTold;
    }

private:
    struct Part {
        std::string bytes;
        std::uint64_t holeLength = 0;  // a hole instead of bytes
    };

    template <typename HoleBytes>
    std::string bytesWithHolesAs(HoleBytes holeBytes, std::uint64_t most) const {
        std::string bytes;
        for (const Part& part : parts_) {
            const std::uint64_t room = most - bytes.size();
            if (room == 0) {
                break;
            }
            if (part.holeLength == 0) {
                bytes += std::string_view(part.bytes).substr(0, room);
            } else {
                bytes.append(std::min(holeBytes(part.holeLength), room), '\0');
            }
        }
        return bytes;
    }

    bool holesAreTold(int descriptor) const {
        std::uint64_t offset = 0;
        for (const Part& part : parts_) {
            if (part.holeLength > 0) {
                const off_t data = lseek(descriptor, static_cast<off_t>(offset), SEEK_DATA);
                const auto end = static_cast<off_t>(offset + part.holeLength);
                if (data >= 0 ? data < end : errno != ENXIO) {
                    return false;
                }
            }
            offset += part.holeLength + part.bytes.size();
        }
        return true;
    }

    std::vector<Part> parts_;
    std::uint64_t size_ = 0;
};

struct SparseCase {
    std::string what;
    SparseShape shape;
};

// The shapes a hole can take in a test file, each with holes shorter and longer than the pieces
// a reader reads (fileBufferSize, passBufferSize), at every kind of place in and between lines.
inline std::vector<SparseCase> sparseCases() {
    constexpr std::uint64_t small = holeGrain;
    constexpr std::uint64_t large = 80 * holeGrain;  // longer than a pass's piece
    const std::string entries = "001 a\x01" "b\r\n002 c\x01" "d\r\n003 e\x01" "f";
    std::vector<SparseCase> cases;
    const auto add = [&cases](std::string what, SparseShape shape) {
        cases.push_back({std::move(what), std::move(shape)});
    };
    add("a hole at the start", SparseShape().hole(large).data("VOL T\r\n" + entries));
    add("a hole in the middle of a line",
        SparseShape().data("VOL T\r\n").dataToGrain("001 the qu").hole(small)
            .data("estion\x01" "answer\r\n" + entries));
    add("a long hole in the middle of a line",
        SparseShape().dataToGrain("VOL T\r\n001 the qu").hole(large)
            .data("estion\x01" "answer\r\n" + entries));
    add("a hole between lines",
        SparseShape().dataToGrain("VOL T\r\n001 a\x01" "b\r\n").hole(large).data(entries));
    add("a hole at the end", SparseShape().dataToGrain("VOL T\r\n" + entries + "\r\n").hole(large));
    add("a hole at the end of an unended line",
        SparseShape().dataToGrain("VOL T\r\n" + entries).hole(small));
    add("data and holes in turn",
        SparseShape().dataToGrain("VOL T\r\n001 a").hole(small).dataToGrain("\x01" "b\r\n002 c")
            .hole(large).dataToGrain("\x01" "d\r\n").hole(small)
            .dataToGrain("003 e\x01" "f\r\n").hole(large).data("004 g\x01" "h"));
    add("a hole right after a CR, before its LF",
        SparseShape().dataToGrain("VOL T\r\n001 a\x01" "b\r").hole(small)
            .data("\n002 c\x01" "d\r\n"));
    add("a long hole right after a CR, before its LF",
        SparseShape().dataToGrain("VOL T\r\n001 a\x01" "b\r").hole(large)
            .data("\n002 c\x01" "d\r\n"));
    add("a hole after an LF inside a line, before a CR",
        SparseShape().dataToGrain("VOL T\r\n001 a\n").hole(small).data("\rb\x01" "c\r\n002 d"));
    add("a hole before a header line",
        SparseShape().dataToGrain("VOL T\r\n001 a\x01" "b\r\n").hole(large)
            .data("VOL U\r\n002 c\x01" "d"));
    add("a byte 26 after a hole",
        SparseShape().dataToGrain("VOL T\r\n001 a\x01" "b\r\n").hole(small)
            .data("\x1A" "002 c\x01" "d\r\n"));
    add("a hole in an overlong line",
        SparseShape().dataToGrain("VOL T\r\n001 " + std::string(30'000, 'x')).hole(large)
            .data(std::string(5'000, 'y') + "\r\n002 c\x01" "d"));
    add("only a hole", SparseShape().hole(large));
    // The lines of a file without any CR are ended by LF: whether there is one is looked for
    // past the holes.
    add("holes in a file of LF-ended lines",
        SparseShape().dataToGrain("VOL T\n001 a\x01" "b\n", "\n").hole(large)
            .dataToGrain("002 c\x01" "d\n", "\n").hole(small).data("003 e\x01" "f\n"));
    add("the only CR after a hole",
        SparseShape().dataToGrain("VOL T\n001 a\x01" "b\n", "\n").hole(large)
            .data("002 c\x01" "d\r\n003 e\x01" "f\n"));
    return cases;
}

// Test files of a tebibyte of which a few lines are data, as ftruncate(2) makes them at no cost
// on ext4 or tmpfs: read byte for byte, the holes alone would take hours.
inline constexpr std::uint64_t tebibyte = std::uint64_t{1} << 40;

inline std::vector<SparseCase> tebibyteCases() {
    const std::uint64_t half = tebibyte / 2;
    std::vector<SparseCase> cases;
    SparseShape entries;
    entries.dataToGrain("VOL Sparse\r\n001 a\x01" "b\r\n002 c").hole(half)
        .dataToGrain("\x01" "d\r\n003 e\x01" "f\r\n");
    entries.hole(tebibyte - entries.size()).data("004 g\x01" "h\r\n");
    cases.push_back({"entries between holes", entries});
    SparseShape lineFeeds;
    lineFeeds.dataToGrain("VOL Sparse\n001 a\x01" "b\n", "\n").hole(half)
        .data("002 c\x01" "d\r\n003 e\x01" "f\n");
    lineFeeds.dataToGrain("", "\n").hole(tebibyte - lineFeeds.size());
    cases.push_back({"LF-ended lines with a CR after a hole, then a hole to the end", lineFeeds});
    return cases;
}

}  // namespace wordlark::testing
