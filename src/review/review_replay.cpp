/*
 * Replays history records into one schedule per distinct question and answer. addEntry gives each
 * such text a slot in schedules_ and indexes it under two keys; add looks the slot up by the key
 * that suits the record's form and moves it on through the FSRS schedule. Entries have to be added
 * before the records are replayed, since a record that finds no slot is dropped.
 */
#include "review/review_replay.hpp"

#include <optional>

#include "review/review_day.hpp"

namespace wordlark {

namespace {

// A file's path and an entry's number, which hold no NUL, in one text.
void olderKeyInto(std::string& key, std::string_view file, std::string_view number) {
    // The NUL keeps the parts apart: without it "a1" with "2" and "a" with "12" would make the
    // same key.
    key.assign(file);
    key += '\0';
    key += number;
}

}  // namespace

std::size_t ReviewReplay::PairHash::operator()(TextViews texts) const {
    const std::hash<std::string_view> hash;
    return hash(texts.first) * 31 + hash(texts.second);
}

ReviewReplay::ReviewReplay(double retention) : schedule_(retention) {}

ReviewReplay::Added ReviewReplay::addEntry(std::string_view file, const FileEntry& entry,
                                           const CodePage& runPage) {
    const auto [place, isNew] =
        byText_.try_emplace(TextPair(entry.question, entry.answer), schedules_.size());
    if (isNew) {
        schedules_.emplace_back();
    }
    std::string key;
    olderKeyInto(key, file, utf8Of(runPage, entry.entry.number));
    // When entries share file, number and question, the one added first keeps the older lines.
    byOlderLine_.try_emplace(TextPair(std::move(key), utf8Of(runPage, entry.entry.question)),
                             place->second);
    return {place->second, isNew};
}

void ReviewReplay::add(const HistoryRecord& record) {
    std::size_t index = 0;
    if (record.olderForm()) {
        olderKeyInto(olderKey_, record.file, record.entry);
        const auto found = byOlderLine_.find(TextViews(olderKey_, record.question));
        if (found == byOlderLine_.end()) {
            return;
        }
        index = found->second;
    } else {
        const auto found = byText_.find(TextViews(record.question, record.answer));
        if (found == byText_.end()) {
            return;
        }
        index = found->second;
    }
    const std::optional<int> day = reviewDayOfHistoryTime(record.time);
    if (!day) {
        return;
    }
    EntrySchedule& entry = schedules_[index];
    // A later answer of the same day is practice; one dated before the last that counted (two
    // programs' lines, or a clock set back) cannot come after it.
    if (!entry.isNew() && *day <= entry.lastDay) {
        return;
    }
    // Built before the update below, as dueBy has to see the old due day.
    const CountedReview counted{*day, entry.dueBy(*day), record.rating != ReviewRating::again};
    const ScheduledReview next = entry.isNew()
                                     ? schedule_.first(record.rating)
                                     : schedule_.next(entry.memory, *day - entry.lastDay,
                                                      record.rating);
    // Tested before reviews is raised, which ends isNew; a first answer rated again is thus no
    // lapse.
    if (entry.isNew()) {
        entry.firstDay = *day;
    } else if (record.rating == ReviewRating::again) {
        entry.lapses += 1;
    }
    entry.memory = next.memory;
    entry.reviews += 1;
    entry.lastDay = *day;
    // Answered on day 100 with interval 3, it is due on 103; an answer on 101 still counts, with
    // wasDue false.
    entry.dueDay = *day + next.interval;
    if (listener_) {
        listener_(counted);
    }
}

}  // namespace wordlark
