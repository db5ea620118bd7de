/*
 * Makes a uniquely named directory under the system's temporary one, optionally filled from a
 * seed, and deletes it with the object.
 */
#include "support/pty_workspace.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace wordlark::testing {

ScratchDirectory::ScratchDirectory(const std::filesystem::path& seed) {
    std::string pattern = (std::filesystem::temp_directory_path() / "wordlark-XXXXXX").string();
    // mkdtemp writes the chosen name into pattern itself.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    path_ = pattern;
    std::error_code missing;
    if (!seed.empty() && std::filesystem::is_directory(seed, missing)) {
        std::filesystem::copy(seed, path_, std::filesystem::copy_options::recursive);
    }
}

ScratchDirectory::~ScratchDirectory() {
    // With an error code, a failed removal does not throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace wordlark::testing
