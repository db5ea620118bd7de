#include "text/text_encoding.hpp"

#include <gtest/gtest.h>

#include <string>

#include "text/utf8_text.hpp"

namespace wordlark {
namespace {

std::string allBytes() {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) {
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

TEST(TextEncoding, EveryByteOfEveryPageComesBackFromItsText) {
    for (const CodePage& page : codePageTables) {
        const TextEncoding encoding = TextEncoding::of(page);
        const std::string text = encoding.decoded(allBytes());
        EXPECT_NO_THROW(requireValidUtf8(text)) << page.number;
        EXPECT_EQ(encoding.encoded(text), allBytes()) << page.number;
    }
}

TEST(TextEncoding, DosBytesDecodeToThePagesCharactersAndControlsStayControls) {
    const TextEncoding cp852 = TextEncoding::of(*findCodePage(852));
    // łódź in 852, with the separator byte and DEL, which are characters 1 and 127.
    EXPECT_EQ(cp852.decoded("\x88\xA2\x64\xAB\x01\x7F"), "łódź\x01\x7F");
    EXPECT_EQ(TextEncoding::of(codePage437()).decoded("caf\x82"), "café");
}

TEST(TextEncoding, AnUnmappedByteIsAPrivateUseCharacterThatOnlyItsByteTakes) {
    const TextEncoding cp857 = TextEncoding::of(*findCodePage(857));
    const std::string text = cp857.decoded("\xD5");
    std::string expected;
    appendUtf8(expected, keptByteCharacter(0xD5));
    EXPECT_EQ(text, expected);
    // 437 maps byte D5, so the kept byte of 857 is no character of it, nor of UTF-8.
    EXPECT_EQ(TextEncoding::of(codePage437()).encoded(text), std::nullopt);
    EXPECT_EQ(TextEncoding::utf8().encoded(text), std::nullopt);
}

TEST(TextEncoding, Utf8KeepsValidTextAndShowsEachBadByteAsReplacement) {
    const TextEncoding utf8 = TextEncoding::utf8();
    EXPECT_EQ(utf8.decoded("jabłko ж 日本"), "jabłko ж 日本");
    struct Case {
        std::string bytes;
        std::string shown;
    };
    const Case cases[] = {
        {"a\xFF" "b", "a\uFFFD" "b"},
        {"\xC3", "\uFFFD"},                       // cut short at the end
        {"\xC0\xAF", "\uFFFD\uFFFD"},             // overlong
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},   // a surrogate
        {"\xE6\x97" "x", "\uFFFD\uFFFD" "x"},     // cut short before ASCII
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8.decoded(c.bytes), c.shown);
    }
}

TEST(TextEncoding, APageRefusesWhatItLacks) {
    const TextEncoding cp437 = TextEncoding::of(codePage437());
    EXPECT_EQ(cp437.encoded("jabłko"), std::nullopt);
    EXPECT_FALSE(cp437.holds(U'ł'));
    EXPECT_TRUE(cp437.holds(U'é'));
    EXPECT_TRUE(cp437.holds(U'\x01'));
    // The pictures of the control bytes are no characters of the page: byte 1 is the entry
    // line's separator, and typing its picture must not make one.
    EXPECT_FALSE(cp437.holds(U'☺'));
    EXPECT_TRUE(TextEncoding::utf8().holds(U'☺'));
}

TEST(TextEncoding, TypingPutsInWhatTheTextCanHold) {
    struct Case {
        const char* encoding;
        char32_t typed;
        std::string text;  // "": refused
    };
    const Case cases[] = {
        {"437", U'é', "é"},
        {"437", U'œ', "oe"},       // spelled in a page that lacks it
        {"437", U'€', "EUR"},
        {"437", U'ł', ""},         // a letter is never spelled without its accent
        {"852", U'ł', "ł"},
        {"437", U'⌂', "\x7F"},    // the picture of 127 is character 127
        {"866", U'⌂', "\x7F"},
        {"437", U'☺', ""},         // the separator's picture never makes one
        {"utf-8", U'ł', "ł"},
        {"utf-8", U'日', "日"},
        {"utf-8", U'⌂', "⌂"},
        {"utf-8", U'\x01', ""},    // controls, C0 and C1
        {"utf-8", U'\x7F', ""},
        {"utf-8", U'\u0085', ""},
        {"utf-8", U'\u202E', ""},  // right-to-left override
        {"utf-8", U'\u2067', ""},  // right-to-left isolate
        {"utf-8", U'\u200F', "\u200F"},  // a mark reorders nothing around it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodingNamed(c.encoding)->typedText(c.typed), c.text)
            << c.encoding << " U+" << std::hex << static_cast<std::uint32_t>(c.typed);
    }
}

TEST(TextEncoding, NamesAsTheCommandLineGivesThem) {
    EXPECT_EQ(encodingNamed("852"), TextEncoding::of(*findCodePage(852)));
    for (const char* utf8 : {"utf-8", "UTF-8", "utf8", "65001"}) {
        EXPECT_EQ(encodingNamed(utf8), TextEncoding::utf8()) << utf8;
    }
    for (const char* wrong : {"", "1252", "85", "852x", "utf-16", "-437"}) {
        EXPECT_EQ(encodingNamed(wrong), std::nullopt) << wrong;
    }
    EXPECT_EQ(TextEncoding::utf8().name(), "utf-8");
    EXPECT_EQ(TextEncoding::of(*findCodePage(866)).name(), "866");
}

TEST(TextEncoding, CodePagesHoldingACharacterAreNamedForTheMessage) {
    EXPECT_EQ(codePagesHolding(U'ł'), (std::vector<int>{775, 852}));
    EXPECT_EQ(codePagesHolding(U'ж'), (std::vector<int>{855, 866}));
    EXPECT_EQ(codePagesHolding(U'日'), std::vector<int>{});
    EXPECT_EQ(codePagesHolding(U'a'), std::vector<int>{});
}

}  // namespace
}  // namespace wordlark
