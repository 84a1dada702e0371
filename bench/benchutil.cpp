/*
 * Collects each benchmark's median time and prints the summary table shared by the bench programs.
 * runAll adds repetition flags and runs every registered benchmark through a MedianReporter, which
 * prints to the console as usual and also keeps each median real time in milliseconds under the
 * function's name. printRatio divides one such median by a baseline median and prints a row with
 * its verdict through printRow. largestRom makes the test file once and reuses it while its size
 * still matches.
 */
#include "benchutil.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace pw::bench {

void MedianReporter::ReportRuns(const std::vector<Run>& runs)
{
    // Only "median" aggregates are kept. For example, a run in microseconds reporting 2500 becomes
    // 2500 / 1e6 * 1e3 = 2.5 ms, and a run already in milliseconds is left unchanged.
    for (const Run& run : runs)
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            // The adjusted time is in the run's unit; the multiplier is units per second.
            m_medians[run.run_name.function_name] = run.GetAdjustedRealTime()
                                                    / benchmark::GetTimeUnitMultiplier(run.time_unit)
                                                    * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond);
    ConsoleReporter::ReportRuns(runs);
}

double MedianReporter::medianMs(const std::string& name) const
{
    const auto it = m_medians.find(name);
    // -1 marks a benchmark that was filtered out or never reported.
    return it == m_medians.end() ? -1 : it->second;
}

void runAll(int argc, char** argv, MedianReporter& reporter)
{
    std::vector<char*> args(argv, argv + argc);
    // These strings must outlive Initialize, because args holds pointers into their buffers.
    std::string reps = "--benchmark_repetitions=9";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.push_back(reps.data());
    args.push_back(aggregates.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

// The ./bench script prints its own lines (start-up, memory) in these columns too.
void printHeader()
{
    std::printf("\n%-48s %10s %10s %7s %12s  %s\n", "figure", "measured", "baseline", "ratio", "goal", "");
}

const char* verdict(bool met)
{
    return met ? "met" : "MISSED";
}

void printRow(const std::string& figure, double value, double baseline, const std::string& goal,
              const std::string& result)
{
    std::printf("%-48s %10.3f %10.3f %7.2f %12s  %s\n", figure.c_str(), value, baseline, value / baseline, goal.c_str(),
                result.c_str());
}

void printRatio(const std::string& figure, double value, double baseline, double goal)
{
    char text[32];
    std::snprintf(text, sizeof text, "<= %.2f", goal);
    // An unknown median (negative) must never pass as a small ratio.
    const double ratio = value / baseline;
    // A goal of 3 is shown as "<= 3.00".
    printRow(figure, value, baseline, text, verdict(value > 0 && baseline > 0 && ratio <= goal));
}

std::string largestRom(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/largest.nes";
    // The header, 255 PRG banks of 16384 bytes and 255 CHR banks of 8192 bytes: 6,266,896 bytes in
    // all.
    constexpr std::size_t kSize = 16 + 255 * 16384 + 255 * 8192;
    // Only the size is checked, not the contents.
    if (std::filesystem::exists(path) && std::filesystem::file_size(path) == kSize)
        return path;
    std::vector<char> bytes(kSize);
    // Bytes 4 and 5 are the iNES PRG and CHR bank counts; the other header bytes are zero.
    const char header[16] = {'N', 'E', 'S', 26, char(255), char(255)};
    std::copy(header, header + 16, bytes.begin());
    std::uint32_t state = 12345;
    for (std::size_t i = 16; i < kSize; ++i) {
        // A fixed seed makes the bytes identical on every run; each byte is the top byte of the
        // state.
        state = state * 1103515245u + 12345u;
        bytes[i] = char(state >> 24);
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace pw::bench
