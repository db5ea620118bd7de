#pragma once
// The bytes that the PC's line rules give a meaning: the reader and its fast pace both look
// for them.

namespace wordlark::lineBytes {

inline constexpr char nul = '\0';
inline constexpr char lineFeed = '\n';
inline constexpr char carriageReturn = '\r';
inline constexpr char endOfData = '\x1A';

}  // namespace wordlark::lineBytes
