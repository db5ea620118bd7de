/*
 * Loads the entries of the files in scope into a replay, then runs the user's history through it,
 * which gives each entry its schedule. The constructor does all the reading; afterwards the
 * counting methods only look at the finished schedules. They all go through `countOf`, so an entry
 * whose text came earlier is left out of each count.
 */
#include "commands/verbs/reviewed_files.hpp"

#include "commands/verbs/user_history.hpp"
#include "files/file_names.hpp"
#include "files/text_file.hpp"
#include "history/history_line.hpp"
#include "history/past_tests.hpp"
#include "review/review_day.hpp"
#include "tst/tst_listing.hpp"
#include "tst/tst_rules.hpp"

namespace wordlark {

ReviewedFiles::ReviewedFiles(const VerbContext& context, const ReviewScope& scope,
                             std::function<void(const CountedReview&)> listener)
    : replay_(scope.retention), today_(reviewDayAt(scope.now)) {
    std::vector<std::string> names;
    for (const std::string& name : scope.names) {
        names.push_back(withTestFileExtension(name));
    }
    // No names given means every test file that `testFileNames` lists.
    if (scope.names.empty()) {
        names = testFileNames();
    }
    for (const std::string& name : names) {
        // As the directory holds it: "b" names B.TST.
        ReviewedFile file{resolveFileName(name).name, {}};
        TextReader reader(name);
        const std::string path = testFilePath(name).string();
        forEachFileEntry(context.codePage, reader, [&](const FileEntry& entry) {
            file.entries.push_back(replay_.addEntry(path, entry, context.codePage));
        });
        files_.push_back(std::move(file));
    }
    // Set before the history is read, since the answers are reported during that reading. The
    // entries are added earlier still, so that the replay knows them when the records arrive.
    replay_.onCountedReview(std::move(listener));
    try {
        readUserHistory([&](const HistoryRecord& record) { replay_.add(record); });
    } catch (const HistoryUnreadable& error) {
        // No file name is given, as the failure belongs to the history and not to a test file.
        throw VerbFailure({}, std::nullopt, error.what());
    }
}

// `counts` is asked only about entries that are the first of their text.
int ReviewedFiles::countOf(const ReviewedFile& file,
                           const std::function<bool(const EntrySchedule&)>& counts) const {
    int count = 0;
    for (const ReviewedEntry& entry : file.entries) {
        count += entry.first && counts(schedule(entry)) ? 1 : 0;
    }
    return count;
}

// An entry overdue from an earlier day is not in this count, as the day must match exactly. New
// entries are ruled out before their `dueDay` is looked at.
int ReviewedFiles::dueOn(int day) const {
    int count = 0;
    for (const ReviewedFile& file : files_) {
        count += countOf(file, [day](const EntrySchedule& each) {
            return !each.isNew() && each.dueDay == day;
        });
    }
    return count;
}

int ReviewedFiles::dueBy(const ReviewedFile& file, int day) const {
    return countOf(file, [day](const EntrySchedule& each) { return each.dueBy(day); });
}

int ReviewedFiles::newIn(const ReviewedFile& file) const {
    return countOf(file, [](const EntrySchedule& each) { return each.isNew(); });
}

int ReviewedFiles::learnedIn(const ReviewedFile& file) const {
    return countOf(file, [](const EntrySchedule& each) { return !each.isNew(); });
}

// An entry stops being new with its first counted answer, so it leaves `newIn` and is found here
// by its first day. Only files in scope are searched.
int ReviewedFiles::newAnsweredToday() const {
    int count = 0;
    for (const ReviewedFile& file : files_) {
        count += countOf(file, [this](const EntrySchedule& each) {
            return !each.isNew() && each.firstDay == today_;
        });
    }
    return count;
}

}  // namespace wordlark
