#include "app/program.hpp"

#include "app/failure_stop.hpp"
#include "app/main_loop.hpp"
#include "commands/menu_commands.hpp"
#include "text/code_page.hpp"
#include "console/input_line.hpp"

namespace wordlark {

namespace {

// The run as far as its end; the ends that show a screen of their own are shown here, after the
// files of the command that ended have been closed or, for a rewrite, abandoned.
RunOutcome runToEnd(Console& console, TestHistory& history,
                    const std::optional<TestChoice>& firstTest) {
    try {
        if (firstTest) {
            Backdrop backdrop;
            Session session{console, backdrop, history};
            RunOutcome outcome;
            outcome.finalPercent = runTestOn(session, *firstTest);
            console.present();
            return outcome;
        }
        runMainLoop(console, history);
    } catch (const QuitRequested&) {
        console.present();
        return {};
    } catch (const BreakRequested&) {
        showBreak(console);
        return {};
    } catch (const StorageError& error) {
        return {255, showFailureStop(console, error.failure(), error.where()), error.fileName(), 0,
                {}};
    } catch (const IllegalScreenCall& call) {
        return {255, showFailureStop(console, Failure::illegalFunctionCall, call.where), {}, 0, {}};
    }
}

}  // namespace

RunOutcome runProgram(ConsoleBackend& backend, const CodePage& codePage,
                      const ProgramStart& start) {
    Console console(backend, codePage);
    TestHistory noHistory(codePage);
    try {
        return runToEnd(console, start.history ? *start.history : noHistory, start.firstTest);
    } catch (const ProgramTerminated& terminated) {
        return {128 + terminated.signalNumber, {}, {}, terminated.signalNumber, {}};
    } catch (const BreakWhileHidden&) {
        return {};
    }
}

}  // namespace wordlark
