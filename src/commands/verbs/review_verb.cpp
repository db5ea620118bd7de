/*
 * Collects the entries that can be asked today from the files in scope and hands them to the
 * program as one choice. Entries whose day has come are shuffled and go first; new ones follow in
 * file order, up to what is left of the daily number. Up to that point an entry is only a pair of
 * indexes, and its text is read from its file once the choice is settled. When nothing is chosen,
 * the program isn't started: a message says what comes next.
 */
#include "commands/verbs/verbs.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "commands/verbs/reviewed_files.hpp"
#include "files/text_file.hpp"
#include "history/past_tests.hpp"
#include "review/review_day.hpp"
#include "tst/tst_format.hpp"

namespace wordlark {

namespace {

// Indexes into `reviewed.files()` and into that file's `entries`. The second is also the place at
// which the entry is met when the file is read again.
struct Chosen {
    std::size_t file = 0;
    std::size_t place = 0;
};

// What is left for later, when nothing is to be asked now.
std::string nothingDueText(const ReviewedFiles& reviewed, int newLeft) {
    // Starts above any real day, so the first learned entry replaces it. An earlier day restarts
    // the count: due days 12, 10, 10 give day 10 with 2 entries.
    int nextDay = std::numeric_limits<int>::max();
    int nextCount = 0;
    for (const ReviewedFile& file : reviewed.files()) {
        for (const ReviewedEntry& entry : file.entries) {
            const EntrySchedule& schedule = reviewed.schedule(entry);
            if (!entry.first || schedule.isNew()) {
                continue;
            }
            if (schedule.dueDay < nextDay) {
                nextDay = schedule.dueDay;
                nextCount = 0;
            }
            nextCount += schedule.dueDay == nextDay ? 1 : 0;
        }
    }
    std::string text = "nothing is due";
    if (nextCount > 0) {
        text += "; the next " +
                (nextCount == 1 ? std::string("entry comes")
                                : std::to_string(nextCount) + " entries come") +
                " due on " + reviewDayText(nextDay);
    }
    if (newLeft > 0) {
        text += "; " + std::to_string(newLeft) +
                (newLeft == 1 ? " new entry waits" : " new entries wait") + " for another day";
    }
    return text;
}

// The entries chosen, read again from their files: only those are held.
std::vector<ReviewItem> itemsOf(const VerbContext& context, const ReviewedFiles& reviewed,
                                const std::vector<Chosen>& chosen) {
    // Filled by index, because files are read one after another while `chosen` is in asking order,
    // with the files mixed by the shuffle.
    std::vector<ReviewItem> items(chosen.size(),
                                  ReviewItem{{}, {}, TextEncoding::of(context.codePage)});
    for (std::size_t fileIndex = 0; fileIndex < reviewed.files().size(); ++fileIndex) {
        std::multimap<std::size_t, std::size_t> wanted;  // place, then its index in `chosen`
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            if (chosen[i].file == fileIndex) {
                wanted.emplace(chosen[i].place, i);
            }
        }
        // A file with no chosen entry is not opened again.
        if (wanted.empty()) {
            continue;
        }
        const std::string& name = reviewed.files()[fileIndex].name;
        TextReader file(name);
        const TextEncoding encoding = testFileEncoding(file, context.codePage);
        forEachFileEntry(context.codePage, file, [&](const FileEntry& entry) {
            const auto [from, to] = wanted.equal_range(entry.place);
            for (auto each = from; each != to; ++each) {
                items[each->second] = {name, entry.entry, encoding};
            }
        });
    }
    return items;
}

}  // namespace

int reviewVerb(const VerbContext& context, const ReviewOptions& options,
               const std::function<int(const ReviewChoice&)>& runProgram) {
    const ReviewedFiles reviewed(context, options.scope);
    std::vector<Chosen> due;
    std::vector<Chosen> fresh;
    for (std::size_t file = 0; file < reviewed.files().size(); ++file) {
        const std::vector<ReviewedEntry>& entries = reviewed.files()[file].entries;
        for (std::size_t place = 0; place < entries.size(); ++place) {
            const EntrySchedule& schedule = reviewed.schedule(entries[place]);
            // A text that stands in several places is asked once, at its first place.
            if (!entries[place].first) {
                continue;
            }
            if (schedule.dueBy(reviewed.today())) {
                due.push_back({file, place});
            } else if (schedule.isNew()) {
                fresh.push_back({file, place});
            }
        }
    }
    std::random_device seed;
    std::mt19937 generator(seed());
    std::shuffle(due.begin(), due.end(), generator);
    // With 10 a day, 4 answered today and 3 new entries, min(6, 3) = 3 are asked. With 12
    // answered, the -2 left becomes 0.
    const auto newToAsk = static_cast<std::size_t>(
        std::clamp(options.newPerDay - reviewed.newAnsweredToday(), 0,
                   static_cast<int>(fresh.size())));
    std::vector<Chosen> chosen = due;
    chosen.insert(chosen.end(), fresh.begin(),
                  fresh.begin() + static_cast<std::ptrdiff_t>(newToAsk));
    if (chosen.empty()) {
        // Nothing chosen means that no new entry was taken either, so all of `fresh` is still
        // waiting.
        reportProblem(context.err, {}, std::nullopt,
                      nothingDueText(reviewed, static_cast<int>(fresh.size())));
        return exitDone;
    }
    return runProgram({itemsOf(context, reviewed, chosen)});
}

}  // namespace wordlark
