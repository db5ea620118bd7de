#pragma once
// The keys the golden sessions type, as the program reads them: one character, or character 0
// and the PC scan code. Kept as plain bytes so that the sessions need no program header.

#include <array>
#include <string_view>

namespace wordlark::golden {

using namespace std::string_view_literals;

namespace key {
inline constexpr std::string_view enter = "\r"sv;
inline constexpr std::string_view esc = "\x1b"sv;
inline constexpr std::string_view up = "\0H"sv;
inline constexpr std::string_view down = "\0P"sv;
inline constexpr std::string_view left = "\0K"sv;
inline constexpr std::string_view right = "\0M"sv;
inline constexpr std::string_view home = "\0G"sv;
inline constexpr std::string_view end = "\0O"sv;
inline constexpr std::string_view insert = "\0R"sv;
inline constexpr std::string_view del = "\0S"sv;
inline constexpr std::string_view backspace = "\b"sv;
inline constexpr std::string_view ctrlC = "\x03"sv;
inline constexpr std::string_view ctrlT = "\x14"sv;
}  // namespace key

struct NamedKey {
    std::string_view name;
    std::string_view bytes;
};

inline constexpr std::array<NamedKey, 13> namedKeys = {{
    {"Enter", key::enter},
    {"Esc", key::esc},
    {"Up", key::up},
    {"Down", key::down},
    {"Left", key::left},
    {"Right", key::right},
    {"Home", key::home},
    {"End", key::end},
    {"Ins", key::insert},
    {"Del", key::del},
    {"Backspace", key::backspace},
    {"Ctrl+C", key::ctrlC},
    {"Ctrl+T", key::ctrlT},
}};

// The name a transcript shows for a key; empty for a key that is a plain character.
constexpr std::string_view keyName(std::string_view bytes) {
    for (const NamedKey& named : namedKeys) {
        if (named.bytes == bytes) {
            return named.name;
        }
    }
    return {};
}

}  // namespace wordlark::golden
