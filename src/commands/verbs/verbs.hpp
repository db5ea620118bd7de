#pragma once
// The verbs of the command line: what each does, with its options as plain data, and what every
// verb works with. A verb needs no terminal (but `test`, which starts the program): it reads and
// writes files and standard streams, and tells what went wrong on standard error. The command
// line (app/command_line.cpp) fills the options and picks the verb.

#include <ctime>
#include <exception>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "commands/menu_commands.hpp"
#include "decks/deck.hpp"
#include "review/fsrs.hpp"
#include "text/code_page.hpp"
#include "text/text_encoding.hpp"

namespace wordlark {

// Exit statuses of the command line.
inline constexpr int exitDone = 0;
inline constexpr int exitUsage = 1;   // wrong usage, or no terminal for the program
inline constexpr int exitFailed = 2;  // the input or the output could not be read, converted or
                                      // written; nothing was written

struct VerbContext {
    // The page test files without the byte order mark are read in: 437 under UTF-8.
    const CodePage& codePage;
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // What --codepage or WORDLARK_CODEPAGE named, if anything: the encoding writers write in.
    std::optional<TextEncoding> namedEncoding = std::nullopt;
};

// "wordlark: FILE:LINE: what is wrong", the file and line left out where there are none.
void reportProblem(std::ostream& err, std::string_view file, std::optional<int> line,
                   std::string_view what);

// How a verb gives up: a failure naming the file (and line) that it is about, turned into the
// message on standard error and exit status 2 in one place.
class VerbFailure : public std::runtime_error {
public:
    VerbFailure(std::string file, std::optional<int> line, const std::string& what)
        : std::runtime_error(what), file_(std::move(file)), line_(line) {}

    const std::string& file() const { return file_; }
    std::optional<int> line() const { return line_; }

private:
    std::string file_;
    std::optional<int> line_;
};

// The message of any failure that ends a verb: a VerbFailure or a StorageError with its file
// (and line), a file system error with its path, exhausted memory as "Out of memory", anything
// else by what it says of itself.
void reportFailure(std::ostream& err, const std::exception_ptr& failure);

// Runs `work` and returns its status; whatever escapes it is reported and gives exitFailed, so
// that no failure ends the process without a word.
int runReportingFailures(const VerbContext& context, const std::function<int()>& work);

// `wordlark list`: the test files of the directory for scripts and people. One line per test
// file in the chooser's order: the name, the number of entries, the title and the file's
// encoding ("utf-8", or the code page in force for a file without the byte order mark),
// separated by tabs, in UTF-8. Writes no scratch file, so it works in a
// directory that may not be written.
int listVerb(const VerbContext& context);

// `wordlark history [NAME] [--tsv]`: the tests taken, and how each entry of a file has fared. One line per test taken, newest first: the time of its first question, the file's path, its
// title, the questions asked, those answered right, the percentage as the completion screen
// showed it (of those asked, for a test broken off) and "finished" or "broken off", separated
// by tabs. With a NAME (".TST" added as Create adds it; empty: none), only the tests of that
// file, then an empty line, then one line per entry of the file as it is now: number, question,
// how often asked, how often missed. With --tsv one table with a header row
// (commands/verbs/table_output.hpp): the tests, or with a NAME that file's entries.
struct HistoryOptions {
    std::string name;
    bool tsv = false;
};
int historyVerb(const VerbContext& context, const HistoryOptions& options);

// `wordlark missed NAME [--last N] [--tsv]`: what to drill again. The entries of the test file
// answered wrong in its last test, or in any of its last `lastTests`, as lines of number,
// question and answer separated by tabs, in UTF-8 through the code page, in file order. Entries
// changed or removed since are left out. With --tsv, after a header row.
struct MissedOptions {
    std::string name;  // ".TST" added as Create adds it
    int lastTests = 1;
    bool tsv = false;
};
int missedVerb(const VerbContext& context, const MissedOptions& options);

// `wordlark test NAME [--missed [--last N]]`: Run Test on one file, started from the shell. What
// to ask is found before the terminal is taken over, so that a file that cannot be read, or a
// test of nothing, is told in the shell; then `runProgram` starts the program on that choice.
struct TestOptions {
    std::string name;         // ".TST" added as Create adds it
    bool missedOnly = false;  // only the entries answered wrong in the file's last tests
    int lastTests = 1;        // with missedOnly: how many of the last tests
};
int testVerb(const VerbContext& context, const TestOptions& options,
             const std::function<int(const TestChoice&)>& runProgram);

// `wordlark import`: a new test file from another program's deck.
struct ImportOptions {
    std::string input;  // a file name, or "-" for standard input
    std::optional<DeckFormat> format;
    std::optional<char32_t> separator;  // one character, of one or more bytes in UTF-8
    std::optional<char32_t> rowSeparator;  // Quizlet's, in place of line ends
    bool headerRow = false;
    std::optional<std::string> columns;  // "Q,A"
    bool reverse = false;
    bool transliterate = false;
    bool utf8 = false;  // a UTF-8 test file whatever its characters
    std::optional<std::string> title;
    std::optional<int> split;  // at most this many entries per file
    std::optional<std::string> output;
    bool force = false;
    // Anki's packages: the deck to take ("::" between levels), with its subdecks or not; every
    // deck as a test file of its own; the review log into the history.
    std::optional<std::string> deck;
    bool subdecks = false;
    bool allDecks = false;
    bool withHistory = false;
};

// Reads the deck as UTF-8, makes each chosen row an entry in the encoding encodingToWrite
// chooses (tst/tst_encoding_choice.hpp) and writes the test file (or, with a split, the
// numbered files), or nothing when any row cannot be stored.
int importVerb(const VerbContext& context, const ImportOptions& options);

// `wordlark export`: a test file as a deck for other programs.
struct ExportOptions {
    std::string name;  // the test file, ".TST" added as Create adds it
    DeckFormat format = DeckFormat::anki;
    std::string output = "-";  // a path, or "-" for standard output
    bool force = false;
    bool missedOnly = false;  // only the entries answered wrong in the file's last test
    bool package = false;     // an Anki package (.apkg) in place of the text of `format`
};

// UTF-8 with LF line ends through the code page. Whatever a hostile file holds is written as it
// shows: a line without a separator has an empty answer, a file without a header an empty
// title, a control byte its PC glyph (counted in a warning). Writes no scratch file.
int exportVerb(const VerbContext& context, const ExportOptions& options);

// `wordlark reverse`: a copy of a test file that asks the answers and expects the questions.
struct ReverseOptions {
    std::string name;
    std::string newName;  // ".TST" added to both as Create adds it
    std::optional<std::string> title;  // UTF-8; else "TITLE (reversed)" cut to 57 characters
    bool force = false;
    bool missedOnly = false;  // only the entries answered wrong in the file's last test
};

// Each entry keeps its number; the new answer loses its trailing blanks as Create stores one.
int reverseVerb(const VerbContext& context, const ReverseOptions& options);

// `wordlark edit`: a test file changed in the user's own text editor. Runs the editor on the file as numbered tab-separated text; when the editor ends well and
// the text changed, checks it, asking on the terminal whether to edit again while it holds
// problems, and rewrites the test file once it passes. Nothing is written otherwise.
int editVerb(const VerbContext& context, const std::string& name);

struct ConvertOptions {
    std::string name;  // the test file, ".TST" added as Create adds it
    TextEncoding to = TextEncoding::utf8();
};

// `wordlark convert`: the test file rewritten in another encoding, in place (crash-safe, its
// owner, mode and links kept, as an edit keeps them), its lines and entries as they were. A
// character the target lacks refuses the whole conversion, every such character told.
int convertVerb(const VerbContext& context, const ConvertOptions& options);

// Spaced review, scheduled from the history of tests (review/review_replay.hpp).

// What the review verbs are about: the test files named (".TST" added as Create adds it), or
// every test file of the directory when none is; the retention the intervals aim at; the time
// taken as now, from the run's clock.
struct ReviewScope {
    std::vector<std::string> names;
    double retention = defaultRetention;
    std::time_t now = 0;
};

// `wordlark review [NAME...] [--new N]`: the entries due now across the files, in random order,
// then entries never answered, in file order, up to `newPerDay` a day (those first answered
// today count against it), asked through Run Test's screens; `runProgram` starts the program on
// them. Nothing to ask is told on standard error, with when the next entries come due.
struct ReviewOptions {
    ReviewScope scope;
    int newPerDay = 20;
};
int reviewVerb(const VerbContext& context, const ReviewOptions& options,
               const std::function<int(const ReviewChoice&)>& runProgram);

// `wordlark due [NAME...] [--tsv]`: per file its name, the entries due now, new (never
// answered), learned (answered at least once) and all its entries; then the entries due on each
// of the next 7 days. An entry in two files is counted in the first. `--entries NAME`: one line
// per entry of that file in file order: number, question, state ("new" or "review"), due day,
// stability and difficulty (empty when new), reviews and lapses. With --tsv one table with a
// header row: the files, or with --entries the entries.
struct DueOptions {
    ReviewScope scope;
    bool entries = false;
    bool tsv = false;
};
int dueVerb(const VerbContext& context, const DueOptions& options);

// `wordlark stats [NAME...]`: a picture in 80 columns: the entries due on each of the next 30
// days as bars, and the retention (the share answered right of the reviews that were due) of
// each of the last 12 weeks; in block characters where the locale has them, else in ASCII.
int statsVerb(const VerbContext& context, const ReviewScope& scope);

}  // namespace wordlark
