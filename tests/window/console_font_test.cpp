/*
 * Builds console fonts in memory and in temporary files, loads them, and compares the glyphs found
 * with those put in. The PSF tests pass bytes straight to fromPsf, and variants of two good fonts,
 * each broken in one way, must end in a FontError. The Unifont tests pass text to fromUnifontHex,
 * with a table of places for combining marks where that matters. The file tests go through
 * fromFile and then loadGlyphSource, which takes a chain of fonts, each given as a list of paths
 * to try in order.
 */
#include "window/console_font.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "window/font_bytes.hpp"

namespace wordlark {
namespace {

using testing::Bytes;
using testing::hexLine;
using testing::psf1Font;
using testing::psf2Font;
using testing::testGlyph;

// Glyph 0: A. Glyph 1: é and ─ (two- and three-byte UTF-8). Glyph 2: e, then the sequence
// e + combining acute, which a single cell cannot show, then A again, which glyph 0 keeps.
const Bytes psf2Table = {'A',  0xFF, 0xC3, 0xA9, 0xE2, 0x94, 0x80, 0xFF,
                         'e',  0xFE, 'e',  0xCC, 0x81, 0xFE, 'A',  0xFF};

// Four code points count: A, é, ─ and e. Glyph 1 serves two of them, while the combining acute
// stands only inside a sequence and so finds nothing.
TEST(Psf2Font, MapsEachCodePointOfTheTableToItsGlyph) {
    const ConsoleFont font = ConsoleFont::fromPsf(psf2Font(3, psf2Table));
    EXPECT_EQ(font.glyph(U'A'), testGlyph(0));
    EXPECT_EQ(font.glyph(U'\u00E9'), testGlyph(1));
    EXPECT_EQ(font.glyph(U'\u2500'), testGlyph(1));
    EXPECT_EQ(font.glyph(U'e'), testGlyph(2));
    EXPECT_FALSE(font.glyph(U'\u0301'));
    EXPECT_FALSE(font.glyph(U'Z'));
    EXPECT_EQ(font.glyphCount(), 4u);
}

TEST(Psf2Font, SkipsBytesOfTheTableThatAreNotUtf8) {
    // 0xC3 opens a two-byte character, but B can't continue it, and 0x80 continues nothing. The
    // reader has to drop the 0xC3 alone and take B afresh, or B would be lost with it.
    const Bytes table = {0xC3, 'B', 0x80, 0xFF};
    const ConsoleFont font = ConsoleFont::fromPsf(psf2Font(1, table));
    EXPECT_EQ(font.glyph(U'B'), testGlyph(0));
    EXPECT_EQ(font.glyphCount(), 1u);
}

TEST(Psf1Font, MapsEachCodePointOfTheTableToItsGlyph) {
    // 0xFFFE starts a sequence, whose code points are not glyphs of their own.
    const ConsoleFont font = ConsoleFont::fromPsf(
        psf1Font({{}, {0x263A}, {'A', 0x0391, 0xFFFE, 'B', 0x0301}, {0x0391}}));
    EXPECT_EQ(font.glyph(U'\u263A'), testGlyph(1));
    EXPECT_EQ(font.glyph(U'A'), testGlyph(2));
    // U+0391 is listed for glyphs 2 and 3, and the first keeps it.
    EXPECT_EQ(font.glyph(U'\u0391'), testGlyph(2));
    EXPECT_FALSE(font.glyph(U'B'));
    EXPECT_FALSE(font.glyph(U'\u0301'));
}

// Mode 0x03 sets the PSF1 bits for 512 glyphs and for a table. The table's entries are
// little-endian 16-bit numbers: the first 511 glyphs have just the end mark 0xFFFF, and the last
// has Z before its mark. A reader that counted 256 glyphs would look for the table among the glyph
// dots and not find Z at 511.
TEST(Psf1Font, HoldsFiveHundredTwelveGlyphsWhenItsModeSaysSo) {
    Bytes bytes{0x36, 0x04, 0x03, 16};
    testing::appendTestGlyphs(bytes, 512);
    for (std::size_t index = 0; index < 512; ++index) {
        const bool last = index == 511;
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(last ? 'Z' : 0xFF),
                                   static_cast<std::uint8_t>(last ? 0 : 0xFF)});
        if (last) {
            bytes.insert(bytes.end(), {0xFF, 0xFF});
        }
    }
    EXPECT_EQ(ConsoleFont::fromPsf(bytes).glyph(U'Z'), testGlyph(511));
}

// The name becomes part of the test's name as it stands, so it must be unique and made of letters,
// digits and underscores.
struct HostileFont {
    const char* name;
    Bytes bytes;
};

// Overwrites four bytes with the value, lowest byte first, as PSF2 header fields are stored:
// 0xFFFFFFF0 at offset 8 puts F0 FF FF FF in bytes 8 to 11. The font comes by value, so the shared
// good one is untouched. The four bytes must lie inside the font, since the index is not checked.
Bytes withField(Bytes bytes, std::size_t offset, std::uint32_t value) {
    for (int index = 0; index < 4; ++index) {
        bytes[offset + static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value >> 8 * index);
    }
    return bytes;
}

// The count must not exceed the font's size, or the erased range would begin before the first
// byte.
Bytes shortened(Bytes bytes, std::size_t by) {
    bytes.erase(bytes.end() - static_cast<std::ptrdiff_t>(by), bytes.end());
    return bytes;
}

class HostileFontTest : public ::testing::TestWithParam<HostileFont> {};

TEST_P(HostileFontTest, IsRefusedWithAFontError) {
    EXPECT_THROW(ConsoleFont::fromPsf(GetParam().bytes), FontError);
}

// The good fonts from which the broken cases are made. Objects of one file are initialised in the
// order they are defined, so this must stay below psf2Table.
const Bytes goodPsf2 = psf2Font(3, psf2Table);
const Bytes goodPsf1 = psf1Font({{'A'}});

// The offsets are PSF2 header fields: 8 is the header's size, 12 the flags, 16 the number of
// glyphs and 20 the bytes of one glyph. The huge values tempt a reader to overflow: in 32 bits,
// 0xFFFFFFF0 plus 16 is 0, which would pass a check against the file's size. A header size of 4 is
// less than the 32 bytes of the header itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFontTest,
    ::testing::Values(
        HostileFont{"Empty", {}}, HostileFont{"NoMagic", {'h', 'e', 'l', 'l', 'o'}},
        HostileFont{"Psf2HugeGlyphCount", withField(goodPsf2, 16, 0xFFFFFFFF)},
        HostileFont{"Psf2HugeHeaderSize", withField(goodPsf2, 8, 0xFFFFFFF0)},
        HostileFont{"Psf2HeaderSizeBelowHeader", withField(goodPsf2, 8, 4)},
        HostileFont{"Psf2BytesPerGlyphLies", withField(goodPsf2, 20, 1)},
        HostileFont{"Psf2Wide", psf2Font(3, psf2Table, 16, 16)},
        HostileFont{"Psf2Short", psf2Font(3, psf2Table, 14, 8)},
        HostileFont{"Psf2NoTable", withField(goodPsf2, 12, 0)},
        HostileFont{"Psf2TableUnterminated", shortened(goodPsf2, 1)},
        HostileFont{"Psf1NoTable", psf1Font({{'A'}}, 0x00)},
        HostileFont{"Psf1EightLines", [] {
                        // The fourth byte of a PSF1 font is its glyphs' height in scan lines. A
                        // copy is changed, as goodPsf1 serves other cases too.
                        Bytes bytes = goodPsf1;
                        bytes[3] = 8;
                        return bytes;
                    }()},
        HostileFont{"Psf1HalfATableEntry", shortened(goodPsf1, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

// Wherever a file is cut, the reader notices instead of reading past the end.
TEST(TruncatedFont, EveryCutOfAValidFontIsRefused) {
    for (const Bytes& whole : {goodPsf2, goodPsf1}) {
        // The whole font has to load first: if it were refused, each cut below would be refused
        // too and the test would prove nothing.
        ASSERT_NO_THROW(ConsoleFont::fromPsf(whole));
        for (std::size_t length = 0; length < whole.size(); ++length) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_THROW(ConsoleFont::fromPsf(cut), FontError) << "cut at " << length;
        }
    }
}

// A glyph with the same dots on every scan line. The leftmost dot is the highest of the 16 bits,
// so a narrow glyph's byte stands in the upper half: 0x18 becomes 0x1800.
Glyph glyphOfRows(int width, std::uint16_t row) {
    Glyph glyph;
    glyph.width = width;
    glyph.rows.fill(row);
    return glyph;
}

TEST(UnifontHex, KeepsGlyphsOfBothWidths) {
    // Thirty-two digits make a glyph 8 dots wide and 64 one of 16, two or four digits to a scan
    // line. The extra line end after the first glyph leaves a blank line, which must be passed
    // over. The rows of 8421 would show swapped bytes, as 0x2184.
    const std::string text = hexLine("0041", 0x18) + "\n" + hexLine("2591", 0x88) +
                             "4E00:" + std::string(64, 'F') + "\r\n" + hexLine("1F600", 0x42) +
                             "65E5:" + [] {
                                 std::string rows;
                                 for (int row = 0; row < glyphHeight; ++row) {
                                     rows += "8421";
                                 }
                                 return rows;
                             }() + "\n";
    const ConsoleFont font = ConsoleFont::fromUnifontHex(text);
    EXPECT_EQ(font.glyph(U'A'), glyphOfRows(glyphWidth, 0x1800));
    EXPECT_EQ(font.glyph(U'\u2591'), glyphOfRows(glyphWidth, 0x8800));
    EXPECT_EQ(font.glyph(U'\U0001F600'), glyphOfRows(glyphWidth, 0x4200));
    EXPECT_EQ(font.glyph(U'\u4E00'), glyphOfRows(wideGlyphWidth, 0xFFFF));
    EXPECT_EQ(font.glyph(U'\u65E5'), glyphOfRows(wideGlyphWidth, 0x8421));
    EXPECT_FALSE(font.glyph(U'B'));
    EXPECT_EQ(font.glyphCount(), 5u);
}

TEST(UnifontHex, CarriageReturnsEndLinesToo) {
    std::string line = hexLine("0041", 0x18);
    // The return goes before the line feed that ends the line; counted as a digit it would make 33
    // of them and the line would be refused.
    line.insert(line.size() - 1, "\r");
    EXPECT_TRUE(ConsoleFont::fromUnifontHex(line).glyph(U'A'));
}

TEST(UnifontHex, RefusesLinesWithoutACodePointAndAGlyphsCountOfDigits) {
    const std::string malformed[] = {
        "0041\n",
        ":" + std::string(32, '0'),
        "0041:" + std::string(31, '0'),
        "0041:" + std::string(33, '0'),
        "0041:" + std::string(48, '0'),
        "0041:" + std::string(65, '0'),
        "110000:" + std::string(32, '0'),
        "12345678:" + std::string(32, '0'),
        "00 41:" + std::string(32, '0'),
    };
    for (const std::string& text : malformed) {
        // A good line goes first, so the refusal comes from the malformed one and not from a font
        // without glyphs.
        EXPECT_THROW(ConsoleFont::fromUnifontHex(hexLine("0020", 0) + text), FontError) << text;
    }
}

// A glyph's digits are read when it is asked for: one that is not hex leaves out that glyph
// alone, and the font's others are found.
TEST(UnifontHex, AGlyphWhoseDigitsAreNotHexIsMissingAndTheOthersFound) {
    // Each has a length that is allowed, 32 or 64, so only the digits are at fault. Signs and
    // blanks are here because common number parsers accept them.
    const std::string badDigits[] = {
        std::string(31, '0') + "G",
        "+" + std::string(31, '0'),
        "-" + std::string(31, '1'),
        std::string(63, '0') + "x",
        std::string(20, '0') + " " + std::string(11, '0'),
    };
    for (const std::string& digits : badDigits) {
        const ConsoleFont font = ConsoleFont::fromUnifontHex(hexLine("0040", 0x11) + "0041:" +
                                                             digits + "\n" + hexLine("0042", 0x22));
        EXPECT_FALSE(font.glyph(U'A')) << digits;
        EXPECT_EQ(font.glyph(U'@'), glyphOfRows(glyphWidth, 0x1100)) << digits;
        EXPECT_EQ(font.glyph(U'B'), glyphOfRows(glyphWidth, 0x2200)) << digits;
    }
}

TEST(UnifontHex, FindsGlyphsOfLinesOutOfOrderAndTheFirstOfACodePoint) {
    const std::string text = hexLine("4E00", 0x01) + hexLine("0041", 0x02) +
                             hexLine("00E9", 0x03) + hexLine("0041", 0x04) +
                             hexLine("FFFD", 0x05) + hexLine("0020", 0x06);
    const ConsoleFont font = ConsoleFont::fromUnifontHex(text);
    const std::pair<char32_t, std::uint16_t> found[] = {
        {U'\u4E00', 0x0100}, {U'A', 0x0200}, {U'\u00E9', 0x0300}, {U'\uFFFD', 0x0500},
        {U' ', 0x0600}};
    for (const auto& [codePoint, row] : found) {
        EXPECT_EQ(font.glyph(codePoint), glyphOfRows(glyphWidth, row))
            << std::hex << static_cast<std::uint32_t>(codePoint);
    }
    // These lie below, between and above the code points present, some right beside one, such as
    // 4DFF and 4E01 around 4E00, where a search that is off by one would find a glyph.
    for (const char32_t absent : {U'\u0000', U'\u001F', U'B', U'\u4DFF', U'\u4E01', U'\uFFFF',
                                  U'\U0010FFFF'}) {
        EXPECT_FALSE(font.glyph(absent)) << std::hex << static_cast<std::uint32_t>(absent);
    }
    EXPECT_EQ(font.glyphCount(), 5u);
}

TEST(UnifontHex, MarksTakeTheirPlacesFromTheTableOrGoOverTheEndOfTheirBase) {
    const std::string text = hexLine("0301", 0x01) + hexLine("05B8", 0x02) +
                             hexLine("0302", 0x03) + "20DD:" + std::string(64, '1') + "\n" +
                             "0901:" + std::string(64, '2') + "\n";
    // Unifont's lines, and lines of no use: no colon, no number, a code point too large.
    const std::string places =
        "0301:-8\r\n05B8:0\n20DD:-12\nwhat\n0302:\n0302:x\n110000:-8\n:-8\n0F72:-16";
    const ConsoleFont font = ConsoleFont::fromUnifontHex(text, places);
    struct PlaceCase {
        char32_t mark;
        int offset;
    };
    // 0302 has only lines without a number and 0901 has none, so each goes back by its own width:
    // 8 dots for the narrow glyph, 16 for the one of 64 digits. 20DD is wide too, but its line in
    // the table gives -12, which wins.
    const PlaceCase cases[] = {
        {U'\u0301', -8}, {U'\u05B8', 0}, {U'\u20DD', -12}, {U'\u0302', -8}, {U'\u0901', -16}};
    for (const auto& [mark, offset] : cases) {
        const auto placed = font.markGlyph(mark);
        ASSERT_TRUE(placed) << std::hex << static_cast<std::uint32_t>(mark);
        EXPECT_EQ(placed->glyph, font.glyph(mark));
        EXPECT_EQ(placed->offset, offset) << std::hex << static_cast<std::uint32_t>(mark);
    }
    // In the table but not in the font.
    EXPECT_FALSE(font.markGlyph(U'\u0F72'));
}

class FontFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test programs running at the same time out of each other's
        // directory, which TearDown deletes.
        directory_ = std::filesystem::temp_directory_path() /
                     ("wordlark-fonts-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::filesystem::path writePlain(const std::string& name, const Bytes& bytes) const {
        const auto path = directory_ / name;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path writeGzip(const std::string& name, const Bytes& bytes) const {
        const auto path = directory_ / name;
        gzFile file = gzopen(path.c_str(), "wb");
        gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
        // Closing writes out what zlib still holds and the gzip trailer; before that the file is
        // not a whole gzip.
        gzclose(file);
        return path;
    }

    std::filesystem::path directory_;
};

TEST_F(FontFileTest, ReadsPsfPlainAndCompressed) {
    for (const auto& path : {writePlain("plain.psf", goodPsf2), writeGzip("packed.psf.gz", goodPsf2)}) {
        EXPECT_EQ(ConsoleFont::fromFile(path).glyph(U'\u2500'), testGlyph(1)) << path;
    }
}

TEST_F(FontFileTest, ReadsUnifontHexCompressed) {
    const std::string text = hexLine("263A", 0x7E);
    const auto path = writeGzip("unifont.hex.gz", Bytes(text.begin(), text.end()));
    EXPECT_TRUE(ConsoleFont::fromFile(path).glyph(U'\u263A'));
}

TEST_F(FontFileTest, AHexFontTakesItsMarksPlacesFromTheTableBesideIt) {
    const std::string text = hexLine("0301", 0x0C) + hexLine("05B8", 0x3E);
    const std::string places = "0301:-8\n05B8:0\n";
    const auto font = writePlain("unifont.hex", Bytes(text.begin(), text.end()));
    // Without a table the mark goes back by its 8 dots. The table is written only afterwards, so
    // the same font file shows both places; 05B8 tells them apart, while 0301 gets -8 either way.
    EXPECT_EQ(ConsoleFont::fromFile(font).markGlyph(U'\u05B8')->offset, -8);
    writePlain("plane00-combining.txt", Bytes(places.begin(), places.end()));
    EXPECT_EQ(ConsoleFont::fromFile(font).markGlyph(U'\u05B8')->offset, 0);
    EXPECT_EQ(ConsoleFont::fromFile(font).markGlyph(U'\u0301')->offset, -8);
}

TEST_F(FontFileTest, ATruncatedGzipIsAFontErrorNamingTheFile) {
    const auto whole = writeGzip("whole.psf.gz", goodPsf1);
    Bytes packed(std::filesystem::file_size(whole));
    std::ifstream(whole, std::ios::binary)
        .read(reinterpret_cast<char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
    packed.erase(packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2), packed.end());
    // The bytes are already compressed, so they are written as they are; writeGzip would wrap them
    // in a second, whole gzip.
    const auto path = writePlain("cut.psf.gz", packed);
    // The message is wanted as well as the type, hence a try block where EXPECT_THROW would check
    // the type alone. FAIL returns from the test if nothing was thrown.
    try {
        ConsoleFont::fromFile(path);
        FAIL() << "a cut gzip was read";
    } catch (const FontError& error) {
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos);
    }
}

TEST_F(FontFileTest, AFileWithoutGlyphsIsRefusedAndTheNextIsTried) {
    const std::string blankLines = "\n\r\n\n";
    // Three ways to have no glyphs: no bytes, only blank lines, and a whole gzip with nothing in
    // it.
    const auto empty = writePlain("empty.psf", {});
    const auto blank = writePlain("blank.hex", Bytes(blankLines.begin(), blankLines.end()));
    const auto packedEmpty = writeGzip("empty.hex.gz", {});
    for (const auto& path : {empty, blank, packedEmpty}) {
        SCOPED_TRACE(path.string());
        try {
            ConsoleFont::fromFile(path);
            FAIL() << "a font without glyphs was taken";
        } catch (const FontError& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos);
        }
    }
    const auto good = writePlain("good.psf", goodPsf2);
    // The first font has two paths: the empty file is refused like a missing one, and the good
    // file after it is taken.
    const GlyphSource glyphs = loadGlyphSource({{empty, good}, {good}});
    EXPECT_EQ(glyphs.glyph(U'\u2500'), testGlyph(1));
}

TEST_F(FontFileTest, MissingFontsNameEveryPathTried) {
    const auto present = writePlain("present.psf", goodPsf2);
    const auto broken = writePlain("broken.psf", shortened(goodPsf2, 1));
    const auto absent = directory_ / "absent.psf.gz";
    const auto alsoAbsent = directory_ / "also-absent.hex";
    try {
        loadGlyphSource({{present}, {broken, absent, alsoAbsent}});
        FAIL() << "a chain without its second font loaded";
    } catch (const FontsMissing& error) {
        // The list has the paths of the whole chain in order, even the one that loaded. The
        // message is checked only for the three of the font that could not be had, where a broken
        // file counts the same as an absent one.
        EXPECT_EQ(error.triedPaths(),
                  (std::vector<std::filesystem::path>{present, broken, absent, alsoAbsent}));
        const std::string message = error.what();
        for (const auto& path : {broken, absent, alsoAbsent}) {
            EXPECT_NE(message.find(path.string()), std::string::npos) << message;
        }
    }
}

TEST_F(FontFileTest, TheChainAsksItsFontsInOrder) {
    const auto first = writePlain("first.psf", psf1Font({{'A'}, {}, {'B'}}));
    const std::string text = hexLine("0041", 0xAA) + hexLine("0043", 0x55);
    const auto second = writePlain("second.hex", Bytes(text.begin(), text.end()));
    // A is in both fonts and comes from the first, B only in the first, C only in the second, and
    // D in neither.
    const GlyphSource glyphs = loadGlyphSource({{directory_ / "absent.psf", first}, {second}});
    EXPECT_EQ(glyphs.glyph(U'A'), testGlyph(0));
    EXPECT_EQ(glyphs.glyph(U'B'), testGlyph(2));
    EXPECT_EQ(glyphs.glyph(U'C'), glyphOfRows(glyphWidth, 0x5500));
    EXPECT_FALSE(glyphs.glyph(U'D'));
}

}  // namespace
}  // namespace wordlark
