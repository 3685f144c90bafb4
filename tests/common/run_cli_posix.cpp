#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/common/run_cli.h"

// ctest runs the cases of one executable as separate processes in parallel,
// so every call gets a stderr file of its own.
Cli_Run Run_Cli_In(const std::string& cli, const std::string& out_dir,
                   const std::string& arguments) {
    static int call = 0;
    const std::string err_path =
        out_dir + "/stderr_" + std::to_string(getpid()) + "_" + std::to_string(++call) + ".txt";
    const std::string command = "'" + cli + "' " + arguments + " 2>'" + err_path + "'";
    Cli_Run r{-1, "", ""};
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(err_path, std::ios::binary);
    std::stringstream ss;
    ss << e.rdbuf();
    r.err = ss.str();
    e.close();
    std::remove(err_path.c_str());
    return r;
}
