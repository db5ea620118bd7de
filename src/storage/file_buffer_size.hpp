#pragma once

#include <cstddef>

namespace wordlark {

// Each open file streams through a buffer of this size: one read(2) or write(2) per buffer,
// and memory that stays the same whatever the size of the file.
inline constexpr std::size_t fileBufferSize = 64 * 1024;

}  // namespace wordlark
