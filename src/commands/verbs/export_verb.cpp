#include "commands/verbs/verbs.hpp"

#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "commands/verbs/entry_text_maker.hpp"
#include "commands/verbs/stored_test_file.hpp"
#include "commands/verbs/user_history.hpp"
#include "commands/verbs/whole_file.hpp"
#include "text/code_page.hpp"
#include "decks/deck_writer.hpp"
#include "files/entry_kind.hpp"
#include "files/text_file.hpp"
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

// A link into /proc, as /dev/stdout is one, names a file that some program has open, not a file
// of the user's: replacing /dev/stdout would take it from every program.
bool leadsIntoProc(const std::string& path) {
    std::error_code failed;
    const std::filesystem::path target = std::filesystem::read_symlink(path, failed);
    return !failed && target.string().starts_with("/proc/");
}

// A FIFO or a device is written into, as a shell's redirection would; anything else is a file
// that the deck replaces as a new file, which a link there never leads elsewhere.
void writeOutput(const ExportOptions& options, const std::string& text, const FileIdentity& input) {
    const std::string& path = options.output;
    const EntryStatus target = entryStatus(AT_FDCWD, path);
    if (target.failure) {
        throw VerbFailure(path, std::nullopt, std::string(failureText(*target.failure)));
    }
    switch (target.kind) {
    case EntryKind::fifo:
    case EntryKind::device: writeIntoStream(path, text); return;
    case EntryKind::directory:
    case EntryKind::socket:
        throw VerbFailure(path, std::nullopt,
                          "is " + std::string(kindName(target.kind)) + "; nothing was written");
    case EntryKind::regularFile:
    case EntryKind::linkToRegularFile:
        if (target.kind == EntryKind::linkToRegularFile && leadsIntoProc(path)) {
            throw VerbFailure(path, std::nullopt,
                              "is a link to a file that a program has open (give -o - for "
                              "standard output); nothing was written");
        }
        if (isSameFile(identityOfStatus(target.status), input)) {
            throw VerbFailure(path, std::nullopt,
                              "is the test file being exported; nothing was written");
        }
        break;
    case EntryKind::missing:
    case EntryKind::danglingLink: break;
    }
    if (target.kind != EntryKind::missing && !options.force) {
        throw VerbFailure(path, std::nullopt, "exists already; give --force to replace it");
    }
    Rewrite file(NewFileAt{path});
    file.writeText(text);
    file.commit();
}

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
        writeOutput(options, deck.text, file.identity());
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
