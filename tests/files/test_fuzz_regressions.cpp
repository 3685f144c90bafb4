// Inputs the fuzzers found (tests/data/fuzz/<target>-<what>.bin), replayed
// through the same property the fuzz target checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/fuzz_checks.h"

// Replays each file in the fuzz data directory through the check its filename prefix selects, and
// fails if any check returns false.
TEST(FuzzRegressions, EveryFoundInputPasses) {
    namespace fs = std::filesystem;
    int replayed = 0;
    for (const auto& entry :
         fs::directory_iterator(std::string(SKORVA_SOURCE_DIR) + "/tests/data/fuzz")) {
        const std::string name = entry.path().filename().string();
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        const std::string bytes = s.str();
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        bool (*check)(const std::uint8_t*, std::size_t) = nullptr;
        // rfind at position 0 is a prefix test, so "dxf_bars-x.bin" does not match "dxf-" because
        // its fourth character is '_'; at most one prefix matches any name.
        if (name.rfind("data_text-", 0) == 0) check = fuzz_checks::Data_Text;
        if (name.rfind("data_xml-", 0) == 0) check = fuzz_checks::Data_Xml;
        if (name.rfind("dxf-", 0) == 0) check = fuzz_checks::Dxf;
        if (name.rfind("dxf_bars-", 0) == 0) check = fuzz_checks::Dxf_Bars;
        if (name.rfind("loads-", 0) == 0) check = fuzz_checks::Loads;
        if (name.rfind("num_text-", 0) == 0) check = fuzz_checks::Numbers;
        // ASSERT ends the whole test at the first file with no known prefix, so a stray file in
        // the directory fails it.
        ASSERT_NE(check, nullptr) << "no fuzz target for " << name;
        EXPECT_TRUE(check(data, bytes.size())) << name;
        ++replayed;
    }
    // Without this, an empty or wrong directory would pass with nothing replayed.
    EXPECT_GT(replayed, 0);
}
