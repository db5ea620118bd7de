#pragma once
// What a test counts while it runs. The counts are whole numbers kept in single precision, as the
// percentages are computed from them in single precision.

namespace wordlark {

struct DrillCounts {
    float entries = 0;  // entry lines of the chosen file
    float asked = 0;    // the question on screen included
    float right = 0;    // right answers before the question on screen
};

}  // namespace wordlark
