// The history of tests kept by the real program on a terminal: a line per judged question,
// whatever ends the test, from two programs at once, the test verb that drills the misses, and
// the review scheduled from the history.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "history/history_line.hpp"
#include "support/process_run.hpp"
#include "support/pty_workspace.hpp"
#include "support/test_files.hpp"
#include "terminal/whole_program.hpp"

namespace wordlark::testing {
namespace {

namespace fs = std::filesystem;

// Takes tests of four animal words in the real program and compares the history file with the
// answers given. HistoryOnTerminal keeps that file in a state directory of its own, apart from the
// test files, and hands the place to the program through XDG_STATE_HOME. A round is
// waitForQuestion, answer, then a key that leaves the verdict; answer reads the question off the
// screen, so a round without the first wait could read the previous one. Except in the review,
// tests do not count on the order of questions but remember what was asked.
constexpr int statusRow = 1;
constexpr int questionRow = 3;
constexpr int answerRow = 4;

// Question and answer in file order, so cat is entry 001 and pig entry 004, which the seeded
// review history and the checks of entry numbers rely on.
const Entries animals = {{"cat", "kot"}, {"dog", "pies"}, {"cow", "krowa"}, {"pig", "swinia"}};

// A question that is not in the list gives \"?\", which matches no answer, so a misread screen
// shows up as an unexpected miss.
std::string answerOf(const std::string& question) {
    for (const auto& [asked, answer] : animals) {
        if (asked == question) {
            return answer;
        }
    }
    return "?";
}

// A line that does not parse is reported and left out, so a torn line fails here and then also
// makes the record count too small in the calling test.
std::vector<HistoryRecord> recordsIn(const fs::path& file) {
    std::vector<HistoryRecord> records;
    std::istringstream lines(readFile(file.string()));
    std::string line;
    while (std::getline(lines, line)) {
        const std::optional<HistoryRecord> record = parseHistoryLine(line);
        EXPECT_TRUE(record) << "a line that is not whole: " << line;
        if (record) {
            records.push_back(*record);
        }
    }
    return records;
}

class HistoryOnTerminal : public WholeProgram {
protected:
    // Must stay under the same directory that stateSetting() passes on, or the tests would look at
    // a file the program never writes.
    fs::path historyFile() const { return state_.path() / "wordlark" / "history.tsv"; }
    std::vector<HistoryRecord> history() const { return recordsIn(historyFile()); }
    std::string stateSetting() const { return "XDG_STATE_HOME=" + state_.path().string(); }

    // Run Test on QUIZ.TST through the main menu, up to its first question.
    PtySession& startTest(std::vector<std::string> environment = {}) {
        putFile("QUIZ.TST", testFileBytes("Animals", animals));
        environment.push_back(stateSetting());
        PtySession& session = start({.environment = environment});
        session.send(enter);
        EXPECT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
        session.send(enter);
        EXPECT_TRUE(waitForQuestion(1));
        return session;
    }

    ::testing::AssertionResult waitForQuestion(int asked) {
        const std::string start = " Question  " + std::to_string(asked) + " /";
        return waitFor(
            [&] {
                // Both rows must match. The status line tells the questions apart, and the bare
                // label shows that the answer field is empty again and ready for keys.
                return session().text(statusRow).starts_with(start) &&
                       rowText(session(), answerRow) == "Answer.....:";
            },
            "question " + std::to_string(asked));
    }
    ::testing::AssertionResult waitForVerdict() {
        return waitFor([&] { return session().screenContains("Press any key..."); }, "verdict");
    }
    // The label with its dots, colon and space takes 13 columns, as \"Answer.....: \" does one row
    // below. substr throws if the row is shorter, so the question must already be on screen.
    std::string shownQuestion() { return rowText(session(), questionRow).substr(13); }

    // Answers the question on screen, right or with "x", and waits for the verdict.
    std::string answer(bool right) {
        // Read before anything is sent, since the answer depends on it and the caller gets it back
        // as a record of what was asked.
        const std::string question = shownQuestion();
        session().send((right ? answerOf(question) : "x") + enter);
        EXPECT_TRUE(waitForVerdict());
        return question;
    }

    // Separate from directory(), so a test can list the working directory and find that the
    // history added nothing there.
    ScratchDirectory state_;
};

TEST_F(HistoryOnTerminal, AWholeTestWritesALineAsEachQuestionIsJudged) {
    startTest();
    std::vector<std::pair<std::string, bool>> judged;
    for (int question = 1; question <= 4; ++question) {
        ASSERT_TRUE(waitForQuestion(question));
        // Questions 1 and 3 are answered right, 2 and 4 wrong: two of four, the 50% expected
        // below.
        const bool right = question % 2 == 1;
        judged.emplace_back(answer(right), right);
        // On disk before the key that leaves the verdict.
        EXPECT_EQ(history().size(), static_cast<std::size_t>(question));
        session().send(" ");
    }
    ASSERT_TRUE(waitForRow(4, "You have learned 50%"));
    ASSERT_TRUE(pressKeysUntil([&] { return showsMainMenu(session(), 1); }, "main menu"));
    EXPECT_TRUE(endedWithStatus(quit(), 0));

    const std::vector<HistoryRecord> records = history();
    ASSERT_EQ(records.size(), 4U);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const HistoryRecord& record = records[i];
        // The four lines share one run identifier, which is how later commands can tell which
        // questions were asked together.
        EXPECT_EQ(record.run, records[0].run);
        // The recorded path has links resolved, so the expected one goes through canonical() as
        // well; a scratch directory reached through a link would otherwise not match.
        EXPECT_EQ(record.file, (fs::canonical(directory()) / "QUIZ.TST").string());
        EXPECT_EQ(record.title, "Animals");
        EXPECT_EQ(record.runSize, 4);
        EXPECT_EQ(record.question, judged[i].first);
        EXPECT_EQ(record.right, judged[i].second);
        // Nineteen characters of date and time plus six of offset. A time that ended in \"Z\"
        // would have 20 and fail, so the offset is written out even for UTC.
        EXPECT_EQ(record.time.size(), 25U) << record.time;  // 2025-03-01T14:05:09+01:00
        EXPECT_EQ(record.time[10], 'T') << record.time;
    }
    // The order of questions is not assumed, so the numbers are compared as a set: four lines and
    // four different numbers mean that each entry was asked once.
    const std::set<std::string> numbers = {records[0].entry, records[1].entry, records[2].entry,
                                           records[3].entry};
    EXPECT_EQ(numbers, (std::set<std::string>{"001", "002", "003", "004"}));

    struct stat status {};
    ASSERT_EQ(stat(historyFile().c_str(), &status), 0);
    // Only the user may read the history or enter its directory. The mode is compared exactly, so
    // a looser result left to the umask would fail.
    EXPECT_EQ(status.st_mode & 0777, 0600U);
    ASSERT_EQ(stat(historyFile().parent_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700U);
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(directory())) {
        files.insert(entry.path().filename().string());
    }
    EXPECT_EQ(files, (std::set<std::string>{"QUIZ.TST", "NAUKA.TMP", "LST_FILE.TMP", "stderr.txt"}))
        << "the test directory gets nothing new";
}

// How a test can end before its last question: only the question on screen is lost.
struct BreakOff {
    const char* name;
    bool atVerdict;  // on the second verdict screen rather than in its answer line
    int signalNumber;  // 0 for Ctrl+C in the answer line
    // Counts judged questions: the first one is always answered before the break, and the second
    // adds a line only if its verdict was reached.
    std::size_t linesKept;
};

// googletest finds this by the namespace of its argument and prints the name in failure messages,
// in place of the raw bytes of the struct.
void PrintTo(const BreakOff& breakOff, std::ostream* out) { *out << breakOff.name; }

class HistoryBrokenOff : public HistoryOnTerminal,
                         public ::testing::WithParamInterface<BreakOff> {};

TEST_P(HistoryBrokenOff, KeepsEveryQuestionJudgedBefore) {
    startTest();
    answer(true);
    session().send(" ");
    ASSERT_TRUE(waitForQuestion(2));
    if (GetParam().atVerdict) {
        answer(false);
    } else {
        // Half an answer without Enter. It must leave no line, neither as a miss nor as a right
        // answer.
        session().send("ps");
        ASSERT_TRUE(waitForRow(answerRow, "Answer.....: ps"));
    }
    if (GetParam().signalNumber == 0) {
        session().send("\x03");
        EXPECT_TRUE(endedWithStatus(pressKeysUntilExit(), 0));
    } else {
        // SIGKILL gives the program no chance to save anything on its way out, so the lines found
        // afterwards must have been written when the questions were judged.
        session().sendSignal(GetParam().signalNumber);
        const auto result = session().waitForExit();
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->signalled);
    }
    const std::vector<HistoryRecord> records = history();
    ASSERT_EQ(records.size(), GetParam().linesKept);
    EXPECT_TRUE(records[0].right);
    EXPECT_EQ(errorOutput(), "");
}

// Three cases stop in the second answer and keep 1 line; the last stops at the second verdict and
// keeps 2, which shows that the line is written before the verdict is left.
INSTANTIATE_TEST_SUITE_P(Ends, HistoryBrokenOff,
                         ::testing::Values(BreakOff{"CtrlC", false, 0, 1},
                                           BreakOff{"Terminated", false, SIGTERM, 1},
                                           BreakOff{"KilledInTheAnswer", false, SIGKILL, 1},
                                           BreakOff{"KilledAtTheVerdict", true, SIGKILL, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryOnTerminal, TwoProgramsAtOnceWriteWholeLinesOfTheirOwnRuns) {
    startTest();
    ScratchDirectory otherDirectory;
    writeFile((otherDirectory.path() / "QUIZ.TST").string(), testFileBytes("Animals", animals));
    // The second program has its own working directory but the same state directory, so both add
    // to one history file. It is not the fixture's session, so the waits are spelled out on it.
    PtySession other({.environment = {stateSetting()}, .workingDirectory = otherDirectory.path()});
    ASSERT_TRUE(other.waitUntilSettled([&] { return showsMainMenu(other, 1); }));
    other.send(enter);
    ASSERT_TRUE(other.waitUntilSettled([&] { return showsChooser(other, 1); }));
    other.send(enter);
    for (int question = 1; question <= 4; ++question) {
        ASSERT_TRUE(waitForQuestion(question));
        ASSERT_TRUE(other.waitUntilSettled(
            [&] { return rowText(other, answerRow) == "Answer.....:"; }));
        const std::string otherQuestion = rowText(other, questionRow).substr(13);
        // The other program is always answered right and this one always wrong. Both answers go
        // out before the other verdict is waited for, so the two writes can fall close together.
        other.send(answerOf(otherQuestion) + enter);
        answer(false);
        ASSERT_TRUE(other.waitUntilSettled([&] { return other.screenContains("Press any"); }));
        other.send(" ");
        session().send(" ");
    }
    const std::vector<HistoryRecord> records = history();
    ASSERT_EQ(records.size(), 8U);
    std::map<std::string, int> rightByRun;
    for (const HistoryRecord& record : records) {
        // Adding 0 still creates the key, so the run with nothing but misses is counted among the
        // two.
        rightByRun[record.run] += record.right ? 1 : 0;
    }
    ASSERT_EQ(rightByRun.size(), 2U) << "two runs";
    // Which identifier sorts first is unknown, so the two totals are compared as a multiset: 0
    // right in one run and 4 in the other.
    EXPECT_EQ((std::multiset<int>{rightByRun.begin()->second, rightByRun.rbegin()->second}),
              (std::multiset<int>{0, 4}));
}

TEST_F(HistoryOnTerminal, TheTestVerbAsksOnlyTheMissedAndPrintsThePercentage) {
    putFile("QUIZ.TST", testFileBytes("Animals", animals));
    // The name is given in small letters while the file is QUIZ.TST, so the verb too must find
    // files regardless of case.
    launch({.arguments = {"test", "quiz.tst"}, .environment = {stateSetting()}});
    std::set<std::string> missed;
    for (int question = 1; question <= 4; ++question) {
        ASSERT_TRUE(waitForQuestion(question));
        EXPECT_EQ(rowText(session(), statusRow).substr(0, 17), " Question  " +
                                                                  std::to_string(question) +
                                                                  " / 4 ");
        // The first two questions are missed and the last two answered right, which leaves two for
        // the second run and gives 50%.
        const bool right = question > 2;
        const std::string asked = answer(right);
        if (!right) {
            missed.insert(asked);
        }
        session().send(" ");
    }
    ASSERT_TRUE(waitForRow(4, "You have learned 50%"));
    EXPECT_TRUE(endedWithStatus(pressKeysUntilExit(), 0)) << "the program ends after the test";
    // Standard output is the terminal here, which turns the line feed into a carriage return and a
    // line feed. Redirected to a file, the same line ends in \"\\n\" alone.
    EXPECT_TRUE(session().output().ends_with("50\r\n"));

    launch({.arguments = {"test", "QUIZ.TST", "--missed"}, .environment = {stateSetting()}});
    std::set<std::string> askedAgain;
    for (int question = 1; question <= 2; ++question) {
        ASSERT_TRUE(waitForQuestion(question));
        EXPECT_EQ(rowText(session(), statusRow).substr(0, 17),
                  " Question  " + std::to_string(question) + " / 2 ")
            << "the status line counts the missed only";
        // One right and one wrong of the two, so the percentage is 50 again, now worked out over
        // the missed questions and not over the four in the file.
        askedAgain.insert(answer(question == 1));
        session().send(" ");
    }
    EXPECT_EQ(askedAgain, missed);
    ASSERT_TRUE(waitForRow(4, "You have learned 50%"));
    EXPECT_TRUE(endedWithStatus(pressKeysUntilExit(), 0));
    EXPECT_TRUE(session().output().ends_with("50\r\n"));
    // Four lines of the first run and two of the second: a new run is added after the old one and
    // does not replace it.
    EXPECT_EQ(history().size(), 6U);
    EXPECT_EQ(history().back().runSize, 2);
}

// 2027-01-10 10:00 UTC. Cat answered good on the 5th is due since the 8th; dog answered easy on
// the 9th is not due before the 17th; cow and pig were never answered, and one new entry a day
// is asked.
TEST_F(HistoryOnTerminal, ReviewAsksTheDueThenTheNewAllowedAndAMissAgainAtTheEnd) {
    putFile("QUIZ.TST", testFileBytes("Animals", animals));
    const std::string path = (fs::canonical(directory()) / "QUIZ.TST").string();
    // The program has not run yet, so the directory it would make itself has to be made here
    // before the history can be seeded.
    fs::create_directories(historyFile().parent_path());
    // The path must equal the one the program will work out for QUIZ.TST, or the two lines would
    // not count as answers to its entries.
    writeFile(historyFile().string(),
              historyLine({"2027-01-05T09:00:00+00:00", "r1", path, "Animals", 4, "001", "cat",
                           true, "kot", "437", ReviewRating::good}) +
                  historyLine({"2027-01-09T09:00:00+00:00", "r2", path, "Animals", 4, "002",
                               "dog", true, "pies", "437", ReviewRating::easy}));
    // 1799575200 seconds are 2027-01-10 10:00 UTC. The fixed clock makes the due dates independent
    // of the day the test runs, and TZ makes the recorded offset +00:00.
    launch({.arguments = {"review", "--new", "1"},
            .environment = {stateSetting(), "TZ=UTC0", "WORDLARK_NOW=1799575200"}});
    // One due entry and one new one make a total of 2. Missing cat puts it back at the end and
    // raises the total to 3, so cow comes second and cat returns third.
    const struct {
        const char* status;  // the miss adds a question to the total
        const char* question;
        bool right;
    } steps[] = {{" Question  1 / 2 ", "cat", false},
                 {" Question  2 / 3 ", "cow", true},
                 {" Question  3 / 3 ", "cat", true}};
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(waitForQuestion(step + 1));
        EXPECT_EQ(rowText(session(), statusRow).substr(0, 17), steps[step].status);
        EXPECT_EQ(answer(steps[step].right), steps[step].question);
        // Two seeded lines plus one for each question judged so far: 3 after the first step, 5
        // after the last.
        EXPECT_EQ(history().size(), static_cast<std::size_t>(3 + step)) << "on disk at once";
        session().send(" ");
    }
    // Cat was missed at first and cow was right, one of two. The right answer to cat at the end
    // does not lift the result to two of three or to 100%.
    ASSERT_TRUE(waitForRow(4, "You have learned 50%")) << "first answers only";
    EXPECT_TRUE(endedWithStatus(pressKeysUntilExit(), 0));
    EXPECT_TRUE(session().output().ends_with("50\r\n"));

    const std::vector<HistoryRecord> records = history();
    ASSERT_EQ(records.size(), 5U);
    for (int step = 0; step < 3; ++step) {
        // The first two records are the seeded ones, so step 0 is found at index 2.
        const HistoryRecord& record = records[static_cast<std::size_t>(2 + step)];
        EXPECT_EQ(record.question, steps[step].question);
        EXPECT_EQ(record.rating, steps[step].right ? ReviewRating::good : ReviewRating::again);
        EXPECT_EQ(record.run, records[2].run) << "one run";
        // Three lines were written, but the size stays at the two entries the run set out with;
        // the repeat does not count as another.
        EXPECT_EQ(record.runSize, 2);
        EXPECT_EQ(record.file, path);
        EXPECT_EQ(record.title, "Animals");
        EXPECT_EQ(record.time, "2027-01-10T10:00:00+00:00") << "the injected clock";
    }
    EXPECT_EQ(errorOutput(), "");

    // One test of the two entries asked, as its completion screen counted them; the last test
    // of the file, whose miss was cat.
    ProcessRun run;
    run.workingDirectory = directory();
    run.environment = {{"XDG_STATE_HOME", state_.path().string()}};
    run.arguments = {"history"};
    // Runs without a terminal. The newest run is printed first, with 2 asked, 1 right and 50
    // percent, so the repeated question is left out here too.
    const ProcessResult tests = runWordlark(run);
    EXPECT_TRUE(tests.out.starts_with("2027-01-10T10:00:00+00:00\t" + path +
                                      "\tAnimals\t2\t1\t50\tfinished\n"))
        << tests.out;
    // Cat is still listed although its last answer was right, because its first answer in that run
    // was a miss. The name is given without its extension.
    run.arguments = {"missed", "QUIZ"};
    EXPECT_EQ(runWordlark(run).out, "001\tcat\tkot\n");
}

TEST_F(HistoryOnTerminal, AScriptGetsOnlyThePercentageWhileTheTestTakesTheTerminal) {
    putFile("QUIZ.TST", testFileBytes("Animals", animals));
    // exec puts the program in the shell's place, so the exit status and the terminal belong to
    // the program itself. Its standard output is a file, so the screen must be drawn on the
    // terminal by another way.
    launch({.program = "/bin/sh",
            .arguments = {"-c", std::string("exec ") + WORDLARK_BINARY + " test QUIZ.TST >out"},
            .environment = {stateSetting()}});
    for (int question = 1; question <= 4; ++question) {
        ASSERT_TRUE(waitForQuestion(question));
        // The fourth question alone is missed, three right of four.
        answer(question != 4);
        session().send(" ");
    }
    ASSERT_TRUE(waitForRow(4, "You have learned 75%"));
    EXPECT_TRUE(endedWithStatus(pressKeysUntilExit(), 0));
    // The whole file is compared: one stray byte of screen control in it would break a script that
    // reads the number.
    EXPECT_EQ(bytesOf("out"), "75\n");
    expectTerminalRestored(session());
}

// Making a device node needs root's privilege on Linux; without it the test ends at that
// assertion. Writes to this device fail as on a full disk, so the loss shows up only when the
// percentage is printed.
TEST_F(HistoryOnTerminal, APercentageThatCannotBeWrittenIsStatusTwo) {
    putFile("QUIZ.TST", testFileBytes("Animals", animals));
    // The device of /dev/full, made here, where nothing can replace the system's own.
    ASSERT_EQ(mknod((directory() / "full").c_str(), S_IFCHR | 0600, makedev(1, 7)), 0);
    launch({.program = "/bin/sh",
            .arguments = {"-c", std::string("exec ") + WORDLARK_BINARY + " test QUIZ.TST >full"},
            .environment = {stateSetting()}});
    for (int question = 1; question <= 4; ++question) {
        ASSERT_TRUE(waitForQuestion(question));
        answer(true);
        session().send(" ");
    }
    ASSERT_TRUE(waitForRow(4, "You have learned 100%"));
    // A status other than 0 tells a script that the number is missing, although the test was taken
    // to its end.
    EXPECT_TRUE(endedWithStatus(pressKeysUntilExit(), 2));
    EXPECT_EQ(errorOutput(), "wordlark: standard output: No space left on device\n");
    EXPECT_EQ(history().size(), 4U) << "the test itself was taken";
}

TEST_F(HistoryOnTerminal, TurnedOffNothingIsWritten) {
    startTest({"WORDLARK_HISTORY=off"});
    answer(true);
    session().send(" ");
    ASSERT_TRUE(waitForQuestion(2));
    session().send("\x03");
    EXPECT_TRUE(endedWithStatus(pressKeysUntilExit(), 0));
    // Not even the directory is made, so the setting has to be looked at before the place for the
    // history is prepared.
    EXPECT_FALSE(fs::exists(historyFile().parent_path()));
    EXPECT_EQ(errorOutput(), "");
}

TEST_F(HistoryOnTerminal, AStateDirectoryThatCannotBeMadeIsANoticeAtTheEnd) {
    // A file where a directory must be made: refused even to root.
    writeFile((state_.path() / "blocked").string(), "");
    putFile("QUIZ.TST", testFileBytes("Animals", animals));
    // The state directory named here is a regular file, so making \"wordlark\" below it fails.
    // Permissions would not do for this, since root passes over them.
    PtySession& session =
        start({.environment = {"XDG_STATE_HOME=" + (state_.path() / "blocked").string()}});
    session.send(enter);
    ASSERT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
    session.send(enter);
    for (int question = 1; question <= 4; ++question) {
        ASSERT_TRUE(waitForQuestion(question));
        answer(true);
        session.send(" ");
    }
    ASSERT_TRUE(waitForRow(4, "You have learned 100%"));
    ASSERT_TRUE(pressKeysUntil([&] { return showsMainMenu(session, 1); }, "main menu"));
    EXPECT_TRUE(endedWithStatus(quit(), 0));
    // Compared whole, so the notice must appear once although four judged questions could not be
    // recorded. It comes on standard error, and the test and the way back to the menu go on
    // undisturbed.
    EXPECT_EQ(errorOutput(), "wordlark: the history of tests could not be written: " +
                                 (state_.path() / "blocked" / "wordlark").string() +
                                 ": Not a directory\n");
}

}  // namespace
}  // namespace wordlark::testing
