#pragma once
// Folders for tests of file writing: a fresh folder per test, a small tmpfs
// that can really fill up (root only), and a holder of a data folder's
// writer lock standing in for another process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/data_folder_access.h"

namespace ba_test {

// temp/<prefix>-<pid>-<test name>, empty, removed at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix) {
        // A parameterised test's name holds '/': one folder, not a tree.
        std::string name = prefix + "-" + std::to_string(::getpid()) + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// A tmpfs of `bytes` mounted on a fresh folder, when the test runs as root
// and may mount; mounted() is false otherwise (the caller skips).
class SmallTmpfs {
public:
    explicit SmallTmpfs(std::size_t bytes) : folder_("ba-tmpfs") {
        if (::geteuid() != 0) return;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        mounted_ = ::mount("tmpfs", folder_.path.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallTmpfs() {
        if (mounted_) ::umount2(folder_.path.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return folder_.path; }
    // Writes a filler file until the file system has no byte left.
    void Fill() const {
        std::vector<char> block(4096, 'f');
        int fd = ::open((folder_.path / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        std::size_t size = block.size();
        while (size > 0) {
            ssize_t w = ::write(fd, block.data(), size);
            if (w < 0) size /= 2;  // fill the last partial block too
        }
        ::close(fd);
    }

private:
    ScratchFolder folder_;
    bool mounted_ = false;
};

// Holds folder's writer lock through a descriptor of its own, as another
// game would (a flock refuses a second open file even in one process).
class ForeignLock {
public:
    explicit ForeignLock(const std::filesystem::path& folder, const std::string& pid = "4242") {
        std::filesystem::create_directories(folder);
        fd_ = ::open((folder / eng::DataFolderAccess::kLockFileName).c_str(), O_RDWR | O_CREAT, 0644);
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
        if (held_) {
            [[maybe_unused]] int r = ::ftruncate(fd_, 0);
            [[maybe_unused]] ssize_t w = ::pwrite(fd_, pid.data(), pid.size(), 0);
        }
    }
    ~ForeignLock() { Release(); }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;
    bool held() const { return held_; }
    void Release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        held_ = false;
    }

private:
    int fd_ = -1;
    bool held_ = false;
};

inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// Names in a folder, sorted.
inline std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace ba_test
