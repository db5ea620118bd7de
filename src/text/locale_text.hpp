#pragma once
// A code page's bytes as text in the encoding of the current locale (after setlocale), and
// back: the file system holds names in the locale's encoding, the screen and the listing in the
// page's bytes. Bytes and characters 0-127 are ASCII here, as in a name on the PC.

#include <optional>
#include <string>
#include <string_view>

#include "text/code_page.hpp"

namespace wordlark {

// Whether the current locale's encoding is UTF-8.
bool localeIsUtf8();

// None when the locale has no character for one of the bytes' glyphs, or the page leaves one of
// the bytes unmapped.
std::optional<std::string> localeTextOf(const CodePage& page, std::string_view bytes);

// Each character the page lacks, and each byte that begins no character of the locale, becomes
// '?', as a DOS listing shows a name it cannot show.
std::string pageTextOf(const CodePage& page, std::string_view localeText);

// A name as the file system holds it, fit to be written to a terminal: each control character
// becomes '?', as ls shows such a name on a terminal, so that a name planted in the directory
// cannot move the cursor, change the colours or retitle the window. The control characters are
// the bytes below 32, byte 127, and U+0080 to U+009F in UTF-8, which some terminals obey too.
std::string visibleFileName(std::string_view name);

}  // namespace wordlark
