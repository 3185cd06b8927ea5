/*
 * Summarises repeated timings as median, maximum and minimum, each 0 for an empty list, and prints
 * markdown table rows whose verdict judge sets beforehand.
 */
#include "harness/Figures.h"

#include <algorithm>
#include <cstdio>

namespace bench {

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // An odd count takes the middle value and an even one averages the two around it: {1, 3, 5, 9}
    // has middle 2 and gives (3 + 5) / 2 = 4.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double maximum(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

double minimum(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void judge(Row& row, bool met, double idleStallMs) {
    if (idleStallMs > 16.0) {
        row.met.reset();
        row.goal += " (not judged: the idle loop stalled " + fixed(idleStallMs, 1) + " ms)";
    } else {
        row.met = met;
    }
}

void printRow(const Row& row) {
    std::printf("| %s | %s | %s | %s | %s | %s |\n", row.what.c_str(), row.client.c_str(),
                row.baseline.c_str(), row.ratio.c_str(), row.goal.empty() ? "-" : row.goal.c_str(),
                !row.met   ? "-"
                : *row.met ? "yes"
                           : "**no**");
    // Flushing after each row gets it out before any later crash or kill.
    std::fflush(stdout);
}

}  // namespace bench
