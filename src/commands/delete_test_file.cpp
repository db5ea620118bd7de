#include "commands/menu_commands.hpp"

#include <string>

#include "text/locale_text.hpp"
#include "files/text_file.hpp"
#include "text/text_rules.hpp"
#include "ui/file_chooser.hpp"
#include "ui/notice.hpp"

namespace wordlark {

void deleteTestFile(Session& session) {
    session.backdrop.show(session.console);
    if (showedReadOnlyDirectoryNotice(session.console)) {
        return;
    }
    const std::string name = chooseTestFile(session.console, session.backdrop, session.scratch);
    if (name.empty()) {
        return;
    }
    // A file that is gone or may not be removed is reported; the program goes on.
    if (const auto failure = tryDeleteFile(name)) {
        const std::string shownName =
            shownFileName(session.console.codePage(), withoutTrailingBlanks(name));
        showNotice(session.console, shownName +
                                        " was not deleted: " + std::string(failureText(*failure)) +
                                        ".");
    }
}

}  // namespace wordlark
