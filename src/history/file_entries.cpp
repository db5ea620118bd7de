/*
 * Reads a test file line by line into entries, leaving out header lines and adding the number and
 * question in UTF-8.
 */
#include "history/file_entries.hpp"

#include "text/code_page.hpp"
#include "files/text_file.hpp"

namespace wordlark {

std::vector<FileEntry> fileEntriesOf(const CodePage& codePage, std::string_view testFileName) {
    TextReader file(testFileName);
    std::vector<FileEntry> entries;
    while (!file.atEnd()) {
        const std::string line = file.readLine();
        if (isHeaderLine(line)) {
            continue;
        }
        TestEntry entry = parseEntry(line);
        std::string number = utf8Of(codePage, entry.number);
        std::string question = utf8Of(codePage, entry.question);
        // Header lines do not count: the first entry gets place 0 even after several of them.
        entries.push_back(
            {entries.size(), std::move(entry), std::move(number), std::move(question)});
    }
    return entries;
}

}  // namespace wordlark
