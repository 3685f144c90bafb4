/*
 * Runs skorva-cli as a child with its output discarded and records wall time, processor time from
 * wait4, the exit code and, on request, peak memory through /usr/bin/time. TTempData supplies a
 * temporary data file for such runs, and Spread_Head and Spread_Row print the table rows.
 */
#include "bench/bench_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "files/unt_pliki.h"
#include "text/num_text.h"

extern char** environ;

TProcessRun Run_Cli(const std::vector<std::string>& args, const std::string& peak_file) {
    TProcessRun r;
#ifdef SKORVA_CLI
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words;
    // With a peak file, /usr/bin/time becomes argv[0] and skorva-cli its first argument.
    if (!peak_file.empty()) words = {"/usr/bin/time", "-f", "%M", "-o", peak_file};
    words.push_back(SKORVA_CLI);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid;
    const double t0 = Now();
    const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn returns the default run: ok false, code -1, no times.
    if (err != 0) return r;
    int status = 0;
    rusage ru{};
    if (wait4(pid, &status, 0, &ru) != pid) return r;
    r.wall = Now() - t0;
    // ok only for exit code 0, while code records any normal exit, e.g. 3.
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
    r.cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
            1e-6 * double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
    r.peak_mb = -1; // unknown without peak_file
    if (!peak_file.empty()) {
        // The last word: /usr/bin/time puts "Command exited with non-zero
        // status N" before it when the program fails.
        std::ifstream in(peak_file);
        std::string word;
        double kb = -1;
        // Keeps the last word that parses as a number; any other word leaves kb as it was.
        while (in >> word)
            kb = num_text::Parse_Float_Point(word).value_or(kb);
        if (kb > 0) r.peak_mb = kb / 1024.0;
        std::remove(peak_file.c_str());
    }
#else
    (void)args;
    (void)peak_file;
#endif
    return r;
}

TTempData::TTempData(TBenchSection s, int nx, int ny, const std::string& fck) {
    char name[] = "/tmp/skorva-bench-XXXXXX";
    const int fd = mkstemp(name);
    // When no temporary file can be made, path stays empty: nothing is written and the destructor
    // removes nothing.
    if (fd < 0) return;
    close(fd);
    path = name;
    Save_Data_File(path, Bench_Data(s, nx, ny, fck), false);
}

TTempData::~TTempData() {
    if (!path.empty()) std::remove(path.c_str());
}

void Spread_Head() {
    std::printf("  %-4s %-34s %5s %9s %9s %9s %8s\n", "fck", "measured", "runs", "median", "min",
                "max", "ratio");
}

void Spread_Row(const char* fck, const char* what, const TSpread& t, double reference) {
    std::printf("  %-4s %-34s %5zu %9.4f %9.4f %9.4f", fck, what, t.runs.size(), t.Median(),
                t.Min(), t.Max());
    // For example, a reference of 2.0 s against a median of 0.5 s prints 4.0x.
    if (reference > 0) std::printf(" %7.1fx", reference / t.Median());
    std::printf("\n");
}
