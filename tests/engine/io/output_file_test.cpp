#include "engine/io/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("ba-output-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process numbers come round again, so an interrupted earlier run may have left a folder
        // of this name.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "folder");
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // test begins.
        std::ofstream(dir_ / "kept.txt") << "old report";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // A file that is missing or cannot be opened gives an empty text, just as an empty file does.
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream f(p);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::filesystem::path dir_;
};

TEST_F(OutputFileTest, CheckingAPathLeavesTheDiskAsItWas) {
    struct Case {
        std::string path;
        const char* problem;  // empty: writable
    };
    const Case cases[] = {
        {"-", ""},
        {(dir_ / "kept.txt").string(), ""},
        {(dir_ / "new.json").string(), ""},
        {(dir_ / "missing" / "r.json").string(), "no folder"},
        {(dir_ / "kept.txt" / "r.json").string(), "no folder"},
        {(dir_ / "folder").string(), "is a folder"},
        {"", "no file name"},
    };
    for (const Case& c : cases) {
        std::string problem;
        const bool writable = eng::OutputFile::CheckWritable(c.path, problem);
        EXPECT_EQ(writable, !*c.problem) << c.path;
        if (*c.problem) {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.path << ": " << problem;
        } else {
            EXPECT_EQ(problem, "") << c.path;
        }
    }
    EXPECT_EQ(Read(dir_ / "kept.txt"), "old report") << "an existing file is not truncated by the check";
    EXPECT_FALSE(std::filesystem::exists(dir_ / "new.json")) << "a file made by the check is removed again";
    EXPECT_FALSE(std::filesystem::exists(dir_ / "-"));
}

TEST_F(OutputFileTest, WriteReplacesTheFileOrGoesToTheStreamForADash) {
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(eng::OutputFile::Write((dir_ / "kept.txt").string(), "new", out, error)) << error;
    EXPECT_EQ(Read(dir_ / "kept.txt"), "new");
    ASSERT_TRUE(eng::OutputFile::Write("-", "{\"a\":1}\n", out, error)) << error;
    EXPECT_EQ(out.str(), "{\"a\":1}\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "-"));
}

// A link at the report's name is never followed: neither the check nor the
// write creates or changes what it points to; the write puts a file of its
// own in the link's place. Reports follow the umask.
TEST_F(OutputFileTest, LinksAreReplacedNeverFollowedAndTheUmaskHolds) {
    const auto target = dir_ / "elsewhere.txt";
    std::filesystem::create_symlink(target, dir_ / "dangling.json");
    std::string problem;
    EXPECT_TRUE(eng::OutputFile::CheckWritable(dir_ / "dangling.json", problem)) << problem;
    EXPECT_FALSE(std::filesystem::exists(target)) << "the check created the link's target";
    std::filesystem::create_symlink(dir_ / "kept.txt", dir_ / "link.json");
    std::ostringstream out;
    std::string error;
    const mode_t before = ::umask(027);
    const bool wrote = eng::OutputFile::Write((dir_ / "link.json").string(), "report", out, error);
    ::umask(before);
    ASSERT_TRUE(wrote) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(dir_ / "link.json"));
    EXPECT_EQ(Read(dir_ / "link.json"), "report");
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "link.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "0644 less the umask 027";
    EXPECT_EQ(Read(dir_ / "kept.txt"), "old report");
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(OutputFileTest, AFailedWriteSaysWhy) {
    std::ostringstream out;
    std::string error;
    EXPECT_FALSE(eng::OutputFile::Write((dir_ / "missing" / "r.json").string(), "x", out, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    out.setstate(std::ios::badbit);
    error.clear();
    EXPECT_FALSE(eng::OutputFile::Write("-", "x", out, error));
    EXPECT_NE(error.find("standard output"), std::string::npos) << error;
}

}  // namespace
