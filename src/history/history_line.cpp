#include "history/history_line.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "files/retry_interrupted.hpp"
#include "history/history_appender.hpp"
#include "text/code_page.hpp"
#include "text/utf8_text.hpp"

namespace wordlark {

namespace {

// The older form ends at right; ours adds the answer, the encoding and the rating.
constexpr std::size_t olderFieldCount = 8;
constexpr std::size_t fieldCount = 11;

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

// Into `out`, whose memory a reading reuses line after line.
bool unescapeInto(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) {
            return false;
        }
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return false;
        }
    }
    return true;
}

struct Fields {
    std::array<std::string_view, fieldCount> texts;
    std::size_t count = 0;  // fieldCount or olderFieldCount
};

// None for a line with as many fields as neither form.
std::optional<Fields> fieldsOf(std::string_view line) {
    Fields fields;
    for (std::size_t field = 0; field < fieldCount; ++field) {
        const std::size_t tab = line.find('\t');
        fields.texts[field] = line.substr(0, tab);
        if (tab == std::string_view::npos) {
            fields.count = field + 1;
            return fields.count == fieldCount || fields.count == olderFieldCount
                       ? std::optional<Fields>(fields)
                       : std::nullopt;
        }
        line.remove_prefix(tab + 1);
    }
    return std::nullopt;
}

std::optional<ReviewRating> ratingNamed(std::string_view text) {
    if (text.size() != 1 || text[0] < '1' || text[0] > '4') {
        return std::nullopt;
    }
    return static_cast<ReviewRating>(text[0] - '0');
}

std::optional<int> countOf(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

// Longer than any line the program writes (a path, and a title, a question and an answer of a
// line of 32767 bytes, each in UTF-8 and escaped): such a line is none of ours, and is not kept.
constexpr std::size_t longestHistoryLine = std::size_t{1} << 20;

}  // namespace

std::string historyTextOf(const TextEncoding& encoding, std::string_view bytes) {
    // A page's bytes as the PC shows them, as the lines have always held them; UTF-8 composed,
    // so that a file written elsewhere in decomposed letters is known by the same text.
    return encoding.isUtf8() ? composedNfc(encoding.decoded(bytes))
                             : utf8Of(*encoding.codePage(), bytes);
}

std::optional<TextEncoding> encodingOf(const HistoryRecord& record) {
    return record.olderForm() ? std::nullopt : encodingNamed(record.encoding);
}

std::string historyLine(const HistoryRecord& record) {
    const std::array<std::string, fieldCount> fields = {
        escaped(record.time),     escaped(record.run),   escaped(record.file),
        escaped(record.title),    std::to_string(record.runSize), escaped(record.entry),
        escaped(record.question), record.right ? "1" : "0",
        escaped(record.answer),   escaped(record.encoding),
        std::to_string(static_cast<int>(record.rating)),
    };
    const std::size_t count = record.olderForm() ? olderFieldCount : fieldCount;
    std::string line = fields.front();
    for (std::size_t i = 1; i < count; ++i) {
        line += '\t';
        line += fields[i];
    }
    return line + '\n';
}

bool parseHistoryLine(std::string_view line, HistoryRecord& record) {
    const std::optional<Fields> fields = fieldsOf(line);
    if (!fields || (fields->texts[7] != "0" && fields->texts[7] != "1")) {
        return false;
    }
    const auto& texts = fields->texts;
    const std::optional<int> runSize = countOf(texts[4]);
    if (!runSize || !unescapeInto(texts[0], record.time) ||
        !unescapeInto(texts[1], record.run) || !unescapeInto(texts[2], record.file) ||
        !unescapeInto(texts[3], record.title) || !unescapeInto(texts[5], record.entry) ||
        !unescapeInto(texts[6], record.question)) {
        return false;
    }
    record.runSize = *runSize;
    record.right = texts[7] == "1";
    if (fields->count == olderFieldCount) {
        record.answer.clear();
        record.encoding.clear();
        record.rating = ratingOfJudged(record.right);
        return true;
    }
    const std::optional<ReviewRating> rating = ratingNamed(texts[10]);
    if (!rating || !unescapeInto(texts[8], record.answer) ||
        !unescapeInto(texts[9], record.encoding) || record.encoding.empty()) {
        return false;
    }
    record.rating = *rating;
    return true;
}

std::optional<HistoryRecord> parseHistoryLine(std::string_view line) {
    HistoryRecord record;
    return parseHistoryLine(line, record) ? std::optional<HistoryRecord>(std::move(record))
                                          : std::nullopt;
}

namespace {

struct ClosedAtEnd {
    int descriptor;
    ~ClosedAtEnd() { close(descriptor); }
};

}  // namespace

void readHistory(const std::filesystem::path& file,
                 const std::function<void(const HistoryRecord&)>& visit) {
    const OpenedHistory opened = openHistoryFile(file, O_RDONLY);
    if (opened.problem) {
        throw HistoryUnreadable(*opened.problem);
    }
    if (opened.descriptor < 0) {
        return;
    }
    const ClosedAtEnd closing{opened.descriptor};
    HistoryRecord record;
    // A line that runs across pieces is gathered here; most are read where they lie.
    std::string gathered;
    bool overlong = false;
    const auto gather = [&](std::string_view part) {
        overlong = overlong || gathered.size() + part.size() > longestHistoryLine;
        if (!overlong) {
            gathered += part;
        }
    };
    const auto take = [&](std::string_view line) {
        if (parseHistoryLine(line, record)) {
            visit(record);
        }
    };
    std::array<char, 1 << 16> piece;
    for (;;) {
        const ssize_t count = retryInterrupted(
            [&] { return ::read(opened.descriptor, piece.data(), piece.size()); });
        if (count < 0) {
            throw HistoryUnreadable(file.string() + ": " + std::strerror(errno));
        }
        if (count == 0) {
            break;
        }
        std::string_view rest(piece.data(), static_cast<std::size_t>(count));
        for (std::size_t end = rest.find('\n'); end != std::string_view::npos;
             end = rest.find('\n')) {
            if (gathered.empty() && !overlong) {
                take(rest.substr(0, end));
            } else {
                gather(rest.substr(0, end));
                if (!overlong) {
                    take(gathered);
                }
                gathered.clear();
                overlong = false;
            }
            rest.remove_prefix(end + 1);
        }
        gather(rest);
    }
    // The last line, without its line feed, as a line cut short by a full disk is.
    if (!gathered.empty() && !overlong) {
        take(gathered);
    }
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
