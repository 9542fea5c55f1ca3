#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/io/data_folder_access.h"
#include "tests/common/scratch_folders.h"

namespace {

namespace Access = eng::DataFolderAccess;
using ba_test::ForeignLock;
using ba_test::Names;
using ba_test::WriteText;

class DataFolderAccessTest : public ::testing::Test {
protected:
    void TearDown() override { Access::SetReadOnly(false); }
    ba_test::ScratchFolder dir_{"ba-access"};
    eng::Engine engine_;  // the data folder in use is an engine's
};

TEST_F(DataFolderAccessTest, TheWriterHoldsTheLockForTheRestOfTheRun) {
    const auto folder = dir_.path / "profile";
    ASSERT_TRUE(Access::Lock(folder));  // makes the folder and its lock file
    EXPECT_TRUE(Access::Lock(folder));  // held already
    ForeignLock other(folder);
    EXPECT_FALSE(other.held());
    eng::DataFolder::Set(folder);
    EXPECT_TRUE(Access::CanWrite());
    EXPECT_FALSE(Access::HeldElsewhere());
    // A folder removed and made again (as tests do) has a new lock file.
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(Access::Lock(folder));
    EXPECT_FALSE(ForeignLock(folder).held());
}

// A scratch folder given up is free for another writer, and this process
// keeps no file of it open (thousands of runs in folders of their own).
TEST_F(DataFolderAccessTest, AFolderGivenUpIsNoLongerHeld) {
    const auto count = [] {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
        return n;
    };
    const auto folder = dir_.path / "scratch";
    ASSERT_TRUE(Access::Lock(folder));
    const std::size_t open = count();
    Access::Release(folder);
    EXPECT_EQ(count(), open - 1);
    EXPECT_TRUE(ForeignLock(folder).held()) << "another writer can have it now";
    Access::Release(folder);  // given up already: nothing happens
    Access::Release(dir_.path / "never-locked");
    EXPECT_EQ(count(), open - 1);
}

// Another game holds the folder: refused with who holds it, and read-only
// for good, even once the other one is gone (its saves are newer than
// anything this run read).
TEST_F(DataFolderAccessTest, AFolderAnotherProcessHoldsStaysReadOnly) {
    const auto folder = dir_.path / "profile";
    ForeignLock other(folder, "4242");
    ASSERT_TRUE(other.held());
    std::string message;
    EXPECT_FALSE(Access::Lock(folder, &message));
    EXPECT_NE(message.find("another Buff Arena (process 4242) is using the data folder"), std::string::npos) << message;
    eng::DataFolder::Set(folder);
    EXPECT_TRUE(Access::HeldElsewhere());
    const int failures = Access::WriteFailures();
    EXPECT_FALSE(Access::CanWrite());
    EXPECT_EQ(Access::WriteFailures(), failures);  // not a failure: the run plays without saving
    other.Release();
    EXPECT_FALSE(Access::Lock(folder));
}

// Taking the lock proves no writer of ours is alive, so every temporary file
// of an interrupted write goes; names without our prefix are another
// program's and stay, as does anything else.
TEST_F(DataFolderAccessTest, TakingTheLockRemovesOurTemporaryFilesLeftBehind) {
    const auto folder = dir_.path / "profile";
    std::filesystem::create_directories(folder / ".buffarena-a.tmp-folder");
    for (const char* name : {"save.dat", ".buffarena-save.dat.tmp-Ab12Cd", ".buffarena-notifications.json.tmp-xyzXYZ",
                             "save.dat.tmp-Ab12Cd", "editor.txt.tmp-xyzXYZ", "save.dat.tmp", "notifications.json.tmp",
                             "keep.tmp-12", "notes.tmp"})
        WriteText(folder / name, "x");
    std::filesystem::create_symlink(dir_.path / "outside", folder / ".buffarena-services.jsonl.tmp-q1w2e3");
    ASSERT_TRUE(Access::Lock(folder));
    EXPECT_EQ(Names(folder),
              (std::vector<std::string>{".buffarena-a.tmp-folder", "buffarena.lock", "editor.txt.tmp-xyzXYZ",
                                        "keep.tmp-12", "notes.tmp", "notifications.json.tmp", "save.dat",
                                        "save.dat.tmp", "save.dat.tmp-Ab12Cd"}));
}

TEST_F(DataFolderAccessTest, AnInspectionLocksAndCreatesNothing) {
    const auto folder = dir_.path / "never";
    Access::SetReadOnly(true);
    eng::DataFolder::Set(folder);
    EXPECT_FALSE(Access::CanWrite());
    EXPECT_FALSE(Access::Lock(folder));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// A folder that cannot be made fails the write that asked, and counts.
TEST_F(DataFolderAccessTest, AFolderThatCannotBeMadeCountsAsAFailedWrite) {
    WriteText(dir_.path / "file", "x");
    eng::DataFolder::Set(dir_.path / "file" / "profile");
    const int failures = Access::WriteFailures();
    EXPECT_FALSE(Access::CanWrite());
    EXPECT_EQ(Access::WriteFailures(), failures + 1);
}

}  // namespace

namespace {

TEST_F(DataFolderAccessTest, OnlyAFolderMarkedThrowawayIsWrittenWithoutFlushes) {
    EXPECT_EQ(Access::Flush(), eng::FileFlush::ToDisk) << "the default folder is a player's";
    eng::DataFolder::Set(dir_.path / "scratch", eng::DataFolder::Durability::Throwaway);
    EXPECT_TRUE(eng::DataFolder::IsThrowaway());
    EXPECT_EQ(Access::Flush(), eng::FileFlush::NoFlush);
    eng::DataFolder::Set(dir_.path / "profile");
    EXPECT_EQ(Access::Flush(), eng::FileFlush::ToDisk) << "naming another folder keeps every guarantee";
    {
        eng::Engine other;  // another engine (another thread's match) has its own folder
        EXPECT_FALSE(eng::DataFolder::IsThrowaway());
    }
    // Unflushed, a replaced file still holds all its new bytes and nothing else.
    std::string error;
    const auto file = dir_.path / "f.txt";
    ASSERT_TRUE(eng::WriteFileAtomically(file, "old text", error));
    ASSERT_TRUE(eng::WriteFileAtomically(file, "new", error, eng::kPrivateFile, eng::FileFlush::NoFlush)) << error;
    EXPECT_EQ(ba_test::ReadText(file), "new");
    EXPECT_EQ(Names(dir_.path).size(), 1u) << "no temporary file left";
}

}  // namespace
