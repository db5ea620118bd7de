/*
 * Joins the current directory to the resolved name; a failed directory lookup gives an empty path,
 * not an exception.
 */
#include "storage/test_file_path.hpp"

#include "storage/file_names.hpp"

namespace wordlark {

std::filesystem::path testFilePath(std::string_view name) {
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::current_path(error);
    return directory / resolveFileName(name).name;
}

}  // namespace wordlark
