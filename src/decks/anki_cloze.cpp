#include "decks/anki_cloze.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "decks/field_text.hpp"
#include "text/text_rules.hpp"

namespace wordlark {
namespace {

constexpr std::string_view hintStart = "::";
constexpr std::string_view closing = "}}";
constexpr std::string_view answersJoined = " / ";

struct Opening {
    std::size_t bodyStart = 0;  // just after "{{cN::"
    int number = 0;
};

// The "{{cN::" that begins at offset, with N of at most 16 bits as Anki reads it.
std::optional<Opening> openingAt(std::string_view text, std::size_t offset) {
    if (!text.substr(offset).starts_with("{{c")) {
        return std::nullopt;
    }
    std::size_t digits = offset + 3;
    int number = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        number = std::min(number * 10 + (text[digits] - '0'), largestClozeNumber + 1);
        ++digits;
    }
    if (digits == offset + 3 || number > largestClozeNumber ||
        !text.substr(digits).starts_with(hintStart)) {
        return std::nullopt;
    }
    return Opening{digits + hintStart.size(), number};
}

struct ClozeMarks {
    std::vector<bool> closedOpening;  // by offset: a "{{cN::" that a "}}" closes
    std::vector<bool> closing;        // by offset: the "}}" that closes one
};

// Each "}}" closes the innermost cloze still open, as brackets pair; an opening left without
// one is text. Found in a pass of its own, so that nesting costs no recursion.
ClozeMarks clozeMarksOf(std::string_view text) {
    ClozeMarks marks{std::vector<bool>(text.size()), std::vector<bool>(text.size())};
    std::vector<std::size_t> open;
    std::size_t offset = 0;
    while (offset < text.size()) {
        if (const std::optional<Opening> opening = openingAt(text, offset)) {
            open.push_back(offset);
            offset = opening->bodyStart;
        } else if (text.substr(offset).starts_with(closing)) {
            if (!open.empty()) {
                marks.closedOpening[open.back()] = true;
                marks.closing[offset] = true;
                open.pop_back();
            }
            offset += closing.size();
        } else {
            ++offset;
        }
    }
    return marks;
}

// Where the characters read at a place of the text go.
enum class Sink : std::uint8_t {
    shown,    // into the text shown
    dropped,  // nowhere: a hint, or what a hidden cloze holds
    hint,     // into the hint of the cloze the question hides
    outside,  // nowhere, but a cloze of the card's number that opens here begins an answer
    answer,   // into the answer
};

struct OpenCloze {
    Sink body;
    bool hidden = false;  // the cloze that the question shows as "[...]" or "[hint]"
    bool inHint = false;
};

// What one pass through the text makes of it: the text with every cloze as its text (no card),
// or one side of a card; and the numbers of the clozes that are not in a hint. A stack holds
// the clozes open, so that nesting costs no recursion, and each character is copied once.
class ClozeReading {
public:
    ClozeReading(std::string_view text, const std::optional<ClozeCard>& card)
        : text_(text), card_(card), marks_(clozeMarksOf(text)) {
        const bool answer = card_ && card_->side == CardSide::answer;
        const Sink top = answer ? Sink::outside : Sink::shown;
        std::size_t offset = 0;
        while (offset < text_.size()) {
            offset = readAt(offset, open_.empty() ? top : currentSink());
        }
    }

    std::string shown() && { return std::move(shown_); }

    std::string answer() const {
        std::string joined;
        for (std::size_t i = 0; i < answers_.size(); ++i) {
            joined += i > 0 ? answersJoined : "";
            joined += answers_[i];
        }
        return joined;
    }

    std::vector<int> numbers() && { return std::move(numbers_); }

private:
    Sink currentSink() const {
        const OpenCloze& innermost = open_.back();
        if (!innermost.inHint) {
            return innermost.body;
        }
        return innermost.hidden ? Sink::hint : Sink::dropped;
    }

    // Where the body of a cloze opening into `sink` goes, and whether it is the one hidden.
    OpenCloze opened(Sink sink, int number) {
        if (sink != Sink::dropped && sink != Sink::hint && number > 0) {
            numbers_.push_back(number);
        }
        const bool ofTheCard = card_ && number == card_->number;
        if (ofTheCard && sink == Sink::shown && card_->side == CardSide::question) {
            return {Sink::dropped, true};
        }
        if (ofTheCard && sink == Sink::outside) {
            answers_.emplace_back();
            return {Sink::answer};
        }
        return {sink};
    }

    // Reads what begins at offset into sink; gives the offset after it.
    std::size_t readAt(std::size_t offset, Sink sink) {
        const std::optional<Opening> opening = openingAt(text_, offset);
        if (opening && marks_.closedOpening[offset]) {
            open_.push_back(opened(sink, opening->number));
            return opening->bodyStart;
        }
        if (opening) {
            append(sink, text_.substr(offset, opening->bodyStart - offset));
            return opening->bodyStart;
        }
        if (marks_.closing[offset]) {
            close();
            return offset + closing.size();
        }
        if (!open_.empty() && !open_.back().inHint && text_.substr(offset).starts_with(hintStart)) {
            open_.back().inHint = true;
            return offset + hintStart.size();
        }
        const std::size_t length = text_.substr(offset).starts_with(closing) ? closing.size() : 1;
        append(sink, text_.substr(offset, length));
        return offset + length;
    }

    void append(Sink sink, std::string_view part) {
        if (sink == Sink::shown) {
            shown_ += part;
        } else if (sink == Sink::hint) {
            hint_ += part;
        } else if (sink == Sink::answer) {
            answers_.back() += part;
        }
    }

    void close() {
        const OpenCloze cloze = open_.back();
        open_.pop_back();
        if (cloze.hidden) {
            shown_ += '[';
            shown_ += cloze.inHint ? std::string_view(hint_) : std::string_view("...");
            shown_ += ']';
            hint_.clear();
        }
    }

    std::string_view text_;
    std::optional<ClozeCard> card_;
    ClozeMarks marks_;
    std::vector<OpenCloze> open_;
    std::string shown_;
    std::string hint_;
    std::vector<std::string> answers_;
    std::vector<int> numbers_;
};

bool mayHoldCloze(std::string_view text) { return text.find("{{c") != std::string_view::npos; }

// The note type a row names in its note type column, else the deck's; blank for none.
std::string_view noteTypeOf(const Deck& deck, const DeckRow& row) {
    const auto column = std::ranges::find(deck.columnRoles, ColumnRole::notetype);
    const auto index = static_cast<std::size_t>(column - deck.columnRoles.begin());
    if (column != deck.columnRoles.end() && index < row.fields.size() &&
        !isBlankField(row.fields[index])) {
        return row.fields[index];
    }
    return deck.noteType ? std::string_view(*deck.noteType) : std::string_view{};
}

}  // namespace

std::vector<int> clozeNumbersOf(std::string_view text) {
    if (!mayHoldCloze(text)) {
        return {};
    }
    std::vector<int> numbers = ClozeReading(text, std::nullopt).numbers();
    std::ranges::sort(numbers);
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

std::string clozeSideOf(std::string_view text, const ClozeCard& card) {
    ClozeReading reading(text, card);
    return card.side == CardSide::question ? std::move(reading).shown() : reading.answer();
}

std::string withClozeText(std::string text) {
    return mayHoldCloze(text) ? ClozeReading(text, std::nullopt).shown() : std::move(text);
}

bool namesClozeType(std::string_view noteType) {
    return lowerAsciiLetters(noteType).find("cloze") != std::string::npos;
}

std::vector<int> clozeCardsOf(const Deck& deck, const DeckRow& row, std::string_view text) {
    if (!deck.html) {
        return {};
    }
    const std::string_view noteType = noteTypeOf(deck, row);
    if (!isBlankField(noteType) && !namesClozeType(noteType)) {
        return {};
    }
    return clozeNumbersOf(text);
}

}  // namespace wordlark
