#pragma once
// The texts of a deck made into the bytes of a test file, with the rules of an import: cleaned,
// converted to the code page, and checked against what the program can read and judge. Import
// and edit share them, so that an edited entry is checked as an imported one is.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/code_page_encoder.hpp"
#include "text/text_encoding.hpp"
#include "tst/tst_encoding_choice.hpp"
#include "commands/verbs/verbs.hpp"
#include "decks/field_text.hpp"

namespace wordlark {

// Where a text was read: the file, its line when it has one, and which text of the line it is
// ("column 2", "the title").
struct TextPlace {
    std::string file;
    std::optional<int> line;
    std::string part;
};

inline constexpr std::size_t longestJudgedAnswer = 255;  // what the answer line holds

// The limits every writer of test files keeps to, in the words of its message.

// "N characters; the answer line holds 255, ...": an answer too long ever to be typed whole.
std::string unjudgeableAnswerText(std::size_t characters);
// The columns a stored text takes in an input field: its bytes in a code page, the columns of
// its characters in UTF-8, where a wide character takes two and a combining mark none.
std::size_t fieldColumnsOf(const TextEncoding& encoding, std::string_view stored);

// An answer's length as the answer line counts it: code points in UTF-8 (after NFC), else bytes.
std::size_t answerLengthOf(const TextEncoding& encoding, std::string_view stored);
// "N entries; a test file holds at most 4095".
std::string tooManyEntriesText(std::size_t entries);
// The warning about questions longer than the input field, which are kept.
std::string longQuestionsWarning(int questions);

// Throws the VerbFailure at the first character that a question, answer or title of a UTF-8
// test file cannot hold, one its field refuses: a control, or a bidirectional override or
// isolate, named without the character itself, which would reorder the message.
void refuseUntypedUtf8Text(std::string_view text, const TextPlace& place);

// Whether a character the code page lacks is spelled by transliteration, and whether the user
// could have asked for that (only import has --transliterate).
enum class Transliteration { unavailable, off, on };

// Whether a character the code page lacks ends the making at once, or is noted with every other
// such character of the input for one refusal at the end (refuseLackedCharacters).
enum class LackedCharacterRule { refusedAtOnce, collected };

// The cleaning of the texts a writer of test files takes from outside (cleanField), its failure
// a VerbFailure at the text's place; the controls it made blanks are counted for the warning.
class FieldCleaner {
public:
    // Markup stripped when `html`; blanks typed at the ends kept, as a question keeps them. With
    // a card, the field is a cloze note's text, shown as that side of the card shows it.
    std::string entryText(std::string_view field, bool html, const TextPlace& place,
                          const std::optional<ClozeCard>& card = std::nullopt);
    std::string title(std::string_view text, const TextPlace& place);
    int strayControls() const { return strayControls_; }

private:
    std::string cleaned(std::string_view field, bool html, FieldEnds ends, const TextPlace& place,
                        const std::optional<ClozeCard>& card = std::nullopt);

    int strayControls_ = 0;
};

class EntryTextMaker {
public:
    // A maker given a cleaning goes on with it, so that its warning counts what was cleaned
    // before the encoding was known.
    EntryTextMaker(const TextEncoding& encoding, Transliteration transliteration,
                   LackedCharacterRule lackedRule = LackedCharacterRule::refusedAtOnce,
                   FieldCleaner cleaning = {});

    const TextEncoding& encoding() const { return encoding_; }

    // A field cleaned (FieldCleaner::entryText) and made a question; empty is refused.
    std::string question(std::string_view field, bool html, const TextPlace& place,
                         const std::optional<ClozeCard>& card = std::nullopt);
    // A field cleaned and made an answer: blanks typed before it kept and trailing blanks
    // dropped, as Create stores an answer; longer than 255 is refused.
    std::string answer(std::string_view field, bool html, const TextPlace& place,
                       const std::optional<ClozeCard>& card = std::nullopt);
    std::string title(std::string_view text, const TextPlace& place);
    // The same of texts cleaned already.
    std::string questionOf(std::string cleaned, const TextPlace& place);
    std::string answerOf(std::string cleaned, const TextPlace& place);
    std::string titleOf(std::string cleaned, const TextPlace& place);
    // The entry line, refused when it is longer than the program reads.
    std::string entryLine(int ordinal, const std::string& question, const std::string& answer,
                          const TextPlace& place);

    // Warnings about what was accepted: texts longer than their input fields, answers that begin
    // with a blank, characters spelled by transliteration, control characters made blanks.
    void reportWarnings(const VerbContext& context, std::string_view file) const;
    // With collected lacked characters: when there were any, tells the first of them on standard
    // error and throws the VerbFailure that counts them, ending with `remedy`.
    void refuseLackedCharacters(const VerbContext& context, const std::string& file,
                                std::string_view remedy) const;

private:
    std::string encoded(std::string cleaned, const TextPlace& place);
    std::string encodedInPage(std::string_view cleaned, const TextPlace& place);

    TextEncoding encoding_;
    std::optional<CodePageEncoder> encoder_;  // none for UTF-8
    Transliteration transliteration_;
    LackedCharacterRule lackedRule_;
    FieldCleaner cleaning_;
    LackedCharacters lacked_;
    int longQuestions_ = 0;
    int answersWithLeadingBlanks_ = 0;
    bool longTitle_ = false;
};

}  // namespace wordlark
