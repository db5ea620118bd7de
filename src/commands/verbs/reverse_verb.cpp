#include "commands/verbs/verbs.hpp"

#include <vector>

#include "commands/verbs/entry_text_maker.hpp"
#include "commands/verbs/stored_test_file.hpp"
#include "commands/verbs/new_test_files.hpp"
#include "commands/verbs/user_history.hpp"
#include "tst/tst_rules.hpp"
#include "text/text_rules.hpp"
#include "tst/tst_format.hpp"
#include "ui/input_field.hpp"

namespace wordlark {

namespace {

constexpr std::string_view reversedMark = " (reversed)";

// The number and the blank after it stay as they are.
std::string reversedLine(const std::string& line) {
    const TestEntry entry = parseEntry(line);
    return entry.prefix + entry.answer + entrySeparator +
           std::string(withoutTrailingBlanks(entry.question));
}

int reverseTestFile(const VerbContext& context, const ReverseOptions& options) {
    const StoredTestFile file = readStoredTestFile(withTestFileExtension(options.name));
    std::string title;
    if (options.title) {
        EntryTextMaker maker(context.codePage, Transliteration::unavailable);
        title = maker.title(*options.title, {"--title", std::nullopt, "the title"});
        maker.reportWarnings(context, "--title");
    } else {
        title = (file.title() + std::string(reversedMark)).substr(0, titleFieldLength);
    }
    std::vector<std::string> lines;
    for (const std::string& line :
         options.missedOnly ? missedLinesOf(context.codePage, file.name, file.entryLines)
                            : file.entryLines) {
        lines.push_back(reversedLine(line));
    }
    writeTestFiles({{withTestFileExtension(options.newName),
                     testFileBytes(std::string(headerPrefix) + title, lines)}},
                   options.force);
    return exitDone;
}

}  // namespace

int reverseVerb(const VerbContext& context, const ReverseOptions& options) {
    return runReportingFailures(context, [&] { return reverseTestFile(context, options); });
}

}  // namespace wordlark
