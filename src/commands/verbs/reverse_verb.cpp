#include "commands/verbs/verbs.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "commands/verbs/entry_text_maker.hpp"
#include "commands/verbs/stored_test_file.hpp"
#include "commands/verbs/new_test_files.hpp"
#include "commands/verbs/user_history.hpp"
#include "tst/tst_rules.hpp"
#include "text/text_rules.hpp"
#include "text/code_page.hpp"
#include "tst/tst_format.hpp"
#include "ui/input_field.hpp"

namespace wordlark {

namespace {

constexpr std::string_view reversedMark = " (reversed)";

// The copy holds only what import would take: an answer that can be typed whole and a question
// at all. A question longer than its input field is kept, as import keeps one, and counted.
class Reversal {
public:
    Reversal(const CodePage& page, std::string fileName)
        : page_(page), fileName_(std::move(fileName)) {}

    // The number and the blank after it stay as they are.
    std::string reversedLine(const std::string& line) {
        const TestEntry entry = parseEntry(line);
        const std::string_view answer = withoutTrailingBlanks(entry.question);
        const std::string entryName = "entry " + utf8Of(page_, entry.number) + ": ";
        if (entry.answer.empty()) {
            throw VerbFailure(fileName_, std::nullopt, entryName + "the question would be empty");
        }
        if (answer.size() > longestJudgedAnswer) {
            throw VerbFailure(fileName_, std::nullopt,
                              entryName + "the answer would have " +
                                  unjudgeableAnswerText(answer.size()));
        }
        longQuestions_ += entry.answer.size() > static_cast<std::size_t>(entryFieldLength) ? 1 : 0;
        return entry.prefix + entry.answer + entrySeparator + std::string(answer);
    }

    void reportWarnings(const VerbContext& context) const {
        if (longQuestions_ > 0) {
            reportProblem(context.err, fileName_, std::nullopt,
                          longQuestionsWarning(longQuestions_));
        }
    }

private:
    const CodePage& page_;
    std::string fileName_;
    int longQuestions_ = 0;
};

int reverseTestFile(const VerbContext& context, const ReverseOptions& options) {
    TestFileLines file(withTestFileExtension(options.name));
    std::string title;
    if (options.title) {
        EntryTextMaker maker(context.codePage, Transliteration::unavailable);
        title = maker.title(*options.title, {"--title", std::nullopt, "the title"});
        maker.reportWarnings(context, "--title");
    } else {
        title = (file.title() + std::string(reversedMark)).substr(0, titleFieldLength);
    }
    CopiedEntryLines lines(file, options.missedOnly
                                     ? missedInLastTest(context.codePage, file.name())
                                     : EntryLineChoice{});
    const std::string newName = withTestFileExtension(options.newName);
    checkNewTestFiles({newName}, options.force);
    std::vector<Rewrite> reversed;
    reversed.push_back(newTestFile(newName));
    // The bytes of Create: the header line, then each entry line after CR LF.
    reversed.back().writeText(std::string(headerPrefix) + title);
    Reversal reversal(context.codePage, file.name());
    while (const std::optional<std::string> line = lines.next()) {
        reversed.back().writeText("\r\n" + reversal.reversedLine(*line));
    }
    putInPlace(reversed);
    reversal.reportWarnings(context);
    return exitDone;
}

}  // namespace

int reverseVerb(const VerbContext& context, const ReverseOptions& options) {
    return runReportingFailures(context, [&] { return reverseTestFile(context, options); });
}

}  // namespace wordlark
