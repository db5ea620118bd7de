#include "commands/verbs/verbs.hpp"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "commands/verbs/entry_text_maker.hpp"
#include "commands/verbs/stored_test_file.hpp"
#include "commands/verbs/user_history.hpp"
#include "commands/verbs/whole_file.hpp"
#include "text/code_page.hpp"
#include "decks/deck_writer.hpp"
#include "tst/tst_rules.hpp"
#include "tst/tst_format.hpp"

namespace wordlark {

namespace {

// Bytes below 28 never come from the input field: only files from elsewhere hold them.
bool holdsControlByte(std::string_view bytes) {
    return std::ranges::any_of(bytes, [](char c) { return static_cast<unsigned char>(c) < 28; });
}

class ExportedTexts {
public:
    explicit ExportedTexts(const CodePage& page) : page_(page) {}

    std::string text(std::string_view bytes) {
        controlTexts_ += holdsControlByte(bytes) ? 1 : 0;
        return utf8Of(page_, bytes);
    }
    int controlTexts() const { return controlTexts_; }

private:
    const CodePage& page_;
    int controlTexts_ = 0;
};

int exportTestFile(const VerbContext& context, const ExportOptions& options) {
    TestFileLines file(withTestFileExtension(options.name));
    ExportedTexts texts(context.codePage);
    const std::vector<bool> missed =
        options.missedOnly ? missedPlacesOf(context.codePage, file.name()) : std::vector<bool>{};
    const auto exported = [&](std::size_t place) {
        return !options.missedOnly || (place < missed.size() && missed[place]);
    };
    DeckWriter writer(texts.text(file.title()), options.format);
    std::size_t entries = 0;
    for (std::size_t place = 0; const std::optional<std::string> line = file.nextEntryLine();
         ++place) {
        if (exported(place)) {
            const TestEntry entry = parseEntry(*line);
            writer.add(texts.text(entry.question), texts.text(entry.answer));
            ++entries;
        }
    }
    // A deck that import could not make back into a test file is written by no one.
    if (entries > static_cast<std::size_t>(maxEntryOrdinal)) {
        throw VerbFailure(file.name(), std::nullopt, tooManyEntriesText(entries));
    }
    const WrittenDeck deck = writer.finished();
    if (options.output == "-") {
        context.out << deck.text << std::flush;
    } else {
        if (!options.force && std::filesystem::exists(options.output)) {
            throw VerbFailure(options.output, std::nullopt,
                              "exists already; give --force to replace it");
        }
        writeWholeFile(options.output, deck.text);
    }
    if (texts.controlTexts() > 0) {
        reportProblem(context.err, file.name(), std::nullopt,
                      "warning: " + std::to_string(texts.controlTexts()) +
                          " text(s) held control bytes, written as their PC glyphs");
    }
    if (deck.blankedTexts > 0) {
        reportProblem(context.err, file.name(), std::nullopt,
                      "warning: " + std::to_string(deck.blankedTexts) +
                          " text(s) held tabs or line breaks, written as blanks");
    }
    return exitDone;
}

}  // namespace

int exportVerb(const VerbContext& context, const ExportOptions& options) {
    return runReportingFailures(context, [&] { return exportTestFile(context, options); });
}

}  // namespace wordlark
