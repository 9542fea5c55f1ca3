// Scratch folders go when their run ends, when it is stopped by a signal,
// and, after a kill that left no chance, at the next run's start.
#include "engine/io/scratch_folders.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/scratch_folders.h"

namespace {

namespace fs = std::filesystem;

// A process id that no process has now: a child that has exited and been reaped.
pid_t DeadPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(ScratchFolders, AFolderIsOursByNameAndGoesWhenRemoved) {
    std::string error;
    const fs::path folder = eng::ScratchFolders::Make("buffarena-test", &error);
    ASSERT_FALSE(folder.empty()) << error;
    EXPECT_EQ(folder.filename().string().rfind("buffarena-test-" + std::to_string(::getpid()) + "-", 0), 0u) << folder;
    std::ofstream(folder / "save.dat") << "x";
    EXPECT_TRUE(eng::ScratchFolders::Remove(folder));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(eng::ScratchFolders::Make("../elsewhere", &error).empty());
    EXPECT_NE(error.find("not a scratch folder prefix"), std::string::npos) << error;
}

// Only real folders of our prefix whose process is gone are taken.
TEST(ScratchFolders, TheSweepTakesOnlyTheFoldersOfStoppedRuns) {
    ba_test::ScratchFolder dir("ba-sweep");
    const std::string dead = std::to_string(DeadPid());
    const std::string alive = std::to_string(::getppid());
    for (const std::string& name :
         std::vector<std::string>{"buffarena-sim-" + dead + "-Ab12Cd", "buffarena-sim-" + dead + "-xYz789",
                                  "buffarena-sim-" + alive + "-Ab12Cd", "buffarena-check-" + dead + "-Ab12Cd",
                                  "buffarena-sim-Ab12Cd", std::string("other-") + dead + "-Ab12Cd"})
        fs::create_directories(dir.path / name / "inside");
    std::ofstream(dir.path / ("buffarena-sim-" + dead + "-file00")) << "a file, not a folder";
    fs::create_directories(dir.path / "target");
    fs::create_directory_symlink(dir.path / "target", dir.path / ("buffarena-sim-" + dead + "-link00"));
    EXPECT_EQ(eng::ScratchFolders::SweepStale("buffarena-sim", dir.path), 2);
    std::vector<std::string> kept = {"buffarena-check-" + dead + "-Ab12Cd",
                                     "buffarena-sim-" + alive + "-Ab12Cd",
                                     "buffarena-sim-" + dead + "-file00",
                                     "buffarena-sim-" + dead + "-link00",
                                     "buffarena-sim-Ab12Cd",
                                     "other-" + dead + "-Ab12Cd",
                                     "target"};
    std::sort(kept.begin(), kept.end());  // the process ids decide the order
    EXPECT_EQ(ba_test::Names(dir.path), kept);
}

// A run stopped by SIGINT or SIGTERM removes its folders and still ends as
// the signal says.
TEST(ScratchFolders, AStopSignalRemovesTheFoldersAndEndsTheProcess) {
    ba_test::ScratchFolder dir("ba-signal");
    for (int sig : {SIGINT, SIGTERM}) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(report[0]);
            ::setenv("TMPDIR", dir.path.c_str(), 1);
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
            const fs::path folder = eng::ScratchFolders::Make("buffarena-test");
            std::ofstream(folder / "save.dat") << "x";
            const std::string line = folder.string() + "\n";
            (void)!::write(report[1], line.data(), line.size());
            for (;;) ::pause();
        }
        ::close(report[1]);
        std::string path;
        char c = 0;
        while (::read(report[0], &c, 1) == 1 && c != '\n') path += c;
        ::close(report[0]);
        ASSERT_FALSE(path.empty());
        ASSERT_TRUE(fs::exists(path));
        ::kill(child, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_FALSE(fs::exists(path)) << strsignal(sig);
    }
    EXPECT_TRUE(ba_test::Names(dir.path).empty());
}

}  // namespace
