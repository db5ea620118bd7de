/*
 * Checks dosName, which makes an upper-case file name of at most eight characters from a deck's
 * stem and an optional part number. The tests cover the conversion of characters and the
 * shortening to make room for the number, then names reserved for devices, numbers padded to a
 * given width, and numbers that are refused.
 */
#include "decks/dos_name.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace wordlark {
namespace {

// The number is kept whole and the stem gives way: 12 leaves six letters of "vocabulary", and
// 1234567 leaves one. Accented letters lose their marks whether composed or not, some letters
// become two, and other characters turn into underscores. If nothing usable remains the stem is
// DECK, which is shortened like any other, hence D9999999. One usable character is enough to avoid
// that, as in "___1".
TEST(DosNameTest, StemsBecomeEightCharacterNames) {
    struct Case {
        std::string stem;
        std::optional<int> part;
        std::string name;
    };
    const Case cases[] = {
        {"french", std::nullopt, "FRENCH"},
        {"vocabulary", std::nullopt, "VOCABULA"},
        {"vocabulary", 12, "VOCABU12"},
        {"vocabulary", 1, "VOCABUL1"},
        {"vocabulary", 1234567, "V1234567"},
        {"abc", 3, "ABC3"},
        {"Mixed Case", std::nullopt, "MIXED_CA"},
        {"my.deck", std::nullopt, "MY_DECK"},
        {"a+b=c", std::nullopt, "A_B_C"},
        {"keep!#$%&'()-@^_`{}~", std::nullopt, "KEEP!#$%"},
        {"x'{}~", std::nullopt, "X'{}~"},
        {"caf\xC3\xA9", std::nullopt, "CAFE"},                         // composed
        {"cafe\xCC\x81", std::nullopt, "CAFE"},                        // decomposed
        {"\xC5\xBC\xC3\xB3\xC5\x82w", std::nullopt, "ZOLW"},           // ż ó ł
        {"Stra\xC3\x9F" "e", std::nullopt, "STRASSE"},                 // ß
        {"\xC3\x86sop", std::nullopt, "AESOP"},                        // Æ
        {"\xC3\xB8l", std::nullopt, "OL"},                             // ø
        {"\xEF\xAC\x81le", std::nullopt, "FILE"},                      // the ligature fi
        {"\xD0\xBA\xD0\xBE\xD1\x82" "1", std::nullopt, "___1"},        // кот1
        {"bad\xFF" "byte", std::nullopt, "BAD_BYTE"},
        {"", std::nullopt, "DECK"},
        {"", 2, "DECK2"},
        {"...", std::nullopt, "DECK"},
        {"\xD0\xBA\xD0\xBE\xD1\x82", std::nullopt, "DECK"},
        {"x", 9999999, "X9999999"},
        {"", 9999999, "D9999999"},
    };
    for (const Case& c : cases) {
        // The part is dereferenced only when present; reading an empty optional would be
        // undefined.
        SCOPED_TRACE(c.stem + " " + (c.part ? std::to_string(*c.part) : ""));
        EXPECT_EQ(dosName(c.stem, c.part), c.name);
    }
}

// What matters is the name after conversion and numbering, so an accented "con" is caught too.
// Where the number itself would complete a device name, the underscore goes between the two: "com"
// with 1 gives COM_1, while 10 gives COM10, which is no device.
TEST(DosNameTest, NeverADeviceName) {
    struct Case {
        std::string stem;
        std::optional<int> part;
        std::string name;
    };
    const Case cases[] = {
        {"con", std::nullopt, "CON_"},  {"CON", std::nullopt, "CON_"},
        {"prn", std::nullopt, "PRN_"},  {"aux", std::nullopt, "AUX_"},
        {"Nul", std::nullopt, "NUL_"},  {"com1", std::nullopt, "COM1_"},
        {"lpt9", std::nullopt, "LPT9_"}, {"com", 1, "COM_1"},
        {"lpt", 9, "LPT_9"},            {"com", 10, "COM10"},
        {"con", 1, "CON1"},             {"com0", std::nullopt, "COM0"},
        {"console", std::nullopt, "CONSOLE"}, {"c\xC3\xB3n", std::nullopt, "CON_"},
        {"con.", std::nullopt, "CON_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem + " " + (c.part ? std::to_string(*c.part) : ""));
        EXPECT_EQ(dosName(c.stem, c.part), c.name);
    }
}

// The parts of a split are numbered as wide as the last, within the eight characters.
TEST(DosNameTest, PartNumbersAreAsWideAsTheLast) {
    // The width is a minimum number of digits, filled with leading zeros, and it takes room from
    // the stem: 7 at width 4 becomes 0007 and leaves VOCA. The padding also keeps "com" with part
    // 1 from being COM1, so no underscore is added.
    struct Case {
        std::string stem;
        int part;
        std::size_t width;
        std::string name;
    };
    const Case cases[] = {
        {"words", 1, 2, "WORDS01"},      {"words", 13, 2, "WORDS13"},
        {"vocabulary", 3, 2, "VOCABU03"}, {"vocabulary", 7, 4, "VOCA0007"},
        {"", 2, 3, "DECK002"},           {"com", 1, 2, "COM01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem + " " + std::to_string(c.part));
        EXPECT_EQ(dosName(c.stem, c.part, c.width), c.name);
    }
    EXPECT_THROW(dosName("deck", 1, 8), std::out_of_range) << "eight digits leave no name";
}

// Parts count from 1. The largest is 9999999, since an eighth digit would leave no room for a
// letter of the stem.
TEST(DosNameTest, PartNumbersMustFit) {
    for (const int part : {0, -1, 10000000}) {
        SCOPED_TRACE(part);
        EXPECT_THROW(dosName("deck", part), std::out_of_range);
    }
}

}  // namespace
}  // namespace wordlark
