#include "files/file_names.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "text/text_rules.hpp"

namespace wordlark {

std::optional<std::string_view> acceptedFileName(std::string_view name) {
    const std::string_view accepted = withoutTrailingBlanks(name);
    if (accepted.empty() || accepted == "." || accepted == ".." ||
        accepted.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
        return std::nullopt;
    }
    return accepted;
}

namespace {

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && lowerAsciiLetters(a) == lowerAsciiLetters(b);
}

// The first in byte order of the directory entries whose names equal the name ignoring case.
std::optional<std::string> caseVariantOf(std::string_view name) {
    DIR* directory = opendir(".");
    if (directory == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> found;
    while (const dirent* entry = readdir(directory)) {
        const std::string_view candidate = entry->d_name;
        if (sameNameIgnoringCase(candidate, name) && (!found || candidate < *found)) {
            found = std::string(candidate);
        }
    }
    closedir(directory);
    return found;
}

std::optional<std::string> existingFileName(const std::string& name) {
    struct stat status {};
    if (lstat(name.c_str(), &status) == 0) {
        return name;
    }
    // Any other refusal (a name too long, a directory that may not be searched) is left to the
    // operation on the file, which reports it.
    if (errno != ENOENT) {
        return std::nullopt;
    }
    return caseVariantOf(name);
}

}  // namespace

std::optional<std::string> existingEntryName(std::string_view name) {
    ResolvedName resolved = resolveFileName(name);
    struct stat status {};
    if (resolved.failure || lstat(resolved.name.c_str(), &status) != 0 ||
        S_ISDIR(status.st_mode)) {
        return std::nullopt;
    }
    return std::move(resolved.name);
}

ResolvedName resolveFileName(std::string_view name) {
    const std::optional<std::string_view> accepted = acceptedFileName(name);
    if (!accepted) {
        return {{}, Failure::badFileName};
    }
    std::string given(*accepted);
    std::optional<std::string> existing = existingFileName(given);
    return {existing ? std::move(*existing) : std::move(given), std::nullopt};
}

}  // namespace wordlark
