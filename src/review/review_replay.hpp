#pragma once
// The schedule of every entry of the files a review is about, replayed from the history, which
// stays the one log: there is no second file of states.
//
// An entry is known by its text, question and answer as the history writes them (UTF-8,
// composed): a file copied or moved keeps its entries' schedules, the same entry in two files is
// one memory, and an entry whose text changes starts anew. A line of the older form, which has
// no answer, joins the entry whose file, number and question it names in the file as it is now.
// Only an entry's first answer of a day counts; the later ones that day are practice.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "history/history_line.hpp"
#include "history/past_tests.hpp"
#include "review/fsrs.hpp"
#include "text/code_page.hpp"

namespace wordlark {

struct EntrySchedule {
    MemoryState memory{};
    int reviews = 0;  // answers that counted, one a day at most
    int lapses = 0;   // answers rated again after the first
    int firstDay = 0;  // the review day of its first answer
    int lastDay = 0;   // of the last answer that counted
    int dueDay = 0;

    bool isNew() const { return reviews == 0; }
    bool dueBy(int day) const { return !isNew() && dueDay <= day; }
};

// An answer that moved an entry, as the replay meets it.
struct CountedReview {
    int day = 0;
    bool wasDue = false;  // a review of an entry whose due day had come, not its first answer
    bool right = false;
};

class ReviewReplay {
public:
    explicit ReviewReplay(double retention = defaultRetention);

    struct Added {
        std::size_t index = 0;
        bool first = false;  // false when an entry of the same text was added before
    };
    // An entry of the test file at the absolute path `file` as the file holds it now; lines of
    // the older form are matched in `runPage`, the code page of this run.
    Added addEntry(std::string_view file, const FileEntry& entry, const CodePage& runPage);

    // The next line of the history, in the order written; lines of entries not added are passed
    // over.
    void add(const HistoryRecord& record);

    // Told of every answer that counted, as it is replayed.
    void onCountedReview(std::function<void(const CountedReview&)> listener) {
        listener_ = std::move(listener);
    }

    const EntrySchedule& schedule(std::size_t index) const { return schedules_[index]; }

private:
    using TextPair = std::pair<std::string, std::string>;
    using TextViews = std::pair<std::string_view, std::string_view>;
    struct PairHash {
        using is_transparent = void;
        std::size_t operator()(TextViews texts) const;
        std::size_t operator()(const TextPair& texts) const {
            return (*this)(TextViews(texts.first, texts.second));
        }
    };
    struct PairEqual {
        using is_transparent = void;
        bool operator()(const auto& left, const auto& right) const {
            return std::string_view(left.first) == std::string_view(right.first) &&
                   std::string_view(left.second) == std::string_view(right.second);
        }
    };

    FsrsSchedule schedule_;
    std::vector<EntrySchedule> schedules_;
    std::unordered_map<TextPair, std::size_t, PairHash, PairEqual> byText_;
    // Lines of the older form: the file's path with the entry's number, and the question.
    std::unordered_map<TextPair, std::size_t, PairHash, PairEqual> byOlderLine_;
    std::string olderKey_;  // reused for each older line
    std::function<void(const CountedReview&)> listener_;
};

}  // namespace wordlark
