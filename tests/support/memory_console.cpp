/*
 * Plays a script of steps against a program that waits for keys, and records the screens it
 * presents. Builder calls append steps; each wait runs the snapshots and actions at the front,
 * then hands over one step of keys. So a snapshot at the end of the script is taken only if the
 * program waits once more, a wait that then throws ScriptExhausted. Waits and sleeps alone advance
 * the clock, so no real time passes.
 */
#include "support/memory_console.hpp"

#include <cmath>
#include <utility>

#include "text/code_page.hpp"
#include "text/text_encoding.hpp"
#include "text/utf8_text.hpp"

namespace wordlark {

namespace {

// How long a user takes for one key, as far as the clock is concerned.
constexpr double secondsPerKey = 0.25;
constexpr double secondsPerDay = 86400.0;

}  // namespace

MemoryConsole& MemoryConsole::type(Key key) {
    script_.push_back(Step{{key}, {}});
    return *this;
}

MemoryConsole& MemoryConsole::typeAhead(std::vector<Key> keys) {
    // A step without keys or action counts as a snapshot, so an empty list must add nothing.
    if (!keys.empty()) {
        script_.push_back(Step{std::move(keys), {}});
    }
    return *this;
}

MemoryConsole& MemoryConsole::typeText(std::string_view text) {
    forEachUtf8Character(text, [this](char32_t character) { type(characterKey(character)); });
    return *this;
}

MemoryConsole& MemoryConsole::typeLine(std::string_view text) {
    typeText(text);
    return type(keyEnter);
}

MemoryConsole& MemoryConsole::snapshot() {
    script_.push_back(Step{});
    return *this;
}

MemoryConsole& MemoryConsole::perform(std::function<void()> action) {
    script_.push_back(Step{{}, std::move(action)});
    return *this;
}

void MemoryConsole::present(const Page& page, CursorView cursor, int bells) {
    beeps_ += bells;
    presented_ = ScreenShot{page, cursor, beeps_};
    presentedSinceSleep_ = true;
}

// Keys arrive only through waitForKeys; polling leaves the queue as it is.
void MemoryConsole::collectKeys(std::deque<Key>&) {}

void MemoryConsole::waitForKeys(std::deque<Key>& keys) {
    ++waits_;
    while (!script_.empty() && script_.front().keys.empty()) {
        // Taken off the script before it runs: an action that ends the run by throwing has been
        // done.
        const Step step = std::move(script_.front());
        script_.pop_front();
        if (step.action) {
            step.action();
        } else {
            shots_.push_back(ScreenShot{presented_.page, presented_.cursor, beeps_});
        }
    }
    if (script_.empty()) {
        throw ScriptExhausted{};
    }
    keys.insert(keys.end(), script_.front().keys.begin(), script_.front().keys.end());
    script_.pop_front();
    // Charged once per wait, however many keys were typed ahead: three keys in one step still take
    // 0.25 s.
    advanceClock(secondsPerKey);
}

void MemoryConsole::sleepFor(double seconds) {
    // Sleeps in a row with no present between them are one pause and record one screen.
    if (presentedSinceSleep_) {
        paused_.push_back(presented_);
        presentedSinceSleep_ = false;
    }
    slept_ += seconds;
    advanceClock(seconds);
}

void MemoryConsole::advanceClock(double seconds) {
    // Wraps at midnight: 86399.9 + 0.25 gives 0.15. The total in slept_ does not wrap.
    timeOfDay_ = std::fmod(timeOfDay_ + seconds, secondsPerDay);
}

std::string rowText(const Page& page, int row, int first, int last) {
    std::string text;
    for (int column = first; column <= last; ++column) {
        const Cell& cell = cellAt(page, row, column);
        if (cell.character == wideCharacterRest) {
            continue;
        }
        appendUtf8(text, cell.character);
        for (const char32_t mark : cell.marks) {
            // A zero ends the marks early; a cell with all its places filled has none.
            if (mark == 0) {
                break;
            }
            appendUtf8(text, mark);
        }
    }
    return text;
}

std::string pcText(std::string_view bytes) {
    const std::string characters = TextEncoding::of(codePage437()).decoded(bytes);
    std::string text;
    forEachUtf8Character(characters,
                         [&](char32_t character) { appendUtf8(text, shownCharacter(character)); });
    return text;
}

int attributeAt(const Page& page, int row, int column) {
    return cellAt(page, row, column).attribute;
}

}  // namespace wordlark
