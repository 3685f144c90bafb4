// What saving keeps on Linux: the target's permissions, a symbolic link
// followed, and in a folder the user may not write to, the file written in place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/files/atomic_write_fixture.h"
#include "text/skorva_error.h"

using namespace atomic_write_fixture;

TEST_F(AtomicWrite, CreatesAndReplacesKeepingPermissions) {
    const fs::path f = dir / "data.txt";
    Write_File_Atomically(f.string(), Text("first"));
    EXPECT_EQ(Slurp(f), "first");
    ::chmod(f.c_str(), 0640);
    Write_File_Atomically(f.string(), Text("second, longer"));
    EXPECT_EQ(Slurp(f), "second, longer");
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(Others({"data.txt"}).empty());
}

TEST_F(AtomicWrite, WritesThroughASymbolicLink) {
    fs::create_directories(dir / "real");
    Put(dir / "real" / "target.txt", "old");
    fs::create_symlink("real/target.txt", dir / "link.txt");
    Write_File_Atomically((dir / "link.txt").string(), Text("new"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(Slurp(dir / "real" / "target.txt"), "new");
}

TEST_F(AtomicWrite, ReadOnlyFolderFallsBackToInPlace) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const fs::path f = dir / "data.txt";
    Put(f, "old");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    Write_File_Atomically(f.string(), Text("new"));
    EXPECT_EQ(Slurp(f), "new");
    EXPECT_THROW(Write_File_Atomically((dir / "other.txt").string(), Text("x")), Skorva_Error);
}

// A device is written by Commit before any rename: its failure (a full disk)
// replaces nothing.
TEST_F(AtomicWrite, ADeviceIsWrittenBeforeAnyRename) {
    const fs::path a = dir / "a.csv";
    Put(a, "new a");
    {
        TOutputSet set;
        set.Write(a.string(), Text("newer a"));
        set.Write("/dev/full", Text("x"));
        EXPECT_THROW(set.Commit(), Skorva_Error);
    }
    EXPECT_EQ(Slurp(a), "new a");
    EXPECT_TRUE(Others({"a.csv"}).empty());
}

// Paths compared as files: spellings, links and hard links of one file are
// the same; a file not yet there is compared by its resolved path; a
// character device is never the same as anything.
TEST_F(AtomicWrite, SameFileThroughSpellingsAndLinks) {
    fs::create_directories(dir / "sub");
    Put(dir / "data.txt", "x");
    Put(dir / "other.txt", "x");
    fs::create_symlink("data.txt", dir / "link.txt");
    fs::create_hard_link(dir / "data.txt", dir / "hard.txt");
    fs::create_symlink("new.txt", dir / "dangling.txt");
    const std::string d = (dir / "data.txt").string();
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {d, d, true},
        {d, (dir / "." / "data.txt").string(), true},
        {d, (dir / "sub" / ".." / "data.txt").string(), true},
        {d, (dir / "link.txt").string(), true},
        {d, (dir / "hard.txt").string(), true},
        {d, (dir / "other.txt").string(), false},
        {(dir / "new.txt").string(), (dir / "sub" / ".." / "new.txt").string(), true},
        {(dir / "new.txt").string(), (dir / "dangling.txt").string(), true},
        {(dir / "new.txt").string(), (dir / "new2.txt").string(), false},
        {(dir / "new.txt").string(), d, false},
        {"/dev/null", "/dev/null", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Same_File(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// A device is written as it is: the null device passes the check.
TEST_F(AtomicWrite, DeviceOutputPassesTheCheck) {
    EXPECT_NO_THROW(Check_Output_Path("/dev/null"));
}
