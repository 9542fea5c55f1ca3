#pragma once
// A fresh engine, data folder and save front per test, a seeded generator,
// and a recorder of error lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "src/saver/save_manager.h"

namespace ba_test {

class ProgressionTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("ba-progression-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        eng::DataFolder::Set(dir_);
        eng::Random::Seed(1234);
        logId_ = eng::Log::Subscribe([this](const std::string& m, const std::string&, eng::LogType t) {
            if (t == eng::LogType::Error) errors_.push_back(m);
        });
        eng::Log::SetEcho(eng::Log::Echo::None);
    }
    void TearDown() override {
        eng::Log::Unsubscribe(logId_);
        eng::Log::SetEcho(eng::Log::Echo::Errors);
        std::filesystem::remove_all(dir_);
    }
    // What a restart of the process sees: the file written, memory dropped,
    // the file read back.
    static void SimulateRestart() {
        ba::SaveManager::SaveAll();
        ba::SaveManager::Clear();
        ba::SaveManager::Init();
    }

    eng::Engine engine;
    std::filesystem::path dir_;
    std::vector<std::string> errors_;
    eng::Log::HandlerId logId_ = 0;
};

}  // namespace ba_test
