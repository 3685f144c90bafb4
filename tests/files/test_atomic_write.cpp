// Saving never loses the previous file: temporary file beside the target,
// replaced when complete, failures reported, the target unchanged by a failed
// write (on every system: the Windows build runs these under wine).
#include <gtest/gtest.h>

#include "files/unt_pliki.h"
#include "platform/utf8_path.h"
#include "tests/files/atomic_write_fixture.h"
#include "text/skorva_error.h"

using namespace atomic_write_fixture;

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
    // A folder that takes no new file (the seam, for root too).
    atomic_write_test::Set_No_Temp_File(true);
    try {
        Check_Output_Path((dir / "new.csv").string());
        ADD_FAILURE() << "a folder refusing new files accepted";
    } catch (const Skorva_Error& e) {
        EXPECT_NE(std::string(e.what()).find("permission denied"), std::string::npos) << e.what();
    }
}

// The names are UTF-8 in the program and the system's own (wide) on Windows: a
// section in a folder and a file named with Polish letters saves, is replaced
// when saved again, and opens.
TEST_F(AtomicWrite, PolishFileNameRoundTrip) {
    const std::string folder = platform::Path_Utf8(dir) + "/przekroje żółte";
    fs::create_directories(platform::Utf8_Path(folder));
    const std::string name = folder + "/słup Ł1.txt";
    TDataFile data = Default_Data_File();
    Save_Data_File(name, data, false);
    data.texts.fck = "35";
    Save_Data_File(name, data, false);
    EXPECT_TRUE(fs::exists(platform::Utf8_Path(name)));
    EXPECT_EQ(Load_Data_File(name, false).texts.fck, "35");
    std::vector<std::string> in_folder;
    for (const auto& e : fs::directory_iterator(platform::Utf8_Path(folder)))
        in_folder.push_back(platform::Path_Utf8(e.path().filename()));
    EXPECT_EQ(in_folder, std::vector<std::string>{"słup Ł1.txt"});

    // a failed save leaves it as it was
    atomic_write_test::Set_Failure_After_Bytes(5);
    data.texts.fck = "40";
    EXPECT_THROW(Save_Data_File(name, data, false), Skorva_Error);
    atomic_write_test::Set_Failure_After_Bytes(-1);
    EXPECT_EQ(Load_Data_File(name, false).texts.fck, "35");
}
