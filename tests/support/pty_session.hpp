#pragma once
// Runs the built program on a pseudo-terminal and watches its screen through a terminal
// emulator (libvterm), for tests and benchmarks that need the real thing: curses output, key
// bytes, signals, resizing, exit status.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/pty_repeat_expansion.hpp"

struct VTerm;
struct VTermScreen;

namespace wordlark::testing {

using namespace std::chrono_literals;

struct PtyOptions {
    std::string program = WORDLARK_BINARY;
    std::vector<std::string> arguments{};  // after the program's name
    // "NAME=value" entries beyond TERM, LANG, LC_ALL and the few inherited ones (LOCPATH for a
    // locale of the test's own), or instead of those.
    std::vector<std::string> environment{};
    std::string term = "xterm-256color";
    // LANG and LC_ALL of the program. The emulator decodes UTF-8 when the name says UTF-8.
    std::string locale = "C.UTF-8";
    std::filesystem::path workingDirectory = std::filesystem::current_path();
    int rows = 25;
    int columns = 80;
    // Where the program's standard error goes; the terminal when empty. Messages written there
    // after the terminal is restored would otherwise mix with the emulated screen.
    std::filesystem::path errorOutput{};
};

// What one cell of the emulated screen shows. Colours are PC colour numbers (0 black, 1 blue,
// ... 14 yellow, 15 white), or -1 for the terminal's default colour or one outside the 16.
struct CellLook {
    char32_t character = U' ';
    int foreground = -1;
    int background = -1;
    bool bold = false;
    int width = 1;                // 2 for a wide character's first column
    bool secondColumn = false;    // a wide character's second column, which shows nothing
    std::u32string marks{};       // the combining marks on the character
};

struct ExitResult {
    bool signalled = false;
    int status = 0;  // the exit status, or the signal's number when signalled
};

// What the emulator reports of the terminal beyond its cells.
struct TerminalProperties {
    bool cursorVisible = true;
    bool alternateScreen = false;
    int bells = 0;  // how often the terminal has rung
};

class PtySession {
public:
    explicit PtySession(const PtyOptions& options = {});
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Types bytes on the terminal's keyboard.
    void send(std::string_view bytes);
    void resize(int rows, int columns);
    void sendSignal(int signalNumber);
    // Closes the terminal as a closed window or a dropped connection does: the program's side
    // sees a hang-up. The screen stays as it was last seen; nothing more can be sent.
    void hangUp();

    // Lets the program run, feeding its output to the emulator, until `done` holds of the
    // screen. False when it still does not after `timeout`.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s);
    // The same, and `done` still holds once the program waits (for a key, a signal or the end of
    // a pause) and everything it wrote before is on the screen. Curses sends a screen's changes
    // in an order of its own and the terminal may pass them on in pieces, so a screen that
    // matches halfway can hold old rows still.
    bool waitUntilSettled(const std::function<bool()>& done,
                          std::chrono::milliseconds timeout = 10s);
    // Lets the program run until it has written nothing for `quiet`.
    void settle(std::chrono::milliseconds quiet = 150ms);
    // Waits for the program to end, taking the rest of its output. None after `timeout`.
    std::optional<ExitResult> waitForExit(std::chrono::milliseconds timeout = 10s);

    // Rows and columns count from 1, as on the program's screen.
    CellLook cell(int row, int column) const;
    // UTF-8: each character with its marks, a wide one once.
    std::string text(int row, int first = 1, int last = -1) const;
    bool screenContains(std::string_view utf8Text) const;
    std::string screenDump() const;  // every row, for failure messages

    bool cursorVisible() const { return properties_.cursorVisible; }
    bool alternateScreen() const { return properties_.alternateScreen; }
    int bells() const { return properties_.bells; }
    // The terminal's modes as the program left or set them.
    termios terminalModes() const;

    const std::string& output() const { return output_; }  // every byte the program wrote
    pid_t processId() const { return child_; }

private:
    bool pump(std::chrono::milliseconds timeout);  // false when nothing came
    bool programWaits() const;
    void takeOutput(std::string_view bytes);
    bool reap(bool wait);

    pid_t child_ = -1;
    int master_ = -1;
    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int rows_;
    int columns_;
    TerminalProperties properties_;
    RepeatExpansion repeatExpansion_;
    std::string output_;
    std::optional<ExitResult> exit_;
};

}  // namespace wordlark::testing
