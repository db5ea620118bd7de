/*
 * Loads the whole history into memory, one record for each line that parses.
 */
#include "storage/history_reading.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace wordlark {

std::vector<HistoryRecord> readHistory(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // Relies on errno as the failed open left it, so no other call may come in between.
        if (errno == ENOENT) {
            return {};
        }
        throw HistoryUnreadable(file.string() + ": " + std::strerror(errno));
    }
    std::vector<HistoryRecord> records;
    std::string line;
    while (std::getline(in, line)) {
        if (std::optional<HistoryRecord> record = parseHistoryLine(line)) {
            records.push_back(std::move(*record));
        }
    }
    // getline stops at the end and on a read error alike; without this check a partly read history
    // would pass for a complete one.
    if (in.bad()) {
        throw HistoryUnreadable(file.string() + ": " + std::strerror(errno));
    }
    return records;
}

}  // namespace wordlark
