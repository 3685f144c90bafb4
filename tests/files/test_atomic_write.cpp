// Saving never loses the previous file: temporary file beside the target,
// rename when complete, permissions and symbolic links kept, failures reported.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/atomic_write.h"
#include "files/unt_pliki.h"
#include "text/skorva_error.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Put(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}

class AtomicWrite : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(SKORVA_TEST_OUT_DIR) /
              ("atomic-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        atomic_write_test::Set_Failure_After_Bytes(-1);
        atomic_write_test::Set_No_Temp_File(false);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    // Everything in the folder except the named files: left-over temporaries.
    std::vector<std::string> Others(std::initializer_list<std::string> known) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string n = e.path().filename().string();
            if (std::find(known.begin(), known.end(), n) == known.end()) out.push_back(n);
        }
        return out;
    }
    static std::function<void(std::ostream&)> Text(const std::string& s) {
        return [s](std::ostream& o) { o << s; };
    }
    fs::path dir;
};

} // namespace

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

TEST_F(AtomicWrite, FailuresKeepTheOldFile) {
    const fs::path f = dir / "results.txt";
    Put(f, "old content");
    // a full disk after 10 bytes
    atomic_write_test::Set_Failure_After_Bytes(10);
    try {
        Write_File_Atomically(f.string(), Text(std::string(100000, 'x')));
        ADD_FAILURE() << "a failed write was reported as success";
    } catch (const Skorva_Error& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find(f.string()), std::string::npos) << m;
        EXPECT_NE(m.find("no space left on the disk"), std::string::npos) << m;
    }
    atomic_write_test::Set_Failure_After_Bytes(-1);
    EXPECT_EQ(Slurp(f), "old content");
    EXPECT_TRUE(Others({"results.txt"}).empty());

    // the writer itself fails
    EXPECT_THROW(Write_File_Atomically(f.string(),
                                       [](std::ostream& o) {
                                           o << "partial";
                                           throw Skorva_Error(Err::frame_not_computed, {"3"});
                                       }),
                 Skorva_Error);
    EXPECT_EQ(Slurp(f), "old content");
    EXPECT_TRUE(Others({"results.txt"}).empty());
}

TEST_F(AtomicWrite, ClearErrorsForFoldersAndMissingPlaces) {
    fs::create_directories(dir / "folder.txt");
    try {
        Write_File_Atomically((dir / "folder.txt").string(), Text("x"));
        ADD_FAILURE();
    } catch (const Skorva_Error& e) {
        EXPECT_NE(std::string(e.what()).find("it is a folder"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Write_File_Atomically((dir / "no" / "such" / "folder.txt").string(), Text("x")),
                 Skorva_Error);
    EXPECT_THROW(Write_File_Atomically("", Text("x")), Skorva_Error);
}

TEST_F(AtomicWrite, WritesInPlaceWhenNoTemporaryFileCanBeMade) {
    const fs::path f = dir / "data.txt";
    Put(f, "old");
    atomic_write_test::Set_No_Temp_File(true);
    Write_File_Atomically(f.string(), Text("in place"));
    EXPECT_EQ(Slurp(f), "in place");
    atomic_write_test::Set_Failure_After_Bytes(2);
    EXPECT_THROW(Write_File_Atomically(f.string(), Text("in place again")), Skorva_Error);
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

TEST_F(AtomicWrite, DataAndResultsFilesGoThroughIt) {
    const fs::path f = dir / "dane.txt";
    Save_Data_File(f.string(), Default_Data_File(), false);
    const std::string saved = Slurp(f);
    atomic_write_test::Set_Failure_After_Bytes(5);
    TDataFile other = Default_Data_File();
    other.texts.fck = "30";
    EXPECT_THROW(Save_Data_File(f.string(), other, false), Skorva_Error);
    EXPECT_EQ(Slurp(f), saved);
    EXPECT_TRUE(Others({"dane.txt"}).empty());
}

// Several outputs replace their targets together: a failure while writing the
// second leaves the first target as it was, as does a set never committed;
// no temporary file stays behind.
TEST_F(AtomicWrite, AnOutputSetReplacesAllOrNothing) {
    const fs::path a = dir / "a.csv", b = dir / "b.txt";
    Put(a, "old a");
    Put(b, "old b");
    // a full disk after 5 bytes of any one file: "new a" fits, b's text not
    atomic_write_test::Set_Failure_After_Bytes(5);
    {
        TOutputSet set;
        set.Write(a.string(), Text("new a"));
        EXPECT_THROW(set.Write(b.string(), Text("new b, longer")), Skorva_Error);
    }
    atomic_write_test::Set_Failure_After_Bytes(-1);
    EXPECT_EQ(Slurp(a), "old a");
    EXPECT_EQ(Slurp(b), "old b");
    EXPECT_TRUE(Others({"a.csv", "b.txt"}).empty());
    {
        TOutputSet set;
        set.Write(a.string(), Text("new a"));
        set.Write(b.string(), Text("new b"));
        EXPECT_EQ(Slurp(a), "old a"); // nothing in place before Commit
    }
    EXPECT_EQ(Slurp(a), "old a");
    EXPECT_TRUE(Others({"a.csv", "b.txt"}).empty());
    {
        TOutputSet set;
        set.Write(a.string(), Text("new a"));
        set.Write(b.string(), Text("new b"));
        set.Commit();
    }
    EXPECT_EQ(Slurp(a), "new a");
    EXPECT_EQ(Slurp(b), "new b");
    EXPECT_TRUE(Others({"a.csv", "b.txt"}).empty());
    // A device is written by Commit before any rename: its failure (a full
    // disk) replaces nothing.
    {
        TOutputSet set;
        set.Write(a.string(), Text("newer a"));
        set.Write("/dev/full", Text("x"));
        EXPECT_THROW(set.Commit(), Skorva_Error);
    }
    EXPECT_EQ(Slurp(a), "new a");
    EXPECT_TRUE(Others({"a.csv", "b.txt"}).empty());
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

// Whether an output can be written, before any work: in the writer's words.
TEST_F(AtomicWrite, OutputPathsCheckedBeforeWriting) {
    fs::create_directories(dir / "folder");
    Put(dir / "file", "x");
    const struct {
        std::string path, words;
    } refused[] = {
        {(dir / "missing" / "x.csv").string(), "the folder does not exist"},
        {(dir / "file" / "x.csv").string(), "the folder does not exist"},
        {(dir / "folder").string(), "it is a folder"},
        {"", "no file name"},
    };
    for (const auto& c : refused) {
        try {
            Check_Output_Path(c.path);
            ADD_FAILURE() << "accepted: " << c.path;
        } catch (const Skorva_Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
    }
    EXPECT_NO_THROW(Check_Output_Path((dir / "new.csv").string()));
    EXPECT_NO_THROW(Check_Output_Path((dir / "file").string()));
    EXPECT_NO_THROW(Check_Output_Path("/dev/null"));
    // A folder that takes no new file (the seam, for root too).
    atomic_write_test::Set_No_Temp_File(true);
    try {
        Check_Output_Path((dir / "new.csv").string());
        ADD_FAILURE() << "a folder refusing new files accepted";
    } catch (const Skorva_Error& e) {
        EXPECT_NE(std::string(e.what()).find("permission denied"), std::string::npos) << e.what();
    }
}
