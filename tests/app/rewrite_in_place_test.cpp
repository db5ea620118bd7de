// The verb that writes a test file over itself, in place (a deck with a second name, a deck
// behind a symbolic link): edit, which keeps the user's links. Against the signals that end the
// program, the file is its old content or its new one, never a part of each. (import and
// reverse put a new file in the place of a link instead.)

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
const std::string oldDeck = testFileBytes("Old", longEntries(entryCount, 'o', 'p'));

// What the editor does: the first letter of each question in upper case.
Entries questionsCapitalised(Entries entries) {
    for (auto& entry : entries) {
        entry.first[0] = static_cast<char>(std::toupper(entry.first[0]));
    }
    return entries;
}

enum class Link { hard, symbolic };

struct InPlaceCase {
    const char* label;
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
        link_ = c.link;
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

    static std::string newDeck() {
        return testFileBytes("Old", questionsCapitalised(longEntries(entryCount, 'o', 'p')));
    }

    testing::TracedResult runVerb(int call, int signalNumber,
                                  std::function<void()> whileStopped = {}) const {
        testing::ProcessRun run;
        run.arguments = {"edit", "deck"};
        run.environment = {{"VISUAL", "./editor.sh"}, {"TMPDIR", place_.string()}};
        run.workingDirectory = place_;
        return testing::runWordlarkTraced(run,
                                          {SYS_pwrite64, call, signalNumber, whileStopped});
    }

    std::string deckBytes() const { return testing::readFile((place_ / "DECK.TST").string()); }

    void writeTestFile(const std::string& name, const std::string& bytes) const {
        testing::writeFile((place_ / name).string(), bytes);
    }

    fs::path place_;
    Link link_ = Link::hard;

private:
    bool mounted_ = false;
};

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

// Until the first write the deck is its old self, with not even its length changed.
TEST_P(SignalDuringTheRewrite, LeavesTheDeckAsItWasUntilTheFirstWrite) {
    prepare(GetParam());
    if (IsSkipped()) {
        return;
    }
    const std::string before = oldDeck;
    std::string atFirstWrite;
    const testing::TracedResult result =
        runVerb(1, 0, [&] { atFirstWrite = deckBytes(); });
    ASSERT_EQ(result.process.status, 0) << result.process.err;
    EXPECT_TRUE(atFirstWrite == before) << atFirstWrite.size() << " bytes at the first write, "
                                        << before.size() << " before";
}

INSTANTIATE_TEST_SUITE_P(
    VerbsAndLinks, SignalDuringTheRewrite,
    ::testing::Values(InPlaceCase{"edit_of_a_hard_link", Link::hard},
                      InPlaceCase{"edit_of_a_symlink", Link::symbolic},
                      InPlaceCase{"edit_of_a_hard_link_on_ramfs", Link::hard, true},
                      InPlaceCase{"edit_of_a_symlink_on_ramfs", Link::symbolic,
                                  true}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace wordlark
