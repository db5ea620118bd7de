#include "console/failure.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/clock.hpp"
#include "console/keyboard.hpp"
#include "console/program_end.hpp"
#include "console/screen.hpp"

namespace wordlark {

namespace {

// The address shown after a failure: a stable code for the failing statement, made from the
// source file's name and line, so that the same fault always shows the same address.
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

// Shared closing of a failure stop and a break. The files are closed by the caller of the run
// once the end has unwound to it, which abandons any rewrite still pending.
[[noreturn]] void closeAndEnd(int exitStatus, std::string failureLine) {
    writeLineEnd();
    writeConsoleOutput("Hit any key to return to system");
    pauseTicks(5);
    discardTypedKeys();
    waitForKey();
    writeLineEnd();
    presentScreen();
    throw ProgramEnd{exitStatus, std::move(failureLine)};
}

}  // namespace

std::string_view failureText(Failure failure) {
    switch (failure) {
    case Failure::illegalFunctionCall: return "Illegal function call";
    case Failure::overflow: return "Overflow";
    case Failure::outOfMemory: return "Out of memory";
    case Failure::outOfStringSpace: return "Out of string space";
    case Failure::fileNotFound: return "File not found";
    case Failure::badFileName: return "Bad file name";
    case Failure::tooManyFiles: return "Too many files";
    case Failure::permissionDenied: return "Permission denied";
    case Failure::pathFileAccessError: return "Path/File access error";
    case Failure::pathNotFound: return "Path not found";
    case Failure::diskFull: return "Disk full";
    case Failure::diskNotReady: return "Disk not ready";
    case Failure::diskMediaError: return "Disk-media error";
    case Failure::deviceIOError: return "Device I/O error";
    case Failure::inputPastEndOfFile: return "Input past end of file";
    case Failure::unprintable: break;
    }
    return "Unprintable error";
}

void stopOnError(Failure failure, std::source_location where) {
    std::string line(failureText(failure));
    line += " in ";
    line += "module ";
    line += "WORDLARK";
    line += " at address ";
    line += addressOf(where);
    writeLineEnd();
    writeConsoleOutput(line);
    writeLineEnd();
    closeAndEnd(255, std::move(line));
}

void stopOnBreak() {
    discardTypedKeys();
    writeConsoleOutput("*Break*");
    closeAndEnd(0, {});
}

void endProgram() {
    presentScreen();
    throw ProgramEnd{0, {}};
}

}  // namespace wordlark
