/*
 * Summarises repeated measurements as median, maximum and minimum, each 0 for an empty list, and
 * reads the machine's load average. It also formats table rows: judge sets a row's verdict, which
 * printRow writes to the given stream and flushes.
 */
#include "support/Figures.h"

#include <algorithm>
#include <cstdio>

namespace bench {

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // An even count averages the two middle values: {2, 4, 6, 10} has middle 2 and gives (4 + 6) /
    // 2 = 5.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double maximum(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

double minimum(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

std::string loadAverage() {
    std::FILE* file = std::fopen("/proc/loadavg", "r");
    if (file == nullptr) {
        return "unknown";
    }
    double one = 0, five = 0, fifteen = 0;
    const int read = std::fscanf(file, "%lf %lf %lf", &one, &five, &fifteen);
    std::fclose(file);
    // A missing or unparsable field gives "unknown" rather than a partial line.
    return read == 3 ? fixed(one, 2) + " " + fixed(five, 2) + " " + fixed(fifteen, 2) : "unknown";
}

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void judge(Row& row, bool met, double idleStallMs) {
    if (idleStallMs > 16.0) {
        // Over 16 ms the verdict is cleared, so printRow shows "-" in the last column.
        row.met.reset();
        row.goal += " (not judged: the idle loop stalled " + fixed(idleStallMs, 1) + " ms)";
    } else {
        row.met = met;
    }
}

void printRow(const Row& row, std::FILE* out) {
    std::fprintf(out, "| %s | %s | %s | %s | %s | %s |\n", row.what.c_str(), row.product.c_str(),
                 row.baseline.c_str(), row.ratio.c_str(), row.goal.empty() ? "-" : row.goal.c_str(),
                 !row.met   ? "-"
                 : *row.met ? "yes"
                            : "**no**");
    std::fflush(out);
}

}  // namespace bench
