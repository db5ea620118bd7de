#include "text/code_page_encoder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "text/code_page.hpp"

namespace wordlark {
namespace {

constexpr int lowestTypedByte = 28;

// A character that a control byte's PC picture shows and that a byte above 127 of the same page
// is too (§ and ¶ in several pages).
struct SharedGlyph {
    int page;
    char32_t glyph;
    int controlByte;
    int highByte;
};

void PrintTo(const SharedGlyph& shared, std::ostream* out) {
    *out << describedCharacter(shared.glyph) << " in " << shared.page << ": byte "
         << shared.controlByte << " or " << shared.highByte;
}

std::vector<SharedGlyph> glyphsOfControlAndHighBytes() {
    std::vector<SharedGlyph> shared;
    for (const CodePage& page : codePageTables) {
        for (int low = 1; low < lowestTypedByte; ++low) {
            for (int high = 0x80; high <= 0xFF; ++high) {
                if (page.glyphs[low] == page.glyphs[high]) {
                    shared.push_back({page.number, page.glyphs[low], low, high});
                }
            }
        }
    }
    return shared;
}

std::string utf8(char32_t character) {
    std::string text;
    appendUtf8(text, character);
    return text;
}

TEST(CodePageEncoderTest, ACharacterOfThePageIsItsOwnByteNotAControlPicture) {
    const std::vector<SharedGlyph> shared = glyphsOfControlAndHighBytes();
    ASSERT_FALSE(shared.empty()) << "852 has § at 0xF5 besides the picture of byte 21";
    for (const SharedGlyph& c : shared) {
        SCOPED_TRACE(::testing::PrintToString(c));
        CodePageEncoder encoder(*findCodePage(c.page), false);
        EXPECT_EQ(encoder.bytesOf("a" + utf8(c.glyph) + "b"),
                  std::string("a") + static_cast<char>(c.highByte) + "b");
    }
}

// Under 437, and wherever else a picture of bytes 1-27 is no character of the page, the
// character would be the control byte, which the input field never gives: it is refused.
TEST(CodePageEncoderTest, AGlyphOnlyAControlByteShowsIsRefused) {
    int refused = 0;
    for (const CodePage& page : codePageTables) {
        CodePageEncoder encoder(page, true);
        for (int low = 1; low < lowestTypedByte; ++low) {
            const char32_t glyph = page.glyphs[low];
            if (byteOf(page, glyph)) {
                continue;
            }
            SCOPED_TRACE(std::to_string(page.number) + ": " + describedCharacter(glyph));
            ++refused;
            try {
                encoder.bytesOf("ab" + utf8(glyph));
                ADD_FAILURE() << "encoded";
            } catch (const UnencodableCharacter& error) {
                EXPECT_EQ(error.character(), glyph);
                EXPECT_EQ(error.column(), 3);
                EXPECT_FALSE(error.lackedByPage());
                EXPECT_EQ(std::string(error.what()).find("would be byte " + std::to_string(low)),
                          0U)
                    << error.what();
            }
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(CodePageEncoderTest, SectionSignIsByte21OnlyUnder437) {
    CodePageEncoder pc(codePage437(), false);
    EXPECT_THROW(pc.bytesOf("\xC2\xA7 1"), UnencodableCharacter);
    CodePageEncoder polish(*findCodePage(852), false);
    EXPECT_EQ(polish.bytesOf("\xC2\xA7 1"), "\xF5 1");
}

// The pictures of bytes 28-31 and 127 are typed, and so are those bytes.
TEST(CodePageEncoderTest, TypedPicturesAreTheirBytesOnEveryPage) {
    for (const CodePage& page : codePageTables) {
        CodePageEncoder encoder(page, false);
        for (const int byte : {28, 29, 30, 31, 127}) {
            EXPECT_EQ(encoder.bytesOf(utf8(page.glyphs[byte])),
                      std::string(1, static_cast<char>(byte)))
                << page.number << ": byte " << byte;
        }
    }
}

// A control is named by its code point alone: written out, a C1 control would act on the
// terminal the message goes to.
TEST(CodePageEncoderTest, DescribesACharacterWithoutWritingOutAControl) {
    const std::pair<char32_t, std::string> described[] = {
        {U'\u20AC', "U+20AC \"\xE2\x82\xAC\""}, {U' ', "U+0020 \" \""},
        {U'\x1B', "U+001B"}, {U'\x7F', "U+007F"}, {U'\u0085', "U+0085"}, {U'\u009B', "U+009B"},
        {U'\u00A0', "U+00A0 \"\xC2\xA0\""},
    };
    for (const auto& [character, text] : described) {
        EXPECT_EQ(describedCharacter(character), text);
    }
}

// What transliteration wrote for each character the page lacks, in the order first met.
struct TransliterationCase {
    const char* label;
    int page;
    std::string utf8;  // NFC, as the encoder is given it
    std::string bytes;
    std::vector<Transliterated> transliterated;

    friend void PrintTo(const TransliterationCase& c, std::ostream* out) { *out << c.label; }
};

const TransliterationCase transliterationCases[] = {
    // No code page composes a Cyrillic vowel with its stress mark.
    {"stress_marks_dropped", 866,
     "\xD0\xBC\xD0\xBE\xCC\x81\xD1\x80\xD0\xB5 \xD0\xB4\xD1\x83\xCC\x81\xD1\x88\xD0\xB0",
     "\xAC\xAE\xE0\xA5 \xA4\xE3\xE8\xA0", {{U'\u0301', "", 2}}},
    {"mark_without_a_letter_of_its_own_dropped", 437, "x\xCC\x88", "x", {{U'\u0308', "", 1}}},
    {"letters_spelled_and_marks_dropped_in_order", 866,
     "\xC3\xA9t\xC3\xA9 \xD0\xBE\xCC\x81 \xC5\x93", "ete \xAE oe",
     {{U'\u00E9', "e", 2}, {U'\u0301', "", 1}, {U'\u0153', "oe", 1}}},
    {"nothing_lacked_nothing_told", 866, "\xD0\xBC\xD0\xBE\xD1\x80\xD0\xB5", "\xAC\xAE\xE0\xA5",
     {}},
};

class TransliterationTest : public ::testing::TestWithParam<TransliterationCase> {};

TEST_P(TransliterationTest, SpellsOrDropsWhatThePageLacksAndTellsWhich) {
    const TransliterationCase& c = GetParam();
    CodePageEncoder encoder(*findCodePage(c.page), true);
    EXPECT_EQ(encoder.bytesOf(c.utf8), c.bytes);
    ASSERT_EQ(encoder.transliterated().size(), c.transliterated.size());
    int times = 0;
    for (std::size_t i = 0; i < c.transliterated.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(encoder.transliterated()[i].character, c.transliterated[i].character);
        EXPECT_EQ(encoder.transliterated()[i].spelling, c.transliterated[i].spelling);
        EXPECT_EQ(encoder.transliterated()[i].times, c.transliterated[i].times);
        times += c.transliterated[i].times;
    }
    EXPECT_EQ(encoder.replacements(), times);
}

INSTANTIATE_TEST_SUITE_P(Texts, TransliterationTest, ::testing::ValuesIn(transliterationCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A character that is no mark and has no spelling in 852 is still refused.
TEST(CodePageEncoderTest, ASymbolWithoutASpellingIsRefusedNotDropped) {
    CodePageEncoder encoder(*findCodePage(852), true);
    EXPECT_THROW(encoder.bytesOf("a\xE2\x98\x83"), UnencodableCharacter);
}

}  // namespace
}  // namespace wordlark
