#include "files/plain_lines.hpp"

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <iterator>

#include "files/line_bytes.hpp"
#include "files/line_reader.hpp"

namespace wordlark {

namespace {

using namespace lineBytes;

// The bytes looked at together: one bit of a mask each.
constexpr std::size_t blockSize = 64;

struct BlockLook {
    std::uint64_t carriageReturns = 0;  // bit i for byte i of the block
    // A byte that may need the reading rules: a NUL, a byte 26, the mark's first character or
    // an LF not right after a CR. Rare in test files, so the exact look is left for those.
    bool mayNeedRules = false;
};

// Blocks looked at together while lines are many and plain: one decision for the four of them,
// and the exact look at each only for the chunk where the lines wanted end or a block is odd.
constexpr std::size_t chunkSize = 4 * blockSize;

struct ChunkLook {
    std::uint64_t lineEnds = 0;  // CRs in the chunk
    bool mayNeedRules = false;   // as for a block: some block of the chunk may
};

// The exact look at a block that may need the rules, with the byte before it readable: the
// mark's first character needs them only at a line start.
bool needsRules(const char* bytes, char markStart) {
    for (std::size_t i = 0; i < blockSize; ++i) {
        const char byte = bytes[i];
        const char before = *(bytes + i - 1);
        if (byte == nul || byte == endOfData || (byte == lineFeed && before != carriageReturn) ||
            (byte == markStart && (before == carriageReturn || before == lineFeed))) {
            return true;
        }
    }
    return false;
}

#if defined(__SSE2__)
// Sixteen bytes at a time, beside the sixteen that start a byte earlier: the byte before each.
struct PortableScan {
    char markStart;

    BlockLook look(const char* bytes) const {
        const __m128i carriageReturns = _mm_set1_epi8(carriageReturn);
        __m128i odd = _mm_setzero_si128();
        std::uint64_t lineEnds = 0;
        for (std::size_t part = 0; part < blockSize; part += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + part));
            const __m128i before =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + part - 1));
            const __m128i isCarriageReturn = _mm_cmpeq_epi8(here, carriageReturns);
            lineEnds |=
                std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(isCarriageReturn))}
                << part;
            const __m128i loneLineFeeds =
                _mm_andnot_si128(_mm_cmpeq_epi8(before, carriageReturns),
                                 _mm_cmpeq_epi8(here, _mm_set1_epi8(lineFeed)));
            const __m128i nulsAndEnds =
                _mm_or_si128(_mm_cmpeq_epi8(here, _mm_setzero_si128()),
                             _mm_cmpeq_epi8(here, _mm_set1_epi8(endOfData)));
            odd = _mm_or_si128(odd, _mm_or_si128(_mm_or_si128(loneLineFeeds, nulsAndEnds),
                                                 _mm_cmpeq_epi8(here, _mm_set1_epi8(markStart))));
        }
        return {lineEnds, _mm_movemask_epi8(odd) != 0};
    }
};
#else
struct PortableScan {
    char markStart;

    BlockLook look(const char* bytes) const {
        BlockLook look;
        for (std::size_t i = 0; i < blockSize; ++i) {
            const char byte = bytes[i];
            look.carriageReturns |= std::uint64_t{byte == carriageReturn} << i;
            look.mayNeedRules = look.mayNeedRules || byte == nul || byte == endOfData ||
                                byte == markStart ||
                                (byte == lineFeed && *(bytes + i - 1) != carriageReturn);
        }
        return look;
    }
};
#endif

#if defined(__x86_64__)
// Thirty-two bytes at a time, and NUL, byte 26 and the mark found by one table look-up (a byte
// equal to the entry of its low four bits) when the mark fits in the table: a fraction of the
// work of the portable scan for each block.
template <bool markInTable>
struct Avx2Scan {
    char markStart;
    __m128i specials;  // by the low four bits: the one byte of them that may need the rules

    // The LFs and CRs leave the registers as bit masks, so that an LF alone is found from the
    // masks and the byte before the block instead of a second load of each part a byte back.
    [[gnu::target("avx2")]] BlockLook look(const char* bytes) const {
        const __m256i table = _mm256_broadcastsi128_si256(specials);
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
        const std::uint64_t lineEnds = maskOf(low, high, carriageReturn);
        const std::uint64_t lineFeeds = maskOf(low, high, lineFeed);
        __m256i special = _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, low), low),
                                          _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, high), high));
        if constexpr (!markInTable) {
            const __m256i mark = _mm256_set1_epi8(markStart);
            special = _mm256_or_si256(special, _mm256_or_si256(_mm256_cmpeq_epi8(low, mark),
                                                               _mm256_cmpeq_epi8(high, mark)));
        }
        const std::uint64_t afterCarriageReturn =
            lineEnds << 1 | std::uint64_t{bytes[-1] == carriageReturn};
        return {lineEnds, (lineFeeds & ~afterCarriageReturn) != 0 ||
                              _mm256_testz_si256(special, special) == 0};
    }

    // The whole chunk without a mask: the CRs counted in the registers and every odd byte
    // gathered into one, an LF alone found against the load a byte back (the byte before the
    // chunk is readable, as the one before a block is).
    [[gnu::target("avx2")]] ChunkLook lookAtChunk(const char* bytes) const {
        const __m256i table = _mm256_broadcastsi128_si256(specials);
        const __m256i carriageReturns = _mm256_set1_epi8(carriageReturn);
        const __m256i lineFeeds = _mm256_set1_epi8(lineFeed);
        // The CRs are counted among the bytes a place back, which the LFs are checked against
        // anyway: the count is of the chunk moved back by one byte until it is set right below.
        __m256i counts = _mm256_setzero_si256();  // per byte lane, at most one a part
        __m256i odd = _mm256_setzero_si256();
        // Unrolled, the loop runs out of registers and spills: slower.
        #pragma GCC unroll 1
        for (std::size_t part = 0; part < chunkSize; part += 32) {
            const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + part));
            const __m256i before =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + part - 1));
            const __m256i afterCarriageReturn = _mm256_cmpeq_epi8(before, carriageReturns);
            counts = _mm256_sub_epi8(counts, afterCarriageReturn);
            const __m256i loneLineFeeds =
                _mm256_andnot_si256(afterCarriageReturn, _mm256_cmpeq_epi8(here, lineFeeds));
            __m256i special = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, here), here);
            if constexpr (!markInTable) {
                special = _mm256_or_si256(special,
                                          _mm256_cmpeq_epi8(here, _mm256_set1_epi8(markStart)));
            }
            odd = _mm256_or_si256(odd, _mm256_or_si256(loneLineFeeds, special));
        }
        const __m256i sums = _mm256_sad_epu8(counts, _mm256_setzero_si256());
        const __m128i halves =
            _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
        const auto lineEnds = static_cast<std::uint64_t>(_mm_cvtsi128_si64(halves)) +
                              static_cast<std::uint64_t>(_mm_extract_epi64(halves, 1)) -
                              std::uint64_t{bytes[-1] == carriageReturn} +
                              std::uint64_t{bytes[chunkSize - 1] == carriageReturn};
        return {lineEnds, _mm256_testz_si256(odd, odd) == 0};
    }

    // Chunk after chunk from `block` while each is plain and ends fewer lines than are left,
    // up to `limit` (the chunk there is not looked at): where they stopped, with `left` less the
    // lines they ended. One loop that keeps everything in registers.
    [[gnu::target("avx2")]] std::size_t passPlainChunks(const char* bytes, std::size_t block,
                                                        std::size_t limit,
                                                        std::uint64_t& left) const {
        std::uint64_t linesLeft = left;
        for (; block < limit; block += chunkSize) {
            const ChunkLook chunk = lookAtChunk(bytes + block);
            if (chunk.mayNeedRules || chunk.lineEnds >= linesLeft) {
                break;
            }
            linesLeft -= chunk.lineEnds;
        }
        left = linesLeft;
        return block;
    }

    [[gnu::target("avx2")]] static std::uint64_t maskOf(__m256i low, __m256i high, char wanted) {
        const __m256i bytes = _mm256_set1_epi8(wanted);
        return std::uint64_t{static_cast<std::uint32_t>(
                   _mm256_movemask_epi8(_mm256_cmpeq_epi8(low, bytes)))} |
               std::uint64_t{static_cast<std::uint32_t>(
                   _mm256_movemask_epi8(_mm256_cmpeq_epi8(high, bytes)))}
                   << 32;
    }
};
#endif

// Where the line after the CR at `at` starts; a byte follows the CR.
std::size_t afterLineEnd(const char* bytes, std::size_t at) {
    return bytes[at + 1] == lineFeed ? at + 2 : at + 1;
}

// The place of the `n`-th set bit of `mask` (n from 1, not more than it holds).
std::size_t placeOfSetBit(std::uint64_t mask, std::uint64_t n) {
    for (; n > 1; --n) {
        mask &= mask - 1;
    }
    return static_cast<std::size_t>(std::countr_zero(mask));
}

template <typename Scan>
PlainLines passWith(const Scan& scan, const char* bytes, std::size_t filled, std::size_t start,
                    std::uint64_t most) {
    const PlainLines none{0, start};
    // The first byte of a line is looked at alone, the others beside the byte before them.
    if (most == 0 || start + blockSize >= filled) {
        return none;
    }
    const char first = bytes[start];
    if (first == nul || first == endOfData || first == lineFeed || first == scan.markStart) {
        return none;
    }
    std::uint64_t left = most;  // lines still to go
    if (first == carriageReturn) {
        if (most == 1) {
            return {1, afterLineEnd(bytes, start)};
        }
        left -= 1;
    }
    // A stretch of this many bytes without a CR stops the pace, checked once a stretch rather
    // than at each block: a line it goes past is shorter than two of them.
    constexpr std::size_t stretch = 128 * blockSize;
    static_assert(2 * stretch + 2 * blockSize < maxLineLength);
    static_assert(stretch % chunkSize == 0, "a stretch ends where a chunk does");
    // A chunk fits before this block start.
    const std::size_t chunksEnd = filled - std::min(filled, chunkSize);
    std::uint64_t leftAtStretch = left;
    std::size_t block = start + 1;
    std::size_t stretchEnd = block + stretch;
    std::size_t exactUntil = block;  // the blocks of a chunk that stopped a run, one by one
    while (block + blockSize < filled) {
        if (block == stretchEnd) {
            if (left == leftAtStretch) {
                break;
            }
            leftAtStretch = left;
            stretchEnd += stretch;
        }
        if constexpr (requires { scan.passPlainChunks(bytes, block, block, left); }) {
            if (block >= exactUntil) {
                const std::size_t runStart = block;
                const std::size_t limit = std::min(stretchEnd, chunksEnd);
                if (block < limit) {
                    block = scan.passPlainChunks(bytes, block, limit, left);
                }
                if (block == stretchEnd && block != runStart) {
                    continue;
                }
                exactUntil = block + chunkSize;
                if (block + blockSize >= filled) {
                    break;
                }
            }
        }
        const BlockLook look = scan.look(bytes + block);
        if (look.mayNeedRules && needsRules(bytes + block, scan.markStart)) {
            break;
        }
        const auto lineEnds = static_cast<std::uint64_t>(std::popcount(look.carriageReturns));
        if (lineEnds >= left) {
            return {most, afterLineEnd(bytes, block + placeOfSetBit(look.carriageReturns, left))};
        }
        left -= lineEnds;
        block += blockSize;
    }
    if (left == most) {
        return none;
    }
    // The CR of the last line gone past: the last one looked at.
    const auto lastLineEnd = std::find(std::make_reverse_iterator(bytes + block),
                                       std::make_reverse_iterator(bytes + start), carriageReturn);
    return {most - left, afterLineEnd(bytes, static_cast<std::size_t>(&*lastLineEnd - bytes))};
}

#if defined(__x86_64__)
// A byte below 128 whose low four bits are free in the table beside NUL and byte 26.
bool fitsInTable(char markStart) {
    const auto mark = static_cast<unsigned char>(markStart);
    const unsigned lowBits = mark & 0xFU;
    return mark < 0x80 && lowBits != (nul & 0xF) && lowBits != (endOfData & 0xF);
}

__m128i tableOfSpecials(char markStart) {
    alignas(16) char entries[16];
    // A byte that no byte with these low bits equals: what the look-up gives for no special.
    std::fill(std::begin(entries), std::end(entries), '\x80');
    entries[nul & 0xF] = nul;
    entries[endOfData & 0xF] = endOfData;
    if (fitsInTable(markStart)) {
        entries[markStart & 0xF] = markStart;
    }
    return _mm_load_si128(reinterpret_cast<const __m128i*>(entries));
}

// Flattened so that the scan and the counting are compiled for AVX2 here and only here.
[[gnu::target("avx2,popcnt"), gnu::flatten]] PlainLines passWithAvx2(
    const char* bytes, std::size_t filled, std::size_t start, std::uint64_t most,
    char markStart) {
    const __m128i specials = tableOfSpecials(markStart);
    return fitsInTable(markStart)
               ? passWith(Avx2Scan<true>{markStart, specials}, bytes, filled, start, most)
               : passWith(Avx2Scan<false>{markStart, specials}, bytes, filled, start, most);
}
#endif

}  // namespace

bool canRun(BlockScan scan) {
#if defined(__x86_64__)
    if (scan == BlockScan::avx2) {
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    }
#endif
    return scan == BlockScan::portable;
}

BlockScan fastestBlockScan() {
    static const BlockScan fastest =
        canRun(BlockScan::avx2) ? BlockScan::avx2 : BlockScan::portable;
    return fastest;
}

PlainLines passPlainLines(const char* bytes, std::size_t filled, std::size_t start,
                          std::uint64_t most, char markStart, BlockScan scan) {
#if defined(__x86_64__)
    if (scan == BlockScan::avx2 && canRun(scan)) {
        return passWithAvx2(bytes, filled, start, most, markStart);
    }
#endif
    return passWith(PortableScan{markStart}, bytes, filled, start, most);
}

}  // namespace wordlark
