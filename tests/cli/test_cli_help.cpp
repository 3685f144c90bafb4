// What skorva-cli says about itself: usage, per-command help, version, and
// the manual page describing exactly the commands and options the usage lists.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/common/run_cli.h"

namespace {

const std::string cli = SKORVA_CLI;
const std::string out_dir = SKORVA_TEST_OUT_DIR;

Cli_Run Run_Cli(const std::string& arguments) {
    return Run_Cli_In(cli, out_dir, arguments);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The command names of the usage: "  skorva-cli NAME ..." lines, without the
// help line that starts with an option.
std::set<std::string> Usage_Commands(const std::string& usage) {
    std::set<std::string> names;
    const std::string lead = "\n  skorva-cli ";
    for (std::size_t p = usage.find(lead); p != std::string::npos; p = usage.find(lead, p + 1)) {
        const std::size_t from = p + lead.size();
        std::size_t to = from;
        while (to < usage.size() && std::islower(static_cast<unsigned char>(usage[to])))
            ++to;
        if (to > from && to < usage.size() && usage[to] == ' ')
            names.insert(usage.substr(from, to - from));
    }
    return names;
}

// Every "--option" of a text; the manual page writes the dashes as "\-\-".
std::set<std::string> Options_In(std::string text) {
    for (std::size_t p; (p = text.find("\\-")) != std::string::npos;)
        text.replace(p, 2, "-");
    std::set<std::string> options;
    std::size_t p = 0;
    while ((p = text.find("--", p)) != std::string::npos) {
        std::size_t to = p + 2; // letters and digits, inner dashes as in --bars-layer
        while (to < text.size() && (std::islower(static_cast<unsigned char>(text[to])) ||
                                    std::isdigit(static_cast<unsigned char>(text[to])) ||
                                    (text[to] == '-' && to > p + 2)))
            ++to;
        if (to > p + 2) options.insert(text.substr(p, to - p));
        p = to;
    }
    return options;
}

TEST(CliHelp, HelpAndVersionGoToStdoutWithExitZero) {
    const std::string version = "skorva-cli (Skorva N-M) " SKORVA_VERSION "\n";
    const struct {
        const char* args;
        const char* expected; // part of stdout
    } cases[] = {
        {"--help", "usage:\n  skorva-cli compute DATA"},
        {"-h", "usage:\n  skorva-cli compute DATA"},
        {"help", "usage:\n  skorva-cli compute DATA"},
        {"--help compute", "usage:\n  skorva-cli compute DATA"},
        {"help compute", "--results FILE"},
        {"help hcut", "--n N"},
        {"help dxf", "--unit m|cm|mm"},
        {"--version", version.c_str()},
        {"-V", version.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Cli_Run r = Run_Cli(c.args);
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(Contains(r.out, c.expected)) << r.out;
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
    EXPECT_EQ(Run_Cli("-V").out, version); // nothing but the version line
}

TEST(CliHelp, UnknownCommandsAreUsageErrorsOnStderr) {
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"", ""},
        {"bogus", "unknown command 'bogus'"},
        {"--bogus", "unknown command '--bogus'"},
        {"help bogus", "skorva-cli help: unknown command 'bogus'"},
        {"help compute hcut", "help takes one COMMAND"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Cli_Run r = Run_Cli(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
        EXPECT_TRUE(Contains(r.err, "usage:\n  skorva-cli compute DATA")) << r.err;
    }
}

// Each command of the usage exists (without its arguments it is a usage
// error, not an unknown command) and has its own help.
TEST(CliHelp, EveryCommandOfTheUsageRunsAndHasHelp) {
    const std::set<std::string> names = Usage_Commands(Run_Cli("--help").out);
    EXPECT_EQ(names, (std::set<std::string>{"check", "compute", "design", "dxf", "hcut", "info",
                                            "report", "section", "vcut"}));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Cli_Run help = Run_Cli("help " + name);
        EXPECT_EQ(help.code, 0) << help.err;
        EXPECT_TRUE(Contains(help.out, "  skorva-cli " + name)) << help.out;
        const Cli_Run bare = Run_Cli(name);
        EXPECT_EQ(bare.code, 2);
        EXPECT_FALSE(Contains(bare.err, "unknown command")) << bare.err;
    }
}

// The manual page and the usage name the same commands and the same options,
// so neither describes something the program does not have.
TEST(CliHelp, ManualPageDescribesTheCommandsAndOptionsOfTheUsage) {
    std::ifstream in(SKORVA_SOURCE_DIR "/packaging/skorva-cli.1");
    ASSERT_TRUE(in) << "no manual page";
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string man = ss.str();
    const std::string usage = Run_Cli("--help").out;
    for (const std::string& name : Usage_Commands(usage)) {
        EXPECT_TRUE(Contains(man, "\n.B skorva-cli " + name + "\n")) << "synopsis of " << name;
        EXPECT_TRUE(Contains(man, "\n.TP\n.B " + name + "\n")) << "description of " << name;
    }
    const std::set<std::string> options = Options_In(usage);
    EXPECT_TRUE(options.count("--grid") && options.count("--results") &&
                options.count("--version"));
    EXPECT_EQ(Options_In(man), options);
}

} // namespace
