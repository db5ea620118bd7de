#pragma once
// Where a replayed transcript first departs from the recorded one, told in a few lines.

#include <string>
#include <string_view>

namespace wordlark::golden {

// Empty when the two are equal; otherwise the step heading the first differing line belongs
// to, its line number and a few lines of each side around it.
std::string firstDifference(std::string_view recorded, std::string_view replayed);

}  // namespace wordlark::golden
