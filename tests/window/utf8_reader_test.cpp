/*
 * Feeds short byte sequences to a Utf8Reader and compares what it hands back, item by item, with a
 * table. Well-formed UTF-8 must come out as one code point, a malformed sequence as its separate
 * bytes.
 */
#include "window/utf8_reader.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace wordlark {
namespace {

using Kind = Utf8Reader::Kind;

struct Utf8Case {
    std::vector<std::uint8_t> bytes;
    // In reading order, without the closing end item, which the loop checks for itself.
    std::vector<Utf8Reader::Item> items;
};

TEST(Utf8Reader, ReadsCharactersAndPassesOtherBytesOneByOne) {
    const Utf8Case cases[] = {
        {{'A'}, {{Kind::codePoint, U'A'}}},
        {{0xC3, 0xA9}, {{Kind::codePoint, 0xE9}}},
        {{0xE2, 0x94, 0x80}, {{Kind::codePoint, 0x2500}}},
        {{0xF0, 0x9F, 0x98, 0x80}, {{Kind::codePoint, 0x1F600}}},
        {{0xFE, 0xFF}, {{Kind::byte, 0xFE}, {Kind::byte, 0xFF}}},
        // overlong, surrogate, past U+10FFFF, cut short, a separator inside a character
        {{0xC0, 0x80}, {{Kind::byte, 0xC0}, {Kind::byte, 0x80}}},
        {{0xE0, 0x80, 0x80}, {{Kind::byte, 0xE0}, {Kind::byte, 0x80}, {Kind::byte, 0x80}}},
        {{0xED, 0xA0, 0x80}, {{Kind::byte, 0xED}, {Kind::byte, 0xA0}, {Kind::byte, 0x80}}},
        {{0xF4, 0x90, 0x80, 0x80},
         {{Kind::byte, 0xF4}, {Kind::byte, 0x90}, {Kind::byte, 0x80}, {Kind::byte, 0x80}}},
        {{0xE2, 0x94}, {{Kind::byte, 0xE2}, {Kind::byte, 0x94}}},
        {{0xE2, 0xFF, 'x'}, {{Kind::byte, 0xE2}, {Kind::byte, 0xFF}, {Kind::codePoint, U'x'}}},
    };
    for (const auto& [bytes, items] : cases) {
        Utf8Reader reader(bytes);
        for (const auto& expected : items) {
            const auto item = reader.next();
            EXPECT_EQ(item.kind, expected.kind);
            // A code point carries the decoded number: E2 94 80 gives 0x2000 + 0x500 + 0 = 0x2500.
            // A byte item carries the raw byte.
            EXPECT_EQ(item.value, expected.value);
        }
        // Catches a reader that yields more items than the row lists.
        EXPECT_EQ(reader.next().kind, Kind::end);
    }
}

}  // namespace
}  // namespace wordlark
