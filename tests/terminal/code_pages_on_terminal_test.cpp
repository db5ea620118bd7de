// Code pages through the real program on a terminal: test files of other pages shown and
// answered in their letters, characters the page lacks, file names in the locale's encoding,
// and locales that are not UTF-8.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "text/code_page.hpp"
#include "text/iconv_converter.hpp"
#include "support/compiled_locale.hpp"
#include "support/test_files.hpp"
#include "terminal/whole_program.hpp"

namespace wordlark::testing {
namespace {

const std::string underscores12(12, '_');
const std::string underscores57(57, '_');
const std::string underscores69(69, '_');
const std::string quitHint = "To quit, type '#exit' or just press enter after an empty line";

// UTF-8 text as the bytes of a code page or a locale's character set.
std::string encoded(const std::string& charset, const std::string& utf8) {
    auto converter = IconvConverter::open(charset, "UTF-8");
    EXPECT_TRUE(converter.has_value()) << charset;
    const auto bytes = converter ? converter->convert(utf8) : std::nullopt;
    EXPECT_TRUE(bytes.has_value()) << utf8 << " in " << charset;
    return bytes.value_or("");
}

std::string inPage(int page, const std::string& utf8) {
    return encoded(findCodePage(page)->iconvName, utf8);
}

PtyOptions withCodePage(int page, PtyOptions options = {}) {
    options.arguments = {"--codepage", std::to_string(page)};
    return options;
}

class CodePagesOnTerminal : public WholeProgram {
protected:
    // Run Test, Enter on the first file, up to its question.
    ::testing::AssertionResult startFirstTest(PtySession& session) {
        session.send(enter);
        if (auto shown = waitFor([&] { return showsChooser(session, 1); }, "chooser"); !shown) {
            return shown;
        }
        session.send(enter);
        return waitFor([&] { return rowText(session, 1).starts_with(" Question  1 / 1"); },
                       "question");
    }
};

TEST_F(CodePagesOnTerminal, ACyrillicTestIsShownInCyrillicAndTypedLettersAreJudgedRight) {
    putFile("RUSSIAN.TST",
            testFileBytes(inPage(866, "Животные"), {{inPage(866, "кот"), inPage(866, "Кошка")}}));
    PtySession& session = start(withCodePage(866));
    session.send(enter);
    ASSERT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
    EXPECT_TRUE(chooserRow(session, 1).starts_with("RUSSIAN.TST  - Животные  "))
        << chooserRow(session, 1);
    session.send(enter);
    ASSERT_TRUE(waitForRow(3, "Question...: кот"));
    session.send("Кошка" + enter);
    ASSERT_TRUE(waitForRow(6, " That's Right!"));
    EXPECT_EQ(rowText(session, 4), "Answer.....: Кошка");
    EXPECT_EQ(session.bells(), 0);
}

TEST_F(CodePagesOnTerminal, AGreekAnswerIsWrongUnderTheWrongPageAndRightUnderItsOwn) {
    // Judging is byte for byte: the same letters typed under 737 are the file's bytes.
    putFile("GREEK.TST", testFileBytes("Greek", {{"water", inPage(737, "νερό")}}));
    PtySession& session = start(withCodePage(737));
    ASSERT_TRUE(startFirstTest(session));
    session.send("νερό" + enter);
    ASSERT_TRUE(waitForRow(6, " That's Right!"));
}

TEST_F(CodePagesOnTerminal, ThePictureOfByte127TypesThatByteAndIsJudgedRight) {
    putFile("HOUSE.TST", testFileBytes("Houses", {{"house", "a\x7f" "b"}}));
    PtySession& session = start();
    ASSERT_TRUE(startFirstTest(session));
    session.send("a⌂b" + enter);
    ASSERT_TRUE(waitForRow(6, " That's Right!"));
    EXPECT_EQ(rowText(session, 4), "Answer.....: a⌂b");
    EXPECT_EQ(session.bells(), 0);
}

TEST_F(CodePagesOnTerminal, LettersThePageLacksBeepAndLigaturesAreSpelledWhenTheyFit) {
    PtySession& session = start();
    session.send(down + enter);
    ASSERT_TRUE(waitForRow(2, "Type a filename for the new test file: " + underscores12));
    // œ in the twelfth place of the name would need a thirteenth: one beep, nothing typed.
    session.send("abcdefghijkœ");
    ASSERT_TRUE(waitForRow(2, "Type a filename for the new test file: abcdefghijk_"));
    EXPECT_EQ(session.bells(), 1);
    session.send(enter);
    ASSERT_TRUE(waitForRow(1, "Title: " + underscores57));
    session.send("ж");  // no Cyrillic in 437
    ASSERT_TRUE(waitFor([&] { return session.bells() == 2; }, "second bell"));
    session.send("cœur € “ok”" + enter);
    ASSERT_TRUE(waitForRow(2, quitHint));
    session.send(enter);
    ASSERT_TRUE(waitForMenu());
    EXPECT_EQ(bytesOf("abcdefghijk.TST"), "VOL coeur EUR \"ok\"");
    EXPECT_EQ(session.bells(), 2);
}

TEST_F(CodePagesOnTerminal, AUtf8NameIsCreatedListedAndOpened) {
    PtySession& session = start();
    session.send(down + enter);
    ASSERT_TRUE(waitForRow(2, "Type a filename for the new test file: " + underscores12));
    session.send("leçon1" + enter);
    ASSERT_TRUE(waitForRow(1, "Title: " + underscores57));
    session.send("Français" + enter);
    ASSERT_TRUE(waitForRow(3, "001 Qstn: " + underscores69));
    session.send("yes" + enter);
    ASSERT_TRUE(waitForRow(4, "001 Answ: " + underscores69));
    session.send("oui" + enter);
    ASSERT_TRUE(waitForRow(6, "002 Qstn: " + underscores69));
    session.send(enter);
    ASSERT_TRUE(waitForMenu());
    EXPECT_EQ(testFiles(), std::vector<std::string>{"leçon1.TST"});
    EXPECT_EQ(bytesOf("leçon1.TST"), "VOL Fran\x87" "ais\r\n001 yes\x01oui");

    session.send(down + enter);
    ASSERT_TRUE(waitForRow(3, "Type a filename for the new test file: " + underscores12));
    EXPECT_EQ(rowText(session, 1), "leçon1.TST   - Français");
    EXPECT_EQ(bytesOf("LST_FILE.TMP"), "le\x87on1.TST\r\n");
    session.send(enter);
    ASSERT_TRUE(waitForMenu());

    ASSERT_TRUE(startFirstTest(session));
    EXPECT_EQ(rowText(session, 3), "Question...: yes");
    session.send("oui" + enter);
    ASSERT_TRUE(waitForRow(6, " That's Right!"));
}

TEST_F(CodePagesOnTerminal, ANameThePageCannotShowIsDrawnWithStandInsAndStillOpens) {
    putFile("урок.TST", testFileBytes("Lesson", {{"house", "dom"}}));
    PtySession& session = start();
    ASSERT_TRUE(startFirstTest(session));
    EXPECT_EQ(bytesOf("LST_FILE.TMP"), "????.TST\r\n");
    EXPECT_EQ(rowText(session, 3), "Question...: house");
}

// The program in a locale compiled for the test, with the code page given.
class CodePagesInLocale : public ::testing::Test {
protected:
    // Starts the program on a directory holding the file, up to the chooser's bytes.
    PtySession& start(const std::string& locale, int page, const std::string& fileBytes) {
        writeFile((workspace_.path() / "QUIZ.TST").string(), fileBytes);
        PtyOptions options = withCodePage(page);
        options.locale = locale;
        options.workingDirectory = workspace_.path();
        if (compiled_) {
            // glibc's newlocale leaks its search path while LOCPATH is set: not the program's.
            options.environment = {"LOCPATH=" + locales_.path().string(),
                                   "ASAN_OPTIONS=detect_leaks=0"};
        }
        options.errorOutput = workspace_.path() / "stderr.txt";
        session_ = std::make_unique<PtySession>(options);
        return *session_;
    }
    std::string compile(const std::string& source, const std::string& charset) {
        const std::string missing = compileLocale(locales_.path(), source, charset);
        compiled_ = missing.empty();
        return missing;
    }
    // Run Test up to the chooser, whose frame is its last text written, then back and out.
    ::testing::AssertionResult chooserSent(PtySession& session, const std::string& bytes) {
        session.settle();
        session.send(enter);
        if (!session.waitUntil([&] { return session.output().find(bytes) != std::string::npos; })) {
            return ::testing::AssertionFailure()
                   << "the bytes of the chooser were not sent:\n"
                   << ::testing::PrintToString(session.output());
        }
        session.send(esc);
        session.settle();
        session.send(esc);
        return endedWithStatus(session.waitForExit(), 0)
               << readFile((workspace_.path() / "stderr.txt").string());
    }

private:
    ScratchDirectory locales_;
    bool compiled_ = false;
    ScratchDirectory workspace_;
    std::unique_ptr<PtySession> session_;
};

TEST_F(CodePagesInLocale, Koi8rShowsTheCyrillicOfCodePage866) {
    if (const std::string missing = compile("ru_RU", "KOI8-R"); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    PtySession& session =
        start("ru_RU.KOI8-R", 866, testFileBytes(inPage(866, "Животные"), {{"a", "b"}}));
    EXPECT_TRUE(chooserSent(session, encoded("KOI8-R", "Животные")));
    // The frame and the shade in KOI8-R's own box drawing, nothing in UTF-8.
    EXPECT_NE(session.output().find(encoded("KOI8-R", "░")), std::string::npos);
    EXPECT_EQ(session.output().find("\xd0\x96"), std::string::npos);
}

TEST_F(CodePagesInLocale, Koi8rShowsALetterAndItsMarkAsTheLetterTheyCompose) {
    if (const std::string missing = compile("ru_RU", "KOI8-R"); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    // A UTF-8 title with и and the combining breve, which KOI8-R holds as й.
    PtySession& session = start("ru_RU.KOI8-R", 866,
                                "\xEF\xBB\xBF" + testFileBytes("Вои\u0306на", {{"a", "b"}}));
    EXPECT_TRUE(chooserSent(session, encoded("KOI8-R", "Война")));
}

TEST_F(CodePagesInLocale, TheCLocaleShowsLookAlikesAndStandIns) {
    // ż and ć without their marks, ¤ (which no ASCII character looks like) as a stand-in.
    PtySession& session = start("C", 852, testFileBytes(inPage(852, "Żaba ćma ¤"), {}));
    EXPECT_TRUE(chooserSent(session, "Zaba cma ?"));
    EXPECT_EQ(session.output().find("\xc5\xbc"), std::string::npos) << "no UTF-8";
}

TEST_F(CodePagesInLocale, TheCLocaleShowsAWideCharacterAsAStandInAndABlankInItsColumns) {
    // Each question has wide characters where the other has narrow ones: whichever comes second
    // is drawn over the first, and a stand-in leaves no letter of it in a second column.
    PtySession& session = start("C", 437, "\xEF\xBB\xBF" + testFileBytes("Wide", {{"ab日本", "a"},
                                                                          {"日本ab", "a"}}));
    session.settle();
    session.send(enter);
    ASSERT_TRUE(session.waitUntil([&] { return session.screenContains("[ Choose a file ]"); }));
    session.send(enter);
    std::set<std::string> shown;
    for (int question = 1; question <= 2; ++question) {
        const std::string status = " Question  " + std::to_string(question) + " / 2";
        ASSERT_TRUE(session.waitUntilSettled([&] {
            return session.text(1).starts_with(status) &&
                   session.text(3).starts_with("Question...: ");
        })) << session.screenDump();
        shown.insert(session.text(3, 14, 20));
        session.send("x" + enter);
        ASSERT_TRUE(session.waitUntil([&] { return session.screenContains("Press any key..."); }));
        session.send(" ");
    }
    EXPECT_EQ(shown, (std::set<std::string>{"ab? ?  ", "? ? ab "}));
    ASSERT_TRUE(session.waitUntil([&] { return session.screenContains("Test finished!"); }));
    session.settle();
    session.send(" ");
    session.settle();
    session.send(esc);
    EXPECT_TRUE(endedWithStatus(session.waitForExit(), 0));
}

}  // namespace
}  // namespace wordlark::testing
