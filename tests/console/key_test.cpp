#include "console/key.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "text/code_page.hpp"
#include "text/text_encoding.hpp"

namespace wordlark {
namespace {

struct AltCase {
    std::string characters;  // each gives the same key
    std::uint8_t scanCode;
};

void PrintTo(const AltCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.characters); }

class AltKeys : public ::testing::TestWithParam<AltCase> {};

TEST_P(AltKeys, AreThePcScanCodeOfTheKey) {
    for (const char character : GetParam().characters) {
        EXPECT_EQ(altKey(character), scanKey(GetParam().scanCode))
            << ::testing::PrintToString(std::string(1, character));
    }
}

// A shifted character is Alt with its key unshifted, as on the PC.
INSTANTIATE_TEST_SUITE_P(
    PcKeyboard, AltKeys,
    ::testing::Values(AltCase{"qQ", 0x10}, AltCase{"pP", 0x19}, AltCase{"aA", 0x1E},
                      AltCase{"lL", 0x26}, AltCase{"zZ", 0x2C}, AltCase{"mM", 0x32},
                      AltCase{"1!", 0x78}, AltCase{"2@", 0x79}, AltCase{"6^", 0x7D},
                      AltCase{"9(", 0x80}, AltCase{"0)", 0x81}, AltCase{"-_", 0x82},
                      AltCase{"=+", 0x83}, AltCase{"\b", 0x0E}, AltCase{"\r", 0x1C},
                      AltCase{"\t", 0xA5}, AltCase{"[{", 0x1A}, AltCase{"]}", 0x1B},
                      AltCase{";:", 0x27}, AltCase{"'\"", 0x28}, AltCase{"`~", 0x29},
                      AltCase{"\\|", 0x2B}, AltCase{",<", 0x33}, AltCase{".>", 0x34},
                      AltCase{"/?", 0x35}, AltCase{" ", 0x39}));

// The characters the backends give altKey: every printable one and the keys that are controls.
std::string altCharacters() {
    std::string characters = "\r\t\b";
    for (char c = 0x20; c < 0x7F; ++c) {
        characters.push_back(c);
    }
    return characters;
}

// The scan codes of the keys that are not Alt with a character.
std::set<std::uint8_t> otherScanCodes() {
    std::set<std::uint8_t> codes = {0x00, 0x03, 0x0F, scan::f11, scan::f12, scan::home,
                                    scan::up, scan::pageUp, scan::left, scan::right, scan::end,
                                    scan::down, scan::pageDown, scan::insert, scan::del,
                                    scan::ctrlLeft, scan::ctrlRight, scan::ctrlEnd,
                                    scan::ctrlPageDown, scan::ctrlHome, scan::ctrlPageUp};
    for (int code = scan::f1; code <= scan::f10; ++code) {
        codes.insert(static_cast<std::uint8_t>(code));
    }
    return codes;
}

TEST(AltKey, IsAKeyWithoutACharacterThatNoOtherKeyIs) {
    const std::set<std::uint8_t> others = otherScanCodes();
    std::map<std::uint8_t, char> firstWithCode;
    for (const char character : altCharacters()) {
        const Key key = altKey(character);
        const std::string shown = ::testing::PrintToString(std::string(1, character));
        EXPECT_FALSE(key.hasCharacter()) << shown;
        EXPECT_EQ(others.count(key.scanCode), 0u) << shown << " gives scan code " << int(key.scanCode);
        EXPECT_NE(key.scanCode, scan::altOther) << shown << " is on a key of the PC";
        firstWithCode.emplace(key.scanCode, character);
    }
    // 26 letters, 21 other keys that type a character, Enter, Tab, Backspace and Space.
    EXPECT_EQ(firstWithCode.size(), 51u) << "each key its own code";
}

TEST(AltKey, OfACharacterWithoutAPcKeyIsTheOneCodeForAllOfThem) {
    for (const char character : {'\x01', '\x1b', '\x7f', '\x80', '\xe9', '\xff'}) {
        EXPECT_EQ(altKey(character), scanKey(scan::altOther)) << int(character);
    }
    EXPECT_EQ(otherScanCodes().count(scan::altOther), 0u);
}

// The fields take byte 127, which no key sends (the terminal's DEL is Backspace): it is typed as
// the picture it shows as.
TEST(TypedKeys, ThePictureOfByte127IsThatByteWherePageShowsIt) {
    EXPECT_EQ(TextEncoding::of(codePage437()).typedText(U'⌂'), "\x7F");
    CodePage otherPicture = codePage437();
    otherPicture.glyphs[0x7F] = U'△';
    EXPECT_EQ(TextEncoding::of(otherPicture).typedText(U'⌂'), "");
    EXPECT_EQ(TextEncoding::of(otherPicture).typedText(U'△'), "\x7F");
}

}  // namespace
}  // namespace wordlark
