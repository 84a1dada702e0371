#include "benchutil.h"

#include <cstdio>
#include <fstream>
#include <filesystem>

namespace pw::bench {

void MedianReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs)
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            m_medians[run.run_name.function_name] = run.GetAdjustedRealTime()
                * benchmark::GetTimeUnitMultiplier(run.time_unit) / benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond);
    ConsoleReporter::ReportRuns(runs);
}

double MedianReporter::medianMs(const std::string& name) const
{
    const auto it = m_medians.find(name);
    return it == m_medians.end() ? -1 : it->second;
}

void runAll(int argc, char** argv, MedianReporter& reporter)
{
    std::vector<char*> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=9";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.push_back(reps.data());
    args.push_back(aggregates.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

void printHeader()
{
    std::printf("\n%-44s %12s %12s %8s %8s  %s\n", "figure", "measured ms", "baseline ms", "ratio", "goal", "");
}

void printRatio(const std::string& figure, double value, double baseline, double goal)
{
    const double ratio = value / baseline;
    std::printf("%-44s %12.3f %12.3f %8.2f %8.2f  %s\n", figure.c_str(), value, baseline, ratio, goal,
                ratio <= goal ? "met" : "MISSED");
}

std::string largestRom(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/largest.nes";
    constexpr std::size_t kSize = 16 + 255 * 16384 + 255 * 8192;
    if (std::filesystem::exists(path) && std::filesystem::file_size(path) == kSize)
        return path;
    std::vector<char> bytes(kSize);
    const char header[16] = {'N', 'E', 'S', 26, char(255), char(255)};
    std::copy(header, header + 16, bytes.begin());
    std::uint32_t state = 12345;
    for (std::size_t i = 16; i < kSize; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = char(state >> 24);
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace pw::bench
