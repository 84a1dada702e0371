#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace pw::bench {

/// Console output as usual, and the median real time of every benchmark kept
/// by name, so that a program can print ratios measured in the same run.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    /// Median real time in milliseconds, or a negative number when unknown.
    double medianMs(const std::string& name) const;

private:
    std::map<std::string, double> m_medians;
};

/// Runs every benchmark, repeated, and returns the reporter with the medians.
/// Repetitions and the minimum time come from the command line if given.
void runAll(int argc, char** argv, MedianReporter& reporter);

/// Prints one line of the summary table: figure, measured, baseline, ratio, goal.
void printRatio(const std::string& figure, double value, double baseline, double goal);
/// A line whose goal is not a ratio (an absolute time, a difference, none): the
/// goal and the verdict are given as text.
void printRow(const std::string& figure, double value, double baseline, const std::string& goal,
              const std::string& result);
/// "met" or "MISSED".
const char* verdict(bool met);
void printHeader();

/// The largest iNES file: 255 PRG and 255 CHR banks (130,560 tiles), with
/// deterministic contents; written to path if it is not there yet.
std::string largestRom(const std::string& folder);

} // namespace pw::bench
