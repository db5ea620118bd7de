#include "terminal/terminal_backend.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/console_backend.hpp"
#include "text/locale_text.hpp"
#include "text/utf8_text.hpp"
#include "terminal/signal_handlers.hpp"
#include "terminal/terminal_type.hpp"
#include "terminal/size_notice.hpp"

namespace wordlark {

namespace {

constexpr int inputFd = STDIN_FILENO;
// A terminal sends an escape sequence in one burst; a lone ESC is the Esc key once no further
// byte has come for this long.
constexpr auto escapeTimeout = std::chrono::milliseconds(50);

// Terminal emulators that call themselves "xterm" or "xterm-color" all show 16 colours and
// more, but those terminfo entries claim 8, which would lose the bright colours.
const char* richerTerminalType(std::string_view term) {
    return term == "xterm" || term == "xterm-color" ? "xterm-256color" : nullptr;
}

SCREEN* openScreen() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        throw std::runtime_error("TERM is not set");
    }
    checkTerminalType(term);
    if (const char* richer = richerTerminalType(term)) {
        if (SCREEN* screen = newterm(richer, stdout, stdin)) {
            return screen;
        }
    }
    if (SCREEN* screen = newterm(term, stdout, stdin)) {
        return screen;
    }
    throw std::runtime_error(unknownTerminalTypeText(term));
}

// The terminal's own strings for leaving the program's screen: the shell's screen back, plain
// colours, a visible cursor in the shape the user chose for it.
std::string leavingSequence(CursorShapeControl shapeControl) {
    std::string sequence;
    for (const char* capability : {"sgr0", "cnorm", "rmcup"}) {
        if (const char* text = stringCapability(capability)) {
            sequence += text;
        }
    }
    sequence += ownCursorShapeSequence(shapeControl);
    return sequence;
}

CursorShapeControl cursorShapeControlOfTerminal() {
    const char* tmux = std::getenv("TMUX");
    return cursorShapeControlOf({.term = std::getenv("TERM"),
                                 .describesShapes = stringCapability("Ss") != nullptr,
                                 .insideTmux = tmux != nullptr && *tmux != '\0'});
}

// Curses writes its cursor strings at once, while putp would hold these bytes back in the C
// library's buffer: they go straight to the terminal, after curses' strings.
void sendCursorSequence(std::string_view sequence) {
    while (!sequence.empty()) {
        const ssize_t written = write(STDOUT_FILENO, sequence.data(), sequence.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;  // a terminal that takes no output shows no cursor either
        }
        sequence.remove_prefix(static_cast<std::size_t>(written));
    }
}

int cursorVisibilityOf(CursorShape shape) {
    switch (shape) {
    case CursorShape::underline: return 1;
    case CursorShape::halfBlock: return 2;
    case CursorShape::hidden: break;
    }
    return 0;
}

// The character a cell shows on this terminal: with its marks where the locale shows them, else
// as the one character they compose with it, where there is one.
char32_t composedCharacter(const Cell& cell) {
    if (cell.marks[0] == 0) {
        return cell.character;
    }
    std::u32string characters(1, cell.character);
    for (const char32_t mark : cell.marks) {
        if (mark == 0) {
            break;
        }
        characters.push_back(mark);
    }
    const std::u32string composed = utf32Of(composedNfc(utf8Of(characters)));
    return composed.size() == 1 ? composed.front() : cell.character;
}

// What curses is given for a cell, and how many columns it takes there.
struct CellImage {
    cchar_t image{};
    int columns = 1;
};

CellImage cellImage(const Cell& cell, TerminalGlyphs& glyphs, TerminalColors& colors) {
    const CellStyle style = styleOf(colors, cell.attribute);
    wchar_t text[CCHARW_MAX + 1] = {};
    attr_t attributes = style.attributes;
    const bool withMarks = glyphs.showsMarks();
    const TerminalGlyph& glyph = glyphs.of(withMarks ? cell.character : composedCharacter(cell));
    if (glyph.lineDrawing != 0) {
        // Curses knows whether the terminal has the alternate set, and what stands in.
        attr_t lineAttributes = A_NORMAL;
        short unusedPair = 0;
        getcchar(NCURSES_WACS(glyph.lineDrawing), text, &lineAttributes, &unusedPair, nullptr);
        attributes |= lineAttributes;
    } else {
        text[0] = glyph.character;
        for (std::size_t index = 0; withMarks && index < cell.marks.size() &&
                                    index + 1 < CCHARW_MAX && cell.marks[index] != 0;
             ++index) {
            text[index + 1] = static_cast<wchar_t>(cell.marks[index]);
        }
    }
    CellImage image;
    image.columns = glyph.columns;
    setcchar(&image.image, text, attributes, style.pair, nullptr);
    return image;
}

}  // namespace

TerminalBackend::TerminalBackend()
    : decoder_(localeIsUtf8() ? InputEncoding::utf8 : InputEncoding::locale) {
    if (tcgetattr(inputFd, &originalModes_) != 0) {
        throw std::runtime_error("standard input is not a terminal");
    }
    // Before curses starts, so that curses leaves SIGWINCH, SIGINT and SIGTERM to us.
    watchSignals();
    try {
        screen_ = openScreen();
        shapeControl_ = cursorShapeControlOfTerminal();
        restoreTerminalOnCrash(originalModes_, leavingSequence(shapeControl_));
        enterProgramModes();
        colors_ = startColors();
        curs_set(0);
        cursorVisibility_ = 0;
        adoptTerminalSize();
    } catch (...) {
        restore();
        throw;
    }
}

TerminalBackend::~TerminalBackend() { restore(); }

void TerminalBackend::restore() {
    if (restored_) {
        return;
    }
    restored_ = true;
    stopRestoringOnCrash();
    if (screen_ != nullptr) {
        curs_set(1);
        sendCursorSequence(ownCursorShapeSequence(shapeControl_));
        endwin();
    }
    // Keys typed ahead belong to this program, not to the shell that reads next.
    tcflush(inputFd, TCIFLUSH);
    tcsetattr(inputFd, TCSADRAIN, &originalModes_);
    if (screen_ != nullptr) {
        delscreen(screen_);
        screen_ = nullptr;
    }
    stopWatchingSignals();
}

std::unique_ptr<Terminal> openTerminal() {
    return std::make_unique<TerminalBackend>();
}

void TerminalBackend::present(const Page& page, CursorView cursor, int bells) {
    for (int bell = 0; bell < bells; ++bell) {
        ::beep();
    }
    // The program presents before every wait for a key, mostly an unchanged screen.
    const bool unchanged = drawnValid_ && page == drawn_ && cursor.row == cursor_.row &&
                           cursor.column == cursor_.column && cursor.shape == cursor_.shape;
    page_ = page;
    cursor_ = cursor;
    havePage_ = true;
    if (tooSmall() || unchanged) {
        return;  // while too small, shown once the terminal is large enough
    }
    drawChangedCells();
    placeCursor();
    wrefresh(stdscr);
}

void TerminalBackend::drawCell(int row, int column) {
    const Cell& cell = cellAt(page_, row, column);
    const bool wide = column < screenColumns &&
                      cellAt(page_, row, column + 1).character == wideCharacterRest;
    CellImage shown = cellImage(cell.character == wideCharacterRest ? Cell{U' ', cell.attribute}
                                                                    : cell,
                                glyphs_, colors_);
    if (shown.columns == 2 && !wide) {
        // Only where the screen keeps the next column for it.
        shown = cellImage(Cell{U'?', cell.attribute}, glyphs_, colors_);
    }
    // Unlike adding a character, this does not move the cursor, so the bottom right cell needs
    // no care. Curses keeps the second column of a wide character itself.
    mvwadd_wchnstr(stdscr, row - 1, column - 1, &shown.image, 1);
    if (wide && shown.columns == 1) {
        // The locale's stand-in takes one column: a blank fills the other.
        const CellImage blank = cellImage(Cell{U' ', cell.attribute}, glyphs_, colors_);
        mvwadd_wchnstr(stdscr, row - 1, column, &blank.image, 1);
    }
}

void TerminalBackend::drawChangedCells() {
    for (int row = 1; row <= shownRows_; ++row) {
        bool drewBefore = false;
        for (int column = 1; column <= screenColumns; ++column) {
            const Cell& cell = cellAt(page_, row, column);
            const bool changed = !drawnValid_ || cellAt(drawn_, row, column) != cell;
            if (cell.character == wideCharacterRest && column > 1) {
                // Drawn with the first column, and again with it when only this one changed.
                if (changed && !drewBefore) {
                    drawCell(row, column - 1);
                }
                drewBefore = false;
                continue;
            }
            drewBefore = changed;
            if (changed) {
                drawCell(row, column);
            }
        }
    }
    drawn_ = page_;
    drawnValid_ = true;
}

void TerminalBackend::placeCursor() {
    // On a terminal without row 25 a cursor there has no cell to show on.
    const CursorShape shape = cursor_.row <= shownRows_ ? cursor_.shape : CursorShape::hidden;
    const int visibility = cursorVisibilityOf(shape);
    if (visibility != cursorVisibility_) {
        curs_set(visibility);
        sendCursorSequence(cursorShapeSequence(shapeControl_, shape));
        cursorVisibility_ = visibility;
    }
    // Past the row's end (column 81) the cursor shows on the last cell.
    wmove(stdscr, std::min(cursor_.row, shownRows_) - 1,
          std::min(cursor_.column, screenColumns) - 1);
}

void TerminalBackend::adoptTerminalSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resizeterm(size.ws_row, size.ws_col);
    }
    shownRows_ = shownScreenRows(COLS, LINES);
    if (tooSmall()) {
        showSizeNotice();
    } else if (havePage_) {
        redrawEverything();
    }
}

void TerminalBackend::showSizeNotice() {
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
    const auto lines = sizeNoticeLines(COLS, LINES);
    for (int row = 0; row < LINES && row < static_cast<int>(lines.size()); ++row) {
        mvwaddnstr(stdscr, row, 0, lines[static_cast<std::size_t>(row)].c_str(), COLS);
    }
    curs_set(0);
    cursorVisibility_ = 0;
    drawnValid_ = false;
    // The terminal may have rearranged its cells on resizing: paint it afresh.
    clearok(stdscr, TRUE);
    wrefresh(stdscr);
}

void TerminalBackend::redrawEverything() {
    werase(stdscr);
    drawnValid_ = false;
    drawChangedCells();
    placeCursor();
    clearok(stdscr, TRUE);
    wrefresh(stdscr);
}

void TerminalBackend::collectKeys(std::deque<Key>& keys) {
    serviceSignals();
    readAvailableInput(keys);
    resolveEscapeTimeout(keys);
    // Work that reads a huge file asks for keys between its pieces: a signal must end it there.
    throwIfTerminated();
}

void TerminalBackend::waitForKeys(std::deque<Key>& keys) {
    throwIfTerminated();
    const auto before = keys.size();
    while (keys.size() == before) {
        pollfd watched[] = {{inputFd, POLLIN, 0}, {signalPipe(), POLLIN, 0}};
        const int ready = poll(watched, 2, escapeTimeoutLeft());
        if (ready < 0 && errno != EINTR) {
            throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        }
        // Keys before signals: keys typed before a resize count as typed on the old size.
        if (ready > 0 && watched[0].revents != 0) {
            readInput(keys);
        }
        resolveEscapeTimeout(keys);
        serviceSignals();
        throwIfTerminated();
    }
}

void TerminalBackend::sleepFor(double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(seconds));
    for (;;) {
        serviceSignals();
        throwIfTerminated();
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) {
            return;
        }
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        const timespec timeout{static_cast<time_t>(nanoseconds / 1'000'000'000),
                               static_cast<long>(nanoseconds % 1'000'000'000)};
        pollfd watched[] = {{signalPipe(), POLLIN, 0}};
        ppoll(watched, 1, &timeout, nullptr);
    }
}

double TerminalBackend::timeOfDay() { return localTimeOfDay(); }

void TerminalBackend::readAvailableInput(std::deque<Key>& keys) {
    for (;;) {
        pollfd watched{inputFd, POLLIN, 0};
        if (poll(&watched, 1, 0) <= 0 || watched.revents == 0 || termination_ != 0) {
            return;
        }
        readInput(keys);
    }
}

void TerminalBackend::readInput(std::deque<Key>& keys) {
    char bytes[4096];
    const ssize_t count = read(inputFd, bytes, sizeof bytes);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
        return;
    }
    if (count <= 0) {
        // The terminal is gone: nobody is left to type a key.
        termination_ = SIGHUP;
        return;
    }
    lastInputByte_ = Clock::now();
    std::deque<Key> decoded;
    decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(count)), decoded);
    deliver(decoded, keys);
}

void TerminalBackend::resolveEscapeTimeout(std::deque<Key>& keys) {
    if (escapeTimeoutLeft() != 0) {
        return;
    }
    std::deque<Key> decoded;
    decoder_.flush(decoded);
    deliver(decoded, keys);
}

void TerminalBackend::deliver(std::deque<Key>& decoded, std::deque<Key>& keys) {
    // Keys typed while the size notice shows are dropped: the user cannot see what they would
    // act on, and a blind key could answer a question such as whether to delete a file. Ctrl+C
    // alone still counts, as the way out that needs no larger terminal.
    if (tooSmall()) {
        breakAtNotice_ = breakAtNotice_ || std::ranges::find(decoded, keyCtrlC) != decoded.end();
        return;
    }
    keys.insert(keys.end(), decoded.begin(), decoded.end());
}

int TerminalBackend::escapeTimeoutLeft() const {
    if (!decoder_.pending()) {
        return -1;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(
        lastInputByte_ + escapeTimeout - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void TerminalBackend::serviceSignals() {
    const ArrivedSignals arrived = takeArrivedSignals();
    if (arrived.termination != 0 && termination_ == 0) {
        termination_ = arrived.termination;
    }
    if (arrived.resized) {
        adoptTerminalSize();
    }
}

void TerminalBackend::throwIfTerminated() const {
    if (termination_ != 0) {
        throw ProgramTerminated{termination_};
    }
    if (breakAtNotice_) {
        throw BreakWhileHidden{};
    }
}

}  // namespace wordlark
