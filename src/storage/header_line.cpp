#include "storage/header_line.hpp"

#include <optional>

#include "storage/text_file.hpp"

namespace wordlark {

std::string headerLineOf(std::string_view fileName) {
    std::optional<TextReader> file;
    try {
        file.emplace(fileName);
    } catch (const StorageError&) {
        return {};
    }
    return file->atEnd() ? std::string() : file->readLine();
}

}  // namespace wordlark
