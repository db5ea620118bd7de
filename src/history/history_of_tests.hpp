#pragma once
// The history of the tests taken in one run of the program, and what each test records in it:
// a line per judged question, appended as the question is judged.

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "text/code_page.hpp"
#include "text/text_encoding.hpp"
#include "history/history_appender.hpp"
#include "history/history_line.hpp"
#include "tst/tst_format.hpp"

namespace wordlark {

// An id for the lines of a run: two programs starting a run in the same second never share one.
std::string newRunId();

// The time a line is written at; the real clock when none is given.
using HistoryClock = std::function<std::time_t()>;

class TestHistory {
public:
    // A history that keeps nothing.
    explicit TestHistory(const CodePage& codePage);
    // Texts go to `file` in UTF-8: a title through the code page unless its file is in UTF-8.
    TestHistory(const CodePage& codePage, std::filesystem::path file, HistoryClock clock = {});

    bool kept() const { return appender_ != nullptr; }
    // Why the history could not be written, for a notice once the terminal is given back.
    std::optional<std::string> problem() const;

private:
    friend class TestRecord;

    const CodePage& codePage_;
    std::unique_ptr<HistoryAppender> appender_;
    HistoryClock clock_;
};

class TestRecord {
public:
    // A test of `runSize` entries on the file of that name (as the chooser gives it), told of
    // each question as it is judged.
    TestRecord(TestHistory& history, std::string_view testFileName, int runSize);
    // A review of `runSize` questions asked from several files: one run, each line naming the
    // file of its entry (recordJudgedIn).
    TestRecord(TestHistory& history, int runSize);

    // The entry's texts are in `encoding`, as the test read them.
    void recordJudged(const TestEntry& entry, const TextEncoding& encoding, bool right);
    // The same for an entry of the file of that name.
    void recordJudgedIn(std::string_view testFileName, const TestEntry& entry,
                        const TextEncoding& encoding, bool right);

private:
    TestHistory& history_;
    HistoryRecord line_;  // the fields every line of this test shares
    std::string testFileName_;  // the file that line_ names
};

}  // namespace wordlark
