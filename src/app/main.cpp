// Wordlark: the program on a Unix terminal, and the verbs of its command line.

#include <clocale>

#include "app/command_line.hpp"

int main(int argc, char** argv) {
    // Keys, glyphs and file names follow the user's locale.
    std::setlocale(LC_ALL, "");
    return wordlark::runCommandLine(argc, argv, wordlark::startWindowProgram);
}
