/*
 * Chooses from the terminal's identity how its cursor can be shaped, then turns that choice into
 * escape strings. The result of cursorShapeControlOf is the input of both sequence functions,
 * which keep no state and return views of literals, empty where nothing is to be sent.
 */
#include "terminal/cursor_shapes.hpp"

#include <algorithm>
#include <array>

namespace wordlark {

namespace {

// TERM names its terminal first; what follows a hyphen is a variant ("xterm-kitty",
// "tmux-256color", "linux-16color").
std::string_view familyOf(std::string_view term) { return term.substr(0, term.find('-')); }

constexpr std::array<std::string_view, 6> decscusrFamilies = {"xterm", "tmux",  "vte",
                                                              "gnome", "kitty", "foot"};

}  // namespace

CursorShapeControl cursorShapeControlOf(const TerminalIdentity& terminal) {
    const std::string_view family = familyOf(terminal.term);
    // Tested first, so a TERM of "linux-16color" gets the console's own sequences even when the
    // identity also reports Ss or tmux.
    if (family == "linux") {
        return CursorShapeControl::linuxConsole;
    }
    const bool knownToTakeIt = std::find(decscusrFamilies.begin(), decscusrFamilies.end(),
                                         family) != decscusrFamilies.end();
    // One sign is enough: "screen-256color" has the unlisted family "screen", yet insideTmux alone
    // selects decscusr.
    if (terminal.describesShapes || terminal.insideTmux || knownToTakeIt) {
        return CursorShapeControl::decscusr;
    }
    return CursorShapeControl::none;
}

std::string_view cursorShapeSequence(CursorShapeControl control, CursorShape shape) {
    if (shape == CursorShape::hidden) {
        return {};
    }
    // Past the hidden case, every shape other than underline gets the block form: parameter 1 for
    // decscusr, 4 for the Linux console.
    const bool underline = shape == CursorShape::underline;
    switch (control) {
    // Blinking, as the PC's cursor; DECSCUSR has no half block, the whole block stands in.
    case CursorShapeControl::decscusr: return underline ? "\x1b[3 q" : "\x1b[1 q";
    case CursorShapeControl::linuxConsole: return underline ? "\x1b[?2c" : "\x1b[?4c";
    case CursorShapeControl::none: break;
    }
    return {};
}

std::string_view ownCursorShapeSequence(CursorShapeControl control) {
    switch (control) {
    case CursorShapeControl::decscusr: return "\x1b[0 q";
    case CursorShapeControl::linuxConsole: return "\x1b[?0c";
    case CursorShapeControl::none: break;
    }
    return {};
}

}  // namespace wordlark
