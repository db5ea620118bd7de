#include "shell/program.hpp"

#include "console/keyboard.hpp"
#include "console/program_end.hpp"
#include "console/screen.hpp"
#include "shell/main_menu.hpp"
#include "testfile/sequential_file.hpp"

namespace wordlark {

RunOutcome runProgram(ConsoleBackend& backend) {
    setConsoleBackend(&backend);
    resetScreen();
    resetKeyboard();
    RunOutcome outcome;
    try {
        runMainLoop();
    } catch (const ProgramEnd& end) {
        outcome.exitStatus = end.exitStatus;
        outcome.failureLine = end.failureLine;
    } catch (const ProgramTerminated& terminated) {
        outcome.exitStatus = 128 + terminated.signalNumber;
        outcome.signalNumber = terminated.signalNumber;
    } catch (...) {
        abandonAllFiles();
        setConsoleBackend(nullptr);
        throw;
    }
    // Only an abnormal end can leave files open: a rewrite still pending is abandoned.
    abandonAllFiles();
    setConsoleBackend(nullptr);
    return outcome;
}

}  // namespace wordlark
