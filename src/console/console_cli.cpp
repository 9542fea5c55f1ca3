#include "src/console/console_cli.h"

#include <algorithm>
#include <ostream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "src/console/console.h"

namespace ba {
namespace {

constexpr const char* kUsage =
    "usage: buffarena console --exec \"LINE\" [--exec \"LINE\" ...]\n"
    "\n"
    "Runs each LINE through the developer console, in order, and prints the rows\n"
    "it produced, one per line, as \"<kind>: <text>\" (kinds: message, warning,\n"
    "error, assert, exception; rich-text tags are kept, line breaks written as \\n).\n"
    "\n"
    "Commands: ls (list the commands), sum A B (add two 32-bit integers),\n"
    "ggv TYPE (public static fields of a type, by its full name).\n"
    "\n"
    "options:\n"
    "  --exec LINE, --exec=LINE   a command line to run (repeatable)\n"
    "  -h, --help                 this help\n"
    "\n"
    "exit status: 0 every line ran, 1 a line produced an error row, 2 bad usage\n";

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

int RunConsoleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunConsoleCommand(args, out, err, {});
}

int RunConsoleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      const std::function<bool()>& prepare) {
    std::vector<std::string> lines;
    std::size_t i = (!args.empty() && args[0] == "console") ? 1 : 0;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            out << kUsage;
            return 0;
        }
        if (a == "--exec") {
            if (i + 1 >= args.size()) {
                err << "console: --exec needs a command line\n" << kUsage;
                return 2;
            }
            lines.push_back(args[++i]);
        } else if (a.rfind("--exec=", 0) == 0) {
            lines.push_back(a.substr(7));
        } else {
            err << "console: unknown argument \"" << a << "\"\n" << kUsage;
            return 2;
        }
    }
    if (lines.empty()) {
        err << "console: nothing to run; give at least one --exec \"LINE\"\n" << kUsage;
        return 2;
    }

    // The rows are the output here; the log's own echo would repeat them.
    eng::Log::SetEcho(eng::Log::Echo::None);
    eng::Log::SetMainThread();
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
        for (const std::string& line : prepared ? lines : std::vector<std::string>{}) {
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
