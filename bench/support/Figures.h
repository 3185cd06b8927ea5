#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// Summaries of repeated measurements and the rows of the benchmark table.
namespace bench {

double median(std::vector<double> values);
double maximum(const std::vector<double>& values);
double minimum(const std::vector<double>& values);

// The first three fields of /proc/loadavg: how busy the machine was over 1, 5 and 15 minutes.
std::string loadAverage();

// A number with the given count of decimals.
std::string fixed(double value, int decimals);

// One row of the markdown table that scripts/bench.sh prints: what was measured, the product's
// figure, the baseline's figure, their ratio (or "-"), the goal and whether it was met. A row
// without a goal only explains another.
struct Row {
    std::string what;
    std::string product;
    std::string baseline;
    std::string ratio;
    std::string goal;
    std::optional<bool> met;
};

// Sets whether the row's goal was met, unless the same loop already stalled over a frame (16 ms)
// while idle: then the machine was too busy to tell, and the goal says so instead.
void judge(Row& row, bool met, double idleStallMs);

void printRow(const Row& row, std::FILE* out = stdout);

}  // namespace bench
