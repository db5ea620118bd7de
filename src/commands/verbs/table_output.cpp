#include "commands/verbs/table_output.hpp"

#include "decks/deck_writer.hpp"

namespace wordlark {

TableOutput::TableOutput(std::ostream& out, TableForm form,
                         std::initializer_list<std::string_view> columns)
    : out_(out), form_(form) {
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
            blankedFields_ += appendTabSeparatedField(line_, field, first) ? 1 : 0;
        } else {
            line_ += field;
        }
        first = false;
    }
    line_ += '\n';
    out_ << line_;
}

std::string blankedTextsWarning(int texts) {
    return "warning: " + std::to_string(texts) +
           " text(s) held tabs or line breaks, written as blanks";
}

}  // namespace wordlark
