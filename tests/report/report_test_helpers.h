/*
 * Helpers shared by the report and plot tests: they run skorva-cli in the test output folder,
 * build paths inside that folder, read whole files as bytes, capture a shell command's standard
 * output and split text on a separator.
 */
#pragma once
// What the report and plot tests share: running skorva-cli, reading files and
// the output of poppler's tools.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/run_cli.h"

inline Cli_Run Run_Cli(const std::string& arguments) {
    return Run_Cli_In(SKORVA_CLI, SKORVA_TEST_OUT_DIR, arguments);
}

inline std::string Out_Path(const std::string& name) {
    return std::string(SKORVA_TEST_OUT_DIR) + "/" + name;
}

inline const std::string example = SKORVA_SOURCE_DIR "/examples/column_4_bars.txt";
inline const std::string example_loads = SKORVA_SOURCE_DIR "/examples/column_4_bars-loads.csv";

// A file that cannot be opened yields an empty string rather than an error.
inline std::string Read_File(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Standard output of a shell command.
inline std::string Command_Output(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    // If popen fails, the output is empty; the command's exit status is discarded by pclose.
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

inline std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    // getline drops a trailing empty field, so "a,b," would give two parts; this restores the
    // third, empty one.
    if (!text.empty() && text.back() == sep) parts.push_back(std::string());
    return parts;
}
