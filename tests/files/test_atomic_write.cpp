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
