/*
 * Opens the controlling terminal anew for each question and judges the answer by its first
 * character that is not blank.
 */
#include "commands/verbs/terminal_question.hpp"

#include <fstream>
#include <string>

namespace wordlark {

bool askOnTerminal(std::string_view question, bool byDefault) {
    std::fstream terminal("/dev/tty", std::ios::in | std::ios::out);
    // No terminal means no, even when byDefault is true.
    if (!terminal) {
        return false;
    }
    terminal << question << std::flush;
    std::string answer;
    if (!std::getline(terminal, answer)) {
        return false;
    }
    const std::size_t first = answer.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return byDefault;
    }
    const char letter = answer[first];
    // With byDefault true, " Yes" and "maybe" give true and "no" gives false; with it false, only
    // a leading y gives true.
    return letter == 'y' || letter == 'Y' || (letter != 'n' && letter != 'N' && byDefault);
}

}  // namespace wordlark
