// The verbs that write a test file over itself, in place (a deck with a second name, a deck
// behind a symbolic link), against the signals that end the program and a full disk: the file
// is its old content or its new one, never a part of each.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/verb_process_fixture.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::Entries;
using testing::testFileBytes;
namespace fs = std::filesystem;

// Entries of 60-letter texts: the new content of a case spans several of the program's 64 KiB
// writes, so that a signal can come between two of them.
Entries longEntries(int count, char question, char answer) {
    Entries entries;
    for (int i = 1; i <= count; ++i) {
        const std::string number = std::to_string(i);
        entries.emplace_back(std::string(60 - number.size(), question) + number,
                             std::string(60 - number.size(), answer) + number);
    }
    return entries;
}

constexpr int entryCount = 1600;
const Entries sourceEntries = longEntries(entryCount, 'q', 'a');
const std::string oldDeck = testFileBytes("Old", longEntries(entryCount, 'o', 'p'));

Entries swapped(Entries entries) {
    for (auto& [question, answer] : entries) {
        std::swap(question, answer);
    }
    return entries;
}

// What the editor of the edit case does: the first letter of each question in upper case.
Entries questionsCapitalised(Entries entries) {
    for (auto& entry : entries) {
        entry.first[0] = static_cast<char>(std::toupper(entry.first[0]));
    }
    return entries;
}

std::string csvOf(const Entries& entries) {
    std::string csv;
    for (const auto& [question, answer] : entries) {
        csv += question + "," + answer + "\n";
    }
    return csv;
}

enum class Verb { reverse, import, edit };
enum class Link { hard, symbolic };

struct InPlaceCase {
    const char* label;
    Verb verb;
    Link link;
    bool ramfs = false;  // on a file system that cannot set room aside (root only)

    friend void PrintTo(const InPlaceCase& c, std::ostream* out) { *out << c.label; }
};

class RewriteInPlaceTest : public testing::VerbProcessTest<> {
protected:
    void TearDown() override {
        if (mounted_) {
            umount2(place_.c_str(), MNT_DETACH);
        }
    }

    void SetUp() override {
        place_ = directory() / "decks";
        fs::create_directory(place_);
    }

    // The directory of the deck and the run on a file system of its own.
    void mountPlace(const char* type, const char* options) {
        if (geteuid() != 0) {
            GTEST_SKIP() << "only root can mount a " << type;
        }
        ASSERT_EQ(mount(type, place_.c_str(), type, 0, options), 0) << strerror(errno);
        mounted_ = true;
    }

    void prepare(const InPlaceCase& c) {
        if (c.ramfs) {
            mountPlace("ramfs", nullptr);
            if (IsSkipped()) {
                return;
            }
        }
        verb_ = c.verb;
        link_ = c.link;
        writeTestFile("SOURCE.TST", testFileBytes("Source", sourceEntries));
        writeTestFile("deck.csv", csvOf(sourceEntries));
        writeTestFile("editor.sh", "#!/bin/sh\nsed -i 's/\\to/\\tO/' \"$1\"\n");
        fs::permissions(place_ / "editor.sh", fs::perms::owner_all);
        placeOldDeck();
    }

    // DECK.TST as the old deck, with a second name elsewhere or behind a link.
    void placeOldDeck(const std::string& bytes = oldDeck) const {
        const fs::path deck = place_ / "DECK.TST";
        const fs::path other = place_ / "elsewhere" / "DECK.TST";
        fs::remove(deck);
        fs::create_directory(place_ / "elsewhere");
        writeTestFile("elsewhere/DECK.TST", bytes);
        if (link_ == Link::hard) {
            fs::create_hard_link(other, deck);
        } else {
            fs::create_symlink(other, deck);
        }
    }

    std::string newDeck() const {
        switch (verb_) {
        case Verb::reverse: return testFileBytes("Source (reversed)", swapped(sourceEntries));
        case Verb::import: return testFileBytes("deck", sourceEntries);
        case Verb::edit: break;
        }
        return testFileBytes("Old", questionsCapitalised(longEntries(entryCount, 'o', 'p')));
    }

    testing::TracedResult runVerb(int call, int signalNumber,
                                  std::function<void()> whileStopped = {}) const {
        testing::ProcessRun run;
        switch (verb_) {
        case Verb::reverse: run.arguments = {"reverse", "source", "deck", "--force"}; break;
        case Verb::import: run.arguments = {"import", "deck.csv", "-o", "deck", "--force"}; break;
        case Verb::edit:
            run.arguments = {"edit", "deck"};
            run.environment = {{"VISUAL", "./editor.sh"}, {"TMPDIR", place_.string()}};
            break;
        }
        run.workingDirectory = place_;
        return testing::runWordlarkTraced(run,
                                          {SYS_pwrite64, call, signalNumber, whileStopped});
    }

    std::string deckBytes() const { return testing::readFile((place_ / "DECK.TST").string()); }

    void writeTestFile(const std::string& name, const std::string& bytes) const {
        testing::writeFile((place_ / name).string(), bytes);
    }

    fs::path place_;
    Verb verb_ = Verb::reverse;
    Link link_ = Link::hard;

private:
    bool mounted_ = false;
};

// Room for the staged copy, but not for the deck's growth as well: the rewrite stops before the
// deck is written.
TEST_F(RewriteInPlaceTest, AFullDiskStopsItBeforeTheDeckIsTouched) {
    mountPlace("tmpfs", "size=300k");
    if (IsSkipped()) {
        return;
    }
    const std::string small = testFileBytes("Old", {{"cat", "kot"}});
    for (const Link link : {Link::hard, Link::symbolic}) {
        link_ = link;
        placeOldDeck(small);
        testing::ProcessRun run;
        run.arguments = {"import", "--format", "csv", "-o", "deck", "--force", "-"};
        run.input = csvOf(sourceEntries);
        run.workingDirectory = place_;
        const testing::ProcessResult full = testing::runWordlark(run);
        EXPECT_EQ(full.status, 2);
        EXPECT_EQ(full.err, "wordlark: DECK.TST: Disk full\n");
        EXPECT_EQ(deckBytes(), small);
        EXPECT_EQ(testing::readFile((place_ / "elsewhere" / "DECK.TST").string()), small);
    }
}

class SignalDuringTheRewrite : public RewriteInPlaceTest,
                               public ::testing::WithParamInterface<InPlaceCase> {};

// At each write of the rewrite, each signal: the rewrite goes on to its end, and the signal
// then ends the program as it would have.
TEST_P(SignalDuringTheRewrite, WaitsUntilTheFileIsWholeThenEndsTheProgram) {
    prepare(GetParam());
    if (IsSkipped()) {
        return;
    }
    const testing::TracedResult unhurt = runVerb(0, 0);
    ASSERT_EQ(unhurt.process.status, 0) << unhurt.process.err;
    ASSERT_EQ(deckBytes(), newDeck());
    ASSERT_GE(unhurt.calls, 4) << "the rewrite takes several writes";
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        for (int call = 1; call <= unhurt.calls; ++call) {
            placeOldDeck();
            const testing::TracedResult cut = runVerb(call, signalNumber);
            const std::string where =
                std::string(sigabbrev_np(signalNumber)) + " at write " + std::to_string(call);
            EXPECT_EQ(cut.process.status, 128 + signalNumber) << where << ": " << cut.process.err;
            EXPECT_TRUE(deckBytes() == newDeck()) << where << ": the deck is not the new one";
            EXPECT_EQ(fs::hard_link_count(place_ / "elsewhere" / "DECK.TST"),
                      GetParam().link == Link::hard ? 2U : 1U)
                << where;
        }
    }
}

// The room for a larger content is taken without touching the deck: until the first write, it
// is its old self, with not even its length changed.
TEST_P(SignalDuringTheRewrite, LeavesTheDeckAsItWasUntilTheFirstWrite) {
    prepare(GetParam());
    if (IsSkipped()) {
        return;
    }
    const std::string small = testFileBytes("Old", {{"cat", "kot"}});
    const std::string before = verb_ == Verb::edit ? oldDeck : small;
    placeOldDeck(before);
    std::string atFirstWrite;
    const testing::TracedResult result =
        runVerb(1, 0, [&] { atFirstWrite = deckBytes(); });
    ASSERT_EQ(result.process.status, 0) << result.process.err;
    EXPECT_TRUE(atFirstWrite == before) << atFirstWrite.size() << " bytes at the first write, "
                                        << before.size() << " before";
}

INSTANTIATE_TEST_SUITE_P(
    VerbsAndLinks, SignalDuringTheRewrite,
    ::testing::Values(InPlaceCase{"reverse_onto_a_hard_link", Verb::reverse, Link::hard},
                      InPlaceCase{"reverse_onto_a_symlink", Verb::reverse, Link::symbolic},
                      InPlaceCase{"import_onto_a_hard_link", Verb::import, Link::hard},
                      InPlaceCase{"import_onto_a_symlink", Verb::import, Link::symbolic},
                      InPlaceCase{"edit_of_a_hard_link", Verb::edit, Link::hard},
                      InPlaceCase{"edit_of_a_symlink", Verb::edit, Link::symbolic},
                      InPlaceCase{"reverse_onto_a_hard_link_on_ramfs", Verb::reverse, Link::hard,
                                  true},
                      InPlaceCase{"edit_of_a_symlink_on_ramfs", Verb::edit, Link::symbolic,
                                  true}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace wordlark
