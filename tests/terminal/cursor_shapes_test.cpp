/*
 * Two tables of cases check how the program chooses a way to shape the cursor and which escape
 * sequences that choice sends. The first goes from a terminal's identity to a CursorShapeControl;
 * the second goes from each control to the strings for the underline, the half block, the hidden
 * cursor and the terminal's own shape.
 */
#include "terminal/cursor_shapes.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace wordlark {
namespace {

struct ControlCase {
    TerminalIdentity terminal;
    CursorShapeControl control;
};

// A known name matches alone or before a hyphen, so xterm-kitty is accepted and xtermish is not.
// With a name outside the list, describesShapes or insideTmux can still lead to decscusr, as for
// alacritty and screen-256color.
TEST(CursorShapeControl, FollowsTheTerminalsNameItsEntryAndTmux) {
    using enum CursorShapeControl;
    const std::vector<ControlCase> cases = {
        {{.term = "xterm"}, decscusr},
        {{.term = "xterm-256color"}, decscusr},
        {{.term = "xterm-kitty"}, decscusr},
        {{.term = "tmux-256color"}, decscusr},
        {{.term = "vte-256color"}, decscusr},
        {{.term = "gnome-256color"}, decscusr},
        {{.term = "kitty"}, decscusr},
        {{.term = "foot-extra"}, decscusr},
        {{.term = "linux"}, linuxConsole},
        {{.term = "linux-16color"}, linuxConsole},
        {{.term = "screen"}, none},
        {{.term = "vt100"}, none},
        {{.term = "xtermish"}, none},
        {{.term = "alacritty", .describesShapes = true}, decscusr},
        {{.term = "screen-256color", .insideTmux = true}, decscusr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cursorShapeControlOf(c.terminal), c.control) << c.terminal.term;
    }
}

struct SequenceCase {
    CursorShapeControl control;
    const char* underline;
    const char* halfBlock;
    const char* own;
};

TEST(CursorShapeSequences, BlinkingUnderlineAndTheNearestToAHalfBlock) {
    const std::vector<SequenceCase> cases = {
        {CursorShapeControl::decscusr, "\x1b[3 q", "\x1b[1 q", "\x1b[0 q"},
        {CursorShapeControl::linuxConsole, "\x1b[?2c", "\x1b[?4c", "\x1b[?0c"},
        {CursorShapeControl::none, "", "", ""},
    };
    for (const auto& c : cases) {
        // Names the failing row by the control's number, as the expectations are the same for each
        // row.
        SCOPED_TRACE(static_cast<int>(c.control));
        EXPECT_EQ(cursorShapeSequence(c.control, CursorShape::underline), c.underline);
        EXPECT_EQ(cursorShapeSequence(c.control, CursorShape::halfBlock), c.halfBlock);
        // Hiding has no shape sequence under any of the three controls, so the table needs no
        // column for it.
        EXPECT_EQ(cursorShapeSequence(c.control, CursorShape::hidden), "");
        EXPECT_EQ(ownCursorShapeSequence(c.control), c.own);
    }
}

}  // namespace
}  // namespace wordlark
