#include "commands/verbs/stored_test_file.hpp"

#include "storage/file_names.hpp"
#include "storage/text_file.hpp"
#include "storage/tst_format.hpp"

namespace wordlark {

std::string StoredTestFile::title() const {
    return headerLine ? titleOf(*headerLine) : std::string();
}

StoredTestFile readStoredTestFile(std::string_view name) {
    TextReader reader(name);
    StoredTestFile file;
    file.name = resolveFileName(name).name;
    bool first = true;
    while (!reader.atEnd()) {
        std::string line = reader.readLine();
        if (!isHeaderLine(line)) {
            file.entryLines.push_back(std::move(line));
        } else if (first) {
            file.headerLine = std::move(line);
        }
        first = false;
    }
    return file;
}

std::string testFileBytes(const std::optional<std::string>& headerLine,
                          const std::vector<std::string>& entryLines) {
    std::string bytes = headerLine.value_or("");
    for (std::size_t i = 0; i < entryLines.size(); ++i) {
        if (i > 0 || headerLine) {
            bytes += "\r\n";
        }
        bytes += entryLines[i];
    }
    return bytes;
}

}  // namespace wordlark
