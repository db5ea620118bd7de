/*
 * Makes the bytes a test file stores for titles, questions and answers, and refuses text it cannot
 * hold by throwing VerbFailure with the place. A raw field is cleaned, then encoded in the code
 * page or checked as UTF-8, then held to the limits of its kind; entryLine joins finished parts
 * into a line. On the way the maker counts oddities that are allowed and, under the collecting
 * rule, gathers characters the page lacks. Both reports cover only what has gone through so far,
 * so they belong after the last text, and refuseLackedCharacters before the lines are stored.
 */
#include "commands/verbs/entry_text_maker.hpp"

#include <utility>

#include "commands/verbs/verbs.hpp"
#include "console/screen.hpp"
#include "text/code_page.hpp"
#include "text/text_error.hpp"
#include "files/line_reader.hpp"
#include "text/text_rules.hpp"
#include "text/utf8_text.hpp"
#include "tst/tst_format.hpp"
#include "ui/input_field.hpp"

namespace wordlark {

std::string unjudgeableAnswerText(std::size_t characters) {
    return std::to_string(characters) + " characters; the answer line holds " +
           std::to_string(longestJudgedAnswer) + ", so it could never be judged right";
}

std::string tooManyEntriesText(std::size_t entries) {
    return std::to_string(entries) + " entries; a test file holds at most " +
           std::to_string(maxEntryOrdinal);
}

std::string longQuestionsWarning(int questions) {
    return "warning: " + std::to_string(questions) + " question(s) longer than the " +
           std::to_string(entryFieldLength) +
           " columns that Edit can retype; kept whole, the test wraps them";
}

namespace {

// For characters that TextEncoding::utf8Takes has refused: the second text is given without a test
// of its own.
std::string refusedInUtf8Text(char32_t character) {
    if (isBidirectionalControl(character)) {
        return codePointText(character) +
               " is a bidirectional control character, which would reorder what a terminal shows";
    }
    return describedCharacter(character) +
           " is a control character, which a test file cannot hold";
}

}  // namespace

void refuseUntypedUtf8Text(std::string_view text, const TextPlace& place) {
    int column = 0;
    forEachUtf8Character(text, [&](char32_t character) {
        // Counts characters, not bytes: in "é" followed by a tab, the tab is character 2, though
        // it is the third byte. The first refused character ends the walk.
        ++column;
        if (!TextEncoding::utf8Takes(character)) {
            throw VerbFailure(place.file, place.line,
                              place.part + ", character " + std::to_string(column) + ": " +
                                  refusedInUtf8Text(character));
        }
    });
}

EntryTextMaker::EntryTextMaker(const TextEncoding& encoding, Transliteration transliteration,
                               LackedCharacterRule lackedRule, FieldCleaner cleaning)
    : encoding_(encoding),
      transliteration_(transliteration),
      lackedRule_(lackedRule),
      cleaning_(std::move(cleaning)) {
    // The encoder exists only for a code page; encoded() takes its absence to mean UTF-8.
    if (const CodePage* page = encoding.codePage()) {
        encoder_.emplace(*page, transliteration == Transliteration::on);
    }
}

// In a code page one byte is one column, so the size is enough; UTF-8 text has to be measured.
std::size_t fieldColumnsOf(const TextEncoding& encoding, std::string_view stored) {
    return encoding.isUtf8() ? shownColumns(stored) : stored.size();
}

// Counts characters where fieldColumnsOf counts columns. A UTF-8 "é" is two bytes but one
// character, while in a code page the byte count serves for both.
std::size_t answerLengthOf(const TextEncoding& encoding, std::string_view stored) {
    return encoding.isUtf8() ? utf8CharacterCount(stored) : stored.size();
}

std::string FieldCleaner::cleaned(std::string_view field, bool html, FieldEnds ends,
                                  const TextPlace& place, const std::optional<ClozeCard>& card) {
    // A TextError knows only its line within the field, so it is turned into a VerbFailure, which
    // carries the file, the line of the input and the part, like the other refusals here.
    try {
        return cleanField(field, html, ends, strayControls_, card);
    } catch (const TextError& error) {
        // A line of the field is a line of the input after the field's first.
        const auto line = place.line
                              ? std::optional<int>(*place.line + error.line().value_or(1) - 1)
                              : std::nullopt;
        throw VerbFailure(place.file, line, place.part + ": " + error.message());
    }
}

std::string FieldCleaner::entryText(std::string_view field, bool html, const TextPlace& place,
                                    const std::optional<ClozeCard>& card) {
    // Blanks typed at the ends are kept at this stage, unlike a title's. answerOf later drops the
    // trailing ones of an answer; a question keeps its own.
    return cleaned(field, html, FieldEnds::typedBlanksKept, place, card);
}

std::string FieldCleaner::title(std::string_view text, const TextPlace& place) {
    return cleaned(text, false, FieldEnds::trimmed, place);
}

std::string EntryTextMaker::encoded(std::string cleaned, const TextPlace& place) {
    if (encoder_) {
        return encodedInPage(cleaned, place);
    }
    // UTF-8 holds every character the input field takes; a control the cleaning left, or an
    // override that would reorder what a terminal shows, is refused.
    refuseUntypedUtf8Text(cleaned, place);
    return cleaned;
}

std::string EntryTextMaker::encodedInPage(std::string_view cleaned, const TextPlace& place) {
    try {
        return encoder_->bytesOf(cleaned);
    } catch (const UnencodableCharacter& refused) {
        // Collecting covers only characters the page lacks; text refused for another reason still
        // throws at once.
        if (refused.lackedByPage() && lackedRule_ == LackedCharacterRule::collected) {
            // The encoder stops at the first character it refuses, so the whole text is handed
            // over to find the rest. The "?" returned is one byte long, which keeps the later
            // checks from calling a question empty or a text too long.
            lacked_.addLackedIn(cleaned, place.line, encoding_);
            // Written nowhere: the making goes on only to find the other lacked characters.
            return "?";
        }
        // The option is suggested only where it could help: the page lacks the character and
        // transliteration is off, not already on or unavailable to this caller.
        const bool hinted = refused.lackedByPage() && transliteration_ == Transliteration::off;
        throw VerbFailure(place.file, place.line,
                          place.part + ", character " + std::to_string(refused.column()) +
                              ": " + describedCharacter(refused.character()) + " " +
                              refused.what() + (hinted ? " (try --transliterate)" : ""));
    }
}

std::string EntryTextMaker::question(std::string_view field, bool html, const TextPlace& place,
                                     const std::optional<ClozeCard>& card) {
    // Cleaning and encoding are separate steps, so text that is already cleaned can go straight to
    // questionOf; answer and title are split the same way.
    return questionOf(cleaning_.entryText(field, html, place, card), place);
}

std::string EntryTextMaker::answer(std::string_view field, bool html, const TextPlace& place,
                                   const std::optional<ClozeCard>& card) {
    return answerOf(cleaning_.entryText(field, html, place, card), place);
}

std::string EntryTextMaker::title(std::string_view text, const TextPlace& place) {
    return titleOf(cleaning_.title(text, place), place);
}

std::string EntryTextMaker::questionOf(std::string cleaned, const TextPlace& place) {
    std::string bytes = encoded(std::move(cleaned), place);
    // Tested after encoding, because transliteration can drop characters and leave nothing of a
    // question that had text before.
    if (bytes.empty()) {
        throw VerbFailure(place.file, place.line, place.part + ": the question is empty");
    }
    // No character takes more columns than bytes: a short text is counted no further.
    constexpr auto fieldLength = static_cast<std::size_t>(entryFieldLength);
    if (bytes.size() > fieldLength && fieldColumnsOf(encoding_, bytes) > fieldLength) {
        // A long question is only counted for a warning and kept whole; the hard limit is that of
        // the full line in entryLine.
        ++longQuestions_;
    }
    return bytes;
}

std::string EntryTextMaker::answerOf(std::string cleaned, const TextPlace& place) {
    std::string bytes = encoded(std::move(cleaned), place);
    // Cut before measuring, so trailing blanks do not count towards the limit. An answer of blanks
    // alone becomes empty, which is accepted here, unlike an empty question, and is not counted as
    // beginning with a blank.
    bytes.resize(withoutTrailingBlanks(bytes).size());
    answersWithLeadingBlanks_ += bytes.starts_with(' ') ? 1 : 0;
    // A text has at least as many bytes as characters, so the byte count settles short answers and
    // only longer ones are counted by character.
    if (bytes.size() > longestJudgedAnswer && answerLengthOf(encoding_, bytes) > longestJudgedAnswer) {
        throw VerbFailure(place.file, place.line,
                          place.part + ": the answer has " +
                              unjudgeableAnswerText(answerLengthOf(encoding_, bytes)));
    }
    return bytes;
}

std::string EntryTextMaker::titleOf(std::string cleaned, const TextPlace& place) {
    std::string bytes = encoded(std::move(cleaned), place);
    // The limit is in bytes and covers the prefix, since both share one line of the file; a longer
    // line would be cut when read back.
    if (headerPrefix.size() + bytes.size() > maxLineLength) {
        throw VerbFailure(place.file, place.line,
                          "the title is longer than the " + std::to_string(maxLineLength) +
                              " characters of a line the program reads");
    }
    // Once set, the flag stays set: a later title that fits does not clear the warning.
    longTitle_ =
        longTitle_ || fieldColumnsOf(encoding_, bytes) > static_cast<std::size_t>(titleFieldLength);
    return bytes;
}

std::string EntryTextMaker::entryLine(int ordinal, const std::string& question,
                                      const std::string& answer, const TextPlace& place) {
    std::string line = formatEntry(ordinal, question, answer);
    // Measured on the finished line, as a question and an answer that each passed their own checks
    // can still be too long together. The ordinal is not checked in this method, so callers keep
    // it within maxEntryOrdinal.
    if (line.size() > maxLineLength) {
        throw VerbFailure(place.file, place.line,
                          "the entry is longer than the " + std::to_string(maxLineLength) +
                              " characters of a line the program reads");
    }
    return line;
}

namespace {

constexpr std::size_t transliteratedShown = 20;

std::string timesText(int times) {
    return times == 1 ? "once" : std::to_string(times) + " times";
}

// Which characters became what, so that the user can judge the spellings: one line for each
// character, for the first few.
void reportTransliterated(const VerbContext& context, const CodePageEncoder& encoder) {
    const std::vector<Transliterated>& all = encoder.transliterated();
    int timesNotShown = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Transliterated& one = all[i];
        if (i >= transliteratedShown) {
            // Sums the uses of the characters left out. With 23 different characters, the last
            // three used twice each, the closing line says "and 3 more" and "6 times in all".
            timesNotShown += one.times;
            continue;
        }
        std::string shown = "\"";
        appendUtf8(shown, one.character);
        shown += '"';
        // An empty spelling means the character was dropped. A spelling is held in bytes of the
        // code page, so it is turned back into UTF-8 for the message.
        reportProblem(context.err, "", std::nullopt,
                      one.spelling.empty()
                          ? shown + " (" + codePointText(one.character) + ") was dropped " +
                                timesText(one.times)
                          : shown + " became \"" + utf8Of(encoder.codePage(), one.spelling) +
                                "\" " + timesText(one.times));
    }
    if (all.size() > transliteratedShown) {
        reportProblem(context.err, "", std::nullopt,
                      "and " + std::to_string(all.size() - transliteratedShown) +
                          " more character(s) spelled or dropped, " + timesText(timesNotShown) +
                          " in all");
    }
}

}  // namespace

void EntryTextMaker::reportWarnings(const VerbContext& context, std::string_view file) const {
    if (longTitle_) {
        reportProblem(context.err, file, std::nullopt,
                      "warning: the title is longer than the " +
                          std::to_string(titleFieldLength) +
                          " columns that Edit can retype; it is kept whole");
    }
    if (longQuestions_ > 0) {
        reportProblem(context.err, file, std::nullopt, longQuestionsWarning(longQuestions_));
    }
    if (answersWithLeadingBlanks_ > 0) {
        reportProblem(context.err, file, std::nullopt,
                      "warning: " + std::to_string(answersWithLeadingBlanks_) +
                          " answer(s) begin with a blank, which the test expects to be typed");
    }
    // A UTF-8 file has no encoder, so the test for one must come before the count is asked for.
    if (encoder_ && encoder_->replacements() > 0) {
        reportProblem(context.err, file, std::nullopt,
                      "warning: " + std::to_string(encoder_->replacements()) +
                          " character(s) replaced by transliteration");
        reportTransliterated(context, *encoder_);
    }
    if (cleaning_.strayControls() > 0) {
        reportProblem(context.err, file, std::nullopt,
                      "warning: " + std::to_string(cleaning_.strayControls()) +
                          " control character(s) were made blanks");
    }
}

void EntryTextMaker::refuseLackedCharacters(const VerbContext& context, const std::string& file,
                                            std::string_view remedy) const {
    // The list fills only under the collecting rule; otherwise encodedInPage has already thrown at
    // the first lacked character. A caller that collects must make this call, or lines holding "?"
    // in place of the real text would pass as finished.
    if (lacked_.count() == 0) {
        return;
    }
    for (const CharacterAt& character : lacked_.first()) {
        reportProblem(context.err, file, character.line,
                      lackedCharacterText(character.character, encoding_));
    }
    throw VerbFailure(file, std::nullopt, lackedCharactersSummary(lacked_, encoding_, remedy));
}

}  // namespace wordlark
