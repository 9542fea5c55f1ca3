/*
 * Checks the two ways of writing files: WriteFileAtomically, which replaces a whole file through a
 * temporary one in the same folder, and AppendFile, which adds records to the end of a log. The
 * tests look at the contents afterwards and often at the folder's list of names too, since a
 * leftover temporary file is also a failure. Errors are produced by a fault switch that makes a
 * chosen step fail, and once by a file system that is really full. The fault stays set until it is
 * changed, so the fixture clears it after each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/file_write.h"
#include "tests/common/file_write_fault.h"
#include "tests/common/scratch_folders.h"

namespace {

using ba_test::Names;
using ba_test::ReadText;
using ba_test::WriteText;

// Gives each test a scratch folder and a target in it. target_ is built from dir_, so dir_ must
// stay declared first.
class FileWriteTest : public ::testing::Test {
protected:
    void TearDown() override { ba::test::SetFileWriteFault(ba::test::FileWriteFault::None); }
    bool Write(const std::string& text, std::string* why = nullptr) {
        std::string error;
        bool ok = eng::WriteFileAtomically(target_, text, error);
        if (why) *why = error;
        return ok;
    }
    ba_test::ScratchFolder dir_{"ba-write"};
    std::filesystem::path target_ = dir_.path / "data.bin";
};

TEST_F(FileWriteTest, ReplacesTheWholeFileAndLeavesNothingElse) {
    // A long text first, then a short one: writing over the old file in place without cutting it
    // would leave a tail of the letter a.
    ASSERT_TRUE(Write(std::string(100000, 'a')));
    ASSERT_TRUE(Write("short"));
    EXPECT_EQ(ReadText(target_), "short");
    EXPECT_EQ(Names(dir_.path), (std::vector<std::string>{"data.bin"}));
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(target_).permissions(), perms::owner_read | perms::owner_write);
    std::string error;
    ASSERT_TRUE(eng::WriteFileAtomically(target_, "picture", error, eng::kSharedFile)) << error;
    EXPECT_EQ(std::filesystem::status(target_).permissions(),
              perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
}

// A full disk (or any error) at any step: the old file stays whole, the
// temporary file goes.
TEST_F(FileWriteTest, AFailedStepKeepsTheOldFile) {
    WriteText(target_, "old");
    for (auto fault :
         {ba::test::FileWriteFault::Create, ba::test::FileWriteFault::PartialWrite, ba::test::FileWriteFault::Flush,
          ba::test::FileWriteFault::Close, ba::test::FileWriteFault::Rename}) {
        ba::test::SetFileWriteFault(fault);
        std::string why;
        // The text is longer than the old one and differs from it, so any part of it that reached
        // the target would show in the check below.
        EXPECT_FALSE(Write(std::string(5000, 'n'), &why)) << static_cast<int>(fault);
        EXPECT_NE(why.find("No space left on device"), std::string::npos) << why;
        EXPECT_EQ(ReadText(target_), "old") << static_cast<int>(fault);
        EXPECT_EQ(Names(dir_.path), (std::vector<std::string>{"data.bin"})) << static_cast<int>(fault);
    }
    // Once the folder's entry is in, only durability is in doubt: said, new file kept.
    ba::test::SetFileWriteFault(ba::test::FileWriteFault::FolderFlush);
    std::string why;
    // The one failure here after which the target has changed: the rename is done, and just the
    // flush of the folder fails. A caller must not take false to mean that the old contents are
    // still there.
    EXPECT_FALSE(Write("new", &why));
    EXPECT_NE(why.find("cannot flush the folder"), std::string::npos) << why;
    EXPECT_EQ(ReadText(target_), "new");
}

// Temporary names are unique and made exclusively: a symlink planted where a
// writer used to put its temporary file, or at the target, leads nowhere.
// The umask narrows what others may do, never the owner's own reading and
// writing: a mask of everything (what the browser's libc reports) still
// leaves a file the game can read back.
TEST_F(FileWriteTest, TheUmaskLeavesTheOwnerReadingAndWriting) {
    // The result is the mode without the bits of the umask, but with the owner's read and write
    // put back: 0644 under 027 gives 0640, and under 0777, where nothing would be left, it gives
    // 0600.
    const struct {
        mode_t umask;
        int mode;
        unsigned expected;
    } cases[] = {{022, eng::kSharedFile, 0644},
                 {027, eng::kSharedFile, 0640},
                 {077, eng::kSharedFile, 0600},
                 {0777, eng::kSharedFile, 0600},
                 {0777, eng::kPrivateFile, 0600}};
    for (const auto& c : cases) {
        // The umask belongs to the whole process, so it is restored before the first ASSERT, which
        // would leave the function and carry the mask into later tests.
        const mode_t before = ::umask(c.umask);
        std::string error;
        const bool wrote = eng::WriteFileAtomically(target_, "x", error, c.mode);
        ::umask(before);
        ASSERT_TRUE(wrote) << error;
        struct stat st {};
        ASSERT_EQ(::stat(target_.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.expected) << std::oct << "umask " << c.umask << ", mode " << c.mode;
    }
}

// Two places for a link: the fixed name data.bin.tmp, which the write must not use, and the target
// itself, where the rename replaces the link and not the file it points to.
TEST_F(FileWriteTest, NeverWritesThroughASymlink) {
    const auto victim = dir_.path / "victim";
    WriteText(victim, "precious");
    std::filesystem::create_symlink(victim, dir_.path / "data.bin.tmp");
    ASSERT_TRUE(Write("one"));
    EXPECT_EQ(ReadText(victim), "precious");
    // The first write made a regular file here, and create_symlink fails on a name that exists.
    std::filesystem::remove(target_);
    std::filesystem::create_symlink(victim, target_);
    ASSERT_TRUE(Write("two"));
    EXPECT_EQ(ReadText(victim), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(target_));
    EXPECT_EQ(ReadText(target_), "two");
}

TEST_F(FileWriteTest, TemporaryNamesAreRecognised) {
    // A match needs the prefix, a name that is not empty, ".tmp-", and exactly six letters or
    // digits. The refused rows each break one part: abc is too short, abcdefg one too long, and
    // abc12$ has a wrong character.
    const std::pair<const char*, bool> cases[] = {
        {".buffarena-save.dat.tmp-a1B2c3", true},
        {".buffarena-x.tmp-ZZZZZZ", true},
        {"save.dat.tmp-a1B2c3", false},  // another program's name
        {".buffarena-save.dat.tmp", false},
        {".buffarena-save.dat.tmp-abc", false},
        {".buffarena-save.dat.tmp-abc12$", false},
        {".buffarena-.tmp-abcdef", false},
        {".tmp-abcdef", false},
        {"save.dat", false},
        {".buffarena-a.tmp-abcdefg", false},
    };
    for (const auto& [name, temporary] : cases) EXPECT_EQ(eng::IsTemporaryFileName(name), temporary) << name;
}

// Four writers replace one file while a reader keeps reading it: every read
// sees one writer's whole file, and the last one stays.
TEST_F(FileWriteTest, ConcurrentWritersNeverShowAPartialFile) {
    constexpr int kWriters = 4, kWrites = 150;
    auto content = [](int writer, int n) {
        // Letter and length together identify the write: writer 2 at n = 5 gives 26005 times the
        // letter C. Writers are 3000 apart and n stays below 150, so their lengths never overlap,
        // and a mix of two files or a cut one is noticed.
        return std::string(static_cast<std::size_t>(20000 + writer * 3000 + n), static_cast<char>('A' + writer));
    };
    // The file must exist before the threads start, since an empty read counts as invalid. This
    // content is writer 0's first, so it passes the check as well.
    ASSERT_TRUE(Write(content(0, 0)));
    std::atomic<int> running{kWriters};
    std::atomic<int> failedWrites{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (int n = 0; n < kWrites; ++n) {
                std::string error;
                if (!eng::WriteFileAtomically(target_, content(w, n), error)) ++failedWrites;
            }
            --running;
        });
    int reads = 0, invalid = 0;
    while (running > 0) {
        const std::string seen = ReadText(target_);
        ++reads;
        // The test for an empty text comes first, because the later parts look at seen[0].
        const bool whole = !seen.empty() && seen.find_first_not_of(seen[0]) == std::string::npos && seen[0] >= 'A' &&
                           seen[0] < 'A' + kWriters &&
                           seen.size() >= 20000u + static_cast<std::size_t>(seen[0] - 'A') * 3000u &&
                           seen.size() < 20000u + static_cast<std::size_t>(seen[0] - 'A') * 3000u + kWrites;
        if (!whole) ++invalid;
    }
    for (auto& t : writers) t.join();
    EXPECT_EQ(invalid, 0) << "of " << reads << " reads";
    EXPECT_EQ(failedWrites, 0);
    const std::string last = ReadText(target_);
    // Whichever write came last overall was also the last of its own writer, so n must be 149
    // whatever the letter is.
    EXPECT_EQ(last.size(), 20000u + static_cast<std::size_t>(last[0] - 'A') * 3000u + kWrites - 1);
    EXPECT_EQ(Names(dir_.path), (std::vector<std::string>{"data.bin"}));
}

// Adds a log path to the same folder and inherits the clearing of the fault. The base class is
// built first, so dir_ is ready when log_ is set.
class AppendFileTest : public FileWriteTest {
protected:
    std::filesystem::path log_ = dir_.path / "records.jsonl";
};

TEST_F(AppendFileTest, AFailedRecordIsCutBackOut) {
    eng::AppendFile f;
    std::string error;
    ASSERT_TRUE(f.Open(log_, error)) << error;
    ASSERT_TRUE(f.Append("one\n", error));
    ba::test::SetFileWriteFault(ba::test::FileWriteFault::PartialWrite);
    // Part of this record reaches the file before the failure. It must be cut off again, or the
    // next record would continue on the same line.
    EXPECT_FALSE(f.Append("two two two two\n", error));
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    ba::test::SetFileWriteFault(ba::test::FileWriteFault::None);
    ASSERT_TRUE(f.Append("three\n", error));
    EXPECT_EQ(ReadText(log_), "one\nthree\n");
    // 4 bytes of "one\n" and 6 of "three\n": the size does not count the failed record.
    EXPECT_EQ(f.Size(), 10u);
}

// A crash mid-record leaves half a line; the next writer starts a fresh one.
TEST_F(AppendFileTest, AHalfLineFromACrashIsEndedBeforeTheNextRecord) {
    // The half line has no newline at its end. It is kept and closed with one, so just that line
    // is unreadable and the next record stands on its own.
    WriteText(log_, "whole\nhal");
    eng::AppendFile f;
    std::string error;
    ASSERT_TRUE(f.Open(log_, error)) << error;
    ASSERT_TRUE(f.Append("next\n", error));
    EXPECT_EQ(ReadText(log_), "whole\nhal\nnext\n");
}

TEST_F(AppendFileTest, RefusesASymlinkAndAFolder) {
    const auto victim = dir_.path / "victim";
    WriteText(victim, "precious");
    std::filesystem::create_symlink(victim, log_);
    eng::AppendFile f;
    std::string error;
    EXPECT_FALSE(f.Open(log_, error));
    // The same object is tried again after a refused Open, this time with the folder itself as the
    // path.
    EXPECT_FALSE(f.Open(dir_.path, error));
    EXPECT_EQ(ReadText(victim), "precious");
}

// A really full file system (a small tmpfs, root only): the helpers fail,
// and what was there before is still there, whole.
TEST_F(FileWriteTest, OnAFullFileSystemNothingIsLostOrEmptied) {
    ba_test::SmallTmpfs fs(256 * 1024);
    if (!fs.mounted()) GTEST_SKIP() << "needs root to mount a tmpfs";
    const auto file = fs.path() / "state.json";
    const auto records = fs.path() / "records.jsonl";
    std::string error;
    // Written while there is still room, to have something to lose; the log is opened before the
    // disk fills for the same reason.
    ASSERT_TRUE(eng::WriteFileAtomically(file, std::string(20000, 's'), error)) << error;
    eng::AppendFile log;
    ASSERT_TRUE(log.Open(records, error) && log.Append("{\"n\":1}\n", error)) << error;
    fs.Fill();
    EXPECT_FALSE(eng::WriteFileAtomically(file, std::string(30000, 't'), error));
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    EXPECT_EQ(ReadText(file), std::string(20000, 's'));
    // Tmpfs hands out space by the page, so a short record could still fit in the page that the
    // first one began. With 4 KiB pages, 9001 bytes need new ones, and the append has to fail.
    EXPECT_FALSE(log.Append(std::string(9000, 'r') + "\n", error));
    EXPECT_EQ(ReadText(records), "{\"n\":1}\n");
    // The extra name is the file that takes up the space. No temporary file of the failed
    // replacement may be among them, as it would hold on to space on a full disk.
    EXPECT_EQ(Names(fs.path()), (std::vector<std::string>{"filler", "records.jsonl", "state.json"}));
}

}  // namespace
