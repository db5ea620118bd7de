#pragma once
// The history file's lines: one per judged question, tab-separated, the texts in UTF-8.
//
// time  run  file  title  run size  entry  question  right
//
// The time is ISO 8601 local time with its offset from UTC; the run is an id that the lines of
// one test share, so that tests taken at once by two programs can be told apart; the file is the
// test file's absolute path; the run size is how many entries that test asks (a test broken off
// has fewer lines than that); the entry is the number the entry line begins with; right is 1 or
// 0. A backslash, tab, line feed or carriage return in a text is written \\, \t, \n or \r.

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace wordlark {

struct HistoryRecord {
    std::string time;
    std::string run;
    std::string file;
    std::string title;
    int runSize = 0;
    std::string entry;
    std::string question;
    bool right = false;

    bool operator==(const HistoryRecord&) const = default;
};

// The line, its line feed included.
std::string historyLine(const HistoryRecord& record);

// A line without its line feed; none for a line that is not one of ours (a line cut short by a
// full disk, or written by a later version with more fields).
std::optional<HistoryRecord> parseHistoryLine(std::string_view line);
// The same into `record`, whose memory it reuses; false, and the record changed anyhow, for a
// line that is not one of ours.
bool parseHistoryLine(std::string_view line, HistoryRecord& record);

// Reading the history file back, for the verbs that report on it.

// Thrown when the history exists but cannot be read; what() is "PATH: reason".
class HistoryUnreadable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Gives `visit` each record in the order they were appended, as its line is read: the history is
// never held whole, however long it grows, and the record given is one object filled anew for
// each line. A missing file is an empty history; anything but a regular file of the user's is
// unreadable (openHistoryFile). Lines that do not parse are passed over.
void readHistory(const std::filesystem::path& file,
                 const std::function<void(const HistoryRecord&)>& visit);

// Times as the history writes them.

// ISO 8601 local time to the second with the offset from UTC: "2025-03-01T14:05:09+01:00".
std::string isoLocalTime(std::time_t time);

}  // namespace wordlark
