/*
 * Turns a file's stem into an upper-case ASCII name of at most eight characters, part number
 * included. dosName builds the part number first, since its length decides how much of the stem
 * can stay. The stem is then decomposed to ASCII, mapped character by character to what DOS
 * allows, replaced if nothing readable is left, cut, and checked against the device names.
 */
#include "decks/dos_name.hpp"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>

namespace wordlark {
namespace {

constexpr std::size_t nameLength = 8;
constexpr std::string_view dosPunctuation = "!#$%&'()-@^_`{}~";

// Letters that decomposition leaves whole.
constexpr std::array<std::pair<char32_t, std::string_view>, 16> asciiSpellings = {{
    {U'\u00DF', "SS"}, {U'\u00C6', "AE"}, {U'\u00E6', "AE"}, {U'\u0152', "OE"},
    {U'\u0153', "OE"}, {U'\u00D8', "O"},  {U'\u00F8', "O"},  {U'\u0141', "L"},
    {U'\u0142', "L"},  {U'\u0110', "D"},  {U'\u0111', "D"},  {U'\u00D0', "D"},
    {U'\u00F0', "D"},  {U'\u00DE', "TH"}, {U'\u00FE', "TH"}, {U'\u0131', "I"},
}};

constexpr std::array<std::string_view, 22> deviceNames = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
};

std::string_view asciiSpelling(utf8proc_int32_t codePoint) {
    for (const auto& [letter, spelling] : asciiSpellings) {
        if (static_cast<utf8proc_int32_t>(letter) == codePoint) {
            return spelling;
        }
    }
    // One '_' stands for each code point left after decomposition, not for each of its bytes.
    return "_";
}

// Accents stripped from the decomposed text; a stem that is not UTF-8 keeps its ASCII only.
std::string asciiOf(std::string_view stem) {
    utf8proc_uint8_t* stripped = nullptr;
    // Decomposition splits "é" into "e" and a combining accent, which the strip option drops. The
    // result is a malloc'd buffer that the caller must free; a negative length means failure.
    const utf8proc_ssize_t length = utf8proc_map(
        reinterpret_cast<const utf8proc_uint8_t*>(stem.data()),
        static_cast<utf8proc_ssize_t>(stem.size()), &stripped,
        static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT |
                                       UTF8PROC_STRIPMARK));
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(stripped, &std::free);
    std::string ascii;
    if (length < 0) {
        // Here each byte from 0x80 up gives its own '_', as the bytes form no reliable characters.
        for (const char c : stem) {
            ascii += static_cast<unsigned char>(c) < 0x80 ? c : '_';
        }
        return ascii;
    }
    for (utf8proc_ssize_t offset = 0; offset < length;) {
        utf8proc_int32_t codePoint = 0;
        offset += utf8proc_iterate(stripped + offset, length - offset, &codePoint);
        if (codePoint < 0x80) {
            ascii += static_cast<char>(codePoint);
        } else {
            ascii += asciiSpelling(codePoint);
        }
    }
    return ascii;
}

char dosCharacter(char c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<char>(c - 'a' + 'A');
    }
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      dosPunctuation.find(c) != std::string_view::npos;
    return kept ? c : '_';
}

bool isDeviceName(std::string_view name) {
    return std::find(deviceNames.begin(), deviceNames.end(), name) != deviceNames.end();
}

std::string partSuffix(std::optional<int> part, std::size_t width) {
    if (!part) {
        return {};
    }
    std::string digits = partNumberText(*part, width);
    // The zeros in front count too, so a width of 8 throws even for part 1. At most 7 digits keeps
    // the subtraction in dosName from reaching zero or wrapping.
    if (*part < 1 || digits.size() >= nameLength) {
        throw std::out_of_range("a part number is from 1 to 9999999, in at most 7 digits");
    }
    return digits;
}

}  // namespace

std::string partNumberText(int part, std::size_t width) {
    std::string digits = std::to_string(part);
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return digits;
}

std::string dosName(std::string_view stem, std::optional<int> part, std::size_t partWidth) {
    const std::string suffix = partSuffix(part, partWidth);
    std::string name = asciiOf(stem);
    std::transform(name.begin(), name.end(), name.begin(), dosCharacter);
    const bool hasLetterOrDigit = std::any_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
    if (!hasLetterOrDigit) {
        name = "DECK";
    }
    name.resize(std::min(name.size(), nameLength - suffix.size()));
    // The joined name is tested because the part number can complete a device name: "com" with
    // part 1 would be "COM1" and becomes "COM_1". The table is upper case, so the mapping must
    // come first.
    if (isDeviceName(name + suffix)) {
        name += '_';  // every device name is short enough for this to fit
    }
    return name + suffix;
}

}  // namespace wordlark
