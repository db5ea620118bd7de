/*
 * Drives a converter between two named character sets, from opening it to converting text with it.
 * Opening may yield no value, so the later tests assert a converter before using it. Each convert
 * call takes a whole text and gives the converted bytes or nullopt. Several tests call the same
 * converter twice, because state left by one text must not reach the next.
 */
#include "text/iconv_converter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace wordlark {
namespace {

TEST(IconvConverter, KnowsNoConversionWithAnUnknownCharacterSet) {
    EXPECT_FALSE(IconvConverter::open("NO-SUCH-CHARSET", "UTF-8").has_value());
    EXPECT_FALSE(IconvConverter::open("UTF-8", "NO-SUCH-CHARSET").has_value());
}

TEST(IconvConverter, ConvertsACharacterOfNativeUtf32) {
    auto converter = IconvConverter::open("UTF-8", nativeUtf32Name());
    ASSERT_TRUE(converter.has_value());
    EXPECT_EQ(converter->convert(nativeUtf32(U'ż')), "\xc5\xbc");
    EXPECT_EQ(converter->convert(""), "");
}

TEST(IconvConverter, RefusesWhatTheTargetLacksAndGoesOnAfterwards) {
    auto converter = IconvConverter::open("ISO-8859-1", "UTF-8");
    ASSERT_TRUE(converter.has_value());
    // The literal is split because a hex escape takes all the hex digits that follow, and b is
    // one.
    EXPECT_EQ(converter->convert("a\xc5\xbc" "b"), std::nullopt);
    EXPECT_EQ(converter->convert("\xc3\xa9"), "\xe9");
}

TEST(IconvConverter, RefusesAnUnfinishedCharacter) {
    auto converter = IconvConverter::open("UTF-16LE", "UTF-8");
    ASSERT_TRUE(converter.has_value());
    // Byte C3 opens a two-byte UTF-8 character, so the input ends in the middle of one.
    EXPECT_EQ(converter->convert("\xc3"), std::nullopt);
}

TEST(IconvConverter, OutputLongerThanOneBufferIsWhole) {
    auto converter = IconvConverter::open("UTF-32BE", "ISO-8859-1");
    ASSERT_TRUE(converter.has_value());
    const std::string input(1000, 'x');
    const auto output = converter->convert(input);
    ASSERT_TRUE(output.has_value());
    ASSERT_EQ(output->size(), 4000U);
    // The length is given because the expected bytes start with zeros, where a plain C string
    // would end.
    EXPECT_EQ(output->substr(3996), std::string("\0\0\0x", 4));
}

// A stateful encoding must end in its initial shift state, or the next text would be misread.
TEST(IconvConverter, ClosesTheShiftState) {
    auto converter = IconvConverter::open("ISO-2022-JP", "UTF-8");
    ASSERT_TRUE(converter.has_value());
    const std::string kanji = "\xe6\x97\xa5";  // 日
    // ESC $ B switches to the two-byte kanji set, F| is the character, and ESC ( B switches back
    // to ASCII.
    EXPECT_EQ(converter->convert(kanji), "\x1b$BF|\x1b(B");
    EXPECT_EQ(converter->convert(kanji), "\x1b$BF|\x1b(B");
}

TEST(IconvConverter, MovesItsConversion) {
    auto converter = IconvConverter::open("ISO-8859-1", "UTF-8");
    ASSERT_TRUE(converter.has_value());
    IconvConverter moved = std::move(*converter);
    EXPECT_EQ(moved.convert("\xc3\xa9"), "\xe9");
    auto other = IconvConverter::open("UTF-8", "ISO-8859-1");
    ASSERT_TRUE(other.has_value());
    // Here the target already owns a conversion, which the assignment must replace: the direction
    // is now Latin-1 to UTF-8.
    moved = std::move(*other);
    EXPECT_EQ(moved.convert("\xe9"), "\xc3\xa9");
}

}  // namespace
}  // namespace wordlark
