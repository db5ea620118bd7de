// The writers of the command line against what they meet under the name they write: a file that
// is replaced is replaced by a new file (a link there goes, and nothing is written through it),
// an existing name needs --force, export writes into a FIFO or a device as a shell would, and a
// test file is never a directory, FIFO, device or socket.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/verb_process_fixture.hpp"
#include "support/fifo_reader.hpp"
#include "support/planted_entries.hpp"
#include "support/pty_workspace.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::Planted;
using testing::ProcessResult;
using testing::testFileBytes;
namespace fs = std::filesystem;

// Export is given this full name, while the other three writers are given NAME and add the
// extension themselves, so all four meet the same planted entry.
const std::string target = "NAME.TST";
const std::string planted = testFileBytes("Old", {{"q", "a"}});
const std::string source = testFileBytes("Src", {{"cat", "kot"}});

// caseName indexes its array of words by these values, so the order here and the order there must
// change together.
enum class Writer { exportDeck, importDeck, reverse, edit };

enum class Outcome {
    newFile,          // a regular file with the writer's bytes; a planted link's file is as it was
    writtenInto,      // still the FIFO or device, which got the bytes
    editedInPlace,    // the edit keeps the link to the user's deck and changes the deck
    refused,          // status 2, the reason said, and the name as it was
};

// One row of the table: who writes, what already stands under the name, whether --force is given,
// and what must come of it. The outcome picks the branch of checks in the test, and said is
// compared in the refused branch alone.
struct TargetCase {
    Writer writer;
    Planted planted;
    bool force;
    Outcome outcome;
    std::string said;  // a part of standard error for a refusal

    // googletest finds this friend by argument lookup and prints two numbers for a failing case
    // instead of a dump of the struct's bytes.
    friend void PrintTo(const TargetCase& c, std::ostream* out) {
        *out << static_cast<int>(c.writer) << "/" << static_cast<int>(c.planted);
    }
};

// Export has 11 rows, import and reverse 11 each, and edit 8, which makes 41 cases. A new kind of
// planted entry needs a row in each of the three blocks, or that writer goes untested against it.
std::vector<TargetCase> targetCases() {
    using enum Writer;
    using enum Outcome;
    using P = Planted;
    // The part of the message that the unforced refusals share; the test searches for it as a
    // substring, so what comes before it on the line is left open.
    const std::string exists = "exists already; give --force to replace it";
    std::vector<TargetCase> cases = {
        {exportDeck, P::regularFile, true, newFile, ""},
        {exportDeck, P::linkInside, true, newFile, ""},
        {exportDeck, P::linkOutside, true, newFile, ""},
        {exportDeck, P::danglingLink, true, newFile, ""},
        {exportDeck, P::directory, true, refused, "NAME.TST: is a directory"},
        {exportDeck, P::fifo, false, writtenInto, ""},
        {exportDeck, P::device, false, writtenInto, ""},
        {exportDeck, P::socket, true, refused, "NAME.TST: is a socket; nothing was written"},
        {exportDeck, P::regularFile, false, refused, exists},
        {exportDeck, P::linkOutside, false, refused, exists},
        {exportDeck, P::danglingLink, false, refused, exists},
    };
    // Import and reverse must behave alike, so they share their rows. The directory, FIFO, device
    // and socket rows are forced, which shows that --force lifts the refusal of an existing name
    // but not the refusal of a wrong kind. A FIFO and a device are refused here, though export
    // writes into them.
    for (const Writer writer : {importDeck, reverse}) {
        cases.insert(cases.end(), {
            {writer, P::regularFile, true, newFile, ""},
            {writer, P::linkInside, true, newFile, ""},
            {writer, P::linkOutside, true, newFile, ""},
            {writer, P::danglingLink, true, newFile, ""},
            {writer, P::directory, true, refused, "NAME.TST: is a directory, not a test file"},
            {writer, P::fifo, true, refused, "NAME.TST: is a FIFO, not a test file"},
            {writer, P::device, true, refused, "NAME.TST: is a device, not a test file"},
            {writer, P::socket, true, refused, "NAME.TST: is a socket, not a test file"},
            {writer, P::regularFile, false, refused, exists},
            {writer, P::linkOutside, false, refused, exists},
            {writer, P::danglingLink, false, refused, exists},
        });
    }
    // The edit changes a deck that is already there, so its rows go without --force and an
    // existing regular file is no obstacle. A link is followed to its deck, and a dangling one
    // therefore ends as a file that was not found.
    cases.insert(cases.end(), {
        {edit, P::regularFile, false, editedInPlace, ""},
        {edit, P::linkInside, false, editedInPlace, ""},
        {edit, P::linkOutside, false, editedInPlace, ""},
        {edit, P::danglingLink, false, refused, "NAME.TST: File not found"},
        {edit, P::directory, false, refused, "NAME.TST: is a directory, not a test file"},
        {edit, P::fifo, false, refused, "NAME.TST: is a FIFO, not a test file"},
        {edit, P::device, false, refused, "NAME.TST: is a device, not a test file"},
        {edit, P::socket, false, refused, "NAME.TST: is a socket, not a test file"},
    });
    return cases;
}

// The suffix keeps the names apart, since googletest needs unique ones: export onto an outside
// link occurs both with and without --force, and without the suffix both rows would be called the
// same.
std::string caseName(const TargetCase& c) {
    static const char* const writers[] = {"export", "import", "reverse", "edit"};
    return std::string(writers[static_cast<int>(c.writer)]) + "_" +
           testing::plantedName(c.planted) + (c.force ? "_forced" : "");
}

class WriterTargetTest : public testing::VerbProcessTest<::testing::TestWithParam<TargetCase>> {
protected:
    // Builds the command line for one case. Import takes its output through -o, reverse takes it
    // as the second name, and the edit has a single name that is both input and output.
    std::vector<std::string> arguments(Writer writer, bool force) const {
        std::vector<std::string> words;
        switch (writer) {
        case Writer::exportDeck: words = {"export", "SRC", "-o", target}; break;
        case Writer::importDeck: words = {"import", "-o", "NAME", "deck.csv"}; break;
        case Writer::reverse: words = {"reverse", "SRC", "NAME"}; break;
        case Writer::edit: words = {"edit", "NAME"}; break;
        }
        // The option goes last, after the names, so these cases also depend on the program taking
        // options behind its operands.
        if (force) {
            words.push_back("--force");
        }
        return words;
    }

    // What the writer writes, learnt from a run that writes it elsewhere.
    std::string writtenBytes(Writer writer) const {
        // For export this starts the program once more without -o and takes the deck from standard
        // output, so SRC.TST must be in place before the call. The other bytes are built here:
        // import's title matches the name of deck.csv, and reverse swaps the pair cat/kot and
        // marks the title.
        switch (writer) {
        case Writer::exportDeck: return wordlark({"export", "SRC"}).out;
        case Writer::importDeck: return testFileBytes("deck", {{"owl", "sowa"}});
        case Writer::reverse: return testFileBytes("Src (reversed)", {{"kot", "cat"}});
        case Writer::edit: break;
        }
        return testFileBytes("New", {{"q", "a"}});
    }

    // A second scratch directory, apart from the one the program runs in, handed to plant and
    // linkTarget so that a link can lead out of the working directory.
    fs::path elsewhere() const { return elsewhere_.path(); }

private:
    testing::ScratchDirectory elsewhere_;
};

TEST_P(WriterTargetTest, ReplacesAFileOrALinkWritesIntoAStreamAndRefusesTheRest) {
    const TargetCase& c = GetParam();
    if (c.planted == Planted::device && geteuid() != 0) {
        GTEST_SKIP() << "only root may make a device";
    }
    place("SRC.TST", source);
    place("deck.csv", "owl,sowa\n");
    // Fatal on failure: without the planted entry the writer would meet a free name, and the
    // checks below would judge a different situation.
    ASSERT_TRUE(testing::plant(c.planted, directory(), elsewhere(), target, planted));
    const fs::path path = directory() / target;
    const fs::path linked = testing::linkTarget(c.planted, directory(), elsewhere(), target);
    // Taken before the writer runs, since the writtenInto and refused branches, and the edit of a
    // linked deck, compare the entry afterwards with this state.
    const std::string before = testing::entryState(path);
    const std::string expected = writtenBytes(c.writer);

    std::optional<testing::FifoReader> reader;
    // Opening a FIFO for writing waits until somebody reads it, so the reader has to exist before
    // export starts. The other writers get no reader on purpose: they must refuse by the kind of
    // the entry, and one that opened the FIFO to write would hang.
    if (c.planted == Planted::fifo && c.writer == Writer::exportDeck) {
        reader.emplace(path);
    }
    // The sed command serves as the user's editor: it changes the title Old of the planted deck to
    // New. It is set for every writer, though the edit is the one whose expected bytes depend on
    // it.
    const ProcessResult result =
        wordlark(arguments(c.writer, c.force), {}, {{"VISUAL", "sed -i s/Old/New/"}});
    // Collected after the program has ended, and empty when no reader was made, which the
    // writtenInto branch uses to tell the FIFO from the device.
    const std::optional<std::string> arrived =
        reader ? std::optional(reader->bytesAfterTheWriterEnded()) : std::nullopt;

    // For these three kinds there is a second path to watch, the one the link leads to.
    const bool linkPlanted = c.planted == Planted::linkInside ||
                             c.planted == Planted::linkOutside ||
                             c.planted == Planted::danglingLink;
    switch (c.outcome) {
    case Outcome::newFile:
        EXPECT_EQ(result.status, 0) << result.err;
        // entryState puts file: before a regular file's bytes and link: before a link's text, so
        // this one comparison proves both the contents and that a planted link is gone.
        EXPECT_EQ(testing::entryState(path), "file:" + expected);
        if (linkPlanted) {
            // Behind a dangling link there must still be nothing: a write through the link would
            // have created the file there.
            EXPECT_EQ(testing::entryState(linked),
                      c.planted == Planted::danglingLink ? "none" : "file:" + planted)
                << "nothing is written through the link";
        }
        break;
    case Outcome::writtenInto:
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(testing::entryState(path), before) << "written into, never replaced";
        // A device has no reader in this test, so for it the exit status and the unchanged entry
        // are the whole check.
        if (arrived) {
            EXPECT_EQ(*arrived, expected) << "what the FIFO's reader got";
        }
        break;
    case Outcome::editedInPlace:
        EXPECT_EQ(result.status, 0) << result.err;
        // A dangling link never comes here, as the table has the edit refuse it, so the linked
        // file exists and must hold the new bytes.
        if (linkPlanted) {
            EXPECT_EQ(testing::entryState(path), before) << "the link to the deck stays";
            EXPECT_EQ(testing::entryState(linked), "file:" + expected);
        } else {
            EXPECT_EQ(testing::entryState(path), "file:" + expected);
        }
        break;
    case Outcome::refused:
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
        EXPECT_EQ(testing::entryState(path), before);
        if (linkPlanted) {
            EXPECT_EQ(testing::entryState(linked),
                      c.planted == Planted::danglingLink ? "none" : "file:" + planted);
        }
        break;
    }
    // Checked after every outcome: the deck that export and reverse read must come through
    // unchanged, and for import and edit it is a bystander.
    EXPECT_EQ(testing::entryState(directory() / "SRC.TST"), "file:" + source);
}

class ExportToALinkIntoProc : public testing::VerbProcessTest<> {};

INSTANTIATE_TEST_SUITE_P(WritersAndTargets, WriterTargetTest, ::testing::ValuesIn(targetCases()),
                         [](const auto& info) { return caseName(info.param); });

// /dev/stdout is such a link: when standard output is a file, replacing the link would take
// /dev/stdout from every program. A link of the test's own stands in for it.
TEST_F(ExportToALinkIntoProc, IsRefusedAndTheLinkStays) {
    place("SRC.TST", source);
    place("real.txt", "old deck");
    // /proc/self/cwd is the working directory of whichever process follows the link, so the
    // program, running in the test's directory, reaches real.txt through it.
    fs::create_symlink("/proc/self/cwd/real.txt", directory() / "out.txt");
    // With --force given, the refusal cannot be the ordinary one for a name that exists already.
    const ProcessResult result = wordlark({"export", "SRC", "-o", "out.txt", "--force"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("out.txt: is a link to a file that a program has open"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(testing::entryState(directory() / "out.txt"), "link:/proc/self/cwd/real.txt");
    EXPECT_EQ(testing::entryState(directory() / "real.txt"), "file:old deck");
}

// An export whose output is its own input would replace the deck by its export: refused, by
// device and inode, however the output is spelt.
class ExportOntoItselfTest
    : public testing::VerbProcessTest<::testing::TestWithParam<const char*>> {};

TEST_P(ExportOntoItselfTest, IsRefusedAndTheTestFileStays) {
    place("FRENCH.TST", source);
    const fs::path self = directory() / "FRENCH.TST";
    fs::create_symlink("FRENCH.TST", directory() / "link.txt");
    // The hard link has a path of its own but shares the inode with FRENCH.TST, so comparing
    // paths, even resolved ones, would not recognise it.
    fs::create_hard_link(self, directory() / "hard.txt");
    const std::string spelling = GetParam();
    // Two parameters are labels, because the directory is known only at run time. In a directory
    // called d, through_parent becomes ../d/FRENCH.TST; the other four values go to the program as
    // they stand.
    const std::string output =
        spelling == "absolute" ? self.string()
        : spelling == "through_parent"
            ? "../" + directory().filename().string() + "/FRENCH.TST"
            : spelling;
    // The deck is named in lower case and without its extension, so the input's spelling differs
    // from the output's in every case.
    const ProcessResult result = wordlark({"export", "--force", "-o", output, "french"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("is the test file being exported; nothing was written"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(testing::entryState(self), "file:" + source);
    EXPECT_EQ(testing::entryState(directory() / "link.txt"), "link:FRENCH.TST");
}

INSTANTIATE_TEST_SUITE_P(Spellings, ExportOntoItselfTest,
                         ::testing::Values("FRENCH.TST", "./FRENCH.TST", "absolute",
                                           "through_parent", "link.txt", "hard.txt"),
                         [](const auto& info) {
                             // googletest allows letters, digits and underscores in a test's name.
                             // FRENCH.TST becomes FRENCH_TST and ./FRENCH.TST becomes
                             // __FRENCH_TST, so the two stay distinct.
                             std::string name = info.param;
                             for (char& c : name) {
                                 // std::isalnum is undefined for negative values other than EOF,
                                 // hence the cast from a char that may be signed.
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace wordlark
