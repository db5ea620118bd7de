#pragma once
// Times as the history writes them.

#include <ctime>
#include <string>

namespace wordlark {

// ISO 8601 local time to the second with the offset from UTC: "2025-03-01T14:05:09+01:00".
std::string isoLocalTime(std::time_t time);

}  // namespace wordlark
