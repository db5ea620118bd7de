#include "text/character_width.hpp"

#include <gtest/gtest.h>

#include <clocale>

namespace wordlark {
namespace {

struct WidthCase {
    char32_t character;
    int columns;
};

// The screens' own frame characters and the letters of the European code pages are East Asian
// Ambiguous: a CJK terminal setting would make them two columns and break every frame.
const WidthCase widthCases[] = {
    {U'A', 1},      {U'\u0142', 1}, {U'\u0436', 1}, {U'\u03B1', 1}, {U'\u2550', 1},
    {U'\u2591', 1}, {U'\u00E9', 1}, {U'\u05D0', 1}, {U'\u0915', 1}, {U'\uFFFD', 1},
    {U'\u0301', 0}, {U'\u094D', 0}, {U'\u200B', 0}, {U'\u65E5', 2}, {U'\u3000', 2},
    {U'\uFF21', 2}, {U'\u1100', 2}, {U'\U0001F600', 2}, {U'\U00020000', 2}, {U'\u0378', -1},
    {U'\x1B', -1},  {U'\x7F', -1},  {U'\x85', -1},  {U'\0', -1},
};

TEST(CharacterWidth, GivesTheColumnsAUtf8TerminalCountsForEveryKindOfCharacter) {
    for (const auto& [character, columns] : widthCases) {
        EXPECT_EQ(characterColumns(character), columns) << std::hex << "U+" << +character;
    }
}

TEST(CharacterWidth, DoesNotDependOnTheLocaleTheProgramRunsIn) {
    const char* const before = std::setlocale(LC_CTYPE, nullptr);
    const std::string kept = before ? before : "C";
    std::setlocale(LC_CTYPE, "C");
    for (const auto& [character, columns] : widthCases) {
        EXPECT_EQ(characterColumns(character), columns) << std::hex << "U+" << +character;
    }
    std::setlocale(LC_CTYPE, kept.c_str());
}

}  // namespace
}  // namespace wordlark
