#pragma once
// Reads UTF-8 from bytes that may also hold bytes outside UTF-8 (PSF2 separates its Unicode
// table with 0xFE and 0xFF, which never occur in UTF-8).

#include <cstdint>
#include <span>

namespace wordlark {

class Utf8Reader {
public:
    enum class Kind {
        codePoint,  // a well-formed UTF-8 character
        byte,       // one byte that starts no well-formed character
        end,
    };
    struct Item {
        Kind kind = Kind::end;
        char32_t value = 0;  // the code point, or the byte
    };

    explicit Utf8Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    Item next();

private:
    std::span<const std::uint8_t> bytes_;
};

}  // namespace wordlark
