#pragma once
// The program's console on a Unix terminal: curses draws page 0 and the cursor, the keys are
// read from standard input and decoded here, and signals arrive through a self-pipe.

#include <curses.h>
#include <termios.h>

#include <chrono>
#include <deque>

#include "terminal/terminal.hpp"
#include "terminal/cursor_shapes.hpp"
#include "terminal/key_decoder.hpp"
#include "terminal/terminal_colors.hpp"
#include "terminal/terminal_glyphs.hpp"

namespace wordlark {

class TerminalBackend final : public Terminal {
public:
    // Takes over the terminal on standard input and output; throws std::runtime_error when it
    // cannot (no terminal, an unknown terminal type).
    TerminalBackend();
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    void restore() override;

    void present(const Page& page, CursorView cursor, int bells) override;
    void collectKeys(std::deque<Key>& keys) override;
    void waitForKeys(std::deque<Key>& keys) override;
    void sleepFor(double seconds) override;
    double timeOfDay() override;

private:
    using Clock = std::chrono::steady_clock;

    void readAvailableInput(std::deque<Key>& keys);
    void readInput(std::deque<Key>& keys);
    void resolveEscapeTimeout(std::deque<Key>& keys);
    void deliver(std::deque<Key>& decoded, std::deque<Key>& keys);
    int escapeTimeoutLeft() const;  // milliseconds; -1: nothing pending
    void serviceSignals();
    void throwIfTerminated() const;  // a signal, a hang-up, or Ctrl+C at the size notice
    void adoptTerminalSize();
    void showSizeNotice();
    void redrawEverything();
    void drawChangedCells();
    void drawCell(int row, int column);
    void placeCursor();
    bool tooSmall() const { return shownRows_ == 0; }

    SCREEN* screen_ = nullptr;
    termios originalModes_{};
    TerminalGlyphs glyphs_;
    TerminalColors colors_;
    KeyDecoder decoder_;
    Clock::time_point lastInputByte_{};
    Page page_{};  // what the program last presented, when havePage_
    bool havePage_ = false;
    CursorView cursor_{};
    Page drawn_{};  // what stdscr holds of it, when drawnValid_
    bool drawnValid_ = false;
    int cursorVisibility_ = -1;
    CursorShapeControl shapeControl_ = CursorShapeControl::none;
    int shownRows_ = screenRows;  // rows of the screen the terminal shows; 0 while too small
    bool breakAtNotice_ = false;  // Ctrl+C typed while the size notice showed
    int termination_ = 0;  // a signal that asked the program to stop, or a hang-up
    bool restored_ = false;
};

}  // namespace wordlark
