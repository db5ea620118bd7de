/*
 * Loads one font for each list of candidate files and answers a request for a glyph from the first
 * font that has it. The order of the lists thus decides which font's drawing is seen.
 */
#include "window/glyph_source.hpp"

#include <string>

namespace wordlark {

std::optional<GlyphBits> GlyphSource::glyph(char32_t codePoint) const {
    for (const auto& font : fonts_) {
        if (auto bits = font.glyph(codePoint)) {
            return bits;
        }
    }
    return std::nullopt;
}

FontCandidates debianFontCandidates() {
    const std::filesystem::path consoleFonts = "/usr/share/consolefonts";
    // Uni2-VGA16 holds the most of the DOS code pages' letters and lines of all the VGA fonts;
    // Uni1 and Fixed16 stand in for it.
    return {
        {consoleFonts / "Uni2-VGA16.psf.gz", consoleFonts / "Uni1-VGA16.psf.gz",
         consoleFonts / "Uni2-Fixed16.psf.gz"},
        {"/usr/share/unifont/unifont.hex", consoleFonts / "Unifont-APL8x16.psf.gz"},
    };
}

GlyphSource loadGlyphSource(const FontCandidates& candidates) {
    std::vector<ConsoleFont> fonts;
    std::vector<std::filesystem::path> tried;
    for (const auto& files : candidates) {
        std::string reasons;
        bool loaded = false;
        for (const auto& file : files) {
            // Recorded before the attempt, so the exception's paths include the files that failed.
            tried.push_back(file);
            try {
                fonts.push_back(ConsoleFont::fromFile(file));
                loaded = true;
                // The remaining files are only substitutes; loading them too would add fonts to
                // the chain.
                break;
            } catch (const FontError& error) {
                reasons += std::string("\n  ") + error.what();
            }
        }
        if (!loaded) {
            // A single font without a usable file fails the whole load, even if others were
            // loaded.
            throw FontsMissing("no usable console font among:" + reasons, tried);
        }
    }
    return GlyphSource(std::move(fonts));
}

}  // namespace wordlark
