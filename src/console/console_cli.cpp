#include "src/console/console_cli.h"

#include <ostream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "src/console/console.h"

namespace ba {
namespace {

std::string OneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c != '\r') out += c;
    }
    return out;
}

}  // namespace

int RunConsoleCommand(const ConsoleCommandOptions& options, std::ostream& out) {
    return RunConsoleCommand(options, out, {});
}

int RunConsoleCommand(const ConsoleCommandOptions& options, std::ostream& out, const std::function<void()>& prepare) {
    // The rows are the output here; the log's own echo would repeat them.
    eng::Log::SetEcho(eng::Log::Echo::None);
    bool failed = false;
    {
        eng::Engine engine;
        eng::GameObject* host = eng::GameObject::Create("Console");
        eng::GameObject::DontDestroyOnLoad(host);  // prepare may load scenes
        Console* console = host->AddComponent<Console>();
        console->Initialize();
        if (prepare) {
            prepare();
            engine.Step();
        }
        for (const std::string& line : options.lines) {
            const std::size_t before = console->elements.size();
            console->SendCommand(line);
            engine.Step();  // delivers anything queued by other threads
            for (std::size_t r = before; r < console->elements.size(); ++r) {
                const LogRow& row = console->elements[r];
                failed = failed || LogCategory(row.logType) == 2;
                out << eng::LogTypeName(row.logType) << ": " << OneLine(row.text) << '\n';
            }
        }
    }
    eng::Log::SetEcho(eng::Log::Echo::Errors);
    return failed ? 1 : 0;
}

}  // namespace ba
