/*
 * Turns the command line into one run: a verb, or the interactive program on the terminal or in a
 * window. Each bind function gives a CLI11 subcommand its options and a callback, which stores in
 * `chosen` a closure that will run the verb. commandLineStatus calls it only after settling the
 * code page, refusing --window with a verb and changing to the directory of -C. The closures refer
 * to options held in commandLineStatus, so those must live until the verb returns. runCommandLine
 * wraps all this, reports escaped exceptions and lets a failed close of standard output spoil a
 * good status.
 */
#include "app/command_line.hpp"

#include <unistd.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/program.hpp"
#include "app/standard_output.hpp"
#include "commands/verbs/verbs.hpp"
#include "decks/anki_header.hpp"
#include "text/code_page.hpp"
#include "tst/tst_format.hpp"

namespace wordlark {

namespace {

constexpr const char* version = "wordlark 1.3";

// Joins the numbers with commas, as in "437, 850", for help texts and error messages, so both
// follow the list of supported pages by themselves.
std::string supportedCodePagesText() {
    std::string text;
    for (const int number : supportedCodePageNumbers()) {
        text += (text.empty() ? "" : ", ") + std::to_string(number);
    }
    return text;
}

// A code page is named by its number in decimal digits, UTF-8 by its name or by Windows's number
// for it (encodingNamed), wherever it is given.
std::string notACodePage(std::string_view text) {
    return std::string(text) + " is not a code page Wordlark knows; it knows " +
           supportedCodePagesText() + " and utf-8 (65001)";
}

CLI::Validator codePageValidator() {
    return CLI::Validator(
        [](const std::string& value) -> std::string {
            // CLI11 takes an empty string from a validator as acceptance and anything else as the
            // error to show.
            return encodingNamed(value) ? std::string() : notACodePage(value);
        },
        "");
}

constexpr const char* codePageVariable = "WORDLARK_CODEPAGE";

// The options every form of the command line takes, before or after the verb.
struct CommonOptions {
    // Empty means that no directory was asked for, and the program stays where it was started.
    std::string directory;
    std::string codePage;  // as given on the line
};

// The options of the interactive program only.
struct InteractiveOptions {
    bool window = false;
    int scale = 1;
};

constexpr int largestScale = 8;

void addCommonOptions(CLI::App& app, CommonOptions& options) {
    app.add_option("-C", options.directory,
                   "Run as if started in DIR: test files and relative paths are found there")
        ->type_name("DIR");
    // WORDLARK_CODEPAGE is read apart, so that its error names it rather than the option.
    app.add_option("--codepage", options.codePage,
                   "The DOS code page of the test files without UTF-8's byte order mark: " +
                       supportedCodePagesText() + " (default 437, or " + codePageVariable +
                       "); utf-8 or 65001 reads them in 437 and writes new test files in UTF-8")
        ->check(codePageValidator())
        ->type_name("N");
}

void addInteractiveOptions(CLI::App& app, InteractiveOptions& options) {
    CLI::Option* window = app.add_flag(
        "--window", options.window,
        "Show the program in a window of its own, the PC's text screen, instead of the terminal");
    // CLI11 refuses --scale without --window because of needs, and a scale outside 1 to 8 because
    // of the range, so neither is tested again after the parse.
    app.add_option("--scale", options.scale,
                   "With --window: the window's first size, 720x400 times N (default 1)")
        ->check(CLI::Range(1, largestScale))
        ->needs(window)
        ->type_name("N");
}


// The verbs. Each binds the options of its subcommand to its plain options and, once the whole
// line is parsed, leaves in `chosen` what is to run; CLI11 is seen by this file alone.

using VerbRun = std::function<int(const VerbContext&)>;

// Every verb's options, filled by the parse; they live as long as the verb that runs.
struct VerbOptions {
    HistoryOptions history;
    MissedOptions missed;
    TestOptions test;
    ImportOptions import;
    // The texts of import's options whose absence means something of its own.
    DeckFormat importFormat = DeckFormat::anki;
    // An empty text here cannot tell an option left out from one given empty. The callback in
    // bindImport asks the parse which it was and only then fills ImportOptions.
    std::string importSeparator;
    std::string importRowSeparator;
    int importSplit = 0;
    std::string importTitle;
    std::string importColumns;
    std::string importOutput;
    std::string importDeck;
    ExportOptions exporting;
    // CLI11 writes to these members only for options on the line, so a value set here is the
    // option's default.
    std::string exportFormat = "anki";
    ReverseOptions reverse;
    std::string reverseTitle;
    std::string editName;
    ConvertOptions convert;
    std::string convertTo;  // as given on the line
    ReviewOptions review;
    DueOptions due;
    ReviewScope stats;
};

// One table both checks --format and turns the name into its DeckFormat; a name outside it is
// refused during the parse.
const std::map<std::string, DeckFormat>& deckFormatNames() {
    static const std::map<std::string, DeckFormat> names{
        {"anki", DeckFormat::anki}, {"tsv", DeckFormat::tsv}, {"csv", DeckFormat::csv},
        {"quizlet", DeckFormat::quizlet}};
    return names;
}

// Quizlet takes tab-separated text, so there is no Quizlet's text to write.
const std::map<std::string, DeckFormat>& writtenDeckFormatNames() {
    // bindExport looks names up here with at(), which throws for a missing one, so a text format
    // accepted by its --format check must also stand in this table.
    static const std::map<std::string, DeckFormat> names{
        {"anki", DeckFormat::anki}, {"tsv", DeckFormat::tsv}, {"csv", DeckFormat::csv}};
    return names;
}

CLI::Validator separatorValidator() {
    // Asks the same separatorNamed that bindImport's callback uses later, so a text which passes
    // here also yields a separator there.
    return CLI::Validator(
        [](const std::string& value) -> std::string {
            return separatorNamed(value) ? std::string()
                                         : "the separator \"" + value + "\" cannot be used";
        },
        "CHAR");
}

// A test file's name as typed: ".TST" may be left out, the name itself may not.
CLI::Validator testFileNameValidator() {
    return CLI::Validator(
        [](const std::string& value) -> std::string {
            return value.empty() ? "an empty name names no test file" : std::string();
        },
        "NAME");
}

// The test file a verb is about, which it cannot do without.
void addTestFileName(CLI::App& command, const char* name, std::string& into, const char* help) {
    // Being required, a missing name is caught by the parse, and the check refuses an empty one,
    // so the verb gets some text as its name.
    command.add_option(name, into, help)->required()->check(testFileNameValidator());
}

// A text option given on the line, as the verb's optional.
template <typename Value>
std::optional<Value> ifGiven(const CLI::App& command, const char* option, const Value& value) {
    // Goes by whether the option stood on the line, not by its value: --title "" gives an optional
    // holding an empty string, while no --title gives nullopt. For an option with two spellings,
    // such as -o and --output, either one counts.
    return command.count(option) > 0 ? std::optional<Value>(value) : std::nullopt;
}

void bindList(CLI::App& command, VerbOptions&, VerbRun& chosen) {
    // The callback belongs to the subcommand, so it fires only when this verb was named. It merely
    // records the verb; with no callback fired, `chosen` stays empty and the interactive program
    // starts.
    command.callback([&chosen] { chosen = listVerb; });
}

void bindHistory(CLI::App& command, VerbOptions& options, VerbRun& chosen) {
    command.add_option("NAME", options.history.name, "A test file of the directory")
        ->check(testFileNameValidator());
    command.add_flag("--tsv", options.history.tsv,
                     "One table with a header row: the tests, or with NAME its entries");
    // Two closures are nested: the outer runs at the end of the parse, the inner when the verb is
    // run. What they capture are references to objects of commandLineStatus, which is why they
    // remain valid after this function has returned.
    command.callback([&] {
        chosen = [&](const VerbContext& context) { return historyVerb(context, options.history); };
    });
}

void bindMissed(CLI::App& command, VerbOptions& options, VerbRun& chosen) {
    addTestFileName(command, "NAME", options.missed.name, "A test file of the directory");
    // A count of 0 or less is refused by the parse. The same holds for the --last of the test
    // verb.
    command.add_option("--last", options.missed.lastTests, "Missed in any of the last N tests")
        ->check(CLI::PositiveNumber)
        ->type_name("N");
    command.add_flag("--tsv", options.missed.tsv, "With a header row, for a spreadsheet");
    command.callback([&] {
        chosen = [&](const VerbContext& context) { return missedVerb(context, options.missed); };
    });
}

void bindTest(CLI::App& command, VerbOptions& options, VerbRun& chosen) {
    addTestFileName(command, "NAME", options.test.name, "A test file of the directory");
    // The option is kept so that --last can be tied to it: `test NAME --last 3` without --missed
    // is wrong usage.
    CLI::Option* missed = command.add_flag("--missed", options.test.missedOnly,
                                           "Ask only the entries missed in its last test");
    command.add_option("--last", options.test.lastTests,
                       "With --missed: those missed in any of the last N tests")
        ->check(CLI::PositiveNumber)
        ->needs(missed)
        ->type_name("N");
    command.callback([&] {
        chosen = [&](const VerbContext& context) {
            // testVerb gets the interactive program as a function to call with its choice of
            // entries. Passing the named encoding along with the code page lets the program still
            // tell a page that was asked for from the default.
            return testVerb(context, options.test, [&](const TestChoice& choice) {
                return runInteractiveProgram(context.codePage, choice, context.namedEncoding);
            });
        };
    });
}

void bindImport(CLI::App& command, VerbOptions& options, VerbRun& chosen) {
    ImportOptions& import = options.import;
    // The line's own options are not listed under the verb, but the encoding is its business.
    command.footer("--codepage N (or WORDLARK_CODEPAGE) names the code page the test file is "
                   "written in, a character it lacks an error; utf-8 or --utf8 writes UTF-8. "
                   "Without either, a deck that code page 437 holds is written in 437, any other "
                   "in UTF-8.");
    command.add_option("FILE", import.input,
                       "The deck to read: text in UTF-8, or an Anki package (.apkg, .colpkg); "
                       "- for standard input")
        ->required();
    // The variable always holds some format, anki at the start, so it alone cannot say whether one
    // was named. The callback passes it on only when --format was given, leaving the import to
    // work the format out otherwise.
    command.add_option("--format", options.importFormat,
                       "anki, tsv, csv or quizlet; else from Anki's header lines, the extension "
                       "and the shape of the text")
        ->transform(CLI::CheckedTransformer(deckFormatNames()));
    command.add_option("--separator", options.importSeparator,
                       "The separator of CSV, or of term and definition in Quizlet's text: one "
                       "character, or Tab, Comma, Semicolon, Space, Pipe, Colon (default: the "
                       "one of , ; and Tab that gives every row the same number of fields)")
        ->check(separatorValidator());
    command.add_option("--row-separator", options.importRowSeparator,
                       "Quizlet's text with rows ended by this character, such as ';', in place "
                       "of line ends")
        ->check(separatorValidator());
    command.add_flag("--header", import.headerRow, "The first row names the columns");
    command.add_option("--columns", options.importColumns,
                       "Question and answer columns as Q,A: numbers from 1 or column names")
        ->type_name("Q,A");
    command.add_flag("--reverse", import.reverse, "Swap the question and answer columns");
    command.add_flag("--transliterate", import.transliterate,
                     "Spell characters the code page lacks with similar ones (in 437 when no "
                     "page is named), dropping marks that have none, and say which");
    command.add_flag("--utf8", import.utf8,
                     "Write a UTF-8 test file; else the page --codepage names, else 437 when it "
                     "holds every character and UTF-8 when it does not");
    command.add_option("--title", options.importTitle,
                       "The title; else Anki's #deck:, else the input's name");
    // The lower bound of 1 keeps a file from being asked to hold no entries, and the upper one is
    // the largest entry number, maxEntryOrdinal.
    command.add_option("--split", options.importSplit,
                       "Write NAME1.TST, NAME2.TST, ... (NAME01 ... when there are ten or more) of "
                       "at most N entries each")
        ->check(CLI::Range(1, maxEntryOrdinal))
        ->type_name("N");
    command.add_option("-o,--output", options.importOutput,
                       "The test file's name (.TST added); else the input's name in 8.3 form")
        ->check(testFileNameValidator())
        ->type_name("NAME");
    command.add_flag("--force", import.force, "Replace test files that exist already");
    command.add_option("--deck", options.importDeck,
                       "An Anki package's deck to take (\"::\" between levels)")
        ->type_name("NAME");
    command.add_flag("--subdecks", import.subdecks, "With --deck: its subdecks too");
    command.add_flag("--all-decks", import.allDecks,
                     "Every deck of an Anki package as a test file of its own");
    command.add_flag("--with-history", import.withHistory,
                     "An Anki package's review log into the history of tests");
    // Runs after all options are read, which the tests for presence depend on. Flags and the input
    // were bound straight to ImportOptions; this fills in the rest, so it must come before the
    // verb is run.
    command.callback([&] {
        import.format = ifGiven(command, "--format", options.importFormat);
        // The separators are named texts, such as Tab, and are translated here rather than copied;
        // the validator has already refused those that name none.
        if (command.count("--separator") > 0) {
            import.separator = separatorNamed(options.importSeparator);
        }
        if (command.count("--row-separator") > 0) {
            import.rowSeparator = separatorNamed(options.importRowSeparator);
        }
        import.split = ifGiven(command, "--split", options.importSplit);
        import.title = ifGiven(command, "--title", options.importTitle);
        import.columns = ifGiven(command, "--columns", options.importColumns);
        import.output = ifGiven(command, "--output", options.importOutput);
        import.deck = ifGiven(command, "--deck", options.importDeck);
        chosen = [&](const VerbContext& context) { return importVerb(context, import); };
    });
}

void bindExport(CLI::App& command, VerbOptions& options, VerbRun& chosen) {
    ExportOptions& exporting = options.exporting;
    addTestFileName(command, "NAME", exporting.name, "The test file (.TST may be left out)");
    // "apkg" is allowed here but is no DeckFormat, so the callback has to sort it out before it
    // looks the name up.
    command.add_option("--format", options.exportFormat,
                       "anki (the default), tsv, csv, or apkg for an Anki package")
        ->check(CLI::IsMember({"anki", "tsv", "csv", "apkg"}));
    command.add_option("-o,--output", exporting.output,
                       "The file to write; - (the default) is standard output")
        ->type_name("FILE");
    command.add_flag("--force", exporting.force, "Replace FILE when it exists");
    command.add_flag("--missed", exporting.missedOnly,
                     "Only the entries answered wrong in the file's last test");
    command.callback([&] {
        // For "apkg" the flag alone says what to write and `format` keeps its earlier value.
        // Looking "apkg" up in the table would throw.
        exporting.package = options.exportFormat == "apkg";
        if (!exporting.package) {
            exporting.format = writtenDeckFormatNames().at(options.exportFormat);
        }
        chosen = [&](const VerbContext& context) { return exportVerb(context, exporting); };
    });
}

void bindReverse(CLI::App& command, VerbOptions& options, VerbRun& chosen) {
    ReverseOptions& reverse = options.reverse;
    addTestFileName(command, "NAME", reverse.name, "The test file (.TST may be left out)");
    // Both names are required and share one check, so the copy's name can no more be empty than
    // the original's.
    addTestFileName(command, "NEWNAME", reverse.newName, "The copy (.TST added)");
    command.add_option("--title", options.reverseTitle,
                       "The copy's title; else \"TITLE (reversed)\"");
    command.add_flag("--force", reverse.force, "Replace NEWNAME when it exists");
    command.add_flag("--missed", reverse.missedOnly,
                     "Only the entries answered wrong in the file's last test");
    command.callback([&] {
        // Without --title the optional stays empty, which leaves the choice of the copy's title to
        // the verb.
        reverse.title = ifGiven(command, "--title", options.reverseTitle);
        chosen = [&](const VerbContext& context) { return reverseVerb(context, reverse); };
    });
}

void bindEdit(CLI::App& command, VerbOptions& options, VerbRun& chosen) {
    addTestFileName(command, "NAME", options.editName, "The test file (.TST may be left out)");
    command.callback([&] {
        chosen = [&](const VerbContext& context) { return editVerb(context, options.editName); };
    });
}

void bindConvert(CLI::App& command, VerbOptions& options, VerbRun& chosen) {
    addTestFileName(command, "NAME", options.convert.name, "The test file (.TST may be left out)");
    command
        .add_option("--to", options.convertTo,
                    "utf-8 (or 65001), or one of the code pages " + supportedCodePagesText())
        ->required()
        ->check(codePageValidator())
        ->type_name("ENCODING");
    command.callback([&] {
        chosen = [&](const VerbContext& context) {
            // The optional can be dereferenced without a test: --to is required, and its validator
            // accepted the text through this same encodingNamed.
            options.convert.to = *encodingNamed(options.convertTo);
            return convertVerb(context, options.convert);
        };
    });
}

// The review verbs' files, retention and clock.

constexpr const char* retentionVariable = "WORDLARK_RETENTION";

// std::to_string writes six decimals, so the first four characters keep two of them: 0.7 becomes
// "0.700000" and then "0.70". This suits values from 0 to below 10.
std::string retentionRangeText() {
    return "a retention from " + std::to_string(lowestRetention).substr(0, 4) + " to " +
           std::to_string(highestRetention).substr(0, 4);
}

void addReviewScope(CLI::App& command, ReviewScope& scope) {
    // Shared by review, due and stats. Their callbacks must call completeReviewScope as well,
    // since the parse alone leaves out the environment's retention and the time.
    command.add_option("NAME", scope.names,
                       "Test files of the directory (default: every test file)")
        ->check(testFileNameValidator());
    command
        .add_option("--retention", scope.retention,
                    "The share of entries to be recalled when they come due, 0.70 to 0.99 "
                    "(default 0.9, or " + std::string(retentionVariable) + ")")
        ->check(CLI::Range(lowestRetention, highestRetention))
        ->type_name("R");
}

// Once the line is parsed: the retention of the environment when the line names none, and the
// time taken as now. Wrong values are wrong usage, as a wrong option is.
void completeReviewScope(const CLI::App& command, ReviewScope& scope) {
    // The line wins over the environment: with --retention given, the variable is not even read as
    // a number, so a bad value in it does no harm. An empty variable counts as unset, and then the
    // scope keeps its own default.
    const char* fromEnvironment = std::getenv(retentionVariable);
    if (command.count("--retention") == 0 && fromEnvironment != nullptr &&
        *fromEnvironment != '\0') {
        const std::string_view text(fromEnvironment);
        double value = 0;
        // from_chars ignores the locale, so the decimal sign is a point everywhere. It stops at
        // the first character that does not fit and still reports success, so the end is compared
        // too: "0.9x" is refused, not read as 0.9.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < lowestRetention ||
            value > highestRetention) {
            // This runs in a callback inside app.parse, so the exception is caught there as a
            // CLI::ParseError, shown by CLI11 and turned into exitUsage.
            throw CLI::ValidationError(retentionVariable, std::string(text) + " is not " +
                                                              retentionRangeText());
        }
        scope.retention = value;
    }
    const std::optional<HistoryClock> clock = clockOfTheUser();
    if (!clock) {
        throw CLI::ValidationError(nowVariable, "not a time in seconds since 1970");
    }
    // The clock is read once and the result kept, so the verb works with one moment even if it
    // runs past midnight.
    scope.now = (*clock)();
}

void bindReview(CLI::App& command, VerbOptions& options, VerbRun& chosen) {
    addReviewScope(command, options.review.scope);
    // Unlike the counts of --last, 0 is allowed here: it asks for no new entries at all.
    command.add_option("--new", options.review.newPerDay,
                       "At most N entries never answered a day (default 20)")
        ->check(CLI::NonNegativeNumber)
        ->type_name("N");
    command.callback([&] {
        // Comes before the assignment to `chosen`: if the environment holds a wrong value, the
        // exception leaves no verb to run.
        completeReviewScope(command, options.review.scope);
        chosen = [&](const VerbContext& context) {
            return reviewVerb(context, options.review, [&](const ReviewChoice& choice) {
                // The review goes in the fourth argument; the nullopt before it stands where the
                // test verb passes its choice.
                return runInteractiveProgram(context.codePage, std::nullopt,
                                             context.namedEncoding, choice);
            });
        };
    });
}

void bindDue(CLI::App& command, VerbOptions& options, VerbRun& chosen) {
    addReviewScope(command, options.due.scope);
    command.add_flag("--entries", options.due.entries,
                     "Each entry of NAME: number, question, state, due day, stability, "
                     "difficulty, reviews, lapses");
    command.add_flag("--tsv", options.due.tsv,
                     "One table with a header row: the files, or with --entries the entries");
    command.callback([&] {
        // Checks the environment and sets the time even when the output is plain, as the verb's
        // result depends on both.
        completeReviewScope(command, options.due.scope);
        chosen = [&](const VerbContext& context) { return dueVerb(context, options.due); };
    });
}

void bindStats(CLI::App& command, VerbOptions& options, VerbRun& chosen) {
    addReviewScope(command, options.stats);
    command.callback([&] {
        completeReviewScope(command, options.stats);
        chosen = [&](const VerbContext& context) { return statsVerb(context, options.stats); };
    });
}

// A plain function pointer lets the table be constexpr. A new verb needs a bind function and a row
// in `verbs`; the loop in commandLineStatus does the rest.
struct Verb {
    const char* name;
    const char* summary;
    void (*bind)(CLI::App& command, VerbOptions& options, VerbRun& chosen);
};

// In the order `wordlark --help` lists them.
constexpr Verb verbs[] = {
    {"list", "One line per test file in the chooser's order: name, entry count, title",
     bindList},
    {"history", "The tests taken, newest first; with NAME, that file's tests and its entries",
     bindHistory},
    {"missed", "The entries of NAME missed in its last test: number, question, answer",
     bindMissed},
    {"test", "Start the program in Run Test on NAME; its final percentage goes to stdout",
     bindTest},
    {"import",
     "A new test file from CSV, tab-separated text, Anki's or Quizlet's text, or an Anki package",
     bindImport},
    {"export",
     "A test file for Anki (its Notes in Plain Text, or an .apkg package), a spreadsheet or "
     "any tab-separated tool",
     bindExport},
    {"reverse", "A copy of a test file with question and answer swapped", bindReverse},
    {"edit", "A test file in $VISUAL or $EDITOR (else vi) as numbered tab-separated text",
     bindEdit},
    {"convert", "NAME rewritten in UTF-8 or in another code page (--to), every character kept",
     bindConvert},
    {"review", "Ask the entries due today, then new ones, scheduled from the history (FSRS)",
     bindReview},
    {"due", "Per file the entries due, new and learned, and those due in the next 7 days",
     bindDue},
    {"stats", "The next 30 days' due entries and the last 12 weeks' retention as a picture",
     bindStats},
};

// The whole command line but the end of standard output; the verb writes to `out`.
int commandLineStatus(int argc, char** argv, const WindowStart& startWindow, std::ostream& out) {
    CLI::App app{"Wordlark: learn questions and answers by heart. Without a verb it starts the "
                 "program on the terminal, or in a window with --window; see wordlark(1).",
                 "wordlark"};
    // CLI11 reports --version, like --help, by throwing out of the parse, so the version is shown
    // in the catch below and no verb runs.
    app.set_version_flag("--version", version);
    // Options of the whole line may also follow the verb, as in `wordlark list -C DIR`.
    app.fallthrough();
    CommonOptions options;
    addCommonOptions(app, options);
    InteractiveOptions interactive;
    addInteractiveOptions(app, interactive);
    // Both are filled through references during the parse and used by the verb at the end, so they
    // belong in this scope and not in the loop.
    VerbOptions verbOptions;
    VerbRun chosen;
    for (const Verb& verb : verbs) {
        verb.bind(*app.add_subcommand(verb.name, verb.summary), verbOptions, chosen);
    }
    // No verb is fine and means the interactive program; two verbs on one line are wrong usage, so
    // `chosen` is set at most once.
    app.require_subcommand(0, 1);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version end well; every other parse error is wrong usage.
        return app.exit(error) == 0 ? exitDone : exitUsage;
    }
    // The order is the line, then the environment, then 437, with an empty variable treated as
    // unset. If the line names a page, a wrong one in the variable goes unnoticed.
    const char* fromEnvironment = std::getenv(codePageVariable);
    const bool fromLine = app.count("--codepage") > 0;
    const std::string codePageText = fromLine ? options.codePage
                                     : fromEnvironment != nullptr && *fromEnvironment != '\0'
                                         ? fromEnvironment
                                         : "437";
    const std::optional<TextEncoding> chosenEncoding = encodingNamed(codePageText);
    if (!chosenEncoding) {
        // The line's value was checked by the parse: this one is the environment's.
        reportProblem(std::cerr, codePageVariable, std::nullopt, notACodePage(codePageText));
        return exitUsage;
    }
    // Only known after the parse, since common parsing lets --window stand before or after a verb.
    // --scale needs no test of its own, as it cannot be given without --window.
    if (chosen && interactive.window) {
        std::cerr << "wordlark: --window is for the program itself, not for a verb\n";
        return exitUsage;
    }
    // Has to come before anything opens a file, because relative names are resolved against the
    // new directory from here on.
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) {
        reportProblem(std::cerr, options.directory, std::nullopt, std::strerror(errno));
        return exitFailed;
    }
    // Files without the byte order mark are read in the page; under UTF-8, in the PC's own.
    const CodePage& codePage =
        chosenEncoding->isUtf8() ? codePage437() : *chosenEncoding->codePage();
    // Set only when someone named an encoding, so that the default can be told from a choice. With
    // nothing given, the page is 437 and this is empty; --codepage 437 gives the same page but
    // fills this; --codepage utf-8 gives page 437 for reading and UTF-8 here. The import verb's
    // help promises different results for the first two.
    const std::optional<TextEncoding> namedEncoding =
        fromLine || (fromEnvironment != nullptr && *fromEnvironment != '\0')
            ? chosenEncoding
            : std::nullopt;
    // The interactive program returns its status directly and does not use `out`.
    if (!chosen) {
        return interactive.window
                   ? startWindow(WindowRequest{codePage, interactive.scale, namedEncoding})
                   : runInteractiveProgram(codePage, std::nullopt, namedEncoding);
    }
    // A verb past a file size limit fails as on a full disk, as the program itself does.
    prepareRun();
    // The context holds the streams the verb works with. Its `out` is the caller's buffered
    // stream, so a write error may show only when runCommandLine closes it.
    const VerbContext context{codePage, std::cin, out, std::cerr, namedEncoding};
    return runReportingFailures(context, [&] { return chosen(context); });
}

}  // namespace

// Gives the process's exit status. An exception that gets past commandLineStatus is reported and
// leaves the status at exitFailed, its starting value, so standard output is still closed in that
// case.
int runCommandLine(int argc, char** argv, const WindowStart& startWindow) {
    StandardOutputBuffer output;
    std::ostream out(&output);
    int status = exitFailed;
    try {
        status = commandLineStatus(argc, argv, startWindow, out);
    } catch (...) {
        reportFailure(std::cerr, std::current_exception());
    }
    // Closing comes last because text may still sit in the buffer, and a full disk may show only
    // now. Such an error turns exitDone into exitFailed, while a status that already tells of a
    // problem, such as exitUsage, is kept.
    if (const std::optional<int> error = closeStandardOutput(output)) {
        reportProblem(std::cerr, "standard output", std::nullopt, std::strerror(*error));
        return status == exitDone ? exitFailed : status;
    }
    return status;
}

}  // namespace wordlark
