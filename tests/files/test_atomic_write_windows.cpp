// What saving does on Windows beyond the common cases: the replace keeps the
// target's attributes, and a read-only file is refused (as Windows refuses to
// replace it) with the target as it was and no temporary file left behind.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/files/atomic_write_fixture.h"
#include "text/skorva_error.h"

using namespace atomic_write_fixture;

namespace {

DWORD Attributes(const fs::path& p) {
    return GetFileAttributesW(p.c_str());
}

std::string Failure_Of(const fs::path& f, const std::string& text) {
    try {
        Write_File_Atomically(platform::Path_Utf8(f), [text](std::ostream& o) { o << text; });
    } catch (const Skorva_Error& e) {
        return e.what();
    }
    return std::string();
}

} // namespace

TEST_F(AtomicWrite, ReplaceKeepsTheTargetsAttributes) {
    const fs::path f = dir / "data.txt";
    Put(f, "old");
    ASSERT_TRUE(SetFileAttributesW(f.c_str(), FILE_ATTRIBUTE_HIDDEN));
    Write_File_Atomically(platform::Path_Utf8(f), Text("new"));
    EXPECT_EQ(Slurp(f), "new");
    EXPECT_NE(Attributes(f) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_TRUE(Others({"data.txt"}).empty());
}

TEST_F(AtomicWrite, ReadOnlyTargetIsRefusedAndKept) {
    const fs::path f = dir / "data.txt";
    Put(f, "old");
    ASSERT_TRUE(SetFileAttributesW(f.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string m = Failure_Of(f, "new");
    SetFileAttributesW(f.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_NE(m.find("permission denied"), std::string::npos) << m;
    EXPECT_NE(m.find(platform::Path_Utf8(f)), std::string::npos) << m;
    EXPECT_EQ(Slurp(f), "old");
    EXPECT_TRUE(Others({"data.txt"}).empty());
}
