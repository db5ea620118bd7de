/*
 * Prints what is due for review in the test files of a scope. The usual output is a table with a
 * row for each file, followed in plain form by a second table of the coming days; with the entries
 * option it is instead a table with a row for each entry of a single file. The schedules are
 * gathered once, before a table is begun, and the writers only look them up, though the entry
 * table reads the test file again for numbers and questions.
 */
#include "commands/verbs/verbs.hpp"

#include <array>
#include <cstdio>
#include <string>

#include "commands/verbs/reviewed_files.hpp"
#include "commands/verbs/table_output.hpp"
#include "files/text_file.hpp"
#include "history/past_tests.hpp"
#include "review/review_day.hpp"
#include "text/locale_text.hpp"

namespace wordlark {

namespace {

constexpr int daysAhead = 7;

std::string fourDecimals(double value) {
    std::array<char, 32> text{};
    // Gives 2.5 as "2.5000". The size passed bounds the write: a longer text is cut to 31
    // characters and still ends in a null.
    std::snprintf(text.data(), text.size(), "%.4f", value);
    return text.data();
}

void writeFiles(const VerbContext& context, TableForm form, const ReviewedFiles& reviewed) {
    TableOutput table(context.out, form, {"file", "due", "new", "learned", "entries"});
    for (const ReviewedFile& file : reviewed.files()) {
        table.row({visibleFileName(file.name),
                   std::to_string(reviewed.dueBy(file, reviewed.today())),
                   std::to_string(reviewed.newIn(file)), std::to_string(reviewed.learnedIn(file)),
                   std::to_string(file.entries.size())});
    }
}

void writeDaysAhead(const VerbContext& context, const ReviewedFiles& reviewed) {
    TableOutput table(context.out, TableForm::plain, {});
    // Starts at tomorrow, as the "due" column of the file table is already asked up to today. When
    // today is day 100, the rows are days 101 to 107.
    for (int day = reviewed.today() + 1; day <= reviewed.today() + daysAhead; ++day) {
        table.row({reviewDayText(day), std::to_string(reviewed.dueOn(day))});
    }
}

void writeEntries(const VerbContext& context, TableForm form, const ReviewedFiles& reviewed) {
    // dueVerb comes here only with one name in the scope; front() needs the list to hold a file.
    const ReviewedFile& reviewedFile = reviewed.files().front();
    TableOutput table(context.out, form,
                      {"number", "question", "state", "due", "stability", "difficulty",
                       "reviews", "lapses"});
    TextReader file(reviewedFile.name);
    forEachFileEntry(context.codePage, file, [&](const FileEntry& entry) {
        // The place found in this reading indexes the entries gathered earlier, so both readings
        // have to count the entries alike.
        const EntrySchedule& schedule = reviewed.schedule(reviewedFile.entries[entry.place]);
        // A new entry leaves its due day, stability and difficulty empty, but the cells stay so
        // that each row keeps its eight columns.
        const bool fresh = schedule.isNew();
        table.row({entry.number, entry.question, fresh ? "new" : "review",
                   fresh ? "" : reviewDayText(schedule.dueDay),
                   fresh ? "" : fourDecimals(schedule.memory.stability),
                   fresh ? "" : fourDecimals(schedule.memory.difficulty),
                   std::to_string(schedule.reviews), std::to_string(schedule.lapses)});
    });
}

}  // namespace

int dueVerb(const VerbContext& context, const DueOptions& options) {
    // Tested before the schedules are gathered, so a usage mistake costs no reading.
    if (options.entries && options.scope.names.size() != 1) {
        reportProblem(context.err, {}, std::nullopt, "--entries takes one test file");
        return exitUsage;
    }
    const ReviewedFiles reviewed(context, options.scope);
    const TableForm form = options.tsv ? TableForm::tsv : TableForm::plain;
    if (options.entries) {
        writeEntries(context, form, reviewed);
        return exitDone;
    }
    writeFiles(context, form, reviewed);
    // One table is what a spreadsheet takes: as TSV, the files only.
    if (form == TableForm::plain) {
        context.out << '\n';
        writeDaysAhead(context, reviewed);
    }
    return exitDone;
}

}  // namespace wordlark
