#pragma once
// What can stand at a path that the program keeps a file of its own at: that file, the user's
// link to it, or something planted there. Everything is made inside the test's own directories:
// the device is one made with mknod(2) there, never a system path.

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "support/working_directory.hpp"

namespace wordlark::testing {

enum class Planted { regularFile, linkToOwnFile, fifo, directory, characterDevice, danglingLink };

struct PlantedKind {
    const char* label;
    Planted planted;
    bool usable;  // a regular file of the user's, the program's to use
};

inline void PrintTo(const PlantedKind& kind, std::ostream* out) { *out << kind.label; }

inline constexpr PlantedKind plantedKinds[] = {
    {"regular_file", Planted::regularFile, true},
    {"link_to_own_file", Planted::linkToOwnFile, true},
    {"fifo", Planted::fifo, false},
    {"directory", Planted::directory, false},
    {"character_device", Planted::characterDevice, false},
    {"dangling_link", Planted::danglingLink, false},
};

// Where a link of the kind points: `path`'s name with ".target", beside it in `elsewhere`.
inline std::filesystem::path linkTargetOf(const std::filesystem::path& path,
                                          const std::filesystem::path& elsewhere) {
    return elsewhere / (path.filename().string() + ".target");
}

// Makes the kind at `path`; a file that is one holds `bytes`. False when it cannot be made here:
// a device needs the privilege to make one.
inline bool plant(Planted planted, const std::filesystem::path& path,
                  const std::filesystem::path& elsewhere, std::string_view bytes) {
    const std::filesystem::path target = linkTargetOf(path, elsewhere);
    switch (planted) {
    case Planted::regularFile: writeFile(path.string(), bytes); return true;
    case Planted::linkToOwnFile:
        writeFile(target.string(), bytes);
        std::filesystem::create_symlink(target, path);
        return true;
    case Planted::fifo: return mkfifo(path.c_str(), 0600) == 0;
    case Planted::directory: return std::filesystem::create_directory(path);
    // The numbers of /dev/null: writing to it would lose the text without a word.
    case Planted::characterDevice: return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    case Planted::danglingLink: std::filesystem::create_symlink(target, path); return true;
    }
    return false;
}

}  // namespace wordlark::testing
