/*
 * Takes one item off the front of the bytes per call: a whole UTF-8 character, or, where none
 * starts, that single byte, so that reading resumes right after it. Empty input gives Kind::end.
 */
#include "window/utf8_reader.hpp"

#include <utf8proc.h>

namespace wordlark {

Utf8Reader::Item Utf8Reader::next() {
    if (bytes_.empty()) {
        return {};
    }
    utf8proc_int32_t codePoint = 0;
    // utf8proc refuses overlong forms, surrogates and values past U+10FFFF.
    const utf8proc_ssize_t length = utf8proc_iterate(
        bytes_.data(), static_cast<utf8proc_ssize_t>(bytes_.size()), &codePoint);
    if (length <= 0) {
        const Item lone{Kind::byte, bytes_[0]};
        bytes_ = bytes_.subspan(1);
        return lone;
    }
    bytes_ = bytes_.subspan(static_cast<std::size_t>(length));
    return {Kind::codePoint, static_cast<char32_t>(codePoint)};
}

}  // namespace wordlark
