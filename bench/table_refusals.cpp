// Refusals and large loads files as whole processes: what a refused input
// costs, and check of half a million and a million loads.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_process.h"
#include "bench/bench_tables.h"

namespace {

// A loads file of `count` loads, each line `name_size` characters of name
// and its values, in a temporary file removed with this object.
struct TTempLoads {
    std::string path;
    TTempLoads(std::size_t count, std::size_t name_size) {
        char name[] = "/tmp/skorva-bench-loads-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) return;
        close(fd);
        path = name;
        std::ofstream out(path, std::ios::binary);
        out << "name,N,MEdx,MEdy\n";
        std::string line;
        for (std::size_t i = 0; i < count; ++i) {
            line = std::to_string(i);
            line.insert(0, name_size > line.size() ? name_size - line.size() : 0, 'L');
            // The first load crushes the section, so check exits 3 as the
            // table expects.
            line += ',' + std::to_string(i == 0 ? 1000000 : 500 + int(i % 2000)) + ',' +
                    std::to_string(int(i % 150)) + ',' + std::to_string(int(i % 97)) + '\n';
            out << line;
        }
    }
    ~TTempLoads() {
        if (!path.empty()) std::remove(path.c_str());
    }
    TTempLoads(const TTempLoads&) = delete;
    TTempLoads& operator=(const TTempLoads&) = delete;
};

// A named pipe that serves the loads header and then `line` for ever to
// whoever reads it, for one run: the writer stops when the reader has gone.
struct TEndlessPipe {
    std::string path;
    std::thread writer;
    explicit TEndlessPipe(const std::string& line) {
        char dir[] = "/tmp/skorva-bench-fifo-XXXXXX";
        if (!mkdtemp(dir)) return;
        path = std::string(dir) + "/loads.csv";
        if (mkfifo(path.c_str(), 0600) != 0) {
            rmdir(dir);
            path.clear();
            return;
        }
        writer = std::thread([p = path, line] {
            const int fd = open(p.c_str(), O_WRONLY);
            if (fd < 0) return;
            std::string block = "name,N,MEdx,MEdy\n";
            const std::string period = [&] {
                std::string b;
                while (b.size() < (1u << 16))
                    b += line;
                return b;
            }();
            while (write(fd, block.data(), block.size()) >= 0)
                block = period;
            close(fd);
        });
    }
    // After the run: a writer still waiting for its reader is let go.
    ~TEndlessPipe() {
        if (path.empty()) return;
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
        if (writer.joinable()) writer.join();
        std::remove(path.c_str());
        rmdir(path.substr(0, path.rfind('/')).c_str());
    }
    TEndlessPipe(const TEndlessPipe&) = delete;
    TEndlessPipe& operator=(const TEndlessPipe&) = delete;
};

void Refusals_Row(const char* what, const TSpread& wall, const TSpread& cpu, double peak_mb) {
    std::printf("  %-44s %5zu %8.3f %8.3f %8.3f %8.3f", what, wall.runs.size(), wall.Median(),
                wall.Min(), wall.Max(), cpu.Median());
    if (peak_mb > 0)
        std::printf(" %8.0f\n", peak_mb);
    else
        std::printf(" %8s\n", "-");
    std::fflush(stdout);
}

// `runs` runs of the command and one more for its peak memory; the row says
// when a run did not exit with `code`.
void Refusals_Measure(const char* what, const std::function<std::vector<std::string>()>& args,
                      int code, int runs, const std::string& peak_file) {
    TSpread wall, cpu;
    bool as_expected = true;
    for (int round = 0; round < runs; ++round) {
        const TProcessRun r = Run_Cli(args());
        as_expected = as_expected && r.code == code;
        wall.Add(r.wall), cpu.Add(r.cpu);
    }
    const TProcessRun peak = Run_Cli(args(), peak_file);
    as_expected = as_expected && peak.code == code;
    if (!as_expected) {
        std::printf("  %-44s (did not exit with %d)\n", what, code);
        return;
    }
    Refusals_Row(what, wall, cpu, peak.peak_mb);
}

} // namespace

// What a refusal costs: the report's load count refused before any
// candidate is computed, endless and oversized loads files refused while
// they are read (peak memory within twice the 64 MiB byte limit), and check
// of many loads, whose results are written as they are made.
void Refusals_Process() {
    std::printf("\n== refusals and large loads files: skorva-cli as a whole process ==\n");
    std::printf("  load average (1, 5, 15 min) before: %s\n", Load_Average().c_str());
#ifndef SKORVA_CLI
    std::printf("  (not measured: built without skorva-cli)\n");
#else
    std::signal(SIGPIPE, SIG_IGN); // the pipes' writers outlive their readers
    const std::string example = std::string(SKORVA_SOURCE_DIR) + "/examples/column_4_bars.txt";
    const std::string peak = "/tmp/skorva-bench-refusal.peak";
    std::printf("  %-44s %5s %8s %8s %8s %8s %8s\n", "command, measured", "runs", "median", "min",
                "max", "cpu", "peak MB");
    Refusals_Measure(
        "--version (start and exit, for scale)",
        [] { return std::vector<std::string>{"--version"}; }, 0, process_runs, peak);
    {
        const TTempLoads loads(201, 4);
        const std::string out = loads.path + ".out";
        Refusals_Measure(
            "design, 201 loads, --report: refused",
            [&] {
                return std::vector<std::string>{"design",   example,      "--loads", loads.path,
                                                "--csv",    out + ".csv", "--out",   out + ".txt",
                                                "--report", out + ".pdf"};
            },
            1, process_runs, peak);
        std::remove((out + ".pdf").c_str());
    }
    {
        // Lines of 8 bytes: the count limit (a million loads) comes first.
        std::unique_ptr<TEndlessPipe> pipe;
        Refusals_Measure(
            "check, endless pipe of 8-byte loads: refused",
            [&] {
                pipe.reset();
                pipe = std::make_unique<TEndlessPipe>("L,1,2,3\n");
                return std::vector<std::string>{"check", example, "--loads", pipe->path};
            },
            1, 3, peak);
        // Lines of 80 bytes: the byte limit (64 MiB) comes first.
        Refusals_Measure(
            "check, endless pipe of 80-byte loads: refused",
            [&] {
                pipe.reset();
                pipe = std::make_unique<TEndlessPipe>(std::string(72, 'L') + ",1,2,3\n");
                return std::vector<std::string>{"check", example, "--loads", pipe->path};
            },
            1, 3, peak);
        pipe.reset();
    }
    {
        const TTempLoads just_over((64u << 20) / 80 + 1, 70); // 80-byte lines, past 64 MiB
        Refusals_Measure(
            "check, a file just over 64 MiB: refused",
            [&] {
                return std::vector<std::string>{"check", example, "--loads", just_over.path};
            },
            1, 3, peak);
    }
    // Half a million and a million loads: the time should double, the memory
    // stay far below what the results of every load would take.
    for (const std::size_t count : {std::size_t(500000), std::size_t(1000000)}) {
        const TTempLoads loads(count, 8);
        const std::string csv = loads.path + ".csv";
        const std::string what = "check, " + std::to_string(count) + " loads, table";
        Refusals_Measure(
            what.c_str(),
            [&] {
                return std::vector<std::string>{"check", example, "--loads", loads.path};
            },
            3, 1, peak);
        const std::string what_csv = "check, " + std::to_string(count) + " loads, --csv";
        Refusals_Measure(
            what_csv.c_str(),
            [&] {
                return std::vector<std::string>{"check",    example, "--loads",
                                                loads.path, "--csv", csv};
            },
            3, 1, peak);
        std::remove(csv.c_str());
    }
    std::printf("  load average after: %s\n", Load_Average().c_str());
    std::printf("  (seconds, start to exit, of examples/column_4_bars.txt at its own grid; cpu: "
                "the median\n"
                "   processor seconds; peak MB: the process's own peak resident memory, from one "
                "more run;\n"
                "   check exits 3 when a load fails, as some of these do)\n");
#endif
}
