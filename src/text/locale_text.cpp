#include "text/locale_text.hpp"

#include <langinfo.h>

#include <climits>
#include <cwchar>

namespace wordlark {

namespace {

constexpr char standIn = '?';

// The character a byte of a name stands for: ASCII below 128, since the PC pictures of the
// control codes are no part of a name.
char32_t nameCharacterOf(const CodePage& page, std::uint8_t byte) {
    return byte < 0x80 ? char32_t{byte} : glyphOf(page, byte);
}

}  // namespace

bool localeIsUtf8() { return std::string_view(nl_langinfo(CODESET)) == "UTF-8"; }

std::optional<std::string> localeTextOf(const CodePage& page, std::string_view bytes) {
    std::string text;
    std::mbstate_t state{};
    char encoded[MB_LEN_MAX];
    for (const char byte : bytes) {
        const char32_t character = nameCharacterOf(page, static_cast<std::uint8_t>(byte));
        if (character == 0 || character == unmappedGlyph) {
            return std::nullopt;
        }
        // In glibc a wide character is a code point in every locale.
        const std::size_t length = std::wcrtomb(encoded, static_cast<wchar_t>(character), &state);
        if (length == static_cast<std::size_t>(-1)) {
            return std::nullopt;
        }
        text.append(encoded, length);
    }
    return text;
}

std::string pageTextOf(const CodePage& page, std::string_view localeText) {
    std::string bytes;
    std::mbstate_t state{};
    while (!localeText.empty()) {
        wchar_t character = 0;
        const std::size_t length =
            std::mbrtowc(&character, localeText.data(), localeText.size(), &state);
        if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2)) {
            // A byte that is no character, or a character cut off at the end: one stand-in per
            // byte, and the rest read afresh.
            bytes.push_back(standIn);
            localeText.remove_prefix(1);
            state = {};
            continue;
        }
        const std::size_t used = length == 0 ? 1 : length;  // a NUL, which no name holds
        localeText.remove_prefix(used);
        const auto typed = static_cast<char32_t>(character);
        const auto byte = typed < 0x80 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(typed))
                                       : byteOf(page, typed);
        bytes.push_back(byte ? static_cast<char>(*byte) : standIn);
    }
    return bytes;
}

std::string visibleFileName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        const bool utf8Control = byte == 0xC2 && i + 1 < name.size() &&
                                 static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                                 static_cast<unsigned char>(name[i + 1]) < 0xA0;
        if (byte < 0x20 || byte == 0x7F || utf8Control) {
            shown.push_back(standIn);
            i += utf8Control ? 1 : 0;
        } else {
            shown.push_back(name[i]);
        }
    }
    return shown;
}

}  // namespace wordlark
