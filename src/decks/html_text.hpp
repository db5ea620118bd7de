#pragma once
// The text of an HTML field as Anki stores it: tags away, entities decoded.

#include <string>
#include <string_view>

namespace wordlark {

// Tags and comments are removed. A tag that begins or ends a block (<br>, <div>, <p>, <li>,
// <tr>, <td>, headings and the like) becomes the character gap, as a browser would break the
// line there. A '<' that begins no tag is text, as browsers read sloppy HTML, and so is
// everything from a tag or comment that is never closed.
std::string withoutTags(std::string_view html, char gap);

// "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", every Latin-1 name ("&eacute;", "&szlig;", ...),
// a few common typographic ones, "&#NNN;" and "&#xHH;". An entity that is unknown or names no
// character is left as it is.
std::string decodedEntities(std::string_view html);

}  // namespace wordlark
