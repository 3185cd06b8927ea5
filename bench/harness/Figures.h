#pragma once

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

// One row of the markdown table that scripts/bench.sh prints: what was measured, the client's
// figure, the baseline's figure, their ratio (or "-"), the goal and whether it was met. A row
// without a goal only explains another.
struct Row {
    std::string what;
    std::string client;
    std::string baseline;
    std::string ratio;
    std::string goal;
    std::optional<bool> met;
};

// Sets whether the row's goal was met, unless the same loop already stalled over a frame (16 ms)
// while idle: then the machine was too busy to tell, and the goal says so instead.
void judge(Row& row, bool met, double idleStallMs);

// Writes the row to standard output.
void printRow(const Row& row);

}  // namespace bench
