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

void printRow(const Row& row, std::FILE* out = stdout);

}  // namespace bench
