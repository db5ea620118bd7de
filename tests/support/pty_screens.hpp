#pragma once
// What Wordlark's screens look like on the emulated terminal, for waiting on them.

#include "support/pty_session.hpp"

namespace wordlark::testing {

inline constexpr int menuFirstItemRow = 10;  // item n is on row 9 + n
inline constexpr int menuLabelColumn = 32;
inline constexpr int menuLabelWidth = 18;

// The PC colour the user sees: an 8-colour terminal shows the bright ones as bold.
inline int seenForeground(const CellLook& look) {
    return look.bold && look.foreground >= 0 && look.foreground < 8 ? look.foreground + 8
                                                                    : look.foreground;
}

inline bool looksLike(const CellLook& look, int foreground, int background) {
    return seenForeground(look) == foreground && look.background == background;
}

// The backdrop's last cell, which curses draws last: the screen is whole. The shade shows as
// the checker board where the locale has no glyph for it.
inline bool showsBackdropEnd(const PtySession& session) {
    const CellLook last = session.cell(25, 80);
    return (last.character == U'░' || last.character == U'▒') && looksLike(last, 2, 0);
}

// The whole main menu with item `highlighted` (1-5) in white on blue and the others light grey
// on black.
inline bool showsMainMenu(const PtySession& session, int highlighted) {
    if (session.text(1, 12, 24) != "Wordlark v1.3" || !showsBackdropEnd(session)) {
        return false;
    }
    for (int item = 1; item <= 5; ++item) {
        const int row = menuFirstItemRow + item - 1;
        const int foreground = item == highlighted ? 15 : 7;
        const int background = item == highlighted ? 1 : 0;
        if (!looksLike(session.cell(row, menuLabelColumn), foreground, background) ||
            !looksLike(session.cell(row, menuLabelColumn + menuLabelWidth - 1), foreground,
                       background)) {
            return false;
        }
    }
    return true;
}

}  // namespace wordlark::testing
