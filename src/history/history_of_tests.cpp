/*
 * Turns each judged question into one history line and hands it to the appender. A TestRecord
 * fills what its lines share, such as run id, file and title, ahead of the parts that change with
 * each question. It works through the TestHistory it refers to, which has to outlive it; when that
 * history keeps nothing, the record calls return without work.
 */
#include "history/history_of_tests.hpp"

#include <array>
#include <cstdio>
#include <ctime>
#include <random>

#include "history/history_line.hpp"
#include "text/code_page.hpp"
#include "tst/tst_listing.hpp"
#include "files/text_file.hpp"

namespace wordlark {

std::string newRunId() {
    std::random_device source;
    // Two 32-bit draws fill the high and low halves of the id; the seventeenth character below is
    // for the null after 16 hex digits.
    const unsigned long long id = (static_cast<unsigned long long>(source()) << 32) | source();
    std::array<char, 17> text{};
    std::snprintf(text.data(), text.size(), "%016llx", id);
    return text.data();
}

namespace {

std::string recordedTitleOf(std::string_view testFileName, const CodePage& codePage) {
    TextReader file(testFileName);
    // An empty file has no first line to read; its title is empty, as is that of a file whose
    // first line is no header.
    if (file.atEnd()) {
        return {};
    }
    const std::string first = file.readLine();
    return isHeaderLine(first)
               ? historyTextOf(testFileEncoding(file, codePage), titleOf(first))
               : std::string();
}

}  // namespace

TestHistory::TestHistory(const CodePage& codePage) : codePage_(codePage) {}

TestHistory::TestHistory(const CodePage& codePage, std::filesystem::path file,
                         HistoryClock clock)
    : codePage_(codePage),
      appender_(std::make_unique<HistoryAppender>(std::move(file))),
      clock_(std::move(clock)) {}

std::optional<std::string> TestHistory::problem() const {
    return appender_ ? appender_->problem() : std::nullopt;
}

TestRecord::TestRecord(TestHistory& history, std::string_view testFileName, int runSize)
    : history_(history) {
    if (!history_.kept()) {
        return;
    }
    line_.run = newRunId();
    line_.file = testFilePath(testFileName).string();
    line_.title = recordedTitleOf(testFileName, history_.codePage_);
    line_.runSize = runSize;
    testFileName_ = testFileName;
}

TestRecord::TestRecord(TestHistory& history, int runSize) : history_(history) {
    if (!history_.kept()) {
        return;
    }
    line_.run = newRunId();
    line_.runSize = runSize;
}

void TestRecord::recordJudgedIn(std::string_view testFileName, const TestEntry& entry,
                                const TextEncoding& encoding, bool right) {
    // Path and title are worked out again only when the name differs from the last one, so
    // questions in a row from one file open it once. The review constructor leaves testFileName_
    // empty, so the first file named fills them.
    if (history_.kept() && testFileName != testFileName_) {
        line_.file = testFilePath(testFileName).string();
        line_.title = recordedTitleOf(testFileName, history_.codePage_);
        testFileName_ = testFileName;
    }
    recordJudged(entry, encoding, right);
}

void TestRecord::recordJudged(const TestEntry& entry, const TextEncoding& encoding, bool right) {
    if (!history_.kept()) {
        return;
    }
    line_.time = isoLocalTime(history_.clock_ ? history_.clock_() : std::time(nullptr));
    line_.entry = historyTextOf(encoding, entry.number);
    line_.question = historyTextOf(encoding, entry.question);
    line_.right = right;
    line_.answer = historyTextOf(encoding, entry.answer);
    line_.encoding = encoding.name();
    line_.rating = ratingOfJudged(right);
    history_.appender_->append(historyLine(line_));
}

}  // namespace wordlark
