#pragma once
// Locales that Debian ships only as sources (KOI8-R, ISO-8859-2), compiled by localedef into a
// directory of the test's own, to be found through LOCPATH.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace wordlark::testing {

// Compiles SOURCE.CHARSET (the locale's name) into `directory`. Returns why it could not, or ""
// when it could; a test skips on the reason.
inline std::string compileLocale(const std::filesystem::path& directory, const std::string& source,
                                 const std::string& charset) {
    namespace fs = std::filesystem;
    const fs::path sources = "/usr/share/i18n";
    if (!fs::exists(sources / "locales" / source) ||
        !fs::exists(sources / "charmaps" / (charset + ".gz"))) {
        return "the locale sources for " + source + "." + charset +
               " are missing (Debian package \"locales\")";
    }
    const std::string name = source + "." + charset;
    const std::string command = "localedef -c -f " + charset + " -i " + source + " " +
                                (directory / name).string() + " >/dev/null 2>&1";
    std::system(command.c_str());  // warnings about the sources give a non-zero status
    if (!fs::exists(directory / name / "LC_CTYPE")) {
        return "localedef could not compile " + name;
    }
    return {};
}

}  // namespace wordlark::testing
