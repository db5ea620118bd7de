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
// the checker board where the locale has no glyph for it. A terminal of 24 rows shows no row 25.
inline bool showsBackdropEnd(const PtySession& session, int lastRow = 25) {
    const CellLook last = session.cell(lastRow, 80);
    return (last.character == U'░' || last.character == U'▒') && looksLike(last, 2, 0);
}

// The whole main menu with item `highlighted` (1-5) in white on blue and the others light grey
// on black, down to the backdrop's end on `lastRow`.
inline bool showsMainMenu(const PtySession& session, int highlighted, int lastRow = 25) {
    if (session.text(1, 12, 24) != "Wordlark v1.3" || !showsBackdropEnd(session, lastRow)) {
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

// Every cell from `first` to `last` of `row` looks to be in these colours: the background, and
// the foreground of those that are not blank. A wide character's second column shows in those of
// its first.
inline bool spanLooksLike(const PtySession& session, int row, int first, int last, int foreground,
                          int background) {
    for (int column = first; column <= last; ++column) {
        const CellLook look = session.cell(row, column);
        if (look.secondColumn) {
            continue;
        }
        if (look.background != background ||
            (look.character != U' ' && seenForeground(look) != foreground)) {
            return false;
        }
    }
    return true;
}

inline constexpr int chooserFirstRow = 4;  // table row k is on screen row 3 + k

// The file chooser's box with table row `highlighted` (1-20) in white on blue over its 74
// columns.
inline bool showsChooser(const PtySession& session, int highlighted) {
    if (session.text(3, 3, 78) !=
            "┌─────────────────────────────[ Choose a file ]────────────────────────────┐" ||
        session.text(24, 3, 78) !=
            "└───────────────────────────────────────────────────────────[ESC to abort]─┘") {
        return false;
    }
    for (int k = 1; k <= 20; ++k) {
        const bool lit = k == highlighted;
        if (!spanLooksLike(session, chooserFirstRow + k - 1, 4, 77, lit ? 15 : 7, lit ? 1 : 0)) {
            return false;
        }
    }
    return true;
}

// The text of table row `k` as the chooser shows it, without the blank on either side.
inline std::string chooserRow(const PtySession& session, int k) {
    return session.text(chooserFirstRow + k - 1, 5, 76);
}

// The edit submenu over the backdrop, item `highlighted` (1 add, 2 edit) in white on blue.
inline bool showsEditSubmenu(const PtySession& session, int highlighted) {
    if (session.text(11, 28, 52) != "┌───────────────────────┐" ||
        session.text(14, 28, 52) != "└───────────────────────┘" ||
        session.text(12, 29, 51) != "    Add new entries    " ||
        session.text(13, 29, 51) != " Edit existing entries ") {
        return false;
    }
    const auto itemLooksRight = [&](int item) {
        const bool lit = item == highlighted;
        return spanLooksLike(session, 11 + item, 29, 51, lit ? 15 : 7, lit ? 1 : 0);
    };
    return itemLooksRight(1) && itemLooksRight(2);
}

}  // namespace wordlark::testing
