#pragma once
// The fast pace of skipLines: a run of plain lines gone past 64 bytes at a time (256 at a time
// while the lines are many and plain, with AVX2), each CR one line, at several times the speed
// of copying the file in.

#include <cstddef>
#include <cstdint>

namespace wordlark {

// How the bytes of a block are looked at: the widest vectors the processor has, or what every
// processor runs.
enum class BlockScan { portable, avx2 };

// Whether this processor can run `scan`.
bool canRun(BlockScan scan);
// The fastest scan this processor runs.
BlockScan fastestBlockScan();

struct PlainLines {
    std::uint64_t lines = 0;
    std::size_t end = 0;  // where the line after them starts
};

// Up to `most` lines from the line start `start` among the `filled` bytes at `bytes`, as long as
// every line in whole blocks ends in CR (or CR LF) and holds no NUL, no byte 26, no LF of its
// own and does not begin with `markStart`. Stops before a block that breaks that, near the end
// of the bytes (a byte must follow a CR, for its LF) and after 8 KiB without a CR, long before
// a line could grow past maxLineLength: those lines are left to the reading rules, and none may
// be gone past at all. Every scan gives the same answer.
PlainLines passPlainLines(const char* bytes, std::size_t filled, std::size_t start,
                          std::uint64_t most, char markStart,
                          BlockScan scan = fastestBlockScan());

}  // namespace wordlark
