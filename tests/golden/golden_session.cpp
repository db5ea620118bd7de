/*
 * Turns a script of keys into a transcript and holds it against the recorded one. The type
 * functions and beforeNextKey only collect steps; nothing runs until replay, which hands them
 * twice to a new ProgramSession. Each run has its own temporary directory, and the files left
 * there go into the transcript beside the screens. Both runs must agree before the transcript is
 * recorded or compared.
 */
#include "golden/golden_session.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "golden/golden_adapter.hpp"
#include "golden/transcript_comparison.hpp"
#include "support/working_directory.hpp"

namespace wordlark::golden {

namespace {

constexpr std::string_view hiddenTemporaryPrefix = ".wordlark-";

// Only the exact value "1" turns recording on; unset or anything else means compare.
bool recording() {
    const char* record = std::getenv("WORDLARK_RECORD_GOLDEN");
    return record != nullptr && std::string_view(record) == "1";
}

std::filesystem::path transcriptPath(const std::string& name) {
    return std::filesystem::path(WORDLARK_GOLDEN_TRANSCRIPTS) / (name + ".txt");
}

// Every entry of the current directory, in name order. A hidden temporary file left behind is
// a fault of the run, not part of its transcript.
std::vector<LeftFile> filesLeft() {
    std::vector<LeftFile> files;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(hiddenTemporaryPrefix)) {
            // Reported without stopping, so the other files are still collected. The failure also
            // keeps replay from recording this run.
            ADD_FAILURE() << "the run left the temporary file " << name;
            continue;
        }
        if (entry.is_directory()) {
            files.push_back({name, {}, true});
        } else {
            files.push_back({name, testing::readFile(name), false});
        }
    }
    // A directory is listed in no set order, so without sorting two equal runs could give
    // different transcripts.
    std::sort(files.begin(), files.end(),
              [](const LeftFile& a, const LeftFile& b) { return a.name < b.name; });
    return files;
}

// Gives an empty string for a file that cannot be opened, so replay checks first that the
// transcript exists.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

void GoldenSessionTest::fixtureFile(std::string name, std::string bytes) {
    fixtureFiles_.emplace_back(std::move(name), std::move(bytes));
}

GoldenSessionTest& GoldenSessionTest::type(std::string_view key) {
    pending_.typed.key = key;
    steps_.push_back(std::move(pending_));
    // A moved-from step has no promised content; a fresh one keeps earlier notes and actions from
    // reaching the next key.
    pending_ = Step{};
    return *this;
}

GoldenSessionTest& GoldenSessionTest::typeText(std::string_view text) {
    for (const char c : text) {
        type(std::string_view(&c, 1));
    }
    return *this;
}

GoldenSessionTest& GoldenSessionTest::typeLine(std::string_view text) {
    return typeText(text).type(key::enter);
}

GoldenSessionTest& GoldenSessionTest::beforeNextKey(std::string what,
                                                    std::function<void()> action) {
    std::string& note = pending_.typed.doneBehind;
    // Several actions before one key share a note: "a" and then "b" reads "a, b". They are queued
    // in the same order.
    note += (note.empty() ? "" : ", ") + what;
    pending_.actions.push_back(std::move(action));
    return *this;
}

// Const because it runs twice over the same steps. Actions are called again in the second run, so
// they must be repeatable.
std::string GoldenSessionTest::runOnce() const {
    const testing::TemporaryWorkingDirectory directory;
    for (const auto& [name, bytes] : fixtureFiles_) {
        testing::writeFile(name, bytes);
    }
    ProgramSession session;
    std::vector<TypedStep> typed;
    for (const Step& step : steps_) {
        for (const auto& action : step.actions) {
            // Queued ahead of its key, since the session performs an action at the wait for the
            // next key typed.
            session.beforeNextKey(action);
        }
        session.typeKey(step.typed.key);
        typed.push_back(step.typed);
    }
    const SessionResult result = session.run();
    // EXPECT, not ASSERT, as a function that returns a value cannot use ASSERT. The transcript is
    // still returned, and replay sees the failure.
    EXPECT_TRUE(result.end.endedByItself) << "the program waits for a key after the script";
    EXPECT_EQ(result.end.keysLeftOver, 0) << "the program ended before the script did";
    // The files are listed while the temporary directory still exists; it goes when this function
    // returns.
    return transcriptText(typed, result, filesLeft());
}

void GoldenSessionTest::replay(const std::string& name) {
    ASSERT_TRUE(pending_.actions.empty()) << "an action without a key after it";
    const std::string transcript = runOnce();
    const std::string again = runOnce();
    ASSERT_EQ(firstDifference(transcript, again), "") << "two runs of the session differ";

    const std::filesystem::path path = transcriptPath(name);
    if (recording()) {
        // Counts any failure so far, those inside runOnce included, so a broken run never replaces
        // a good transcript.
        ASSERT_FALSE(HasFailure()) << name << " is not recorded: its run failed";
        std::ofstream(path, std::ios::binary) << transcript;
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(path))
        << path << " is not recorded; run with WORDLARK_RECORD_GOLDEN=1 to record it";
    const std::string difference = firstDifference(fileText(path), transcript);
    EXPECT_TRUE(difference.empty()) << name << " departs from its golden transcript, "
                                    << difference;
}

}  // namespace wordlark::golden
