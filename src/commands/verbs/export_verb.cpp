#include "commands/verbs/verbs.hpp"

#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "commands/verbs/stored_test_file.hpp"
#include "commands/verbs/table_output.hpp"
#include "commands/verbs/user_history.hpp"
#include "commands/verbs/whole_file.hpp"
#include "text/code_page.hpp"
#include "text/utf8_text.hpp"
#include "anki/package_module.hpp"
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

// A UTF-8 file's text as it is; bytes that are no UTF-8 are written as U+FFFD and counted, and a
// control byte as the PC's glyph, as in a DOS file.
class ExportedTexts {
public:
    explicit ExportedTexts(const TextEncoding& encoding) : encoding_(encoding) {}

    std::string text(std::string_view bytes) {
        const bool controls = holdsControlByte(bytes);
        controlTexts_ += controls ? 1 : 0;
        if (!encoding_.isUtf8()) {
            return utf8Of(*encoding_.codePage(), bytes);
        }
        std::string text = encoding_.decoded(bytes);
        invalidTexts_ += text == bytes ? 0 : 1;
        if (!controls) {
            return text;
        }
        std::string shown;
        forEachUtf8Character(text, [&](char32_t character) {
            appendUtf8(shown, character < 28 ? glyphOf(codePage437(),
                                                      static_cast<std::uint8_t>(character))
                                             : character);
        });
        return shown;
    }
    int controlTexts() const { return controlTexts_; }
    int invalidTexts() const { return invalidTexts_; }

private:
    TextEncoding encoding_;
    int controlTexts_ = 0;
    int invalidTexts_ = 0;
};

// A link into /proc, as /dev/stdout is one, names a file that some program has open, not a file
// of the user's: replacing /dev/stdout would take it from every program.
bool leadsIntoProc(const std::string& path) {
    std::error_code failed;
    const std::filesystem::path target = std::filesystem::read_symlink(path, failed);
    return !failed && target.string().starts_with("/proc/");
}

// Where the deck goes, a piece at a time: standard output, a FIFO or a device written into, as
// a shell's redirection would, or else a file that the deck replaces as a new file, which a link
// there never leads elsewhere. What stands at the path is checked before anything is written.
class DeckOutput {
public:
    DeckOutput(const VerbContext& context, const ExportOptions& options,
               const FileIdentity& input) {
        if (options.output == "-") {
            out_ = &context.out;
        } else if (intoStream(options, input)) {
            stream_.emplace(options.output);
        } else {
            file_.emplace(NewFileAt{options.output});
        }
    }

    void write(std::string_view text) {
        if (out_ != nullptr) {
            *out_ << text;
        } else if (stream_) {
            stream_->write(text);
        } else {
            file_->writeText(text);
        }
    }

    void finish() {
        if (out_ != nullptr) {
            *out_ << std::flush;
        } else if (stream_) {
            stream_->close();
        } else {
            file_->commit();
        }
    }

private:
    // Whether the path is a FIFO or a device; throws VerbFailure for what may not be replaced.
    static bool intoStream(const ExportOptions& options, const FileIdentity& input) {
        const std::string& path = options.output;
        const EntryStatus target = entryStatus(AT_FDCWD, path);
        if (target.failure) {
            throw VerbFailure(path, std::nullopt, std::string(failureText(*target.failure)));
        }
        switch (target.kind) {
        case EntryKind::fifo:
        case EntryKind::device: return true;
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
        return false;
    }

    std::ostream* out_ = nullptr;
    std::optional<StreamWriter> stream_;
    std::optional<Rewrite> file_;
};

// What the deck writer holds is written out once it is this long: few writes, little memory.
constexpr std::size_t deckPiece = 64 * 1024;

// The package's ids come from its file's name, and the notes' time from the test file's, which
// advances whenever an entry changes.
void writePackage(const ExportOptions& options, TestFileLines& file, ExportedTexts& texts,
                  CopiedEntryLines& lines, DeckOutput& output) {
    const AnkiPackageModule module;
    const std::string named = options.output == "-" ? file.name() : options.output;
    PackageContents contents{texts.text(file.title()),
                             {std::filesystem::path(named).filename().string(),
                              file.identity().modifiedSeconds},
                             {}};
    int place = 0;
    while (const std::optional<std::string> line = lines.next()) {
        const TestEntry entry = parseEntry(*line);
        // The entry's number names its note: a hostile line without one has its place.
        ++place;
        contents.entries.push_back({entryOrdinalOf(*line).value_or(place),
                                    texts.text(entry.question), texts.text(entry.answer)});
    }
    output.write(module.written(contents));
    output.finish();
}

// The deck's text, written a piece at a time; gives how many texts had tabs or line breaks.
int writeDeck(const ExportOptions& options, TestFileLines& file, ExportedTexts& texts,
              CopiedEntryLines& lines, DeckOutput& output) {
    DeckWriter writer(texts.text(file.title()), options.format);
    int blankedTexts = 0;
    const auto writeHeld = [&] {
        const WrittenDeck piece = writer.finished();
        output.write(piece.text);
        blankedTexts += piece.blankedTexts;
    };
    while (const std::optional<std::string> line = lines.next()) {
        const TestEntry entry = parseEntry(*line);
        writer.add(texts.text(entry.question), texts.text(entry.answer));
        if (writer.heldBytes() >= deckPiece) {
            writeHeld();
        }
    }
    writeHeld();
    output.finish();
    return blankedTexts;
}

int exportTestFile(const VerbContext& context, const ExportOptions& options) {
    TestFileLines file(withTestFileExtension(options.name));
    ExportedTexts texts(file.encoding(context.codePage));
    // A deck that import could not make back into a test file is written by no one.
    CopiedEntryLines lines(file, options.missedOnly
                                     ? missedInLastTest(context.codePage, file.name())
                                     : EntryLineChoice{});
    DeckOutput output(context, options, file.identity());
    int blankedTexts = 0;
    if (options.package) {
        writePackage(options, file, texts, lines, output);
    } else {
        blankedTexts = writeDeck(options, file, texts, lines, output);
    }
    if (texts.controlTexts() > 0) {
        reportProblem(context.err, file.name(), std::nullopt,
                      "warning: " + std::to_string(texts.controlTexts()) +
                          " text(s) held control bytes, written as their PC glyphs");
    }
    if (texts.invalidTexts() > 0) {
        reportProblem(context.err, file.name(), std::nullopt,
                      "warning: " + std::to_string(texts.invalidTexts()) +
                          " text(s) held bytes that are not UTF-8, written as U+FFFD");
    }
    if (blankedTexts > 0) {
        reportProblem(context.err, file.name(), std::nullopt,
                      "warning: " + std::to_string(blankedTexts) +
                          " text(s) held tabs or line breaks, written as blanks");
    }
    return exitDone;
}

}  // namespace

int exportVerb(const VerbContext& context, const ExportOptions& options) {
    return runReportingFailures(context, [&] { return exportTestFile(context, options); });
}

}  // namespace wordlark
