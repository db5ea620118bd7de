#include "terminal/locale_glyphs.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "text/iconv_converter.hpp"
#include "terminal/glyph_fallback.hpp"
#include "text/thread_locale.hpp"

namespace wordlark {

namespace {

// The code page 437 byte showing `glyph`, pictures of 1-31 and 127 included.
std::optional<std::uint8_t> pcByteShowing(char32_t glyph) {
    const auto& glyphs = codePage437().glyphs;
    const auto found = std::find(glyphs.begin(), glyphs.end(), glyph);
    if (found == glyphs.end()) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(found - glyphs.begin());
}

class AsciiLookAlikes {
public:
    // Under C.UTF-8, whose transliteration drops accents (ż as "z"), so that the look-alikes
    // do not depend on the user's locale.
    AsciiLookAlikes() : converter_(IconvConverter::open("ASCII//TRANSLIT", nativeUtf32Name())) {}

    LocaleGlyph of(char32_t glyph) {
        if (const auto pcByte = pcByteShowing(glyph)) {
            const FallbackGlyph fallback = fallbackGlyph(*pcByte);
            return {fallback.lineDrawing, std::string(1, fallback.ascii)};
        }
        return {0, std::string(1, transliterated(glyph))};
    }

private:
    // One column on the screen takes one character: longer spellings ("AE") do not fit.
    char transliterated(char32_t glyph) {
        if (!converter_) {
            return '?';
        }
        const ThreadLocaleScope unicode(unicodeCLocale());
        const auto spelled = converter_->convert(nativeUtf32(glyph));
        return spelled && spelled->size() == 1 ? spelled->front() : '?';
    }

    std::optional<IconvConverter> converter_;
};

}  // namespace

LocaleGlyphTable localeGlyphs(const CodePage& page, std::string_view codeset) {
    auto toLocale = IconvConverter::open(std::string(codeset), nativeUtf32Name());
    AsciiLookAlikes lookAlikes;
    LocaleGlyphTable table;
    for (unsigned byte = 0; byte < table.size(); ++byte) {
        const char32_t glyph = glyphOf(page, static_cast<std::uint8_t>(byte));
        auto inLocale = toLocale ? toLocale->convert(nativeUtf32(glyph)) : std::nullopt;
        table[byte] = inLocale ? LocaleGlyph{0, std::move(*inLocale)} : lookAlikes.of(glyph);
    }
    return table;
}

}  // namespace wordlark
