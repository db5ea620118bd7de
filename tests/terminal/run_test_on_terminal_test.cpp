// Run Test through the real program on a terminal: the question, verdict and completion screens
// in their colours, the asked list on disk, and how a test ends other than by its last key.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "support/test_files.hpp"
#include "text/utf8_text.hpp"
#include "terminal/whole_program.hpp"

namespace wordlark::testing {
namespace {

// Screen rows and columns count from 1 here, as they do in the session's calls.
constexpr int statusRow = 1;
constexpr int questionRow = 3;
constexpr int answerRow = 4;
constexpr int verdictRow = 6;
constexpr int expectedAnswerRow = 8;
// The three labels are 13 characters long each, so the text after them begins in column 14.
constexpr int textColumn = 14;  // after "Question...: ", "Answer.....: " and "Should be..: "

const std::string questionLabel = "Question...: ";
const std::string answerLabel = "Answer.....: ";
const std::string rightVerdict = " That's Right!";
const std::string wrongVerdict = " Unfortunately, that's a wrong answer...";

// The status line's percentage: only whole results occur with the few questions here.
std::string statusLine(int asked, int entries, int right) {
    // The share is taken over the questions already answered, which is one fewer than the number
    // shown. At question 3 with one right it is 1 * 100 / 2 = 50. Testing right for 0 first also
    // keeps question 1 from dividing by zero, since nothing can be right before the first answer.
    const int learned = right == 0 ? 0 : right * 100 / (asked - 1);
    return " Question  " + std::to_string(asked) + " / " + std::to_string(entries) +
           "   Learned: " + std::to_string(learned) + "%";
}

class RunTestOnTerminal : public WholeProgram {
protected:
    // Run Test on the only test file there is, up to its first question.
    PtySession& startTest(const std::string& title, const Entries& entries,
                          PtyOptions options = {}) {
        // The file has to be there before the program starts and the chooser lists it.
        putFile("QUIZ.TST", testFileBytes(title, entries));
        PtySession& session = start(options);
        session.send(enter);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method
        // returns a reference. A failed start is therefore reported here while the test goes on.
        EXPECT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
        session.send(enter);
        EXPECT_TRUE(waitForQuestion(1, static_cast<int>(entries.size())));
        return session;
    }

    // The question screen with this status line, nothing left below the answer line of the
    // screen before it.
    ::testing::AssertionResult waitForQuestion(int asked, int entries, int right = 0) {
        const std::string status = statusLine(asked, entries, right);
        return waitFor(
            [&] {
                // The status row is compared without trailing blanks. The label rows use the
                // untrimmed text, because both labels end in a blank that rowText would strip from
                // an empty answer line, and the comparison could then never hold.
                if (rowText(session(), statusRow) != status ||
                    !session().text(questionRow).starts_with(questionLabel) ||
                    !session().text(answerRow).starts_with(answerLabel)) {
                    return false;
                }
                // The previous question's verdict stood in these rows. Requiring them blank keeps
                // a half-redrawn screen from passing as the new question.
                for (int row = answerRow + 1; row <= 25; ++row) {
                    if (!rowText(session(), row).empty()) {
                        return false;
                    }
                }
                return true;
            },
            "\"" + status + "\" screen");
    }

    // The completion screen down to its last row, which no earlier screen has there.
    ::testing::AssertionResult waitForCompletion() { return waitForRow(5, "Press any key..."); }

    // The verdict screen down to its last row.
    ::testing::AssertionResult waitForVerdict(bool right) {
        // A wrong answer adds the "Should be..: " line in row 8, which moves the key prompt down
        // to row 10. A right one has the prompt in row 8 itself.
        return waitForRow(right ? expectedAnswerRow : 10, "Press any key...");
    }

    std::string shownQuestion() {
        // Call this only once waitForQuestion has succeeded: on a row shorter than the label's 13
        // characters substr throws std::out_of_range.
        return rowText(session(), questionRow).substr(questionLabel.size());
    }
};

TEST_F(RunTestOnTerminal, AJapaneseTestShowsItsCharactersInTheirColumnsAndJudgesUtf8Answers) {
    // The answers are looked up by the question on the screen, so the test holds whichever entry
    // is asked first.
    const std::map<std::string, std::string> answers = {{"日本", "にほん"},
                                                        {"犬と猫", "いぬとねこ"}};
    // The three bytes in front are the UTF-8 byte order mark. The title's 30 characters take 60
    // columns, more than the chooser has room for.
    putFile("QUIZ.TST", "\xEF\xBB\xBF" + testFileBytes(repeated("語", 30),
                                                        {{"日本", "にほん"}, {"犬と猫", "いぬとねこ"}}));
    PtySession& session = start();
    session.send(enter);
    ASSERT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
    // The title is cut at 57 columns, the 29th character, which would cross them, left out.
    EXPECT_EQ(chooserRow(session, 1), "QUIZ.TST     - " + repeated("語", 28) + " ");
    EXPECT_EQ(session.cell(chooserFirstRow, 20).width, 2);
    EXPECT_EQ(session.text(chooserFirstRow, 77, 78), " │") << "the frame is whole";
    session.send(enter);

    for (int question = 1; question <= 2; ++question) {
        SCOPED_TRACE("question " + std::to_string(question));
        // Every question before this one was answered right, so question 2 must already show 100%.
        ASSERT_TRUE(waitForQuestion(question, 2, question - 1));
        const std::string shown = shownQuestion();
        ASSERT_TRUE(answers.contains(shown)) << session.screenDump();
        const int characters = static_cast<int>(utf8CharacterCount(shown));
        // Each character takes two columns: the first cell holds it with width 2 and the next is
        // marked as its second half. For 犬と猫 the first halves are in columns 14, 16 and 18, and
        // the text ends in column 19.
        for (int character = 0; character < characters; ++character) {
            EXPECT_EQ(session.cell(questionRow, textColumn + 2 * character).width, 2);
            EXPECT_TRUE(session.cell(questionRow, textColumn + 2 * character + 1).secondColumn);
        }
        EXPECT_TRUE(spanLooksLike(session, questionRow, textColumn,
                                  textColumn + 2 * characters - 1, 15, 0));
        // A wide character over two narrow ones, then one narrow one in its place.
        session.send("ab");
        ASSERT_TRUE(waitForRow(answerRow, answerLabel + "ab"));
        // The escape sequence is the Home key. The character typed there replaces only the "a",
        // but it covers the columns of both letters, so "b" has to move from column 15 to 16.
        session.send("\x1b[H日");
        ASSERT_TRUE(waitForRow(answerRow, answerLabel + "日b"));
        // Backspace removes the wide character and brings "b" back to column 14.
        session.send("\x7f");
        ASSERT_TRUE(waitForRow(answerRow, answerLabel + "b"));
        // Column 15 held the right half of the wide character and must not keep that mark once a
        // narrow letter stands before it.
        EXPECT_FALSE(session.cell(answerRow, textColumn + 1).secondColumn);
        // Esc clears the line, so the real answer starts from an empty field.
        session.send(esc);
        ASSERT_TRUE(waitForRow(answerRow, "Answer.....:"));  // emptied

        session.send(answers.at(shown));
        ASSERT_TRUE(waitForRow(answerRow, answerLabel + answers.at(shown)));
        session.send(enter);
        // Waiting for the lowest row of the verdict first means the rows above it can then be read
        // without waiting.
        ASSERT_TRUE(waitForVerdict(true));
        EXPECT_EQ(rowText(session, verdictRow), rightVerdict);
        session.send(" ");
    }
    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(rowText(session, 4), "You have learned 100%");
    ASSERT_TRUE(pressKeysUntil([&] { return showsMainMenu(session, 1); }, "main menu"));
    EXPECT_TRUE(endedWithStatus(quit(), 0));
}

// "File not found in module WORDLARK at address " and two groups of four hexadecimal digits.
bool isFileNotFoundLine(std::string_view line) {
    constexpr std::string_view start = "File not found in module WORDLARK at address ";
    // The 9 characters after the fixed text are four digits, a colon and four digits. The length
    // is settled here, so the loop below needs no further bounds check.
    if (!line.starts_with(start) || line.size() != start.size() + 9) {
        return false;
    }
    const std::string_view address = line.substr(start.size());
    for (std::size_t i = 0; i < address.size(); ++i) {
        const bool isDigit = (address[i] >= '0' && address[i] <= '9') ||
                             (address[i] >= 'A' && address[i] <= 'F');
        // Position 4 must be the colon and every other one a digit or a capital A to F:
        // "0001:0A2F" passes, "0001:0a2f" does not.
        if (i == 4 ? address[i] != ':' : !isDigit) {
            return false;
        }
    }
    return true;
}

TEST_F(RunTestOnTerminal, AWholeTestShowsVerdictsInTheirColoursAndRecordsTheAskedEntries) {
    // The accented answer is typed in UTF-8 and stored in the code page: é is byte 130.
    const std::map<std::string, std::string> numbers = {
        {"red", "001"}, {"green", "002"}, {"summer", "003"}};
    // "zielona" differs from the stored "zielony" in its last letter, so exactly one of the three
    // answers is wrong.
    const std::map<std::string, std::string> typed = {
        {"red", "czerwony"}, {"green", "zielona"}, {"summer", "été"}};
    PtySession& session = startTest(
        "Colours", {{"red", "czerwony"}, {"green", "zielony"}, {"summer", "\x82t\x82"}});

    // Collects the numbers in the order the questions appear, which the test does not assume, to
    // compare with the list on disk at the end.
    std::string asked;
    int right = 0;
    for (int question = 1; question <= 3; ++question) {
        SCOPED_TRACE("question " + std::to_string(question));
        ASSERT_TRUE(waitForQuestion(question, 3, right));
        const std::string shown = shownQuestion();
        ASSERT_TRUE(numbers.contains(shown)) << session.screenDump();
        asked += numbers.at(shown) + "\r\n";
        // The questions here are plain ASCII, so bytes and columns agree: "red" ends in column 14
        // + 3 - 1 = 16.
        const int questionEnd = textColumn + static_cast<int>(shown.size()) - 1;
        EXPECT_TRUE(spanLooksLike(session, questionRow, 1, textColumn - 1, 7, 0));
        EXPECT_TRUE(spanLooksLike(session, questionRow, textColumn, questionEnd, 15, 0));
        EXPECT_TRUE(session.cursorVisible()) << "the cursor shows where the answer is typed";

        session.send(typed.at(shown) + enter);
        ASSERT_TRUE(waitForVerdict(shown != "green"));
        EXPECT_EQ(rowText(session, answerRow), answerLabel + typed.at(shown));
        // The span reaches column 21, the end of "czerwony", the longest answer typed. Label and
        // answer share one colour, unlike the question, whose text is brighter than its label.
        EXPECT_TRUE(spanLooksLike(session, answerRow, 1, textColumn + 7, 7, 0));
        if (shown == "green") {
            EXPECT_EQ(rowText(session, verdictRow), wrongVerdict);
            // The wrong verdict is 40 characters long with its leading blank, and the right one
            // below is 14, so both spans cover their whole line.
            EXPECT_TRUE(spanLooksLike(session, verdictRow, 1, 40, 4, 0));
            EXPECT_EQ(rowText(session, expectedAnswerRow), "Should be..: zielony");
            EXPECT_TRUE(spanLooksLike(session, expectedAnswerRow, 1, textColumn - 1, 7, 0));
            EXPECT_TRUE(
                spanLooksLike(session, expectedAnswerRow, textColumn, textColumn + 6, 15, 0));
            EXPECT_EQ(rowText(session, 10), "Press any key...");
        } else {
            EXPECT_EQ(rowText(session, verdictRow), rightVerdict);
            EXPECT_TRUE(spanLooksLike(session, verdictRow, 1, 14, 10, 0));
            EXPECT_EQ(rowText(session, expectedAnswerRow), "Press any key...");
            EXPECT_TRUE(spanLooksLike(session, expectedAnswerRow, 1, 16, 7, 0));
            // Counted after the verdict, so the next status line is expected to include this
            // answer.
            ++right;
        }
        EXPECT_FALSE(session.cursorVisible());
        session.send(" ");
    }

    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(rowText(session, 1), "");
    EXPECT_EQ(rowText(session, 2), "Test finished!");
    EXPECT_EQ(rowText(session, 3), "");
    // Two right of three is 66.67%, shown rounded up. statusLine would cut it to 66, which is why
    // that helper serves only for whole results.
    EXPECT_EQ(rowText(session, 4), "You have learned 67%");
    EXPECT_TRUE(spanLooksLike(session, 4, 1, 20, 7, 0));
    // The list has all three entries, the wrongly answered one too: it records what was asked, not
    // what was learned.
    EXPECT_EQ(bytesOf("NAUKA.TMP"), asked);

    ASSERT_TRUE(pressKeysUntil([&] { return showsMainMenu(session, 1); }, "main menu"));
    // Read once more, because going back to the menu must leave the list as it was.
    EXPECT_EQ(bytesOf("NAUKA.TMP"), asked);
    EXPECT_TRUE(endedWithStatus(quit(), 0));
    expectTerminalRestored(session);
}

TEST_F(RunTestOnTerminal, CtrlCInTheAnswerBreaksOffWithStatusZero) {
    PtySession& session = startTest("Animals", {{"cat", "kot"}});
    // The last byte is Ctrl+C, sent while the answer is only half typed.
    session.send("ko\x03");
    // The break mark follows the typed letters directly, in the same row.
    ASSERT_TRUE(waitForRow(answerRow, answerLabel + "ko*Break*"));
    ASSERT_TRUE(waitForRow(5, "Hit any key to return to system"));
    EXPECT_TRUE(endedWithStatus(pressKeysUntilExit(), 0));
    expectTerminalRestored(session);
    EXPECT_EQ(errorOutput(), "");
    // The entry is listed although its answer was never entered, so it is recorded when the
    // question is asked.
    EXPECT_EQ(bytesOf("NAUKA.TMP"), "001\r\n");
}

TEST_F(RunTestOnTerminal, AChosenFileGoneBeforeItIsOpenedStopsWithStatus255) {
    copyExamples();
    PtySession& session = start();
    session.send(enter);
    ASSERT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
    ASSERT_EQ(chooserRow(session, 1).substr(0, 12), "CAPITALS.TST");
    // The file goes after the chooser has listed it and before it is picked, so the failure comes
    // from opening it.
    std::filesystem::remove(directory() / "CAPITALS.TST");
    session.send(enter);

    // The address in the line is not known beforehand. The line found on the screen is kept, to be
    // compared with the standard error output below.
    std::string shown;
    ASSERT_TRUE(waitFor(
        [&] {
            for (int row = 1; row <= 25 && shown.empty(); ++row) {
                if (isFileNotFoundLine(rowText(session, row))) {
                    shown = rowText(session, row);
                }
            }
            // Both lines are needed: the prompt shows that the stop is complete and is waiting for
            // a key.
            return !shown.empty() && session.screenContains("Hit any key to return to system");
        },
        "failure stop"));

    EXPECT_TRUE(endedWithStatus(pressKeysUntilExit(), 255));
    expectTerminalRestored(session);
    // The screen's line, then the file it was about, which the screen does not name.
    EXPECT_EQ(errorOutput(),
              shown + "\nwordlark: the failure concerns the file \"CAPITALS.TST\"\n");
}

TEST_F(RunTestOnTerminal, SighupDuringATestEndsItAndRestoresTheTerminal) {
    PtySession& session = startTest("Animals", {{"cat", "kot"}});
    session.send("k");
    ASSERT_TRUE(waitForRow(answerRow, answerLabel + "k"));
    session.sendSignal(SIGHUP);
    const auto result = session.waitForExit();
    ASSERT_TRUE(result);
    // The process must die of the signal itself and not exit with a code, so status holds the
    // signal's number. endedWithStatus would count such an end as a failure.
    EXPECT_TRUE(result->signalled);
    EXPECT_EQ(result->status, SIGHUP);
    expectTerminalRestored(session);
    // With the main screen back, nothing of the test may be left on it.
    EXPECT_FALSE(session.screenContains("Question")) << session.screenDump();
}

TEST_F(RunTestOnTerminal, AClosedTerminalEndsATestByHangUp) {
    PtySession& session = startTest("Animals", {{"cat", "kot"}});
    session.hangUp();
    const auto result = session.waitForExit();
    ASSERT_TRUE(result) << "the program goes on without a terminal";
    // The end is the same as for a signal sent directly, but the terminal's modes are not checked
    // here, as it has been hung up.
    EXPECT_TRUE(result->signalled);
    EXPECT_EQ(result->status, SIGHUP);
}

TEST_F(RunTestOnTerminal, ATooSmallTerminalHidesTheQuestionUntilEnlarged) {
    PtySession& session = startTest("Animals", {{"cat", "kot"}});
    session.send("k");
    ASSERT_TRUE(waitForRow(answerRow, answerLabel + "k"));

    // The size is given as rows, then columns, while the notice names columns first: "80 x 23".
    session.resize(23, 80);
    ASSERT_TRUE(waitFor(
        [&] {
            return session.text(1).starts_with(
                "Wordlark needs a terminal of at least 80 x 24; this one is 80 x 23.");
        },
        "size notice"));
    EXPECT_FALSE(session.cursorVisible());
    session.resize(25, 80);
    // The letter typed before the notice must come back with the redrawn screen.
    ASSERT_TRUE(waitForRow(answerRow, answerLabel + "k"));
    EXPECT_EQ(rowText(session, questionRow), questionLabel + "cat");
    EXPECT_TRUE(spanLooksLike(session, questionRow, textColumn, textColumn + 2, 15, 0));
    EXPECT_TRUE(session.cursorVisible());

    // Only the rest of "kot" is typed. The verdict is right only if the "k" survived in the answer
    // itself and not just on the screen.
    session.send("ot" + enter);
    ASSERT_TRUE(waitForVerdict(true));
    EXPECT_EQ(rowText(session, verdictRow), rightVerdict);
}

// The verdicts' colours on terminals of 16 colours and more, and of 8 colours with bold for the
// bright ones.
struct TerminalKind {
    const char* term;
    // True where bright colours are made with the bold attribute, as on the terminals of 8
    // colours.
    bool boldForBright;
};

// GoogleTest finds this by its name and prints the terminal's name for a parameter, not its raw
// bytes.
void PrintTo(const TerminalKind& kind, std::ostream* out) { *out << kind.term; }

class VerdictColours : public RunTestOnTerminal,
                       public ::testing::WithParamInterface<TerminalKind> {
protected:
    // Bold must be on exactly where the terminal kind needs it for brightness. A stray bold on the
    // other kinds fails just as a missing one does.
    void expectBright(int row, int column, int colour) {
        const CellLook look = session().cell(row, column);
        EXPECT_EQ(seenForeground(look), colour) << "row " << row << ", column " << column;
        EXPECT_EQ(look.bold, GetParam().boldForBright) << "row " << row << ", column " << column;
        EXPECT_EQ(look.background, 0) << "row " << row << ", column " << column;
    }
    // A dark colour must never be bold: where bold stands for bright, it would turn into its
    // bright counterpart.
    void expectDark(int row, int column, int colour) {
        const CellLook look = session().cell(row, column);
        EXPECT_EQ(look.foreground, colour) << "row " << row << ", column " << column;
        EXPECT_FALSE(look.bold) << "row " << row << ", column " << column;
        EXPECT_EQ(look.background, 0) << "row " << row << ", column " << column;
    }
};

TEST_P(VerdictColours, AreThePcColours) {
    PtySession& session = startTest("Animals", {{"cat", "kot"}, {"dog", "pies"}},
                                    {.term = GetParam().term});
    int right = 0;
    for (int question = 1; question <= 2; ++question) {
        ASSERT_TRUE(waitForQuestion(question, 2, right));
        const bool answerRight = shownQuestion() == "cat";
        // Raised before the next turn, so question 2 expects 100% or 0% depending on which entry
        // came first.
        right += answerRight ? 1 : 0;
        expectDark(questionRow, 1, 7);
        expectBright(questionRow, textColumn, 15);
        session.send((answerRight ? "kot" : "pis") + enter);
        ASSERT_TRUE(waitForVerdict(answerRight));
        ASSERT_EQ(rowText(session, verdictRow), answerRight ? rightVerdict : wrongVerdict);
        if (answerRight) {
            // Column 2 holds the first letter, since both verdicts begin with a blank.
            expectBright(verdictRow, 2, 10);
        } else {
            expectDark(verdictRow, 2, 4);
            ASSERT_EQ(rowText(session, expectedAnswerRow), "Should be..: pies");
            expectDark(expectedAnswerRow, 1, 7);
            expectBright(expectedAnswerRow, textColumn, 15);
        }
        session.send(" ");
    }
    ASSERT_TRUE(waitForCompletion());
    expectDark(4, 1, 7);
}

INSTANTIATE_TEST_SUITE_P(Terminals, VerdictColours,
                         ::testing::Values(TerminalKind{"xterm-256color", false},
                                           TerminalKind{"xterm", false},
                                           TerminalKind{"tmux-256color", false},
                                           TerminalKind{"screen", true},
                                           TerminalKind{"linux", true}));

TEST_F(RunTestOnTerminal, WithoutUtf8AccentedLettersShowAsTheirBaseLetters) {
    // The literal is split after \x87 because the "a" of "ais" is a hexadecimal digit and would be
    // read as part of the escape. "ch\x83teau" needs no split, as "t" is not one.
    PtySession& session = startTest("Fran\x87" "ais", {{"castle", "ch\x83teau"}}, {.locale = "C"});
    ASSERT_EQ(rowText(session, questionRow), questionLabel + "castle");
    // This is what the screen will show as the expected answer, yet it counts as wrong: the stored
    // word has the byte 0x83 where an "a" is typed.
    session.send("chateau" + enter);
    ASSERT_TRUE(waitForVerdict(false));
    EXPECT_EQ(rowText(session, verdictRow), wrongVerdict) << "what shows is not what is stored";
    EXPECT_EQ(rowText(session, expectedAnswerRow), "Should be..: chateau");
    EXPECT_TRUE(spanLooksLike(session, expectedAnswerRow, textColumn, textColumn + 6, 15, 0));
    session.send(" ");
    ASSERT_TRUE(waitForCompletion());
    ASSERT_TRUE(pressKeysUntil([&] { return showsMainMenu(session, 1); }, "main menu"));

    session.send(enter);
    ASSERT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
    EXPECT_EQ(chooserRow(session, 1).substr(0, 23), "QUIZ.TST     - Francais");
    for (const char byte : session.output()) {
        // The cast matters where char is signed: a byte such as 0x87 would be negative there and
        // pass as less than 0x80.
        ASSERT_LT(static_cast<unsigned char>(byte), 0x80) << "only ASCII goes to the terminal";
    }
}

}  // namespace
}  // namespace wordlark::testing
