// Times whole start-ups: each command is started RUNS times (after WARMUP
// untimed starts), taking turns, so that a busy moment of the machine falls on
// both sides alike. For each start it takes the time until the program reports
// that both its windows have painted (see firstpaints.h) and the time until it
// has ended; it prints the medians of each command, in milliseconds, one line
// per command: "paints whole".
//
//   startup_clock RUNS WARMUP -- COMMAND [ARGS...] -- COMMAND [ARGS...] ...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long long nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "startup_clock: %s\n", why.c_str());
    std::exit(1);
}

struct Start {
    double paintsMs;
    double wholeMs;
};

Start timeOnce(const std::vector<char*>& command)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        fail("no pipe");
    const long long start = nowNs();
    const pid_t child = fork();
    if (child < 0)
        fail("could not start a process");
    if (child == 0) {
        setenv("PW_BENCH_START_NS", std::to_string(start).c_str(), 1);
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        execv(command[0], command.data());
        _exit(127);
    }
    close(out[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0)
            fail("could not read what the program said");
        said.append(buffer, std::size_t(n));
    }
    close(out[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        fail("lost the process");
    const long long end = nowNs();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(std::string(command[0]) + " failed");
    long long paints = 0;
    const std::size_t at = said.find("first-paints-ns ");
    if (at == std::string::npos || std::sscanf(said.c_str() + at, "first-paints-ns %lld", &paints) != 1)
        fail(std::string(command[0]) + " did not report its first paints");
    return {double(paints) / 1e6, double(end - start) / 1e6};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || std::strcmp(argv[3], "--") != 0)
        fail("usage: startup_clock RUNS WARMUP -- COMMAND [ARGS...] [-- COMMAND [ARGS...]]...");
    const int runs = std::atoi(argv[1]);
    const int warmup = std::atoi(argv[2]);
    if (runs < 1 || warmup < 0)
        fail("RUNS must be 1 or more, WARMUP 0 or more");
    std::vector<std::vector<char*>> commands;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            commands.emplace_back();
            continue;
        }
        commands.back().push_back(argv[i]);
    }
    for (auto& command : commands) {
        if (command.empty())
            fail("an empty command");
        command.push_back(nullptr);
    }
    std::vector<std::vector<Start>> starts(commands.size());
    for (int round = 0; round < warmup + runs; ++round)
        for (std::size_t c = 0; c < commands.size(); ++c) {
            const Start start = timeOnce(commands[c]);
            if (round >= warmup)
                starts[c].push_back(start);
        }
    for (const auto& times : starts) {
        std::vector<double> paints, whole;
        for (const Start& s : times) {
            paints.push_back(s.paintsMs);
            whole.push_back(s.wholeMs);
        }
        std::printf("%.3f %.3f\n", median(paints), median(whole));
    }
    return 0;
}
