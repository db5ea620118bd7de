#pragma once
// The history file's lines: one per judged question, tab-separated, the texts in UTF-8.
//
// time  run  file  title  run size  entry  question  right  answer  encoding  rating
//
// The time is ISO 8601 local time with its offset from UTC; the run is an id that the lines of
// one test share, so that tests taken at once by two programs can be told apart; the file is the
// test file's absolute path; the run size is how many entries that test asks (a test broken off
// has fewer lines than that); the entry is the number the entry line begins with; right is 1 or
// 0; the answer is the entry's stored answer; the encoding is the test file's ("437", "852", ...
// or "utf-8"), so that the entry is found again whatever code page a later run is in; the rating
// is how well the entry was known, 1 to 4 (again, hard, good, easy), as spaced review weighs it.
// A backslash, tab, line feed or carriage return in a text is written \\, \t, \n or \r.
//
// Lines of the older form end at right: they are still read, with no answer and no encoding.
// The texts of a file in a code page are its bytes as the PC shows them (utf8Of: the pictures
// for the control bytes); those of a UTF-8 file are its text, composed (NFC).

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/text_encoding.hpp"

namespace wordlark {

// How well an entry was known when it was asked. A test of ours rates a right answer good and a
// wrong one again; the other two come from programs that ask for a rating.
enum class ReviewRating { again = 1, hard = 2, good = 3, easy = 4 };

constexpr ReviewRating ratingOfJudged(bool right) {
    return right ? ReviewRating::good : ReviewRating::again;
}

struct HistoryRecord {
    std::string time;
    std::string run;
    std::string file;
    std::string title;
    int runSize = 0;
    std::string entry;
    std::string question;
    bool right = false;
    // Empty on a line of the older form, which tells neither; a line of ours always names the
    // encoding, while an answer may be empty.
    std::string answer{};
    std::string encoding{};
    ReviewRating rating = ReviewRating::again;  // on a line of the older form, of `right`

    bool olderForm() const { return encoding.empty(); }
    bool operator==(const HistoryRecord&) const = default;
};

// A test file's text (a title, an entry's number, question or answer) as the line holds it.
std::string historyTextOf(const TextEncoding& encoding, std::string_view bytes);

// The encoding a line of ours names; none on a line of the older form, or one that names an
// encoding this version does not know.
std::optional<TextEncoding> encodingOf(const HistoryRecord& record);

// The line, its line feed included: of the older form for a record without an encoding.
std::string historyLine(const HistoryRecord& record);

// A line without its line feed, of either form; none for a line that is not one of ours (a line
// cut short by a full disk, or written by a later version with more fields).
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
