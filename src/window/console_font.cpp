/*
 * Turns font files into glyphs that can be looked up by code point. fromFile reads and
 * uncompresses the whole file, picks the parser from its first bytes and refuses an empty result.
 * A PSF font is unpacked at once into a map of bitmaps; a .hex font keeps its text and a sorted
 * list of places in it, and a glyph is decoded when asked for. loadGlyphSource builds the chain
 * that GlyphSource asks in order, trying the candidates of a font until one loads. Failures travel
 * as FontError, which is what lets the next candidate be tried.
 */
#include "window/console_font.hpp"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <zlib.h>

#include "window/utf8_reader.hpp"

namespace wordlark {

namespace {

// The largest file a font is read from: Unifont's .hex is a few megabytes, and a hostile gzip
// must not fill the memory.
constexpr std::size_t maximumFontFileSize = 64u << 20;

// fromFile also tests both magics: a file that opens with neither is read as .hex text.
constexpr std::uint8_t psf1Magic[] = {0x36, 0x04};
constexpr std::uint8_t psf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint8_t psf1Has512Glyphs = 0x01;
constexpr std::uint8_t psf1HasTable = 0x02;
// Either table flag is enough for fromPsf, which walks the same table in both cases and skips the
// sequences.
constexpr std::uint8_t psf1HasSequences = 0x04;
constexpr std::uint32_t psf2HasTable = 0x01;
// The last field read starts at byte 28, so 32 bytes must be there before any field is. A header
// may declare itself longer, and the glyphs then start after that length.
constexpr std::size_t psf2HeaderSize = 32;

// The sizes are compared first, so a file shorter than the prefix is not read past its end.
bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Put together byte by byte, so the host's byte order and alignment do not matter: 10 00 00 00
// gives 16. The caller must have checked that four bytes lie at the offset.
std::uint32_t littleEndian32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) |
           static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// There is no bounds check here: the index must be below the count that glyphBitmaps was given.
// Glyph 2 is bytes 32 to 47.
GlyphBits glyphAt(std::span<const std::uint8_t> bitmaps, std::size_t index) {
    GlyphBits bits{};
    std::copy_n(bitmaps.begin() + static_cast<std::ptrdiff_t>(index * glyphHeight), glyphHeight,
                bits.begin());
    return bits;
}

void requireGlyphBox(std::uint64_t width, std::uint64_t height) {
    if (width != glyphWidth || height != glyphHeight) {
        throw FontError("font has " + std::to_string(width) + "x" + std::to_string(height) +
                        " glyphs, not 8x16");
    }
}

// The glyph bitmaps of a PSF file, checked to lie inside it.
std::span<const std::uint8_t> glyphBitmaps(std::span<const std::uint8_t> bytes,
                                           std::uint64_t offset, std::uint64_t count) {
    const std::uint64_t size = count * glyphHeight;  // count < 2^32: no overflow
    // The needed size is compared with what is left after the offset, and the first test keeps
    // that subtraction from wrapping. With 256 glyphs at offset 4, a file of 4100 bytes has just
    // the 4096 it needs.
    if (offset > bytes.size() || bytes.size() - offset < size) {
        throw FontError("font file truncated in its glyphs");
    }
    return bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
}

}  // namespace

void ConsoleFont::add(char32_t codePoint, const GlyphBits& bits) {
    // The first glyph that claims a code point is the font's own; later ones are variants.
    glyphs_.emplace(codePoint, bits);
}

std::optional<Glyph> ConsoleFont::glyph(char32_t codePoint) const {
    const auto found = glyphs_.find(codePoint);
    if (found == glyphs_.end()) {
        // A PSF font has no .hex lines, so this search then ends in none as well.
        return hexGlyph(codePoint);
    }
    return Glyph(found->second);
}

std::optional<MarkGlyph> ConsoleFont::markGlyph(char32_t codePoint) const {
    auto shown = glyph(codePoint);
    if (!shown) {
        return std::nullopt;
    }
    const auto placed = markOffsets_.find(codePoint);
    // The table is tested for an entry, not for a value, because an offset of 0 is a real place.
    const int offset = placed != markOffsets_.end() ? placed->second : -shown->width;
    return MarkGlyph{*shown, offset};
}

// In both versions the Unicode table follows the bitmaps and carries no glyph numbers: the nth
// list belongs to the nth glyph. The lists must therefore be read in step with the index, down to
// each terminator, even where a list adds nothing.
ConsoleFont ConsoleFont::fromPsf(std::span<const std::uint8_t> bytes) {
    ConsoleFont font;
    if (startsWith(bytes, psf1Magic)) {
        if (bytes.size() < 4) {
            throw FontError("PSF1 font truncated in its header");
        }
        const std::uint8_t mode = bytes[2];
        // A PSF1 header states just the height, so the width passed is the one required.
        requireGlyphBox(glyphWidth, bytes[3]);
        if ((mode & (psf1HasTable | psf1HasSequences)) == 0) {
            throw FontError("PSF1 font has no Unicode table");
        }
        const std::size_t count = (mode & psf1Has512Glyphs) != 0 ? 512 : 256;
        const auto bitmaps = glyphBitmaps(bytes, 4, count);
        auto table = bytes.subspan(4 + bitmaps.size());
        for (std::size_t index = 0; index < count; ++index) {
            // Starts afresh for each glyph, so that one glyph's sequences do not hide the code
            // points of the next.
            bool inSequence = false;
            for (;;) {
                if (table.size() < 2) {
                    throw FontError("PSF1 font truncated in its Unicode table");
                }
                // Entries are little-endian pairs: 41 00 is U+0041. 0xFFFF closes the glyph's
                // list.
                const auto value = static_cast<char32_t>(table[0] | table[1] << 8);
                table = table.subspan(2);
                if (value == 0xFFFF) {
                    break;
                }
                // Sequences (a letter and its combining marks) cannot show in one cell.
                inSequence = inSequence || value == 0xFFFE;
                // Once a 0xFFFE is met the flag holds until the terminator; the code points listed
                // before it have been added already.
                if (!inSequence) {
                    font.add(value, glyphAt(bitmaps, index));
                }
            }
        }
        return font;
    }
    if (startsWith(bytes, psf2Magic)) {
        if (bytes.size() < psf2HeaderSize) {
            throw FontError("PSF2 font truncated in its header");
        }
        const std::uint32_t headerSize = littleEndian32(bytes, 8);
        const std::uint32_t flags = littleEndian32(bytes, 12);
        const std::uint32_t count = littleEndian32(bytes, 16);
        const std::uint32_t bytesPerGlyph = littleEndian32(bytes, 20);
        // The height is stored before the width, hence the offsets in falling order.
        requireGlyphBox(littleEndian32(bytes, 28), littleEndian32(bytes, 24));
        // glyphAt steps 16 bytes a glyph, so another glyph size would misplace all but the first.
        // A header length under 32 would take header fields for bitmaps.
        if (bytesPerGlyph != glyphHeight || headerSize < psf2HeaderSize) {
            throw FontError("PSF2 font header is inconsistent");
        }
        if ((flags & psf2HasTable) == 0) {
            throw FontError("PSF2 font has no Unicode table");
        }
        const auto bitmaps = glyphBitmaps(bytes, headerSize, count);
        Utf8Reader table(bytes.subspan(headerSize + bitmaps.size()));
        for (std::size_t index = 0; index < count; ++index) {
            bool inSequence = false;
            for (;;) {
                const auto entry = table.next();
                if (entry.kind == Utf8Reader::Kind::end) {
                    throw FontError("PSF2 font truncated in its Unicode table");
                }
                // 0xFF and 0xFE do not occur in UTF-8, so the reader hands them over as bare
                // bytes. The kind has to be tested too: the character U+00FF is stored as C3 BF
                // and arrives as a code point of the same value.
                if (entry.kind == Utf8Reader::Kind::byte && entry.value == 0xFF) {
                    break;
                }
                inSequence = inSequence || (entry.kind == Utf8Reader::Kind::byte &&
                                            entry.value == 0xFE);
                // Other stray bytes are neither separators nor characters and are passed over.
                if (!inSequence && entry.kind == Utf8Reader::Kind::codePoint) {
                    font.add(entry.value, glyphAt(bitmaps, index));
                }
            }
        }
        return font;
    }
    throw FontError("not a PSF font");
}

namespace {

// The hex digits of one row, `digits` of them, as a row of a Glyph; none when one is not hex.
std::optional<std::uint16_t> hexRow(std::string_view digits) {
    std::uint16_t row = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), row, 16);
    // from_chars stops quietly at the first character that is not a digit, so "1G" would pass as 1
    // without the test of the end. Four digits at most fit the row.
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return row;
}

// "XXXX:offset" lines; a line that is not one is left out.
std::unordered_map<char32_t, int> markOffsetsOf(std::string_view text) {
    std::unordered_map<char32_t, int> offsets;
    while (!text.empty()) {
        const auto lineEnd = text.find('\n');
        const std::string_view line = text.substr(0, lineEnd);
        // The last line may lack its newline; the whole rest is then taken and removed, which ends
        // the loop.
        text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        std::uint32_t codePoint = 0;
        int offset = 0;
        const char* const last = line.data() + line.size() - (line.ends_with('\r') ? 1 : 0);
        const auto [pointEnd, pointError] =
            std::from_chars(line.data(), line.data() + colon, codePoint, 16);
        // from_chars takes a minus sign but no plus and no leading space: "0300:-8" places U+0300
        // at -8, while "0300: -8" is left out.
        const auto [offsetEnd, offsetError] =
            std::from_chars(line.data() + colon + 1, last, offset);
        if (pointError == std::errc{} && pointEnd == line.data() + colon && colon > 0 &&
            codePoint <= 0x10FFFF && offsetError == std::errc{} && offsetEnd == last) {
            // The first line for a code point stands; emplace ignores repeats.
            offsets.emplace(static_cast<char32_t>(codePoint), offset);
        }
    }
    return offsets;
}

}  // namespace

Glyph::Glyph(const GlyphBits& bits) {
    // Moves the eight dots to the high byte, where Glyph wants them: 0x81 becomes 0x8100. The
    // width keeps its default of 8.
    std::transform(bits.begin(), bits.end(), rows.begin(),
                   [](std::uint8_t row) { return static_cast<std::uint16_t>(row << 8); });
}

// Goes through the text once to note where each glyph's digits start. Only their number is checked
// here; whether they are hex comes out in hexGlyph.
ConsoleFont ConsoleFont::fromUnifontHex(std::string text, std::string_view markOffsets) {
    ConsoleFont font;
    font.hexText_ = std::move(text);
    // Must view the member, since the parameter has been moved from by now.
    const std::string_view all = font.hexText_;
    int lineNumber = 0;
    for (std::size_t start = 0; start < all.size();) {
        // A missing newline gives npos, the largest size, and min turns it into the end of the
        // text. The start then moves one past the end, which stops the loop.
        const auto lineEnd = std::min(all.find('\n', start), all.size());
        std::string_view line = all.substr(start, lineEnd - start);
        const std::size_t lineStart = start;
        start = lineEnd + 1;
        // Counted before blank lines are skipped, so that an error names the line as an editor
        // would number it.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        const auto malformed = [lineNumber] {
            return FontError("Unifont .hex line " + std::to_string(lineNumber) + " is malformed");
        };
        const auto colon = line.find(':');
        // Six digits are enough for the highest code point, 10FFFF.
        if (colon == std::string_view::npos || colon == 0 || colon > 6) {
            throw malformed();
        }
        std::uint32_t codePoint = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + colon, codePoint, 16);
        if (error != std::errc{} || end != line.data() + colon || codePoint > 0x10FFFF) {
            throw malformed();
        }
        const std::size_t digits = line.size() - colon - 1;
        // Sixteen rows of two digits make 32 for a narrow glyph, and rows of four make 64 for a
        // wide one.
        if (digits != 2 * glyphHeight && digits != 4 * glyphHeight) {
            throw malformed();
        }
        // An offset is kept rather than a pointer, so that it still holds when the font and its
        // string are copied or moved. In a first line "0041:..." the colon is at 4 and the digits
        // start at 5.
        font.hexLines_.push_back({static_cast<char32_t>(codePoint),
                                  static_cast<std::uint32_t>(lineStart + colon + 1),
                                  digits == 4 * glyphHeight});
    }
    // Unifont's lines come in order; a file out of order still finds its glyphs, and the first
    // line of a code point is the glyph, as in a PSF font.
    const auto byCodePoint = [](const HexLine& left, const HexLine& right) {
        return left.codePoint < right.codePoint;
    };
    // The binary search in hexGlyph depends on this order. The sort has to be stable, or a later
    // line could come before the first one of its code point.
    if (!std::is_sorted(font.hexLines_.begin(), font.hexLines_.end(), byCodePoint)) {
        std::stable_sort(font.hexLines_.begin(), font.hexLines_.end(), byCodePoint);
    }
    // unique compares neighbours and keeps the first of each run, so it has to come after the
    // sort.
    font.hexLines_.erase(std::unique(font.hexLines_.begin(), font.hexLines_.end(),
                                     [](const HexLine& left, const HexLine& right) {
                                         return left.codePoint == right.codePoint;
                                     }),
                         font.hexLines_.end());
    font.markOffsets_ = markOffsetsOf(markOffsets);
    return font;
}

std::optional<Glyph> ConsoleFont::hexGlyph(char32_t codePoint) const {
    const auto found = std::lower_bound(
        hexLines_.begin(), hexLines_.end(), codePoint,
        [](const HexLine& line, char32_t wanted) { return line.codePoint < wanted; });
    // lower_bound stops at the first line not below the wanted code point, which may be that of a
    // later character.
    if (found == hexLines_.end() || found->codePoint != codePoint) {
        return std::nullopt;
    }
    Glyph glyph;
    glyph.width = found->wide ? wideGlyphWidth : glyphWidth;
    const std::size_t rowDigits = found->wide ? 4 : 2;
    // Row 3 of a narrow glyph is the two digits at 6 and 7; "FF" there becomes 0xFF00. A wide row
    // fills all 16 bits and needs no shift.
    const int shift = found->wide ? 0 : 8;
    for (std::size_t row = 0; row < glyph.rows.size(); ++row) {
        const auto bits = hexRow(std::string_view(hexText_).substr(
            found->digits + row * rowDigits, rowDigits));
        if (!bits) {
            // One bad row drops the whole glyph, and GlyphSource goes on to its next font.
            return std::nullopt;
        }
        glyph.rows[row] = static_cast<std::uint16_t>(*bits << shift);
    }
    return glyph;
}

namespace {

// The places of a .hex font's combining marks, from the file Unifont keeps beside it; none when
// it is not there or cannot be read, and the marks are then drawn over their bases.
std::string markOffsetsBeside(const std::filesystem::path& font) {
    const auto table = font.parent_path() / "plane00-combining.txt";
    std::error_code error;
    // The overload with an error code gives false instead of throwing, so a folder that cannot be
    // examined counts as having no table.
    if (!std::filesystem::is_regular_file(table, error)) {
        return {};
    }
    try {
        const auto bytes = readPossiblyCompressed(table);
        return std::string(bytes.begin(), bytes.end());
    } catch (const FontError&) {
        return {};
    }
}

}  // namespace

ConsoleFont ConsoleFont::fromFile(const std::filesystem::path& path) {
    // Stays outside the try, because these errors name the path already and would get it twice.
    const auto bytes = readPossiblyCompressed(path);
    try {
        // The table of marks is looked for only when the file is taken as .hex.
        ConsoleFont font = startsWith(bytes, psf1Magic) || startsWith(bytes, psf2Magic)
                               ? fromPsf(bytes)
                               : fromUnifontHex(std::string(bytes.begin(), bytes.end()),
                                                markOffsetsBeside(path));
        // An empty file reads as a .hex font of no lines: taken, it would show invisible text.
        if (font.glyphCount() == 0) {
            throw FontError("holds no glyph");
        }
        return font;
    } catch (const FontError& error) {
        throw FontError(path.string() + ": " + error.what());
    }
}

std::vector<std::uint8_t> readPossiblyCompressed(const std::filesystem::path& path) {
    // gzread passes a file that is not gzip through unchanged.
    const std::unique_ptr<gzFile_s, decltype(&gzclose)> file(gzopen(path.c_str(), "rb"), gzclose);
    // unique_ptr does not call its deleter on null, so gzclose is not reached here.
    if (!file) {
        throw FontError(path.string() + ": cannot be opened");
    }
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 1u << 16> chunk{};
    for (;;) {
        const int got = gzread(file.get(), chunk.data(), static_cast<unsigned>(chunk.size()));
        if (got < 0) {
            throw FontError(path.string() + ": cannot be read or uncompressed");
        }
        if (got == 0) {
            return bytes;
        }
        // Tested before the chunk is added, so the vector does not grow beyond the limit; a file
        // of exactly 64 MiB is accepted.
        if (bytes.size() + static_cast<std::size_t>(got) > maximumFontFileSize) {
            throw FontError(path.string() + ": too large for a font");
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
}

std::optional<Glyph> GlyphSource::glyph(char32_t codePoint) const {
    for (const auto& font : fonts_) {
        if (auto shown = font.glyph(codePoint)) {
            return shown;
        }
    }
    return std::nullopt;
}

// Glyph and offset come from the same font. A PSF font early in the chain that has the mark gives
// it the default place, and the table of a later .hex font is not asked.
std::optional<MarkGlyph> GlyphSource::markGlyph(char32_t codePoint) const {
    for (const auto& font : fonts_) {
        if (auto shown = font.markGlyph(codePoint)) {
            return shown;
        }
    }
    return std::nullopt;
}

// The outer order is the order of lookup; the inner lists are alternatives, of which one is
// loaded.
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
            // Noted before loading, so that files which fail are listed as well.
            tried.push_back(file);
            try {
                fonts.push_back(ConsoleFont::fromFile(file));
                loaded = true;
                break;
            } catch (const FontError& error) {
                reasons += std::string("\n  ") + error.what();
            }
        }
        if (!loaded) {
            // The reasons are those of this font's files alone, while the paths include those
            // tried for the fonts before it.
            throw FontsMissing("no usable console font among:" + reasons, tried);
        }
    }
    return GlyphSource(std::move(fonts));
}

}  // namespace wordlark
