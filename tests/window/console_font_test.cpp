#include "window/console_font.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>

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
    EXPECT_EQ(font.glyph(U'\u0391'), testGlyph(2));
    EXPECT_FALSE(font.glyph(U'B'));
    EXPECT_FALSE(font.glyph(U'\u0301'));
}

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

struct HostileFont {
    const char* name;
    Bytes bytes;
};

Bytes withField(Bytes bytes, std::size_t offset, std::uint32_t value) {
    for (int index = 0; index < 4; ++index) {
        bytes[offset + static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value >> 8 * index);
    }
    return bytes;
}

Bytes shortened(Bytes bytes, std::size_t by) {
    bytes.erase(bytes.end() - static_cast<std::ptrdiff_t>(by), bytes.end());
    return bytes;
}

class HostileFontTest : public ::testing::TestWithParam<HostileFont> {};

TEST_P(HostileFontTest, IsRefusedWithAFontError) {
    EXPECT_THROW(ConsoleFont::fromPsf(GetParam().bytes), FontError);
}

const Bytes goodPsf2 = psf2Font(3, psf2Table);
const Bytes goodPsf1 = psf1Font({{'A'}});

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
                        Bytes bytes = goodPsf1;
                        bytes[3] = 8;
                        return bytes;
                    }()},
        HostileFont{"Psf1HalfATableEntry", shortened(goodPsf1, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

// Wherever a file is cut, the reader notices instead of reading past the end.
TEST(TruncatedFont, EveryCutOfAValidFontIsRefused) {
    for (const Bytes& whole : {goodPsf2, goodPsf1}) {
        ASSERT_NO_THROW(ConsoleFont::fromPsf(whole));
        for (std::size_t length = 0; length < whole.size(); ++length) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_THROW(ConsoleFont::fromPsf(cut), FontError) << "cut at " << length;
        }
    }
}

TEST(UnifontHex, KeepsNarrowGlyphsAndSkipsWideOnes) {
    const std::string text = hexLine("0041", 0x18) + "\n" + hexLine("2591", 0x88) +
                             "4E00:" + std::string(64, 'F') + "\r\n" + hexLine("1F600", 0x42);
    const ConsoleFont font = ConsoleFont::fromUnifontHex(text);
    GlyphBits expected{};
    expected.fill(0x18);
    EXPECT_EQ(font.glyph(U'A'), expected);
    expected.fill(0x88);
    EXPECT_EQ(font.glyph(U'\u2591'), expected);
    expected.fill(0x42);
    EXPECT_EQ(font.glyph(U'\U0001F600'), expected);
    EXPECT_FALSE(font.glyph(U'\u4E00'));
}

TEST(UnifontHex, CarriageReturnsEndLinesToo) {
    std::string line = hexLine("0041", 0x18);
    line.insert(line.size() - 1, "\r");
    EXPECT_TRUE(ConsoleFont::fromUnifontHex(line).glyph(U'A'));
}

TEST(UnifontHex, RefusesMalformedLines) {
    const std::string malformed[] = {
        "0041\n",
        ":" + std::string(32, '0'),
        "0041:" + std::string(31, '0'),
        "0041:" + std::string(31, '0') + "G",
        "0041:+" + std::string(31, '0'),
        "110000:" + std::string(32, '0'),
        "12345678:" + std::string(32, '0'),
        "00 41:" + std::string(32, '0'),
    };
    for (const std::string& text : malformed) {
        EXPECT_THROW(ConsoleFont::fromUnifontHex(text), FontError) << text;
    }
}

class FontFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = std::filesystem::temp_directory_path() /
                     ("wordlark-fonts-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::filesystem::path writePlain(const std::string& name, const Bytes& bytes) const {
        const auto path = directory_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path writeGzip(const std::string& name, const Bytes& bytes) const {
        const auto path = directory_ / name;
        gzFile file = gzopen(path.c_str(), "wb");
        gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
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

TEST_F(FontFileTest, ATruncatedGzipIsAFontErrorNamingTheFile) {
    const auto whole = writeGzip("whole.psf.gz", goodPsf1);
    Bytes packed(std::filesystem::file_size(whole));
    std::ifstream(whole, std::ios::binary)
        .read(reinterpret_cast<char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
    packed.erase(packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2), packed.end());
    const auto path = writePlain("cut.psf.gz", packed);
    try {
        ConsoleFont::fromFile(path);
        FAIL() << "a cut gzip was read";
    } catch (const FontError& error) {
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos);
    }
}

TEST_F(FontFileTest, AFileWithoutGlyphsIsRefusedAndTheNextIsTried) {
    const std::string blankLines = "\n\r\n\n";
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
    const GlyphSource glyphs = loadGlyphSource({{directory_ / "absent.psf", first}, {second}});
    EXPECT_EQ(glyphs.glyph(U'A'), testGlyph(0));
    EXPECT_EQ(glyphs.glyph(U'B'), testGlyph(2));
    GlyphBits fromSecond{};
    fromSecond.fill(0x55);
    EXPECT_EQ(glyphs.glyph(U'C'), fromSecond);
    EXPECT_FALSE(glyphs.glyph(U'D'));
}

}  // namespace
}  // namespace wordlark
