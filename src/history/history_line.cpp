#include "history/history_line.hpp"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_appender.hpp"

namespace wordlark {

namespace {

constexpr std::size_t fieldCount = 8;

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(tab + 1);
    }
}

std::optional<int> countOf(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string historyLine(const HistoryRecord& record) {
    const std::array<std::string, fieldCount> fields = {
        escaped(record.time),     escaped(record.run),   escaped(record.file),
        escaped(record.title),    std::to_string(record.runSize), escaped(record.entry),
        escaped(record.question), record.right ? "1" : "0",
    };
    std::string line = fields.front();
    for (std::size_t i = 1; i < fields.size(); ++i) {
        line += '\t';
        line += fields[i];
    }
    return line + '\n';
}

std::optional<HistoryRecord> parseHistoryLine(std::string_view line) {
    const std::vector<std::string_view> fields = fieldsOf(line);
    if (fields.size() != fieldCount || (fields[7] != "0" && fields[7] != "1")) {
        return std::nullopt;
    }
    std::array<std::optional<std::string>, 6> texts = {
        unescaped(fields[0]), unescaped(fields[1]), unescaped(fields[2]),
        unescaped(fields[3]), unescaped(fields[5]), unescaped(fields[6]),
    };
    const std::optional<int> runSize = countOf(fields[4]);
    for (const std::optional<std::string>& text : texts) {
        if (!text) {
            return std::nullopt;
        }
    }
    if (!runSize) {
        return std::nullopt;
    }
    return HistoryRecord{std::move(*texts[0]), std::move(*texts[1]), std::move(*texts[2]),
                         std::move(*texts[3]), *runSize,             std::move(*texts[4]),
                         std::move(*texts[5]), fields[7] == "1"};
}

std::vector<HistoryRecord> readHistory(const std::filesystem::path& file) {
    const OpenedHistory opened = openHistoryFile(file, O_RDONLY);
    if (opened.problem) {
        throw HistoryUnreadable(*opened.problem);
    }
    if (opened.descriptor < 0) {
        return {};
    }
    // The buffer owns the descriptor from here on.
    __gnu_cxx::stdio_filebuf<char> buffer(opened.descriptor, std::ios::in | std::ios::binary);
    std::istream in(&buffer);
    std::vector<HistoryRecord> records;
    std::string line;
    while (std::getline(in, line)) {
        if (std::optional<HistoryRecord> record = parseHistoryLine(line)) {
            records.push_back(std::move(*record));
        }
    }
    if (in.bad()) {
        throw HistoryUnreadable(file.string() + ": " + std::strerror(errno));
    }
    return records;
}

std::string isoLocalTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    std::array<char, 32> text{};
    // strftime's %z has no colon ("+0100"); the extended format wants one between hours and
    // minutes, as the date and time have theirs.
    const std::size_t length =
        std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S%z", &local);
    const std::string_view plain(text.data(), length);
    const std::string_view offsetMinutes = plain.substr(plain.size() - 2);
    std::string iso(plain.substr(0, plain.size() - 2));
    iso += ':';
    iso += offsetMinutes;
    return iso;
}

}  // namespace wordlark
