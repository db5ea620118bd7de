/*
 * Rewrites a test file in another encoding, in two passes over one open reader. The first pass
 * decodes the lines and looks up each character in the target encoding; if one is lacking, the
 * problems are reported and the file stays as it is. The second pass goes back to the start and
 * sends each line, decoded and encoded anew, to a replacement that takes the file's place only if
 * the file is still the one that was read. A file already in the target encoding is reported and
 * left alone, which ends as exitDone.
 */
#include "commands/verbs/verbs.hpp"

#include <string>
#include <vector>

#include "commands/verbs/new_test_files.hpp"
#include "commands/verbs/stored_test_file.hpp"
#include "files/replacement_file.hpp"
#include "files/text_file.hpp"
#include "text/utf8_text.hpp"
#include "tst/tst_encoding_choice.hpp"
#include "tst/tst_format.hpp"
#include "tst/tst_rules.hpp"

namespace wordlark {

namespace {

// Limits the messages only: the count goes on past it, so the closing summary gives the full
// total.
constexpr std::size_t lackedShown = 20;

std::string encodingText(const TextEncoding& encoding) {
    return encoding.isUtf8() ? "UTF-8" : "code page " + encoding.name();
}

// Every line of the file, the header and any further "VOL" line included, with its number.
template <typename Visit>
void forEachLine(TextReader& file, Visit visit) {
    int number = 0;
    while (!file.atEnd()) {
        std::string line = file.readLine();
        ++number;
        // Checked before the visit, so a cut line reaches neither pass. The first pass meets it
        // before a replacement is begun.
        if (file.cutLine()) {
            throw VerbFailure(file.name(), number,
                              "the line is longer than " + std::to_string(maxLineLength) +
                                  " bytes, which a conversion would cut: nothing was converted");
        }
        visit(number, line);
    }
}

// A byte its page leaves unmapped is no character, which no other encoding can hold.
std::string keptByteText(char32_t kept, const TextEncoding& from) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // The byte is the distance from firstKeptByteCharacter plus 0x80: a character 0x1D places
    // after it gives 0x9D, shown as "9D". A distance above 0x7F would index past the sixteen
    // digits.
    const auto byte = static_cast<unsigned>(kept - firstKeptByteCharacter + 0x80);
    return std::string("byte ") + digits[byte >> 4] + digits[byte & 0x0F] + ", which code page " +
           from.name() + " leaves without a character, has none in another encoding";
}

// The first pass: every character the target lacks, told with its line, before anything is
// written.
void refuseLackedCharacters(const VerbContext& context, TextReader& file,
                            const TextEncoding& from, const TextEncoding& to) {
    std::vector<CharacterAt> shown;
    std::size_t lacked = 0;
    forEachLine(file, [&](int number, const std::string& line) {
        forEachUtf8Character(from.decoded(line), [&](char32_t character) {
            if (!to.holds(character)) {
                // Counts occurrences, not different characters. With 23 of them, 20 are kept to be
                // shown and the summary adds "(3 not shown)".
                if (++lacked <= lackedShown) {
                    shown.push_back({character, number});
                }
            }
        });
    });
    if (lacked == 0) {
        return;
    }
    for (const CharacterAt& at : shown) {
        reportProblem(context.err, file.name(), at.line,
                      isKeptByteCharacter(at.character) ? keptByteText(at.character, from)
                                                        : lackedCharacterText(at.character, to));
    }
    throw VerbFailure(file.name(), std::nullopt,
                      std::to_string(lacked) + " character(s) are not in " + encodingText(to) +
                          (lacked > shown.size()
                               ? " (" + std::to_string(lacked - shown.size()) + " not shown)"
                               : std::string()) +
                          ": nothing was converted");
}

int convertTestFile(const VerbContext& context, const ConvertOptions& options) {
    const std::string named = withTestFileExtension(options.name);
    checkedTestFileTarget(named);
    TextReader file(named);
    const TextEncoding from = testFileEncoding(file, context.codePage);
    // Comes before refuseUnchangeable, so a file that needs no conversion is not refused for being
    // unchangeable.
    if (from == options.to) {
        reportProblem(context.err, file.name(), std::nullopt,
                      "is in " + encodingText(from) + " already: nothing was changed");
        return exitDone;
    }
    refuseUnchangeable(file.name());
    refuseLackedCharacters(context, file, from, options.to);
    // The first pass left the reader at the end of the file; without this the second would visit
    // no line and the replacement would hold no entries.
    file.seekTo(0, std::nullopt);
    // The characters are checked: each line goes over as it is read, and the line ends between
    // lines are the PC's, as every writer of test files writes them.
    Rewrite rewrite(file.name());
    rewrite.writeText(testFileStart(options.to));
    forEachLine(file, [&](int number, const std::string& line) {
        // The line end goes before each line but the first, so three lines get two ends here and
        // the last is left without one.
        if (number > 1) {
            rewrite.endLine();
        }
        rewrite.writeText(options.to.encoded(from.decoded(line)).value());
    });
    if (!rewrite.commitIfUnchanged(file.identity())) {
        throw VerbFailure(file.name(), std::nullopt,
                          "was changed by another program during the conversion: it keeps that "
                          "content");
    }
    return exitDone;
}

}  // namespace

int convertVerb(const VerbContext& context, const ConvertOptions& options) {
    return runReportingFailures(context, [&] { return convertTestFile(context, options); });
}

}  // namespace wordlark
