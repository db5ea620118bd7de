#pragma once

#include <cstddef>

namespace wordlark {

// Each open file streams through a buffer of this size: one read(2) or write(2) per buffer,
// and memory that stays the same whatever the size of the file.
inline constexpr std::size_t fileBufferSize = 64 * 1024;
// A pass over a whole file, such as the count of a test's entries, reads in pieces this large:
// few reads, each into a buffer that the look at its bytes still finds in the processor's cache.
inline constexpr std::size_t passBufferSize = 256 * 1024;

}  // namespace wordlark
