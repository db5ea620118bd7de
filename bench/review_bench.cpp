// What scheduling review costs: the replay of a history of a million lines in-process, the
// history read from its file, and `wordlark due` over 20 decks of 200 entries with that history,
// a process as a script starts it. The fastest of a few rounds counts, so that a round slowed by
// other work on the machine does not.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "benchmark_main.hpp"
#include "history/history_line.hpp"
#include "history/past_tests.hpp"
#include "review/review_day.hpp"
#include "review/review_replay.hpp"
#include "support/process_run.hpp"
#include "support/pty_workspace.hpp"
#include "support/test_files.hpp"
#include "support/working_directory.hpp"
#include "text/code_page.hpp"

namespace {

using namespace wordlark;
using namespace wordlark::testing;
using Clock = std::chrono::steady_clock;

constexpr int decks = 20;
constexpr int entriesPerDeck = 200;
// Twenty decks of 200 entries make 4,000 entries, so a million lines are exactly 250 full passes
// over them, one pass a day. Changing one of these constants changes the number of days too, and
// may leave the last day incomplete.
constexpr int historyLines = 1'000'000;
constexpr int rounds = 5;

std::string question(int deck, int entry) {
    return "question " + std::to_string(entry) + " of deck " + std::to_string(deck);
}
std::string answer(int entry) { return "answer " + std::to_string(entry); }
// Two digits with a leading zero, so deck 7 is "D07.TST". The deck files, the history lines and
// the replay all take their names from here.
std::string deckName(int deck) {
    char name[16];
    std::snprintf(name, sizeof name, "D%02d.TST", deck);
    return name;
}

// The decks and a history of every entry answered once a day, one in five wrong, until the
// history holds a million lines: every line is an answer that counts.
struct Workspace {
    ScratchDirectory directory;
    ScratchDirectory state;
    std::filesystem::path history;

    Workspace() {
        for (int deck = 0; deck < decks; ++deck) {
            Entries entries;
            for (int entry = 1; entry <= entriesPerDeck; ++entry) {
                entries.emplace_back(question(deck, entry), answer(entry));
            }
            writeFile((directory.path() / deckName(deck)).string(),
                      testFileBytes("Deck " + std::to_string(deck), entries));
        }
        history = state.path() / "wordlark" / "history.tsv";
        std::filesystem::create_directories(history.parent_path());
        // Days are plain numbers from here on: the first pass over the entries falls on this day
        // and each later pass one day after, up to 249 days later for the last line.
        const int firstDay = reviewDayOfLocal(2024, 1, 1, 12);
        std::string text;
        for (int line = 0; line < historyLines; ++line) {
            const int entry = line % (decks * entriesPerDeck);
            const int deck = entry / entriesPerDeck;
            const int number = entry % entriesPerDeck + 1;
            // Both 4,000 and 200 are multiples of 5, so the wrong answers fall on the same entries
            // every day: numbers 1, 6, 11 and so on of each deck are wrong each time, and the
            // others are right each time.
            const bool right = line % 5 != 0;
            const std::string time =
                reviewDayText(firstDay + line / (decks * entriesPerDeck)) + "T09:00:00+00:00";
            // The question and answer come from the same functions that filled the deck files, so
            // the history's texts equal those of the entries. The number is the first three
            // characters of an entry line.
            text += historyLine({time, "run", (directory.path() / deckName(deck)).string(),
                                 "Deck", entriesPerDeck, entryLine(number, "", "").substr(0, 3),
                                 question(deck, number), right, answer(number), "437",
                                 ratingOfJudged(right)});
        }
        writeFile(history.string(), text);
    }
};

// Built by whichever benchmark asks first and then shared, so either can run alone and the million
// lines are written only once.
std::optional<Workspace> workspace;
Workspace& theWorkspace() {
    if (!workspace) {
        workspace.emplace();
    }
    return *workspace;
}

// Each stays empty unless its benchmark ran to its end, and the summary leaves out the line of an
// empty one.
std::optional<double> replaySeconds;
std::optional<double> dueSeconds;

// The workspace is fetched before the clock starts, so writing it is not timed. Each round starts
// from a new replay, so nothing carries over from the round before.
void replayOfAMillionLines(benchmark::State& state) {
    Workspace& work = theWorkspace();
    double fastest = INFINITY;
    for (auto _ : state) {
        // The benchmark is registered for a single iteration, so the repetition happens here,
        // where the minimum can be kept.
        for (int round = 0; round < rounds; ++round) {
            const auto start = Clock::now();
            ReviewReplay replay;
            for (int deck = 0; deck < decks; ++deck) {
                for (int entry = 1; entry <= entriesPerDeck; ++entry) {
                    const std::string number = entryLine(entry, "", "").substr(0, 3);
                    replay.addEntry(deckName(deck),
                                    {0, {number + ' ', number, question(deck, entry),
                                         answer(entry)},
                                     number, question(deck, entry), answer(entry)},
                                    codePage437());
                }
            }
            // Reading the file and replaying its records are timed together with adding the
            // entries, as each record goes straight to the replay.
            readHistory(work.history, [&](const HistoryRecord& record) { replay.add(record); });
            fastest = std::min(fastest,
                               std::chrono::duration<double>(Clock::now() - start).count());
            // Using a result keeps the compiler from dropping the work. It comes after the time is
            // taken, so it is not counted.
            benchmark::DoNotOptimize(replay.schedule(0).reviews);
        }
    }
    replaySeconds = fastest;
    state.counters["replay_s"] = fastest;
}

BENCHMARK(replayOfAMillionLines)->Iterations(1)->Unit(benchmark::kSecond);

void dueOverTwentyDecks(benchmark::State& state) {
    Workspace& work = theWorkspace();
    double fastest = INFINITY;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            ProcessRun run;
            run.arguments = {"due"};
            run.workingDirectory = work.directory.path();
            // The state directory is the one under which the constructor wrote
            // wordlark/history.tsv, so the process finds that history and not the user's own.
            run.environment = {{"XDG_STATE_HOME", work.state.path().string()},
                               {"WORDLARK_NOW", "1735725600"}};
            // The run is described before the clock starts, so the time covers the process from
            // its launch until its result is back.
            const auto start = Clock::now();
            const ProcessResult result = runWordlark(run);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            // A failed round ends the benchmark before a time is stored, so the fast exit of a
            // failing process cannot pass for a good figure.
            if (result.status != 0) {
                state.SkipWithError("due failed");
                return;
            }
            fastest = std::min(fastest, seconds);
        }
    }
    dueSeconds = fastest;
    state.counters["due_s"] = fastest;
}

BENCHMARK(dueOverTwentyDecks)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

// The summary needs no captures, since both times are kept at namespace scope.
int main(int argc, char** argv) {
    return wordlark::runBenchmarksThenSummary(argc, argv, [] {
        if (replaySeconds) {
            std::printf("\nreplay of %d history lines: %.3f s (target: within 0.5 s)\n",
                        historyLines, *replaySeconds);
        }
        if (dueSeconds) {
            std::printf("due over %d decks of %d entries with that history: %.3f s (target: "
                        "within 1 s)\n",
                        decks, entriesPerDeck, *dueSeconds);
        }
    });
}
