// wordlark-window: Wordlark with the window inside, which `wordlark --window` runs, so that the
// terminal program never loads SDL2. Its command line is wordlark's.

#include <clocale>

#include "app/command_line.hpp"
#include "app/program.hpp"

int main(int argc, char** argv) {
    // File names follow the user's locale; keys and glyphs follow the code page.
    std::setlocale(LC_ALL, "");
    return wordlark::runCommandLine(argc, argv, wordlark::runWindowProgram);
}
