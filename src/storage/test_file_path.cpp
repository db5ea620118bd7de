#include "storage/test_file_path.hpp"

#include "storage/file_names.hpp"

namespace wordlark {

std::filesystem::path testFilePath(std::string_view name) {
    return std::filesystem::current_path() / resolveFileName(name).name;
}

}  // namespace wordlark
