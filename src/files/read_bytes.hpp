#pragma once
// The memory a file is read into. The kernel copies into memory that begins on a cache line
// several times faster than into memory that does not (five times, on the machine where this
// was measured, for a large read: 6.7 against 33 ms for 86 MB), and malloc promises only 16
// bytes, so every read buffer begins on a 64-byte boundary.

#include <cstddef>
#include <memory>
#include <new>

namespace wordlark {

inline constexpr std::align_val_t readBytesAlignment{64};

struct AlignedBytesDelete {
    void operator()(char* bytes) const { ::operator delete[](bytes, readBytesAlignment); }
};

using ReadBytes = std::unique_ptr<char[], AlignedBytesDelete>;

// Left uninitialised: a read fills what is used.
inline ReadBytes makeReadBytes(std::size_t size) {
    return ReadBytes(static_cast<char*>(::operator new[](size, readBytesAlignment)));
}

}  // namespace wordlark
