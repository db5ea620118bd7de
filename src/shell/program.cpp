#include "shell/program.hpp"

#include "console/keyboard.hpp"
#include "console/program_end.hpp"
#include "console/screen.hpp"
#include "shell/main_menu.hpp"
#include "testfile/sequential_file.hpp"

namespace wordlark {

namespace {

// A run starts on a fresh console. Whatever ends it, even an exception that is no end of the
// program, a rewrite still pending is abandoned (only an abnormal end leaves files open) and the
// backend is let go.
struct RunScope {
    explicit RunScope(ConsoleBackend& backend) {
        setConsoleBackend(&backend);
        resetScreen();
        resetKeyboard();
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
    ~RunScope() {
        abandonAllFiles();
        setConsoleBackend(nullptr);
    }
};

}  // namespace

RunOutcome runProgram(ConsoleBackend& backend) {
    const RunScope scope(backend);
    try {
        runMainLoop();
    } catch (const ProgramEnd& end) {
        return {end.exitStatus, end.failureLine, 0};
    } catch (const ProgramTerminated& terminated) {
        return {128 + terminated.signalNumber, {}, terminated.signalNumber};
    }
}

}  // namespace wordlark
