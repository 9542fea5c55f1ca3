#include "src/console/console_cli.h"

#include <algorithm>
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

int RunConsoleCommand(const ConsoleCommandOptions& options, std::ostream& out, const std::function<bool()>& prepare) {
    // The rows are the output here; the log's own echo would repeat them.
    eng::Log::SetEcho(eng::Log::Echo::None);
    bool failed = false;
    {
        eng::Engine engine;
        eng::GameObject* host = eng::GameObject::Create("Console");
        eng::GameObject::DontDestroyOnLoad(host);  // prepare may load scenes
        Console* console = host->AddComponent<Console>();
        console->Initialize();
        const bool prepared = !prepare || prepare();
        if (prepare && prepared) engine.Step();
        failed = !prepared;
        for (const std::string& line : prepared ? options.lines : std::vector<std::string>{}) {
            const std::uint64_t before = console->RowsMade();
            console->SendCommand(line);
            engine.Step();  // delivers anything queued by other threads
            // Counted, not indexed: old rows may have been dropped meanwhile.
            const std::size_t fresh = static_cast<std::size_t>(
                std::min<std::uint64_t>(console->RowsMade() - before, console->elements.size()));
            for (std::size_t r = console->elements.size() - fresh; r < console->elements.size(); ++r) {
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
