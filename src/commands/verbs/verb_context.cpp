#include "commands/verbs/verb_context.hpp"

namespace wordlark {

void reportProblem(std::ostream& err, std::string_view file, std::optional<int> line,
                   std::string_view what) {
    err << "wordlark: ";
    if (!file.empty()) {
        err << file << ':';
        if (line) {
            err << *line << ':';
        }
        err << ' ';
    }
    err << what << '\n';
}

}  // namespace wordlark
