/*
 * Gives each atomic-write test an empty folder of its own, named after the test, under the test
 * output directory. Slurp and Put read and write whole files in binary, so contents are compared
 * byte for byte. Text wraps a string as the writer callback that Write_File_Atomically and
 * TOutputSet::Write take.
 */
#pragma once
// The folder of one atomic-write test and the helpers its cases share.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "files/atomic_write.h"
#include "platform/utf8_path.h"

namespace atomic_write_fixture {

namespace fs = std::filesystem;

inline std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void Put(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}

class AtomicWrite : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(SKORVA_TEST_OUT_DIR) /
              ("atomic-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Cleared first, so files left by an earlier run of the same test cannot hide or fake
        // left-over temporaries.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        atomic_write_test::Set_Failure_After_Bytes(-1);
        atomic_write_test::Set_No_Temp_File(false);
        // Owner rights are restored first, since a case may leave the folder read-only and
        // remove_all could then fail to delete its files.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    // Everything in the folder except the named files: left-over temporaries.
    std::vector<std::string> Others(std::initializer_list<std::string> known) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string n = platform::Path_Utf8(e.path().filename());
            if (std::find(known.begin(), known.end(), n) == known.end()) out.push_back(n);
        }
        return out;
    }
    static std::function<void(std::ostream&)> Text(const std::string& s) {
        return [s](std::ostream& o) { o << s; };
    }
    fs::path dir;
};

} // namespace atomic_write_fixture
