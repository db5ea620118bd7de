#pragma once
// The tables that verbs write on standard output: a row a line, its fields separated by tabs.
// Plain, as people read them and scripts take them apart; as TSV (--tsv), for a spreadsheet or a
// tool that takes the first line for the names of its columns: a header row, and each field as
// the tab-separated export writes it, so that no text can part a field or a row.

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

namespace wordlark {

enum class TableForm { plain, tsv };

class TableOutput {
public:
    // As TSV, the header row is written at once.
    TableOutput(std::ostream& out, TableForm form, std::initializer_list<std::string_view> columns);

    // Plain, each field as it is; as TSV, each field as the tab-separated export writes it.
    void row(std::initializer_list<std::string_view> fields);

private:
    std::ostream& out_;
    TableForm form_;
    std::string line_;  // reused for every row
};

}  // namespace wordlark
