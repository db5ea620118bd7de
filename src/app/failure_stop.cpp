#include "app/main_loop.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace wordlark {

namespace {

// A stable code for the failing statement, made from the source file's name and line.
std::string addressOf(const std::source_location& where) {
    std::string_view file = where.file_name();
    if (const auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
        file.remove_prefix(slash + 1);
    }
    std::uint32_t hash = 2166136261u;
    for (const char c : file) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    const auto segment = static_cast<unsigned>((hash >> 16) ^ (hash & 0xFFFF));
    const auto offset = static_cast<unsigned>(where.line() & 0xFFFF);
    std::array<char, 10> text{};
    std::snprintf(text.data(), text.size(), "%04X:%04X", segment & 0xFFFF, offset);
    return text.data();
}

// Shared closing of a failure stop and a break.
void closeStop(Console& console) {
    console.writeLineEnd();
    console.writeConsoleOutput("Hit any key to return to system");
    try {
        console.pauseTicks(5);
        console.discardTypedKeys();
        console.waitForKey();
    } catch (const BreakWhileHidden&) {
        // Ctrl+C at the size notice, even during the pause, is the key asked for here: the stop
        // keeps its outcome.
    } catch (const WindowClosed&) {
        // So is closing the window: the program was about to end anyway.
    }
    console.writeLineEnd();
    console.present();
}

}  // namespace

std::string showFailureStop(Console& console, Failure failure, const std::source_location& where) {
    std::string line(failureText(failure));
    line += " in module WORDLARK at address ";
    line += addressOf(where);
    console.writeLineEnd();
    console.writeConsoleOutput(line);
    console.writeLineEnd();
    closeStop(console);
    return line;
}

void showBreak(Console& console) {
    console.discardTypedKeys();
    console.writeConsoleOutput("*Break*");
    closeStop(console);
}

}  // namespace wordlark
