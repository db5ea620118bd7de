#pragma once
// The glyph tables of the supported code pages, written by tools/generate-code-pages.

#include <array>

#include "console/code_page.hpp"

namespace wordlark {

// In ascending order of number.
extern const std::array<CodePage, 14> codePageTables;

}  // namespace wordlark
