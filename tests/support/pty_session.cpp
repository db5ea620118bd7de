#include "support/pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "support/utf8_text.hpp"

namespace wordlark::testing {

namespace {

using Clock = std::chrono::steady_clock;

bool namesUtf8(std::string_view locale) {
    return locale.find("UTF-8") != std::string_view::npos ||
           locale.find("utf8") != std::string_view::npos;
}

// The environment of the program: only what it, the C library and the sanitizers look at.
std::vector<std::string> childEnvironment(const PtyOptions& options) {
    // The test's own entries first: the C library takes the first of a name.
    std::vector<std::string> environment = options.environment;
    for (const std::string& entry :
         {"TERM=" + options.term, "LANG=" + options.locale, "LC_ALL=" + options.locale}) {
        environment.push_back(entry);
    }
    for (const char* inherited : {"PATH", "HOME", "TMPDIR", "TZ", "TERMINFO", "TERMINFO_DIRS",
                                  "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(inherited)) {
            environment.push_back(std::string(inherited) + "=" + value);
        }
    }
    return environment;
}

int pcColor(VTermColor color) {
    // Terminal colours 0-7 run red-green-blue, the PC's blue-green-red.
    constexpr std::array<int, 8> pcOfTerminal = {0, 4, 2, 6, 1, 5, 3, 7};
    if (VTERM_COLOR_IS_DEFAULT_FG(&color) || VTERM_COLOR_IS_DEFAULT_BG(&color) ||
        !VTERM_COLOR_IS_INDEXED(&color) || color.indexed.idx >= 16) {
        return -1;
    }
    return pcOfTerminal[color.indexed.idx & 7u] + (color.indexed.idx & 8);
}

int onBell(void* user) {
    ++static_cast<TerminalProperties*>(user)->bells;
    return 1;
}

int onTerminalProperty(VTermProp property, VTermValue* value, void* user) {
    auto& properties = *static_cast<TerminalProperties*>(user);
    if (property == VTERM_PROP_CURSORVISIBLE) {
        properties.cursorVisible = value->boolean != 0;
    } else if (property == VTERM_PROP_ALTSCREEN) {
        properties.alternateScreen = value->boolean != 0;
    }
    return 1;
}

// The emulator's answers to the program's queries go back to it, as a terminal's would.
void onEmulatorOutput(const char* bytes, size_t length, void* user) {
    const int master = *static_cast<int*>(user);
    while (length > 0) {
        const ssize_t written = write(master, bytes, length);
        if (written <= 0) {
            return;
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
}

const VTermScreenCallbacks screenCallbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = onTerminalProperty,
    .bell = onBell,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

// System calls in which the program sleeps until something happens: the waits for a key, a
// signal or a timeout, and pauses. Not writing, which a full terminal can block.
bool isWaitingCall(long number) {
    switch (number) {
#ifdef SYS_poll
    case SYS_poll:
#endif
#ifdef SYS_select
    case SYS_select:
#endif
    case SYS_ppoll:
    case SYS_pselect6:
    case SYS_nanosleep:
    case SYS_clock_nanosleep: return true;
    default: return false;
    }
}

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace

PtySession::PtySession(const PtyOptions& options) : rows_(options.rows), columns_(options.columns) {
    vterm_ = vterm_new(rows_, columns_);
    vterm_set_utf8(vterm_, namesUtf8(options.locale) ? 1 : 0);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_screen_set_callbacks(screen_, &screenCallbacks, &properties_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    vterm_output_set_callback(vterm_, onEmulatorOutput, &master_);

    // Everything the child needs is made before the fork: after it only exec-safe calls.
    const auto environmentText = childEnvironment(options);
    std::vector<char*> environment;
    for (const auto& entry : environmentText) {
        environment.push_back(const_cast<char*>(entry.c_str()));
    }
    environment.push_back(nullptr);
    const std::string directory = options.workingDirectory.string();
    const std::string errorOutput = options.errorOutput.string();
    std::vector<char*> arguments = {const_cast<char*>(options.program.c_str())};
    for (const auto& argument : options.arguments) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);

    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(columns_);
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    if (child_ < 0) {
        vterm_free(vterm_);
        throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
    }
    if (child_ == 0) {
        if (!errorOutput.empty()) {
            const int file = open(errorOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (file < 0 || dup2(file, STDERR_FILENO) < 0) {
                _exit(127);
            }
            close(file);
        }
        if (chdir(directory.c_str()) == 0) {
            execve(arguments[0], arguments.data(), environment.data());
        }
        _exit(127);
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtySession::~PtySession() {
    if (!exit_ && child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) {
        close(master_);
    }
    vterm_free(vterm_);
}

void PtySession::send(std::string_view bytes) {
    // The program may be busy writing while a long text is typed: keep reading its output so
    // that neither side blocks the other.
    while (!bytes.empty()) {
        const ssize_t written = write(master_, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
            throw std::runtime_error(std::string("writing to the terminal: ") +
                                     std::strerror(errno));
        } else {
            pump(10ms);
        }
    }
}

void PtySession::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vterm_, rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends the program SIGWINCH
}

void PtySession::sendSignal(int signalNumber) { kill(child_, signalNumber); }

void PtySession::hangUp() {
    // Closing the last descriptor of the master side hangs the terminal up: the kernel sends
    // SIGHUP to the program, whose session the terminal leads, and its reads end.
    close(master_);
    master_ = -1;
}

bool PtySession::pump(std::chrono::milliseconds timeout) {
    pollfd readable{master_, POLLIN, 0};
    if (poll(&readable, 1, static_cast<int>(timeout.count())) <= 0) {
        return false;
    }
    bool came = false;
    char bytes[8192];
    ssize_t count = 0;
    while ((count = read(master_, bytes, sizeof bytes)) > 0) {
        takeOutput(std::string_view(bytes, static_cast<std::size_t>(count)));
        came = true;
    }
    if (!came && count <= 0 && errno != EAGAIN && errno != EINTR) {
        // The program's side is closed (EIO): nothing more will come, so do not spin on it.
        poll(nullptr, 0, static_cast<int>(timeout.count()));
    }
    return came;
}

void PtySession::takeOutput(std::string_view bytes) {
    output_ += bytes;
    const std::string expanded = repeatExpansion_.expand(bytes);
    vterm_input_write(vterm_, expanded.data(), expanded.size());
}

bool PtySession::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        pump(std::chrono::milliseconds(std::min(millisecondsUntil(deadline), 50)));
    }
    return true;
}

bool PtySession::programWaits() const {
    const std::string process = "/proc/" + std::to_string(child_);
    std::string status;
    std::getline(std::ifstream(process + "/stat"), status);
    // The state follows the command name, which is in parentheses and may hold blanks.
    const auto nameEnd = status.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= status.size() ||
        status[nameEnd + 2] != 'S') {
        return false;
    }
    // Without this file the harness cannot tell a waiting program from a busy one, and every
    // settled wait would run into its timeout: say so at once instead.
    std::ifstream syscallFile(process + "/syscall");
    std::string call;
    if (!(syscallFile >> call)) {
        throw std::runtime_error("cannot read " + process +
                                 "/syscall, which tells when the program waits; the whole-program "
                                 "tests need a kernel that provides it and the right to read it");
    }
    return call != "running" && isWaitingCall(std::stol(call));
}

bool PtySession::waitUntilSettled(const std::function<bool()>& done,
                                  std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (done() && programWaits()) {
            // What it wrote before it began to wait is in the terminal's buffer now.
            while (pump(0ms)) {
            }
            if (done()) {
                return true;
            }
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        pump(std::chrono::milliseconds(std::min(millisecondsUntil(deadline), 10)));
    }
}

void PtySession::settle(std::chrono::milliseconds quiet) {
    while (pump(quiet)) {
    }
}

bool PtySession::reap(bool wait) {
    if (exit_) {
        return true;
    }
    int status = 0;
    if (waitpid(child_, &status, wait ? 0 : WNOHANG) != child_) {
        return false;
    }
    exit_ = WIFSIGNALED(status) ? ExitResult{true, WTERMSIG(status)}
                                : ExitResult{false, WEXITSTATUS(status)};
    return true;
}

std::optional<ExitResult> PtySession::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!reap(false)) {
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        pump(20ms);
    }
    settle(20ms);  // what the program wrote last is still in the terminal's buffer
    return exit_;
}

CellLook PtySession::cell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    CellLook look;
    // libvterm fills a wide character's second column with -1.
    look.secondColumn = cell.chars[0] == static_cast<std::uint32_t>(-1);
    look.character = cell.chars[0] == 0 || look.secondColumn
                         ? U' '
                         : static_cast<char32_t>(cell.chars[0]);
    for (int index = 1; !look.secondColumn && index < VTERM_MAX_CHARS_PER_CELL &&
                        cell.chars[index - 1] != 0 && cell.chars[index] != 0;
         ++index) {
        look.marks.push_back(static_cast<char32_t>(cell.chars[index]));
    }
    look.width = cell.width;
    look.foreground = pcColor(cell.fg);
    look.background = pcColor(cell.bg);
    look.bold = cell.attrs.bold != 0;
    return look;
}

std::string PtySession::text(int row, int first, int last) const {
    if (last < 0) {
        last = columns_;
    }
    std::string line;
    for (int column = first; column <= last; ++column) {
        const CellLook look = cell(row, column);
        if (look.secondColumn) {
            continue;
        }
        appendUtf8(line, look.character);
        for (const char32_t mark : look.marks) {
            appendUtf8(line, mark);
        }
    }
    return line;
}

bool PtySession::screenContains(std::string_view utf8Text) const {
    for (int row = 1; row <= rows_; ++row) {
        if (text(row).find(utf8Text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string PtySession::screenDump() const {
    std::string dump;
    for (int row = 1; row <= rows_; ++row) {
        dump += text(row) + "\n";
    }
    return dump;
}

termios PtySession::terminalModes() const {
    termios modes{};
    tcgetattr(master_, &modes);
    return modes;
}

}  // namespace wordlark::testing
