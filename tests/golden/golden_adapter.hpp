#pragma once
// The one place where the golden sessions meet the program: the whole program run in-process on
// an in-memory console, keys in, what the user saw out. Only this file and its source know the
// program's API, so that a restructured program is replayed by porting them alone.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wordlark::golden {

inline constexpr int rowCount = 25;
inline constexpr int columnCount = 80;

// The screen as the program presented it when it waited for a key.
struct PresentedScreen {
    std::vector<std::string> rows;           // 25 rows of 80 glyphs each, as UTF-8
    std::vector<std::vector<int>> colours;   // 25 x 80 attributes, background * 16 + foreground
    int cursorRow = 0;
    int cursorColumn = 0;
    std::string cursorShape;  // "hidden", "underline" or "half block"
    int beeps = 0;            // since the start of the run
};

struct SessionEnd {
    int exitStatus = 0;
    std::string failureLine;
    // False when the program waited for a key the script does not hold.
    bool endedByItself = false;
    int keysLeftOver = 0;
};

struct SessionResult {
    // screens[0] before the first key; screens[k] once key k was typed.
    std::vector<PresentedScreen> screens;
    SessionEnd end;
};

class ProgramSession {
public:
    ProgramSession();
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    // One key (a character, or character 0 and a PC scan code) typed at a wait of its own.
    void typeKey(std::string_view key);
    // Done behind the program's back at the wait for the next key typed.
    void beforeNextKey(std::function<void()> action);
    // Runs the whole program in the current directory through the keys typed so far.
    SessionResult run();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace wordlark::golden
