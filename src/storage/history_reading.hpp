#pragma once
// Reading the history file back, for the verbs that report on it.

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "storage/history_line.hpp"

namespace wordlark {

// Thrown when the history exists but cannot be read; what() is "PATH: reason".
class HistoryUnreadable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The records in the order they were appended. A missing file is an empty history; lines that
// do not parse are passed over.
std::vector<HistoryRecord> readHistory(const std::filesystem::path& file);

}  // namespace wordlark
