#pragma once
// A fresh engine (so the default pass phrase and an empty save front) with a
// fresh data folder per test, and a log recorder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/data_folder_access.h"
#include "engine/io/file_write.h"
#include "src/saver/move_aside.h"
#include "src/saver/save_manager.h"
#include "src/saver/saver.h"
#include "tests/common/file_write_fault.h"

namespace ba_test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& p, const Bytes& b) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

class SaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("ba-saver-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        eng::DataFolder::Set(dir_);
        eng::DataFolderAccess::SetReadOnly(false);  // an inspection run earlier in this process
        ::unsetenv(ba::Saver::kKeyEnvironment);
        // The file-writing fault is the process's (the file system is): off again.
        ba::test::SetFileWriteFault(ba::test::FileWriteFault::None);
        logId_ = eng::Log::Subscribe([this](const std::string& m, const std::string&, eng::LogType t) {
            if (t == eng::LogType::Error) errors_.push_back(m);
        });
        eng::Log::SetEcho(eng::Log::Echo::None);
    }
    void TearDown() override {
        eng::Log::Unsubscribe(logId_);
        eng::Log::SetEcho(eng::Log::Echo::Errors);
        ba::test::SetFileWriteFault(ba::test::FileWriteFault::None);
        eng::DataFolderAccess::SetReadOnly(false);
        ::unsetenv(ba::Saver::kKeyEnvironment);
    }
    std::filesystem::path SaveFile() const { return dir_ / "save.dat"; }
    // Every file of the data folder whose name begins with "save.dat.unreadable-".
    std::vector<std::filesystem::path> MovedAside() const {
        std::vector<std::filesystem::path> found;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            if (e.path().filename().string().rfind("save.dat.unreadable-", 0) == 0) found.push_back(e.path());
        return found;
    }
    bool LoggedError(const std::string& part) const {
        for (const auto& e : errors_)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path dir_;
    // The folder goes after the engine, which may still save into it as it goes.
    struct RemoveFolder {
        const std::filesystem::path& dir;
        ~RemoveFolder() { std::filesystem::remove_all(dir); }
    } removeFolder_{dir_};
    eng::Engine engine_;
    std::vector<std::string> errors_;
    eng::Log::HandlerId logId_ = 0;
};

}  // namespace ba_test
