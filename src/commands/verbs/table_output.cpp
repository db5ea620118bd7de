/*
 * Builds each row whole in one reused string before writing it to the stream; the header row of a
 * TSV table takes the same path as the data.
 */
#include "commands/verbs/table_output.hpp"

#include "decks/deck_writer.hpp"

namespace wordlark {

TableOutput::TableOutput(std::ostream& out, TableForm form,
                         std::initializer_list<std::string_view> columns)
    : out_(out), form_(form) {
    // row() needs the stream, the form and the line buffer, all initialized before this body runs.
    if (form_ == TableForm::tsv) {
        row(columns);
    }
}

void TableOutput::row(std::initializer_list<std::string_view> fields) {
    line_.clear();
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first) {
            line_ += '\t';
        }
        if (form_ == TableForm::tsv) {
            appendTabSeparatedField(line_, field, first);
        } else {
            line_ += field;
        }
        first = false;
    }
    line_ += '\n';
    out_ << line_;
}

}  // namespace wordlark
