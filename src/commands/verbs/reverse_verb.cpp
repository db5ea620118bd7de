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
#include "text/utf8_text.hpp"
#include "tst/tst_format.hpp"
#include "ui/input_field.hpp"

namespace wordlark {

namespace {

constexpr std::string_view reversedMark = " (reversed)";

// The copy holds only what import would take: an answer that can be typed whole and a question
// at all. A question longer than its input field is kept, as import keeps one, and counted.
class Reversal {
public:
    Reversal(const TextEncoding& encoding, std::string fileName)
        : encoding_(encoding), fileName_(std::move(fileName)) {}

    // The number and the blank after it stay as they are.
    std::string reversedLine(const std::string& line) {
        const TestEntry entry = parseEntry(line);
        const std::string_view answer = withoutTrailingBlanks(entry.question);
        const std::string entryName = "entry " + encoding_.decoded(entry.number) + ": ";
        if (entry.answer.empty()) {
            throw VerbFailure(fileName_, std::nullopt, entryName + "the question would be empty");
        }
        if (answerLengthOf(encoding_, answer) > longestJudgedAnswer) {
            throw VerbFailure(fileName_, std::nullopt,
                              entryName + "the answer would have " +
                                  unjudgeableAnswerText(answerLengthOf(encoding_, answer)));
        }
        longQuestions_ +=
            fieldColumnsOf(encoding_, entry.answer) > static_cast<std::size_t>(entryFieldLength)
                ? 1
                : 0;
        return entry.prefix + entry.answer + entrySeparator + std::string(answer);
    }

    void reportWarnings(const VerbContext& context) const {
        if (longQuestions_ > 0) {
            reportProblem(context.err, fileName_, std::nullopt,
                          longQuestionsWarning(longQuestions_));
        }
    }

    // The first `characters` of the text, never a part of one.
    std::string cut(const std::string& text, std::size_t characters) const {
        if (!encoding_.isUtf8()) {
            return text.substr(0, characters);
        }
        std::size_t offset = 0;
        for (std::size_t taken = 0; taken < characters && offset < text.size(); ++taken) {
            offset += utf8CharacterAt(text, offset).length;
        }
        return text.substr(0, offset);
    }

private:
    TextEncoding encoding_;
    std::string fileName_;
    int longQuestions_ = 0;
};

int reverseTestFile(const VerbContext& context, const ReverseOptions& options) {
    TestFileLines file(withTestFileExtension(options.name));
    // The copy is in the source's encoding: its bytes are copied, not converted.
    const TextEncoding encoding = file.encoding(context.codePage);
    Reversal reversal(encoding, file.name());
    std::string title;
    if (options.title) {
        EntryTextMaker maker(encoding, Transliteration::unavailable);
        title = maker.title(*options.title, {"--title", std::nullopt, "the title"});
        maker.reportWarnings(context, "--title");
    } else {
        title = reversal.cut(file.title() + std::string(reversedMark), titleFieldLength);
    }
    CopiedEntryLines lines(file, options.missedOnly
                                     ? missedInLastTest(context.codePage, file.name())
                                     : EntryLineChoice{});
    const std::string newName = withTestFileExtension(options.newName);
    checkNewTestFiles({newName}, options.force);
    std::vector<Rewrite> reversed;
    reversed.push_back(newTestFile(newName));
    // The bytes of Create: the header line, then each entry line after CR LF.
    reversed.back().writeText(std::string(testFileStart(encoding)) + std::string(headerPrefix) +
                              title);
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
