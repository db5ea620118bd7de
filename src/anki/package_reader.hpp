#pragma once
// Reading Anki's packages (.apkg, .colpkg): a zip archive holding an SQLite collection, read
// with libzip, zstd and SQLite from memory, never extracted next to the user's files. The
// module's side: the program reads packages through AnkiPackageModule.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "anki/anki_collection.hpp"

namespace wordlark {

// What an uncompressing layer (a zip member, a zstd frame) may give at most: 2 GiB, and never
// more than 200 times the bytes it is given, so that a small hostile package cannot fill memory.
inline constexpr std::uint64_t largestUncompressed = std::uint64_t{2} << 30;
inline constexpr std::uint64_t largestCompressionRatio = 200;

// A package that is not one this reader can read, or that was made to harm.
class AnkiPackageRefused : public std::runtime_error {
public:
    explicit AnkiPackageRefused(const std::string& why) : std::runtime_error(why) {}
};

// As AnkiPackageModule::read, but failing with AnkiPackageRefused.
AnkiCollection readAnkiPackage(std::string_view bytes);

}  // namespace wordlark
