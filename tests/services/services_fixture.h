/*
 * Gives each service test its own engine, data folder and simulated SDKs, and sorts engine log
 * messages by severity so that tests can assert on them. SetUp points the data folder at a
 * temporary directory before it creates and attaches the backends, and TearDown releases the
 * engine before the backends. Tests build the object under test with MakeFront and read the
 * outcome through Count and Logged.
 */
#pragma once
// An engine, a fresh data folder and the simulated backends, installed and
// attached; MakeFront builds a configured SDKManager on a new object.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/io/player_prefs.h"
#include "platform/sdk/backend_bundle.h"
#include "src/services/installed_backends.h"
#include "src/services/sdk_manager.h"

namespace ba_test {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes that run side by side out of each
        // other's folders.
        dir_ =
            std::filesystem::temp_directory_path() / ("ba-services-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        engine_ = std::make_unique<eng::Engine>();
        eng::DataFolder::Set(dir_);
        sim_ = std::make_unique<ba::sdk::BackendBundle>();
        ba::InstallServiceBackends(sim_->Backends());
        sim_->Attach(*engine_);
        // Log types other than Error and Warning all land in messages_. The handler captures this
        // fixture, so it has to be unsubscribed before the fixture goes away.
        logId_ = eng::Log::Subscribe([this](const std::string& m, const std::string&, eng::LogType t) {
            (t == eng::LogType::Error ? errors_ : t == eng::LogType::Warning ? warnings_ : messages_).push_back(m);
        });
        eng::Log::SetEcho(eng::Log::Echo::None);
    }
    void TearDown() override {
        // Done first, so that nothing logged while the engine shuts down reaches the lists.
        eng::Log::Unsubscribe(logId_);
        eng::Log::SetEcho(eng::Log::Echo::Errors);
        engine_.reset();  // takes the installed backends along
        sim_.reset();
        std::filesystem::remove_all(dir_);
    }

    ba::SDKManager* MakeFront(bool withAds = true) {
        auto* go = eng::GameObject::Create("SDKManager");
        // The object stays inactive while the component is added and filled in, so the component
        // becomes active only once its titles and ad unit are set.
        go->SetActive(false);
        auto* f = go->AddComponent<ba::SDKManager>();
        if (withAds) f->AddAd("Intertistial", "inter-1", ba::SDKManagerAd::Type::Interstitial);
        f->notificationTitleDay1 = "Day 1";
        f->notificationTitleDay3 = "Day 3";
        f->notificationTitleDay5 = "Day 5";
        f->notificationTitleDay7 = "Day 7";
        go->SetActive(true);
        return f;
    }
    std::size_t Count(const std::string& service, const std::string& event) const {
        return sim_->log.Count(service, event);
    }
    // Matches a case-sensitive part of a message, so tests need not repeat the full wording.
    bool Logged(const std::vector<std::string>& list, const std::string& part) const {
        for (const auto& m : list)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path dir_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<ba::sdk::BackendBundle> sim_;
    std::vector<std::string> errors_, warnings_, messages_;
    eng::Log::HandlerId logId_ = 0;
};

}  // namespace ba_test
