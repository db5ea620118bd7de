#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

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
    std::string unsaid{};      // what standard error must not hold

    friend void PrintTo(const EditCase& c, std::ostream* out) { *out << c.label; }
};

// Fails once, by a number that is no number, and fixes its own mistake the second time.
const std::string wrongThenFixed =
    "if [ -e tried ]; then sed -i 's/^XY\\t/\\t/' \"$1\"; else touch tried;"
    " printf 'XY\\tdog\\tpies\\n' >> \"$1\"; fi";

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
     "U+20AC \"\xE2\x82\xAC\" is not in code page 437\n", false, "--transliterate"},
    // The first twenty problems, then how many more: a text of a million lines does not flood
    // the terminal.
    {"problems_counted_past_twenty", "i=0; while [ $i -lt 995 ]; do echo 'XY\tq\ta'; i=$((i+1)); done"
     " >> \"$1\"", "n\r", 2, original, ".tsv: and 975 more problem(s)\n", false, ".tsv:28:"},
    {"editor_failed", "exit 3", std::nullopt, 2, original, "the editor ended with status 3"},
    {"ctrl_c_in_the_editor", "touch started; sleep 20", std::nullopt, 2, original,
     "the editor ended with status 130", true},
};

class EditVerbTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditVerbTest, WritesTheFileOnlyWhenTheEditedTextPasses) {
    const EditCase& c = GetParam();
    const testing::ScratchDirectory directory;
    const fs::path dir = directory.path();
    testing::writeFile((dir / "ANIMALS.TST").string(), original);
    // The editor also notes which file it was given and who may read it.
    testing::writeFile((dir / "editor.sh").string(),
                       "#!/bin/sh\nprintf %s \"$1\" > given.txt; stat -c %a \"$1\" > mode.txt\n" +
                           c.editor + "\n");
    testing::writeFile((dir / "run.sh").string(),
                       "#!/bin/sh\nEDITOR=./editor.sh exec " WORDLARK_BINARY
                       " edit animals 2>err.txt\n");
    for (const char* script : {"editor.sh", "run.sh"}) {
        fs::permissions(dir / script, fs::perms::owner_all);
    }
    testing::PtyOptions options;
    options.program = (dir / "run.sh").string();
    options.workingDirectory = dir;
    testing::PtySession session(options);
    if (c.interrupted) {
        ASSERT_TRUE(session.waitUntil([&] { return fs::exists(dir / "started"); }));
        session.send("\x03");
    }
    if (c.answers) {
        ASSERT_TRUE(session.waitUntil([&] { return session.screenContains("Edit again?"); }))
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

}  // namespace
}  // namespace wordlark
