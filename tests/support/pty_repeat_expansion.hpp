#pragma once
// Expands "repeat the last character" (REP, CSI n b) in terminal output before it reaches
// libvterm, whose version 0.1 repeats wrongly when the run ends in the last column or the
// character is from the line-drawing set. Curses sends REP for runs of ASCII in non-UTF-8
// locales, right after the character; xterm repeats it as expanded here.

#include <string>
#include <string_view>

namespace wordlark::testing {

class RepeatExpansion {
public:
    // The bytes with each REP replaced by the repeated character. Sequences split between two
    // calls are held back until they are complete.
    std::string expand(std::string_view bytes);

private:
    enum class State { ground, escape, escapeIntermediate, csi };
    State state_ = State::ground;
    std::string heldSequence_;  // ESC [ and its parameters, until the final byte
    char lastGraphic_ = 0;      // the last printable ASCII character, 0 if none
};

}  // namespace wordlark::testing
