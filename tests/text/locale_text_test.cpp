/*
 * Checks how file names pass between a code page's bytes and the text of the current locale, and
 * how control characters in a name are made visible. The way to the locale is strict and gives
 * nullopt for a byte it cannot write, while the way to the page puts a question mark for what it
 * cannot show. These tests set the process-wide LC_CTYPE first, since the result depends on it.
 * The tests of visible names set no locale.
 */
#include "text/locale_text.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

namespace wordlark {
namespace {

// The test runs in the locale it names, then gives the old one back.
class LocaleTextTest : public ::testing::Test {
protected:
    // The locale belongs to the whole process, so a test that left its own in force would change
    // the ones after it.
    void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }
    static bool use(const char* locale) { return std::setlocale(LC_CTYPE, locale) != nullptr; }

private:
    // A null locale only asks for the name. It is copied while the fixture is built, before a test
    // can call use, because a later setlocale may overwrite the returned string.
    std::string saved_ = std::setlocale(LC_CTYPE, nullptr);
};

struct NameCase {
    const char* what;
    int page;
    std::string pageBytes;
    std::string utf8;
};

class NamesInUtf8 : public LocaleTextTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NamesInUtf8, GoToTheLocaleAndComeBack) {
    ASSERT_TRUE(use("C.UTF-8"));
    const NameCase& c = GetParam();
    // The lookup is dereferenced unchecked, so a new case must name a page that findCodePage
    // knows.
    const CodePage& page = *findCodePage(c.page);
    EXPECT_EQ(localeTextOf(page, c.pageBytes), c.utf8);
    EXPECT_EQ(pageTextOf(page, c.utf8), c.pageBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, NamesInUtf8,
    ::testing::Values(NameCase{"ascii", 437, "LESSON 1.TST", "LESSON 1.TST"},
                      NameCase{"french", 437, "le\x87on1.TST", "le\xc3\xa7on1.TST"},
                      NameCase{"russian", 866, "\xe3\xe0\xae\xaa.TST",
                               "\xd1\x83\xd1\x80\xd0\xbe\xd0\xba.TST"},
                      NameCase{"polish", 852, "\xbe" "aba.TST", "\xc5\xbc" "aba.TST"}),
    [](const auto& info) { return info.param.what; });

TEST_F(LocaleTextTest, AByteTheLocaleCannotWriteGivesNoName) {
    ASSERT_TRUE(use("C.UTF-8"));
    // 857 leaves D5 unmapped.
    EXPECT_EQ(localeTextOf(*findCodePage(857), "a\xd5"), std::nullopt);
    // The same page is tried again in a locale without ç, which is byte 87 in 437. The ASCII name
    // still passes, so it is the character that fails and not the locale.
    ASSERT_TRUE(use("C"));
    EXPECT_EQ(localeTextOf(codePage437(), "le\x87on"), std::nullopt);
    EXPECT_EQ(localeTextOf(codePage437(), "lecon"), "lecon");
}

TEST_F(LocaleTextTest, WhatThePageCannotShowBecomesOneStandInPerCharacterOrByte) {
    ASSERT_TRUE(use("C.UTF-8"));
    // Cyrillic in 437, an unfinished character, a byte that is no UTF-8.
    EXPECT_EQ(pageTextOf(codePage437(), "\xd1\x83r\xc3\xa9.TST"), "?r\x82.TST");
    // FF can never occur in UTF-8 and C3 is cut short by the end of the name; each costs one
    // question mark, and the b between them survives.
    EXPECT_EQ(pageTextOf(codePage437(), "a\xff" "b\xc3"), "a?b?");
    ASSERT_TRUE(use("C"));
    // The C locale does not join C3 A9 into one é, so the two bytes give two question marks.
    EXPECT_EQ(pageTextOf(codePage437(), "caf\xc3\xa9"), "caf??");
}

struct VisibleNameCase {
    const char* what;
    std::string name;
    std::string shown;
};

class VisibleFileName : public ::testing::TestWithParam<VisibleNameCase> {};

// The same in every locale: a terminal obeys these bytes whatever the program's locale says.
TEST_P(VisibleFileName, ShowsEachControlCharacterAsAQuestionMark) {
    EXPECT_EQ(visibleFileName(GetParam().name), GetParam().shown);
}

// C2 80 is a single control character in two bytes and becomes one question mark. C2 A0 lies just
// past the control range and stays, as do a lone C2 and the lone bytes 82.
INSTANTIATE_TEST_SUITE_P(
    Names, VisibleFileName,
    ::testing::Values(
        VisibleNameCase{"plain", "FRENCH.TST", "FRENCH.TST"},
        VisibleNameCase{"escape_sequence", "\x1b[2J\x1b]0;x\x07.TST", "?[2J?]0;x?.TST"},
        VisibleNameCase{"newline_tab_and_byte_1", std::string("a\nb\tc\x01", 6), "a?b?c?"},
        VisibleNameCase{"delete", "a\x7F", "a?"},
        VisibleNameCase{"c1_controls_in_utf8", "\xC2\x80x\xC2\x9B" "1m", "?x?1m"},
        VisibleNameCase{"letters_in_utf8", "\xC2\xA0\xC3\xA9t\xC3\xA9",
                        "\xC2\xA0\xC3\xA9t\xC3\xA9"},
        VisibleNameCase{"lone_bytes_kept", "\xC2", "\xC2"},
        VisibleNameCase{"pc_bytes_of_a_name_elsewhere", "\x82t\x82", "\x82t\x82"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace wordlark
