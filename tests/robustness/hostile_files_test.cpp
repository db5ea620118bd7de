#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commands/run_test/drill_program_fixture.hpp"
#include "robustness/robustness_support.hpp"
#include "support/process_run.hpp"
#include "support/test_files.hpp"
#include "support/working_directory.hpp"
#include "files/text_file.hpp"

namespace wordlark {
namespace {

using testing::directoryState;
using testing::entryLine;
using testing::showsMainMenu;

using DirectoryState = std::map<std::string, std::string>;

// A file of the directory; without bytes it is a directory.
struct Placed {
    std::string name;
    std::optional<std::string> bytes;
};

struct HostileCase {
    const char* label;
    std::vector<Placed> placed;
    std::string chosen;   // the file every command picks in the chooser
    int downs = 0;        // its place in the chooser, from the top
    int questions = 0;    // lines that do not begin with "VOL": the test asks each once
    int editedLines = 0;  // entry lines: every line but a first "VOL" line; the edit shows each
    // The bytes after Edit existing entries kept everything and after Add new entries was
    // ended at once; nothing where the lines read back are all that can be promised.
    std::optional<std::string> afterEdit;
    std::optional<std::string> afterAdd;
    bool screensIntact = true;  // no control byte on the way that moves or clears the screen
    // A line too long to be written back: the editors refuse the file with a notice, before
    // their first question, and leave it as it was.
    bool editorsRefuse = false;

    friend void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.label; }
};

const std::string crlf = "\r\n";
const std::string nul(1, '\0');
const std::string header = "VOL T";
const std::string first = entryLine(1, "a", "x");
const std::string second = entryLine(2, "b", "y");
const std::string third = entryLine(3, "c", "z");
std::string bytesFrom(int lowest, int highest, std::string_view skipped) {
    std::string bytes;
    for (int code = lowest; code <= highest; ++code) {
        if (skipped.find(static_cast<char>(code)) == std::string_view::npos) {
            bytes.push_back(static_cast<char>(code));
        }
    }
    return bytes;
}

HostileCase oneFile(const char* label, std::string bytes) {
    HostileCase hostile;
    hostile.label = label;
    hostile.placed = {{"HOSTILE.TST", std::move(bytes)}};
    hostile.chosen = "HOSTILE.TST";
    return hostile;
}

HostileCase withCounts(HostileCase hostile, int questions, int editedLines,
                       std::optional<std::string> afterEdit, std::optional<std::string> afterAdd) {
    hostile.questions = questions;
    hostile.editedLines = editedLines;
    hostile.afterEdit = std::move(afterEdit);
    hostile.afterAdd = std::move(afterAdd);
    return hostile;
}

std::vector<HostileCase> hostileCases() {
    std::vector<HostileCase> cases;
    // The editors give a file without any line the header of an empty title.
    cases.push_back(withCounts(oneFile("empty_file", ""), 0, 0, "VOL \r\n", "VOL "));
    cases.push_back(withCounts(oneFile("header_only", header), 0, 0, header + crlf, header));
    // The editor takes the first line for the header whatever it holds and writes it back as
    // "VOL " and its title: the first entry becomes the header.
    cases.push_back(withCounts(oneFile("no_header", first + crlf + second), 2, 2,
                               "VOL " + crlf + first + crlf + second + crlf,
                               first + crlf + second));
    {
        const std::string bytes = header + crlf + "001 what is it" + crlf + second;
        cases.push_back(withCounts(oneFile("no_separator", bytes), 2, 2, bytes + crlf, bytes));
    }
    {
        const std::string bytes =
            header + crlf + first + crlf + entryLine(1, "b", "y") + crlf + entryLine(1, "c", "z");
        cases.push_back(withCounts(oneFile("numbers_twice", bytes), 3, 3, bytes + crlf, bytes));
    }
    {
        const std::string lines =
            header + crlf + first + crlf + "VOL again" + crlf + second + crlf + "VOLUME";
        cases.push_back(
            withCounts(oneFile("extra_vol_lines", lines + crlf), 2, 4, lines + crlf, lines));
    }
    {
        const std::string bytes = "VOL Ti" + nul + "tle" + crlf + nul + "0" + nul + "01 a\x01x" +
                                  nul + crlf + "002 b\x01" + nul + "y" + nul;
        const std::string lines = "VOL Title" + crlf + first + crlf + second;
        cases.push_back(withCounts(oneFile("nul_bytes", bytes), 2, 2, lines + crlf, lines));
    }
    {
        // Nothing after the byte 26 is ever read, so the editors do not write it back.
        const std::string bytes =
            header + crlf + first + crlf + second + "\x1A" + "zzz" + crlf + third;
        const std::string lines = header + crlf + first + crlf + second;
        cases.push_back(withCounts(oneFile("eof_byte_mid_file", bytes), 2, 2, lines + crlf, lines));
    }
    {
        const std::string bytes = header + "\r" + first + "\r" + second + "\r";
        const std::string lines = header + crlf + first + crlf + second;
        cases.push_back(withCounts(oneFile("lone_cr", bytes), 2, 2, lines + crlf, lines));
    }
    {
        // Without any CR in the file, LF ends the lines; the editors write them back with CR LF.
        const std::string lines = header + crlf + first + crlf + second;
        cases.push_back(withCounts(oneFile("lf_only", header + "\n" + first + "\n" + second), 2, 2,
                                   lines + crlf, lines));
        cases.push_back(withCounts(
            oneFile("lf_only_final_lf", header + "\n" + first + "\n" + second + "\n"), 2, 2,
            lines + crlf, lines));
    }
    {
        // The NUL keeps each LF out of the line end, so every line read ends in an LF.
        const std::string end = "\n" + nul + crlf;
        const std::string bytes = header + end + first + end + second + end;
        cases.push_back(
            withCounts(oneFile("lines_ending_in_lf", bytes), 2, 2, std::nullopt, std::nullopt));
    }
    {
        const std::string high = bytesFrom(128, 255, "");
        const std::string bytes = "VOL " + high + crlf + entryLine(1, high, high);
        cases.push_back(withCounts(oneFile("bytes_128_to_255", bytes), 1, 1, bytes + crlf, bytes));
    }
    {
        // Everything below 32 that is not a line end, the end of the data or NUL; the question
        // cannot hold the separator, the title and the answer can.
        const std::string title = bytesFrom(1, 31, "\n\r\x1A");
        const std::string question = bytesFrom(2, 31, "\n\r\x1A");
        const std::string bytes = "VOL " + title + crlf + "001 " + question + "\x01" + title;
        HostileCase hostile =
            withCounts(oneFile("bytes_1_to_31", bytes), 1, 1, bytes + crlf, bytes);
        hostile.screensIntact = false;
        cases.push_back(hostile);
    }
    {
        const std::string longHeader = "VOL " + std::string(100000 - 4, 'x');
        HostileCase hostile = withCounts(oneFile("long_header", longHeader + crlf + first), 1, 1,
                                         std::nullopt, std::nullopt);
        hostile.editorsRefuse = true;
        cases.push_back(hostile);
    }
    {
        const std::string longEntry = "001 q\x01" + std::string(100000 - 6, 'a');
        HostileCase hostile = withCounts(oneFile("long_entry", header + crlf + longEntry), 1, 1,
                                         std::nullopt, std::nullopt);
        hostile.editorsRefuse = true;
        cases.push_back(hostile);
    }
    {
        // The directory comes first by name, but only files are test files.
        const std::string bytes = header + crlf + first;
        HostileCase hostile =
            withCounts(oneFile("directory_beside_file", bytes), 1, 1, bytes + crlf, bytes);
        hostile.placed = {{"A.TST", std::nullopt}, {"HOSTILE.TST", bytes}};
        cases.push_back(hostile);
    }
    {
        // The first twelve characters of both names are the same; the chooser must still hand
        // out the whole name of the second, and the editors keep its letter case.
        const std::string bytes = header + crlf + first + crlf + second;
        HostileCase hostile =
            withCounts(oneFile("long_mixed_case_names", bytes), 2, 2, bytes + crlf, bytes);
        hostile.placed = {{"Vocabulary-Spanish.Tst", "VOL Decoy" + crlf + first},
                          {"vocabulary-SPANISH-2.tSt", bytes},
                          {"x.TsT", "VOL Last" + crlf + first + crlf + second + crlf + third}};
        hostile.chosen = "vocabulary-SPANISH-2.tSt";
        hostile.downs = 1;
        cases.push_back(hostile);
    }
    return cases;
}

class HostileFileTest : public testing::DrillProgramTest,
                        public ::testing::WithParamInterface<HostileCase> {
protected:
    std::size_t snapshotHere() {
        console.snapshot();
        return shotCount_++;
    }
    void choose(const HostileCase& hostile) {
        for (int i = 0; i < hostile.downs; ++i) {
            console.type(keyDown);
        }
        console.type(keyEnter);
    }
    void expectDirectory(const DirectoryState& expected, const char* after) {
        console.perform(
            [expected, after] { EXPECT_EQ(directoryState(), expected) << "after " << after; });
    }
    void expectEditsKeep(const HostileCase& hostile, const DirectoryState& original,
                         const std::string& originalBytes,
                         const std::vector<std::string>& originalLines,
                         std::vector<std::size_t>& menus);
    void expectScreens(const HostileCase& hostile, std::size_t listing, std::size_t chooser,
                       const std::vector<std::size_t>& questions, std::size_t closing);

    std::vector<std::size_t> refusals_;

private:
    std::size_t shotCount_ = 0;
};

// The lines of the file as the program reads them.
std::vector<std::string> linesReadFrom(const std::string& name) {
    TextReader file(name);
    std::vector<std::string> lines;
    while (!file.atEnd()) {
        lines.push_back(file.readLine());
    }
    return lines;
}

// Keeping everything or adding nothing must give back the lines the program read before; the
// first line is the header, which Edit existing entries writes as "VOL " and its title, and a
// file without lines gets the header of an empty title.
std::vector<std::string> linesKept(std::vector<std::string> lines, bool headerRewritten) {
    if (lines.empty()) {
        return {"VOL "};
    }
    if (headerRewritten) {
        // A first line that is no header is an entry: the edit puts an empty title before it.
        if (lines[0].starts_with("VOL")) {
            lines[0] = "VOL " + (lines[0].size() > 4 ? lines[0].substr(4) : std::string());
        } else {
            lines.insert(lines.begin(), "VOL ");
        }
    }
    return lines;
}

TEST_P(HostileFileTest, EveryCommandEndsInAUsableScreenAndChangesOnlyWhatTheUserChanged) {
    const HostileCase& hostile = GetParam();
    for (const Placed& placed : hostile.placed) {
        if (placed.bytes) {
            writeFile(placed.name, *placed.bytes);
        } else {
            std::filesystem::create_directory(placed.name);
        }
    }
    const DirectoryState original = directoryState();
    const std::string originalBytes = original.at(hostile.chosen);
    const std::vector<std::string> originalLines = linesReadFrom(hostile.chosen);
    std::vector<std::size_t> menus;

    // Create test file lists every file with its header; Enter on the empty name leaves.
    console.type(keyDown).type(keyEnter);
    const std::size_t listing = snapshotHere();
    console.type(keyEnter);
    menus.push_back(snapshotHere());
    expectDirectory(original, "Create test file");

    // Run Test, every question answered with Enter alone.
    console.type(keyEnter);
    for (int i = 0; i < hostile.downs; ++i) {
        console.type(keyDown);
    }
    const std::size_t chooser = snapshotHere();
    console.type(keyEnter);
    std::vector<std::size_t> questions;
    for (int q = 0; q < hostile.questions; ++q) {
        questions.push_back(snapshotHere());
        console.typeLine("").type(continueKey);
    }
    const std::size_t closing = snapshotHere();
    console.type(continueKey);
    menus.push_back(snapshotHere());
    expectDirectory(original, "Run Test");
    console.perform([&hostile] {
        const std::string asked = readFile("NAUKA.TMP");
        std::size_t lines = 0;
        for (std::size_t at = asked.find(crlf); at != std::string::npos;
             at = asked.find(crlf, at + 1)) {
            ++lines;
        }
        EXPECT_EQ(lines, static_cast<std::size_t>(hostile.questions)) << "asked list: " << asked;
    });

    if (hostile.editorsRefuse) {
        for (const char* command : {"Edit existing entries", "Add new entries"}) {
            console.type(keyDown).type(keyDown).type(keyEnter);
            choose(hostile);
            refusals_.push_back(snapshotHere());
            console.type(continueKey);
            menus.push_back(snapshotHere());
            expectDirectory(original, command);
        }
    } else {
        expectEditsKeep(hostile, original, originalBytes, originalLines, menus);
    }
    quitFromMenu();

    const RunOutcome outcome = run();
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.failureLine, "");
    for (const std::size_t menu : menus) {
        EXPECT_TRUE(showsMainMenu(shot(menu))) << "snapshot " << menu;
    }
    for (const std::size_t refusal : refusals_) {
        EXPECT_NE(row(shot(refusal), 12).find("longer than 32767"), std::string::npos)
            << row(shot(refusal), 12);
    }
    expectScreens(hostile, listing, chooser, questions, closing);
}

void HostileFileTest::expectEditsKeep(const HostileCase& hostile, const DirectoryState& original,
                                      const std::string& originalBytes,
                                      const std::vector<std::string>& originalLines,
                                      std::vector<std::size_t>& menus) {
    // Edit existing entries, the title and every line kept.
    console.type(keyDown).type(keyDown).type(keyEnter);
    choose(hostile);
    console.type(keyDown).type(keyEnter).type(keyEnter);
    for (int line = 0; line < hostile.editedLines; ++line) {
        console.type(keyEnter);
    }
    menus.push_back(snapshotHere());
    if (hostile.afterEdit) {
        DirectoryState edited = original;
        edited[hostile.chosen] = *hostile.afterEdit;
        expectDirectory(edited, "Edit existing entries");
    }
    console.perform([&] {
        EXPECT_EQ(linesReadFrom(hostile.chosen), linesKept(originalLines, true))
            << "after keeping everything: " << ::testing::PrintToString(readFile(hostile.chosen));
    });
    console.perform([&] { writeFile(hostile.chosen, originalBytes); });

    // Add new entries, ended at once.
    console.type(keyDown).type(keyDown).type(keyEnter);
    choose(hostile);
    console.type(keyEnter).typeLine("#exit");
    menus.push_back(snapshotHere());
    if (hostile.afterAdd) {
        DirectoryState added = original;
        added[hostile.chosen] = *hostile.afterAdd;
        expectDirectory(added, "Add new entries");
    }
    console.perform([&] {
        EXPECT_EQ(linesReadFrom(hostile.chosen), linesKept(originalLines, false))
            << "after adding nothing: " << ::testing::PrintToString(readFile(hostile.chosen));
    });
}

void HostileFileTest::expectScreens(const HostileCase& hostile, std::size_t listing,
                                    std::size_t chooser, const std::vector<std::size_t>& questions,
                                    std::size_t closing) {
    if (hostile.questions == 0) {
        EXPECT_EQ(row(shot(closing), 2), rowOf("This test file holds no entries."));
    } else {
        EXPECT_EQ(row(shot(closing), 2), rowOf("Test finished!"));
    }
    if (!hostile.screensIntact) {
        return;
    }
    // The chosen file's rows begin with the first twelve characters of its name; in the
    // chooser its row is highlighted.
    const int chosenRow = 4 + hostile.downs;
    std::string shownName = hostile.chosen.substr(0, 12);
    shownName.resize(12, ' ');
    EXPECT_EQ(row(shot(listing), 1 + hostile.downs, 1, 15), shownName + " - ");
    EXPECT_EQ(row(shot(chooser), chosenRow, 5, 19), shownName + " - ");
    EXPECT_EQ(colour(shot(chooser), chosenRow, 5), 0x1F);
    for (int q = 0; q < hostile.questions; ++q) {
        const std::string counts =
            " Question  " + std::to_string(q + 1) + " / " + std::to_string(hostile.questions) + " ";
        EXPECT_EQ(row(shot(questions[static_cast<std::size_t>(q)]), 1, 1,
                      static_cast<int>(counts.size())),
                  counts);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFileTest, ::testing::ValuesIn(hostileCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// The verbs that only read, on the same files, as processes: `list` counts the lines a test
// asks, `export` writes one row for each of them (or refuses, as the editors do, a file with a
// line too long to be read whole), and neither leaves a file behind.
class HostileFileVerbTest : public ::testing::TestWithParam<HostileCase> {
protected:
    testing::ProcessResult wordlark(std::vector<std::string> arguments) const {
        testing::ProcessRun run;
        run.arguments = std::move(arguments);
        run.workingDirectory = directory_.path();
        return testing::runWordlark(run);
    }

private:
    testing::TemporaryWorkingDirectory directory_;
};

TEST_P(HostileFileVerbTest, ListAndExportReadThemWithoutLossAndWriteNothing) {
    const HostileCase& hostile = GetParam();
    for (const Placed& placed : hostile.placed) {
        if (placed.bytes) {
            testing::writeFile(placed.name, *placed.bytes);
        } else {
            std::filesystem::create_directory(placed.name);
        }
    }
    const DirectoryState original = directoryState();
    const testing::ProcessResult listed = wordlark({"list"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    const std::string row = hostile.chosen + '\t' + std::to_string(hostile.questions) + '\t';
    EXPECT_NE(listed.out.find(row), std::string::npos) << listed.out;
    const testing::ProcessResult exported = wordlark({"export", hostile.chosen, "--format", "tsv"});
    if (hostile.editorsRefuse) {
        EXPECT_EQ(exported.status, 2);
        EXPECT_NE(exported.err.find("longer than 32767 characters"), std::string::npos)
            << exported.err;
        EXPECT_TRUE(exported.out.empty()) << exported.out.size() << " bytes written";
    } else {
        EXPECT_EQ(exported.status, 0) << exported.err;
        EXPECT_EQ(std::ranges::count(exported.out, '\n'), hostile.questions) << exported.out;
    }
    EXPECT_EQ(directoryState(), original);
    EXPECT_FALSE(std::filesystem::exists("LST_FILE.TMP"));
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFileVerbTest, ::testing::ValuesIn(hostileCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// A directory takes a test file's name: Create test file must not take it for a file to write.
using DirectoryNameTest = testing::DrillProgramTest;

TEST_F(DirectoryNameTest, ANewTestFileNamedLikeADirectoryIsRefused) {
    std::filesystem::create_directory("A.TST");
    console.type(keyDown).type(keyEnter).typeLine("a").snapshot().type(continueKey).snapshot();
    quitFromMenu();
    const RunOutcome outcome = run();
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_NE(row(shot(0), 12).find("can't be a test file"), std::string::npos) << row(shot(0), 12);
    EXPECT_TRUE(showsMainMenu(shot(1)));
    EXPECT_TRUE(std::filesystem::is_directory("A.TST"));
    EXPECT_TRUE(std::filesystem::is_empty("A.TST"));
}

bool screenShows(const ScreenShot& shot, const std::string& text) {
    for (int r = 1; r <= 25; ++r) {
        if (rowText(shot.page, r).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Run Test and both ways of editing meet the open that the file refuses: the failure stop is
// the program's answer to a file it may not read. Listing it, in the chooser and in Create
// test file, and deleting it work.
class UnreadableFileTest : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (geteuid() == 0) {
            GTEST_SKIP() << "root reads every file";
        }
        writeFile("LOCKED.TST", bytes);
        chmod("LOCKED.TST", 0);
        writeFile("OPEN.TST", "VOL Open\r\n" + entryLine(1, "a", "x"));
    }
    void TearDown() override {
        chmod("LOCKED.TST", S_IRUSR | S_IWUSR);
        ProgramTest::TearDown();
    }

    const std::string bytes = "VOL Locked\r\n" + entryLine(1, "a", "x");
};

TEST_F(UnreadableFileTest, OpeningItStopsTheProgramAndChangesNothing) {
    const std::vector<std::vector<Key>> commands = {
        {keyEnter, keyEnter},                    // Run Test
        {keyDown, keyDown, keyEnter, keyEnter},  // Edit test file
    };
    for (const auto& keys : commands) {
        console = MemoryConsole{};
        for (const Key& key : keys) {
            console.type(key);
        }
        console.snapshot().type(characterKey('x'));
        const RunOutcome outcome = run();
        EXPECT_EQ(outcome.exitStatus, 255);
        EXPECT_TRUE(outcome.failureLine.starts_with("Permission denied in module WORDLARK"))
            << outcome.failureLine;
        EXPECT_TRUE(screenShows(shot(0), "Hit any key to return to system"));
        chmod("LOCKED.TST", S_IRUSR);
        EXPECT_EQ(readFile("LOCKED.TST"), bytes);
        chmod("LOCKED.TST", 0);
    }
}

TEST_F(UnreadableFileTest, ItIsListedWithoutTitleAndCanBeDeleted) {
    console.type(keyEnter).snapshot().type(keyEsc);                  // the chooser
    console.type(keyDown).type(keyEnter).snapshot().type(keyEnter);  // Create test file
    console.type(keyDown).type(keyDown).type(keyDown).type(keyEnter).type(keyEnter);  // Delete
    quitFromMenu();
    EXPECT_EQ(run().exitStatus, 0);
    EXPECT_EQ(row(shot(0), 4, 4, 30), " LOCKED.TST   - " + std::string(11, ' '));
    EXPECT_EQ(row(shot(0), 5, 4, 24), " OPEN.TST     - Open ");
    EXPECT_EQ(row(shot(1), 1, 1, 20), "LOCKED.TST   -      ");
    EXPECT_EQ(row(shot(1), 2, 1, 20), "OPEN.TST     - Open ");
    EXPECT_FALSE(exists("LOCKED.TST"));
    EXPECT_TRUE(exists("OPEN.TST"));
}

}  // namespace
}  // namespace wordlark
