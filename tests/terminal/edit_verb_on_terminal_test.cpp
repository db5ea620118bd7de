#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/pty_session.hpp"
#include "support/pty_workspace.hpp"
#include "support/working_directory.hpp"

namespace wordlark {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string original = "VOL Animals\r\n001 cat\x01" "chat\r\n003 owl \x01sowa  ";

struct EditCase {
    const char* label;
    std::string editor;                  // the body of the editor script; "$1" is the file
    std::optional<std::string> answers;  // typed after each "Edit again?"; none: never asked
    int status = 0;
    std::string bytes;  // the test file afterwards
    std::string said;   // a part of standard error
    bool interrupted = false;  // Ctrl+C is typed while the editor runs
    const char* question = "Edit again?";  // what `answers` answer
    std::string unsaid{};      // what standard error must not hold

    friend void PrintTo(const EditCase& c, std::ostream* out) { *out << c.label; }
};

// Fails once, by a number that is no number, and fixes its own mistake the second time.
const std::string wrongThenFixed =
    "if [ -e tried ]; then sed -i 's/^XY\\t/\\t/' \"$1\"; else touch tried;"
    " printf 'XY\\tdog\\tpies\\n' >> \"$1\"; fi";

const char* const emptyingQuestion =
    "The text holds no entries: empty the test file (y/N)?";

const EditCase editCases[] = {
    {"changed_added_and_unchanged_kept",
     "sed -i 's/^001\\tcat\\tchat$/001\\tcat\\tkot  /' \"$1\"; printf 'dog\\tpies\\n' >> \"$1\"",
     std::nullopt, 0,
     "VOL Animals\r\n001 cat\x01kot\r\n003 owl \x01sowa  \r\n004 dog\x01pies", ""},
    {"line_deleted_and_title_changed",
     "sed -i -e '/^001/d' -e 's/^VOL\\t.*/VOL\\tBirds/' \"$1\"", std::nullopt, 0,
     "VOL Birds\r\n003 owl \x01sowa  ", ""},
    {"unchanged", "true", std::nullopt, 0, original, "ANIMALS.TST: unchanged"},
    {"invalid_then_fixed", wrongThenFixed, "y\r", 0,
     "VOL Animals\r\n001 cat\x01" "chat\r\n003 owl \x01sowa  \r\n004 dog\x01pies",
     ".tsv:8: the number \"XY\" is not three hexadecimal digits"},
    {"given_up", "printf '005\\tdog\\t\\342\\202\\254\\n' >> \"$1\"", "n\r", 2, original,
     "U+20AC \"\xE2\x82\xAC\" is not in code page 437\n", false, "Edit again?", "--transliterate"},
    // The first twenty problems, then how many more: a text of a million lines does not flood
    // the terminal.
    {"problems_counted_past_twenty", "i=0; while [ $i -lt 995 ]; do echo 'XY\tq\ta'; i=$((i+1)); done"
     " >> \"$1\"", "n\r", 2, original, ".tsv: and 975 more problem(s)\n", false, "Edit again?",
     ".tsv:28:"},
    {"editor_failed", "exit 3", std::nullopt, 2, original, "the editor ended with status 3"},
    // No fork after the mark: a Ctrl+C between the shell's fork and exec of the sleep is lost.
    {"ctrl_c_in_the_editor", "touch started; exec sleep 20", std::nullopt, 2, original,
     "the editor ended with status 130", true},
    {"emptied_then_kept_by_default", ": > \"$1\"", "\r", 2, original,
     "ANIMALS.TST: not emptied; the test file is as it was", false, emptyingQuestion},
    {"entries_deleted_then_kept_on_no", "sed -i '/^00/d' \"$1\"", "n\r", 2, original,
     "not emptied", false, emptyingQuestion},
    {"emptied_on_yes", ": > \"$1\"", "y\r", 0, "VOL Animals", "", false, emptyingQuestion},
};

// `wordlark edit animals` on a terminal in `dir`, with `editor` (the body of a shell script) as
// the editor and standard error in err.txt; `environment` ("NAME=value ...") is the program's.
std::unique_ptr<testing::PtySession> startEdit(const fs::path& dir, const std::string& editor,
                                               const std::string& environment = "") {
    testing::writeFile((dir / "editor.sh").string(), "#!/bin/sh\n" + editor);
    testing::writeFile((dir / "run.sh").string(),
                       "#!/bin/sh\n" + environment + " EDITOR=./editor.sh exec " WORDLARK_BINARY
                       " edit animals 2>err.txt\n");
    for (const char* script : {"editor.sh", "run.sh"}) {
        fs::permissions(dir / script, fs::perms::owner_all);
    }
    testing::PtyOptions options;
    options.program = (dir / "run.sh").string();
    options.workingDirectory = dir;
    return std::make_unique<testing::PtySession>(options);
}

class EditVerbTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditVerbTest, WritesTheFileOnlyWhenTheEditedTextPasses) {
    const EditCase& c = GetParam();
    const testing::ScratchDirectory directory;
    const fs::path dir = directory.path();
    testing::writeFile((dir / "ANIMALS.TST").string(), original);
    // The editor also notes which file it was given and who may read it.
    const auto running = startEdit(
        dir, "printf %s \"$1\" > given.txt; stat -c %a \"$1\" > mode.txt\n" + c.editor + "\n");
    testing::PtySession& session = *running;
    if (c.interrupted) {
        ASSERT_TRUE(session.waitUntil([&] { return fs::exists(dir / "started"); }));
        session.send("\x03");
    }
    if (c.answers) {
        ASSERT_TRUE(session.waitUntil([&] { return session.screenContains(c.question); }))
            << session.screenDump();
        session.send(*c.answers);
    }
    const auto ended = session.waitForExit(20s);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(ended->signalled);
    EXPECT_EQ(ended->status, c.status);
    const std::string said = testing::readFile((dir / "err.txt").string());
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    if (!c.unsaid.empty()) {
        EXPECT_EQ(said.find(c.unsaid), std::string::npos) << said;
    }
    EXPECT_EQ(testing::readFile((dir / "ANIMALS.TST").string()), c.bytes);
    EXPECT_EQ(testing::readFile((dir / "mode.txt").string()), "600\n");
    const std::string given = testing::readFile((dir / "given.txt").string());
    EXPECT_TRUE(given.ends_with(".tsv")) << given;
    EXPECT_FALSE(fs::exists(given)) << "the temporary file is removed";
}

INSTANTIATE_TEST_SUITE_P(ScriptedEditors, EditVerbTest, ::testing::ValuesIn(editCases),
                         [](const auto& info) { return std::string(info.param.label); });

struct SignalCase {
    const char* label;
    int signalNumber;
    bool saved;             // the user saved changes before the signal came
    bool stubborn = false;  // the editor ignores the signal, and is killed after a while

    friend void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.label; }
};

class EditEndedBySignal : public ::testing::TestWithParam<SignalCase> {};

// The editor gets the signal and ends before the program does; the edited text is kept and
// named when the user saved any, else removed; then the program ends as the signal would.
TEST_P(EditEndedBySignal, EndsTheEditorFirstAndKeepsOnlySavedText) {
    const SignalCase& c = GetParam();
    const testing::ScratchDirectory directory;
    const fs::path dir = directory.path();
    fs::create_directory(dir / "tmp");
    testing::writeFile((dir / "ANIMALS.TST").string(), original);
    const auto running = startEdit(dir,
                                   std::string(c.stubborn ? "trap '' TERM HUP USR1 ALRM\n" : "") +
                                       (c.saved ? "printf 'dog\\tpies\\n' >> \"$1\"\n" : "") +
                                       "echo $$ > editor.pid; touch started; exec sleep 30\n",
                                   "TMPDIR=\"$PWD/tmp\"");
    testing::PtySession& session = *running;
    ASSERT_TRUE(session.waitUntil([&] { return fs::exists(dir / "started"); }));
    const pid_t editor = std::stoi(testing::readFile((dir / "editor.pid").string()));
    session.sendSignal(c.signalNumber);
    const auto ended = session.waitForExit(20s);
    const bool editorGone = kill(editor, 0) != 0 && errno == ESRCH;
    if (!editorGone) {
        kill(editor, SIGKILL);
    }
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->signalled);
    EXPECT_EQ(ended->status, c.signalNumber);
    EXPECT_TRUE(editorGone) << "the editor is left running";
    EXPECT_EQ(testing::readFile((dir / "ANIMALS.TST").string()), original);
    const std::string said = testing::readFile((dir / "err.txt").string());
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(dir / "tmp")) {
        left.push_back(entry.path());
    }
    if (!c.saved) {
        EXPECT_TRUE(left.empty()) << "nothing saved, nothing kept";
        EXPECT_EQ(said.find(".tsv"), std::string::npos) << said;
        return;
    }
    ASSERT_EQ(left.size(), 1U);
    EXPECT_NE(testing::readFile(left.front().string()).find("\ndog\tpies\n"), std::string::npos);
    const std::string kept = "the edited text is kept in " + left.front().string() + "\n";
    EXPECT_TRUE(said.starts_with("wordlark: ANIMALS.TST: ")) << said;
    EXPECT_TRUE(said.ends_with(kept)) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EditEndedBySignal,
    ::testing::Values(SignalCase{"SIGTERM_after_saving", SIGTERM, true},
                      SignalCase{"SIGTERM_before_saving", SIGTERM, false},
                      SignalCase{"SIGHUP_after_saving", SIGHUP, true},
                      SignalCase{"SIGHUP_before_saving", SIGHUP, false},
                      SignalCase{"SIGUSR1_after_saving", SIGUSR1, true},
                      SignalCase{"SIGALRM_before_saving", SIGALRM, false},
                      SignalCase{"SIGTERM_to_an_editor_that_ignores_it", SIGTERM, true, true}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace wordlark
