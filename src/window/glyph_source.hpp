#pragma once
// Where the window finds the picture of a character: a VGA-style console font first, for the
// look of the PC's own character generator, then GNU Unifont for every glyph the VGA font lacks.

#include <filesystem>
#include <optional>
#include <vector>

#include "window/console_font.hpp"

namespace wordlark {

class GlyphSource {
public:
    // The fonts in the order they are asked.
    explicit GlyphSource(std::vector<ConsoleFont> fonts) : fonts_(std::move(fonts)) {}

    std::optional<GlyphBits> glyph(char32_t codePoint) const;

private:
    std::vector<ConsoleFont> fonts_;
};

// For each font of the chain, the files that may hold it, the preferred first.
using FontCandidates = std::vector<std::vector<std::filesystem::path>>;

// Debian's files: console-setup-linux's VGA fonts, then Unifont (unifont or psf-unifont).
FontCandidates debianFontCandidates();

// No file of a font in the chain could be loaded; what() names every file tried and why.
class FontsMissing : public FontError {
public:
    FontsMissing(const std::string& message, std::vector<std::filesystem::path> tried)
        : FontError(message), tried_(std::move(tried)) {}
    const std::vector<std::filesystem::path>& triedPaths() const { return tried_; }

private:
    std::vector<std::filesystem::path> tried_;
};

// Loads the first readable file of each font of the chain; throws FontsMissing when a font has
// none.
GlyphSource loadGlyphSource(const FontCandidates& candidates = debianFontCandidates());

}  // namespace wordlark
