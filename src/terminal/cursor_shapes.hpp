#pragma once
// The line input's cursor as the PC shows it: an underline in overwrite mode, the lower half of
// the cell in insert mode. Terminals show a cursor of their own unless told otherwise, and only
// some can be told.

#include <string_view>

#include "console/screen.hpp"

namespace wordlark {

enum class CursorShapeControl {
    none,          // the terminal keeps its own cursor
    decscusr,      // CSI N SP q: xterm, tmux, the VTE-based terminals, kitty, foot
    linuxConsole,  // ESC [ ? N c, which has a real lower half block
};

struct TerminalIdentity {
    std::string_view term;          // TERM
    bool describesShapes = false;   // its terminfo entry has Ss
    bool insideTmux = false;        // TMUX is set: tmux takes DECSCUSR whatever TERM says
};

CursorShapeControl cursorShapeControlOf(const TerminalIdentity& terminal);

// What gives the cursor `shape`: empty for the hidden cursor and where there is no control.
// Curses' own cursor strings reset the shape on some terminals, so this goes after them.
std::string_view cursorShapeSequence(CursorShapeControl control, CursorShape shape);

// What gives the terminal back the shape its user chose. Not terminfo's Se, which in xterm's
// and tmux's entries sets a steady block.
std::string_view ownCursorShapeSequence(CursorShapeControl control);

}  // namespace wordlark
