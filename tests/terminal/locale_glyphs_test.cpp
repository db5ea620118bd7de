#include "terminal/terminal_glyphs.hpp"

#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "console/screen.hpp"
#include "text/character_width.hpp"
#include "text/iconv_converter.hpp"
#include "text/text_encoding.hpp"
#include "text/utf8_text.hpp"
#include "support/compiled_locale.hpp"

namespace wordlark {
namespace {

namespace fs = std::filesystem;

using LocaleGlyphTable = std::array<LocaleGlyph, 256>;

// What each byte of a DOS test file shows as in the locale, through the character its cell holds.
LocaleGlyphTable localeGlyphs(const CodePage& page, std::string_view codeset) {
    LocaleGlyphs inLocale(codeset);
    LocaleGlyphTable table;
    const TextEncoding encoding = TextEncoding::of(page);
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text = encoding.decoded(std::string(1, static_cast<char>(byte)));
        table[static_cast<std::size_t>(byte)] =
            inLocale.of(shownCharacter(utf8CharacterAt(text, 0).codePoint));
    }
    return table;
}


// A locale compiled by localedef into a temporary LOCPATH, since Debian ships none but C.UTF-8
// compiled; the program runs in it for the fixture's lifetime. setlocale rather than newlocale,
// since glibc's newlocale leaks its search path while LOCPATH is set.
class CompiledLocale : public ::testing::Test {
protected:
    // Skips the test when the system cannot compile the locale.
    void enter(const std::string& source, const std::string& charset) {
        std::string pattern = (fs::temp_directory_path() / "wordlark-locale-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        if (const std::string missing = testing::compileLocale(*directory_, source, charset);
            !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        const std::string name = source + "." + charset;
        // The conversions' own locale and the one the widths are read in are opened by
        // newlocale: before LOCPATH, for the same leak.
        unicodeCLocale();
        characterColumns(U'\u00E9');
        if (const char* previous = std::getenv("LOCPATH")) {
            previousLocpath_ = previous;
        }
        ASSERT_EQ(setenv("LOCPATH", directory_->c_str(), 1), 0);
        previousLocale_ = setlocale(LC_ALL, nullptr);
        ASSERT_NE(setlocale(LC_ALL, name.c_str()), nullptr) << "setlocale(" << name << ")";
    }

    void TearDown() override {
        if (previousLocale_) {
            setlocale(LC_ALL, previousLocale_->c_str());
        }
        if (previousLocpath_) {
            setenv("LOCPATH", previousLocpath_->c_str(), 1);
        } else {
            unsetenv("LOCPATH");
        }
        if (directory_) {
            fs::remove_all(*directory_);
        }
    }

    static LocaleGlyphTable glyphsOfPage(int number) {
        return localeGlyphs(*findCodePage(number), nl_langinfo(CODESET));
    }

private:
    std::optional<fs::path> directory_;
    std::optional<std::string> previousLocpath_;
    std::optional<std::string> previousLocale_;
};

struct Expected {
    int byte;
    char lineDrawing;  // 0: none
    std::string text;  // when lineDrawing is 0
};

void expectGlyphs(const LocaleGlyphTable& table, std::initializer_list<Expected> expected) {
    for (const auto& e : expected) {
        SCOPED_TRACE(::testing::Message() << "byte 0x" << std::hex << e.byte);
        EXPECT_EQ(table[e.byte].lineDrawing, e.lineDrawing);
        if (e.lineDrawing == 0) {
            EXPECT_EQ(table[e.byte].text, e.text);
        }
    }
}

TEST_F(CompiledLocale, Koi8rShowsCyrillicAndItsOwnFrames) {
    enter("ru_RU", "KOI8-R");
    ASSERT_STREQ(nl_langinfo(CODESET), "KOI8-R");
    expectGlyphs(glyphsOfPage(866), {
        {0x86, 0, "\xf6"},  // Ж
        {0xA0, 0, "\xc1"},  // а
        {0xF1, 0, "\xa3"},  // ё
        {0xDA, 0, "\x82"},  // ┌, which KOI8-R has
        {0xB0, 0, "\x90"},  // ░
        {'A', 0, "A"},
    });
    expectGlyphs(glyphsOfPage(852), {
        {0xBE, 0, "z"},  // ż, which KOI8-R lacks
        {0xA4, 0, "A"},  // Ą
    });
}

TEST_F(CompiledLocale, Iso88592ShowsPolishLettersAndDrawsFramesWithTheLineSet) {
    enter("pl_PL", "ISO-8859-2");
    ASSERT_STREQ(nl_langinfo(CODESET), "ISO-8859-2");
    expectGlyphs(glyphsOfPage(852), {
        {0xBE, 0, "\xbf"},  // ż
        {0x88, 0, "\xb3"},  // ł
        {0xA4, 0, "\xa1"},  // Ą
        {0xDA, 'l', ""},    // ┌
        {0xC4, 'q', ""},    // ─
        {0xB0, 'a', ""},    // ░
        {0x00, 0, " "},     // an empty cell
    });
    expectGlyphs(glyphsOfPage(437), {
        {0x82, 0, "\xe9"},  // é, which ISO-8859-2 has
        {0x85, 0, "a"},     // à, which it lacks
        {0x01, 0, "?"},     // ☺
        {0x1F, '.', ""},    // ▼
    });
    expectGlyphs(glyphsOfPage(866), {{0x86, 0, "?"}});  // Ж: no look-alike in ASCII
    expectGlyphs(glyphsOfPage(869), {{0x80, 0, "?"}});  // unmapped
}

// The C locale's character set is ASCII: as before code pages, the line set and look-alikes.
TEST(LocaleGlyphs, InAsciiAreTheLineSetAndLookAlikes) {
    expectGlyphs(localeGlyphs(codePage437(), "ANSI_X3.4-1968"), {
        {'A', 0, "A"},
        {0x82, 0, "e"},    // é
        {0xDA, 'l', ""},   // ┌
        {0xFF, 0, " "},    // NBSP
        {0x7F, 0, "?"},    // ⌂
    });
    expectGlyphs(localeGlyphs(*findCodePage(852), "ANSI_X3.4-1968"), {
        {0xBE, 0, "z"},  // ż
        {0xB3, 'x', ""},  // │
    });
}

TEST(LocaleGlyphs, InACharacterSetIconvDoesNotKnowAreLookAlikes) {
    expectGlyphs(localeGlyphs(codePage437(), "NO-SUCH-CHARSET"), {
        {'A', 0, "A"},
        {0x82, 0, "e"},
        {0xC4, 'q', ""},
    });
}

struct Utf8GlyphCase {
    char32_t shown;
    wchar_t character;
    int columns;
};

TEST(TerminalGlyphs, InUtf8EveryCharacterShowsAsItselfInItsColumns) {
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
        GTEST_SKIP() << "no C.UTF-8 locale";
    }
    TerminalGlyphs glyphs;
    EXPECT_TRUE(glyphs.showsMarks());
    for (const Utf8GlyphCase& c : {Utf8GlyphCase{U'ł', L'ł', 1}, Utf8GlyphCase{U'░', L'░', 1},
                                   Utf8GlyphCase{U'日', L'日', 2}, Utf8GlyphCase{U'ア', L'ア', 2},
                                   // never alone in a cell: a mark goes on a character
                                   Utf8GlyphCase{U'\u0301', L'\uFFFD', 1}}) {
        const TerminalGlyph& glyph = glyphs.of(c.shown);
        EXPECT_EQ(glyph.character, c.character) << static_cast<std::uint32_t>(c.shown);
        EXPECT_EQ(glyph.columns, c.columns) << static_cast<std::uint32_t>(c.shown);
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
}  // namespace wordlark
