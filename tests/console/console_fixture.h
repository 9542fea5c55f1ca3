#pragma once
// A console on a fresh engine, with helpers to run lines and read the rows they made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "src/console/console.h"

namespace ba_test {

// A row's message without the source reference the console appends.
inline std::string MessageOf(const ba::LogRow& row) {
    auto at = row.text.find("<size=18>\n(");
    return at == std::string::npos ? row.text : row.text.substr(0, at);
}

struct Produced {
    eng::LogType type;
    std::string message;
};

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(eng::Log::Echo::None);
        console = eng::GameObject::Create("Console")->AddComponent<ba::Console>();
        console->highlightColor = "#HL";
        console->errorColor = "#EC";
        console->Initialize();
    }
    void TearDown() override { eng::Log::SetEcho(eng::Log::Echo::Errors); }

    // Runs one line and returns the rows it produced.
    std::vector<Produced> Run(const std::string& line) {
        const std::uint64_t before = console->RowsMade();
        console->SendCommand(std::string_view(line));
        engine.Step();
        // The newest rows, counted: the oldest may have been dropped meanwhile.
        const auto fresh = static_cast<std::size_t>(console->RowsMade() - before);
        std::vector<Produced> out;
        for (std::size_t i = console->elements.size() - std::min(fresh, console->elements.size());
             i < console->elements.size(); ++i)
            out.push_back({console->elements[i].logType, MessageOf(console->elements[i])});
        return out;
    }

    eng::Engine engine;
    ba::Console* console = nullptr;
};

}  // namespace ba_test
