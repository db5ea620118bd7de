#pragma once
// Test file contents built the way the program writes them.

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wordlark::testing {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The text `times` times over.
inline std::string repeated(std::string_view text, int times) {
    std::string all;
    for (int time = 0; time < times; ++time) {
        all += text;
    }
    return all;
}

inline std::string entryLine(int number, const std::string& question, const std::string& answer) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03X ", number & 0xFFF);
    return digits + question + '\x01' + answer;
}

// "VOL " + title, then the entries numbered from 1, CR LF between the lines.
inline std::string testFileBytes(const std::string& title, const Entries& entries,
                                 bool lineEndAfterLast = false) {
    std::string bytes = "VOL " + title;
    int number = 0;
    for (const auto& [question, answer] : entries) {
        bytes += "\r\n" + entryLine(++number, question, answer);
    }
    if (lineEndAfterLast) {
        bytes += "\r\n";
    }
    return bytes;
}

inline Entries numberedEntries(int count) {
    Entries entries;
    for (int i = 1; i <= count; ++i) {
        entries.emplace_back("q" + std::to_string(i), "a" + std::to_string(i));
    }
    return entries;
}

}  // namespace wordlark::testing
