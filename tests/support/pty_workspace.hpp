#pragma once
// A fresh working directory for one run of the program on a terminal, removed afterwards.

#include <filesystem>

namespace wordlark::testing {

class ScratchDirectory {
public:
    // Holds a copy of the files in `seed` when that directory exists.
    explicit ScratchDirectory(const std::filesystem::path& seed = {});
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace wordlark::testing
