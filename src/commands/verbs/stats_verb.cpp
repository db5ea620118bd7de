/*
 * Prints two bar charts: how many entries fall due on each of the coming days, and what share of
 * the due reviews was answered right in each of the past weeks. The weekly counts are gathered by
 * a listener while the history is replayed, the daily ones are asked of the finished schedules.
 * Both charts turn their values into eighths of a row and share `drawBars`. The text is built
 * whole and written at the end, so a failure while reading prints no part of a chart.
 */
#include "commands/verbs/verbs.hpp"


#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "commands/verbs/reviewed_files.hpp"
#include "review/review_day.hpp"
#include "text/locale_text.hpp"
#include "text/text_rules.hpp"

namespace wordlark {

namespace {

constexpr int daysAhead = 30;
constexpr int weeksBack = 12;
constexpr int barRows = 8;
constexpr int eighthsPerRow = 8;
constexpr int labelWidth = 5;  // then the axis

// What the picture is drawn with: the block characters of a UTF-8 locale, or ASCII.
struct Pen {
    std::array<std::string_view, 9> levels;  // a cell filled 0 to 8 eighths from below
    std::string_view vertical;
    std::string_view corner;
    std::string_view horizontal;
};

// ASCII has fewer steps, so neighbouring levels share a character: 1 and 2 eighths are both ".", 7
// and 8 both "#".
const Pen blockPen{{" ", "▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"}, "│", "└", "─"};
const Pen asciiPen{{" ", ".", ".", ":", ":", "=", "=", "#", "#"}, "|", "+", "-"};

const Pen& penOfLocale() {
    return localeIsUtf8() ? blockPen : asciiPen;
}

// A text already as wide as `width` or wider is returned whole, never cut.
std::string rightAligned(std::string text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// A row of the picture, without the blanks after its last character.
std::string labelRow(const std::string& labels) {
    return std::string(withoutTrailingBlanks(labels)) + '\n';
}

// Bars of `width` columns, `gap` blank columns after each, their heights in eighths of a row.
void drawBars(std::string& out, const Pen& pen, const std::vector<int>& eighths, int width,
              int gap, const std::string& topLabel, const std::string& bottomLabel,
              int axisLength) {
    for (int row = barRows; row >= 1; --row) {
        std::string line = rightAligned(row == barRows ? topLabel : "", labelWidth);
        line += pen.vertical;
        for (const int height : eighths) {
            // What this row shows of the bar. A height of 20 eighths fills rows 1 and 2 (8 each),
            // half of row 3 (20 - 16 = 4) and nothing above. The clamp also keepsthe index within
            // the nine levels.
            const int part = std::clamp(height - (row - 1) * eighthsPerRow, 0, eighthsPerRow);
            for (int column = 0; column < width; ++column) {
                line += pen.levels[static_cast<std::size_t>(part)];
            }
            line += std::string(static_cast<std::size_t>(gap), ' ');
        }
        out += labelRow(line);
    }
    out += rightAligned(bottomLabel, labelWidth);
    out += pen.corner;
    for (int i = 0; i < axisLength; ++i) {
        out += pen.horizontal;
    }
    out += '\n';
}

struct Week {
    int due = 0;
    int right = 0;
};

void drawDueChart(std::string& out, const Pen& pen, const ReviewedFiles& reviewed) {
    const int today = reviewed.today();
    std::vector<int> counts;
    // Starts tomorrow: what is due today or overdue is not in the chart.
    for (int day = today + 1; day <= today + daysAhead; ++day) {
        counts.push_back(reviewed.dueOn(day));
    }
    const int most = *std::max_element(counts.begin(), counts.end());
    int total = 0;
    std::vector<int> eighths;
    // The tallest bar fills all 64 eighths. With a most of 40, a count of 5 gives 5 * 64 / 40 = 8,
    // one full row; with 200, a count of 1 rounds to 0 and is raised to 1. When every count is 0,
    // `most` is 0 too, but the test for 0 comes before the division.
    for (const int count : counts) {
        total += count;
        // Any entry due shows: at least an eighth of a row.
        eighths.push_back(count == 0 ? 0
                                     : std::max(1, static_cast<int>(std::lround(
                                                       count * barRows * eighthsPerRow /
                                                       static_cast<double>(most)))));
    }
    out += "Due on each of the next " + std::to_string(daysAhead) + " days, " +
           reviewDayText(today + 1) + " to " + reviewDayText(today + daysAhead) + ": " +
           std::to_string(total) + " in all\n";
    // A bar and its gap take two columns a day, hence the axis length.
    drawBars(out, pen, eighths, 1, 1, std::to_string(most), "0", daysAhead * 2);
    // Blanks under the label and the axis character, so that the first day stands under the first
    // bar.
    std::string days(labelWidth + 1, ' ');
    // Five days are ten columns: two digits and eight blanks.
    for (int i = 0; i < daysAhead; i += 5) {
        // The day of the month, under every fifth day.
        days += reviewDayText(today + 1 + i).substr(8, 2) + std::string(8, ' ');
    }
    out += labelRow(days);
}

void drawRetentionChart(std::string& out, const Pen& pen, const std::vector<Week>& weeks,
                        int firstWeekDay) {
    std::vector<int> eighths;
    std::string percents(labelWidth + 1, ' ');
    std::string starts(labelWidth + 1, ' ');
    for (std::size_t week = 0; week < weeks.size(); ++week) {
        const Week& counts = weeks[week];
        // A week without due reviews would divide by zero. Otherwise 9 right of 10 gives 0.9 * 64
        // = 57.6, so 58 eighths: seven full rows and 2 eighths of the top one.
        const double share = counts.due == 0 ? 0 : static_cast<double>(counts.right) / counts.due;
        const int height = static_cast<int>(std::lround(share * barRows * eighthsPerRow));
        eighths.push_back(counts.right > 0 ? std::max(1, height) : 0);
        // "--" tells a week with nothing due from one where every answer was wrong, which shows
        // "0%"; neither has a bar.
        const std::string percent =
            counts.due == 0 ? "--" : std::to_string(std::lround(share * 100)) + "%";
        // Four columns and two blanks, the same six as a bar with its gap; the starting dates
        // below keep that step.
        percents += rightAligned(percent, 4) + "  ";
        starts += reviewDayText(firstWeekDay + static_cast<int>(week) * 7).substr(5) + ' ';
    }
    out += "Retention of the reviews that were due, in each of the last " +
           std::to_string(weeks.size()) + " weeks:\n";
    drawBars(out, pen, eighths, 4, 2, "100%", "0%", static_cast<int>(weeks.size()) * 6);
    out += labelRow(percents) + labelRow(starts);
}

}  // namespace

int statsVerb(const VerbContext& context, const ReviewScope& scope) {
    const int today = reviewDayAt(scope.now);
    // The weeks are spans of seven days that end today, not calendar weeks. If today is day 1000,
    // the first day is 917, and today falls in week (1000 - 917) / 7 = 11, the last of the twelve.
    const int firstWeekDay = today - weeksBack * 7 + 1;
    std::vector<Week> weeks(weeksBack);
    // The listener runs inside this constructor, so `weeks` and `firstWeekDay` have to exist
    // before it. The test of the day keeps the index within `weeks`.
    const ReviewedFiles reviewed(context, scope, [&](const CountedReview& review) {
        if (review.wasDue && review.day >= firstWeekDay && review.day <= today) {
            Week& week = weeks[static_cast<std::size_t>((review.day - firstWeekDay) / 7)];
            week.due += 1;
            week.right += review.right ? 1 : 0;
        }
    });
    const Pen& pen = penOfLocale();
    std::string out;
    drawDueChart(out, pen, reviewed);
    out += '\n';
    drawRetentionChart(out, pen, weeks, firstWeekDay);
    context.out << out;
    return exitDone;
}

}  // namespace wordlark
