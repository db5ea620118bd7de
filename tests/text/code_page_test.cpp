/*
 * Checks the code page tables both ways: from byte to character with glyphOf and from character to
 * byte with byteOf. Every supported page goes through the same parameterized tests, after SetUp
 * has found it by number. The high half is compared with what iconv makes of each byte and the low
 * half with a glyph table read from a file, so these expectations are independent of the tables
 * under test. Plain tests then cover the list of numbers, page 437 and single characters.
 */
#include "text/code_page.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "text/iconv_converter.hpp"

namespace wordlark {
namespace {

struct PageCase {
    int number;
    const char* iconvName;       // glibc's name, to ask iconv(3) what the bytes are
    std::set<int> unmapped = {};  // bytes 128-255 the page leaves without a character
};

// Names the page in a failure message.
void PrintTo(const PageCase& c, std::ostream* out) { *out << "code page " << c.number; }

// Keep this in ascending order: AreListedInAscendingOrder compares the numbers as they stand here
// with supportedCodePageNumbers.
const std::vector<PageCase> supportedPages = {
    {437, "CP437"},
    {737, "CP737"},
    {775, "CP775"},
    {850, "IBM850"},
    {852, "IBM852"},
    {855, "IBM855"},
    {857, "IBM857", {0xD5, 0xE7, 0xF2}},
    {860, "IBM860"},
    {861, "IBM861"},
    {862, "IBM862"},
    {863, "IBM863"},
    {865, "IBM865"},
    {866, "IBM866"},
    {869, "IBM869", {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x87, 0x93, 0x94}},
};

// The PC glyph table as committed, byte to code point.
std::vector<char32_t> pcGlyphsFromFile() {
    // If the file cannot be opened, the result is empty and the caller's check for 256 glyphs
    // fails.
    std::ifstream in(WORDLARK_PC_GLYPHS);
    std::vector<char32_t> glyphs;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string byte;
        std::string codePoint;
        fields >> byte >> codePoint;
        // A glyph's position in the vector is its byte, so the rows must come in byte order
        // without gaps: the row for 0x41 has to find 65 glyphs already read.
        EXPECT_EQ(std::stoul(byte, nullptr, 16), glyphs.size()) << line;
        // Skips the two characters in front of the hex digits.
        glyphs.push_back(static_cast<char32_t>(std::stoul(codePoint.substr(2), nullptr, 16)));
    }
    return glyphs;
}

// Byte 0 is left out: it shows as a space, which is typed as byte 0x20 and would fail the check on
// pictures.
std::vector<int> pictureBytes() {
    std::vector<int> bytes{0x7F};
    for (int byte = 1; byte < 0x20; ++byte) {
        bytes.push_back(byte);
    }
    return bytes;
}

class EveryCodePage : public ::testing::TestWithParam<PageCase> {
protected:
    void SetUp() override {
        page_ = findCodePage(GetParam().number);
        // A fatal failure in SetUp keeps the test body from running, so page() never dereferences
        // null.
        ASSERT_NE(page_, nullptr);
    }
    const CodePage& page() const { return *page_; }

private:
    const CodePage* page_ = nullptr;
};

TEST_P(EveryCodePage, IsFoundByItsNumber) {
    EXPECT_EQ(page().number, GetParam().number);
    EXPECT_STREQ(page().iconvName, GetParam().iconvName);
}

TEST_P(EveryCodePage, HighBytesAreWhatTheCLibraryMakesOfThem) {
    // The target encoding comes first, then the source. UTF-32 in the machine's byte order lets
    // the result be copied straight into a char32_t.
    auto fromPage = IconvConverter::open(nativeUtf32Name(), GetParam().iconvName);
    ASSERT_TRUE(fromPage.has_value());
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(::testing::Message() << "byte 0x" << std::hex << byte);
        const auto converted = fromPage->convert(std::string(1, static_cast<char>(byte)));
        const bool unmapped = GetParam().unmapped.contains(byte);
        // The conversion must fail for exactly the listed bytes, such as 0xD5 in 857; a missing or
        // surplus entry fails too.
        EXPECT_EQ(!converted.has_value(), unmapped);
        if (unmapped) {
            EXPECT_EQ(page().glyphs[byte], 0U);
            EXPECT_EQ(glyphOf(page(), static_cast<std::uint8_t>(byte)), unmappedGlyph);
            continue;
        }
        ASSERT_TRUE(converted.has_value());
        // Exactly one code unit: a byte order mark or a second character would make the result
        // longer.
        ASSERT_EQ(converted->size(), sizeof(char32_t));
        char32_t glyph = 0;
        std::memcpy(&glyph, converted->data(), sizeof glyph);
        EXPECT_EQ(page().glyphs[byte], glyph);
        EXPECT_EQ(glyphOf(page(), static_cast<std::uint8_t>(byte)), glyph);
    }
}

TEST_P(EveryCodePage, LowBytesShowThePcGlyphs) {
    const std::vector<char32_t> pcGlyphs = pcGlyphsFromFile();
    // Must hold before the loop indexes the vector.
    ASSERT_EQ(pcGlyphs.size(), 256U);
    for (int byte = 0; byte < 0x80; ++byte) {
        EXPECT_EQ(glyphOf(page(), static_cast<std::uint8_t>(byte)), pcGlyphs[byte])
            << "byte " << byte;
    }
}

// The screens draw their frames and shadows with these bytes whatever the page.
TEST_P(EveryCodePage, FrameAndShadeBytesShowAsOnThePc) {
    for (const std::uint8_t byte : {0xB0, 0xB3, 0xC4, 0xDA, 0xBF, 0xC0, 0xD9}) {
        EXPECT_EQ(glyphOf(page(), byte), glyphOf(codePage437(), byte)) << "byte " << int{byte};
    }
}

// Also shows that no glyph occurs twice in the high half: if 0x82 and 0x83 shared one, byteOf
// could give back only one of them.
TEST_P(EveryCodePage, EveryMappedHighByteIsTypedAsItself) {
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        if (page().glyphs[byte] != 0) {
            EXPECT_EQ(byteOf(page(), page().glyphs[byte]), byte) << "byte " << byte;
        }
    }
}

TEST_P(EveryCodePage, ControlsAndAsciiAreTheirOwnBytesAndPicturesAreNeverTyped) {
    // Zero is the delicate value: 857 and 869 hold 0 for their unmapped bytes, so a plain search
    // of the high half of 857 would answer 0xD5 instead of byte 0.
    for (char32_t typed = 0; typed < 0x80; ++typed) {
        EXPECT_EQ(byteOf(page(), typed), typed) << "U+" << std::hex << static_cast<unsigned>(typed);
    }
    // A page may have a picture's glyph among its own (§ in 852), but never as the low byte.
    for (const int byte : pictureBytes()) {
        // This holds for byte 127 as well: byteOf does not take ⌂ for it, while spellingOf does. §
        // is the picture of byte 21, so it gives nothing in 437 and 0xF5 in 852.
        const auto typed = byteOf(page(), page().glyphs[byte]);
        EXPECT_TRUE(!typed || *typed >= 0x80) << "picture of " << byte;
    }
}

TEST_P(EveryCodePage, TheUnmappedStandInIsNeverTyped) {
    EXPECT_EQ(byteOf(page(), unmappedGlyph), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Supported, EveryCodePage, ::testing::ValuesIn(supportedPages));

TEST(CodePageNumbers, AreListedInAscendingOrder) {
    std::vector<int> expected;
    for (const auto& c : supportedPages) {
        expected.push_back(c.number);
    }
    EXPECT_EQ(supportedCodePageNumbers(), expected);
}

// The number must match exactly: the neighbours 436 and 438 find nothing, nor does the negative of
// a supported page.
TEST(CodePageNumbers, OthersAreNotSupported) {
    for (const int number : {0, -437, 1, 436, 438, 720, 858, 864, 874, 1252, 65001}) {
        EXPECT_EQ(findCodePage(number), nullptr) << number;
    }
}

TEST(CodePage437, IsThePcCharacterSet) {
    EXPECT_EQ(codePage437().number, 437);
    EXPECT_EQ(glyphOf(codePage437(), 0x00), U' ');  // an empty cell
    EXPECT_EQ(glyphOf(codePage437(), 0x01), U'☺');
    EXPECT_EQ(glyphOf(codePage437(), 0x7F), U'⌂');
    EXPECT_EQ(glyphOf(codePage437(), 0xFF), U'\u00A0');
}

struct TypedCase {
    int page;
    char32_t typed;
    // Empty when the page has no byte for the character.
    std::optional<std::uint8_t> byte;
};

// Returns to decimal before the page number, which would otherwise print 437 as 1b5.
void PrintTo(const TypedCase& c, std::ostream* out) {
    *out << "U+" << std::hex << static_cast<unsigned>(c.typed) << std::dec << " in "
         << c.page;
}

class TypedCharacter : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedCharacter, IsTheBytePageShowsItAs) {
    // findCodePage gives null for an unknown number, so each case must name a supported page.
    EXPECT_EQ(byteOf(*findCodePage(GetParam().page), GetParam().typed), GetParam().byte);
}

// byteOf offers no replacements: € in 850 gives no byte here, though spellingOf makes it "EUR".
INSTANTIATE_TEST_SUITE_P(
    Pages, TypedCharacter,
    ::testing::Values(TypedCase{437, U'é', 0x82}, TypedCase{437, U'░', 0xB0},
                      TypedCase{437, U'\u00A0', 0xFF}, TypedCase{437, U'ż', std::nullopt},
                      TypedCase{437, U'§', std::nullopt},  // only the picture of byte 0x15
                      TypedCase{852, U'ż', 0xBE}, TypedCase{852, U'§', 0xF5},
                      TypedCase{850, U'é', 0x82}, TypedCase{850, U'€', std::nullopt},
                      TypedCase{866, U'Ж', 0x86}, TypedCase{866, U'ё', 0xF1},
                      TypedCase{737, U'Ω', 0x97}, TypedCase{862, U'א', 0x80},
                      TypedCase{869, U'Ά', 0x86}, TypedCase{857, U'ı', 0x8D}));

}  // namespace
}  // namespace wordlark
