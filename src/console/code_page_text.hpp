#pragma once
// Test file bytes as text of the world outside: what each byte shows as, in UTF-8.

#include <string>
#include <string_view>

#include "console/code_page.hpp"

namespace wordlark {

void appendUtf8(std::string& text, char32_t character);

// Each byte as the glyph it shows on the screen (the PC pictures for bytes 1-31 and 127).
std::string utf8Of(const CodePage& page, std::string_view bytes);

}  // namespace wordlark
