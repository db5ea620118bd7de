#include "golden/golden_adapter.hpp"

#include "text/code_page.hpp"
#include "support/memory_console.hpp"
#include "console/screen.hpp"
#include "app/program.hpp"
#include "files/scratch_files.hpp"
#include "support/utf8_text.hpp"

namespace wordlark::golden {

namespace {

std::string shapeName(CursorShape shape) {
    switch (shape) {
    case CursorShape::hidden: return "hidden";
    case CursorShape::underline: return "underline";
    case CursorShape::halfBlock: return "half block";
    }
    return "unknown";
}

PresentedScreen presented(const ScreenShot& shot, int beeps) {
    PresentedScreen screen;
    for (int row = 1; row <= rowCount; ++row) {
        std::string text;
        std::vector<int> colours;
        for (int column = 1; column <= columnCount; ++column) {
            const Cell& cell = cellAt(shot.page, row, column);
            testing::appendUtf8(text, cell.character);
            colours.push_back(cell.attribute);
        }
        screen.rows.push_back(std::move(text));
        screen.colours.push_back(std::move(colours));
    }
    screen.cursorRow = shot.cursor.row;
    screen.cursorColumn = shot.cursor.column;
    screen.cursorShape = shapeName(shot.cursor.shape);
    screen.beeps = beeps;
    return screen;
}

}  // namespace

struct ProgramSession::State {
    MemoryConsole console;
    int keysTyped = 0;
};

// Every key is followed by a snapshot, which the console takes at the program's next wait:
// the screen that key led to. The first snapshot is the screen the first key is typed at.
ProgramSession::ProgramSession() : state_(std::make_unique<State>()) {
    state_->console.snapshot();
}

ProgramSession::~ProgramSession() = default;

void ProgramSession::typeKey(std::string_view key) {
    state_->console.type(key.size() == 1 ? characterKey(key[0])
                                         : scanKey(static_cast<std::uint8_t>(key[1])))
        .snapshot();
    ++state_->keysTyped;
}

void ProgramSession::beforeNextKey(std::function<void()> action) {
    state_->console.perform(std::move(action));
}

SessionResult ProgramSession::run() {
    MemoryConsole& console = state_->console;
    SessionResult result;
    try {
        // Taken in the session's directory, as a run takes it in its own.
        const ScratchPlace scratch(privateScratchBase());
        const RunOutcome outcome = runProgram(console, scratch);
        result.end.exitStatus = outcome.exitStatus;
        result.end.failureLine = outcome.failureLine;
        result.end.endedByItself = true;
    } catch (const ScriptExhausted&) {
        result.end.endedByItself = false;
    }
    for (const ScreenShot& shot : console.snapshots()) {
        result.screens.push_back(presented(shot, shot.beeps));
    }
    if (result.end.endedByItself) {
        // The program ended without waiting again: its last screen is the one it presented.
        result.screens.push_back(presented(console.lastPresented(), console.beeps()));
        result.end.keysLeftOver = state_->keysTyped - console.waits();
    }
    return result;
}

}  // namespace wordlark::golden
