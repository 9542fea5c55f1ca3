#include "src/console/console_cli.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <istream>
#include <ostream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/io/file_write.h"
#include "engine/ui/rich_text.h"
#include "src/console/console.h"

namespace ba {
namespace {

// Keeps a row on one output line: a line break becomes a backslash and an n, and a carriage return
// is dropped, so "\r\n" is written once.
std::string OneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c != '\r') out += c;
    }
    return out;
}

std::string PlainText(const std::string& text) {
    std::string plain(text.size(), '\0');  // removing tags never makes a text longer
    plain.resize(eng::RichText::StripTags(text, plain.data(), plain.size()));
    return plain;
}

// A row for a program or a file: one line, its tags kept only when asked for.
std::string RowLine(const LogRow& row, bool markup) {
    return std::string(eng::LogTypeName(row.logType)) + ": " + OneLine(markup ? row.text : PlainText(row.text));
}

int Channel(float v) { return static_cast<int>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f)); }

}  // namespace

bool StreamLines::Next(Console&, std::string& line) {
    // A last line without a line break is still returned; only the call after it reports the end.
    if (!std::getline(in_, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

std::string TerminalRow(const std::string& text, const char* kind, bool isMessage, bool color) {
    std::string out;
    if (!isMessage) {
        // Every kind other than a warning is shown in red.
        const bool warning = std::strcmp(kind, "warning") == 0;
        if (color) out += warning ? "\x1b[33m" : "\x1b[31m";
        out += kind;
        out += ':';
        if (color) out += "\x1b[0m";
        out += ' ';
    }
    const eng::TextStyle plain;
    eng::RichText::ForEachRun(text, plain, [&](std::string_view run, const eng::TextStyle& st) {
        // Runs in the default style get no escapes, so plain text keeps the terminal's own colour.
        const bool styled = color && (st.color != plain.color || st.bold || st.size < plain.size);
        if (styled) {
            out += "\x1b[";
            if (st.bold) out += "1;";
            if (st.size < plain.size) out += "2;";  // smaller print (the source reference) shows dim
            // The colour comes last because the optional parts before it each end in a semicolon:
            // bold pure red gives "1;38;2;255;0;0m".
            out += "38;2;" + std::to_string(Channel(st.color.r)) + ";" + std::to_string(Channel(st.color.g)) + ";" +
                   std::to_string(Channel(st.color.b)) + "m";
        }
        for (char c : run) {
            if (c == '\r') continue;
            out += c;
            if (c == '\n') out += "  ";
        }
        // Closing each run here keeps its style from spilling into the next.
        if (styled) out += "\x1b[0m";
    });
    return out;
}

int RunConsoleCommand(const ConsoleCommandOptions& options, std::ostream& out) {
    return RunConsoleCommand(options, out, std::cerr, {}, nullptr);
}

int RunConsoleCommand(const ConsoleCommandOptions& options, std::ostream& out, const std::function<bool()>& prepare) {
    return RunConsoleCommand(options, out, std::cerr, prepare, nullptr);
}

int RunConsoleCommand(const ConsoleCommandOptions& options, std::ostream& out, std::ostream& err,
                      const std::function<bool()>& prepare, ConsoleLineSource* lines) {
    // The log is replaced whole after each line (the atomic writer): a
    // reader, or a run cut short, finds the rows of whole lines, never a
    // torn one. Console runs are short, so rewriting it is cheap.
    const bool logging = !options.logFile.empty();
    std::string log;
    if (logging) {
        std::string why;
        if (!eng::WriteFileAtomically(options.logFile, log, why, eng::kSharedFile)) {
            err << "console: cannot write the log \"" << options.logFile << "\": " << why << "\n";
            return 1;
        }
    }
    const bool person = options.lines.empty() && lines && lines->interactive();

    // The rows are the output here; the log's own echo would repeat them.
    eng::Log::SetEcho(eng::Log::Echo::None);
    bool failed = false, logFailed = false, prepared = true;
    {
        eng::Engine engine;
        eng::GameObject* host = eng::GameObject::Create("Console");
        eng::GameObject::DontDestroyOnLoad(host);  // prepare may load scenes
        Console* console = host->AddComponent<Console>();
        console->Initialize();
        if (person) console->history.Persist();
        // Rows are counted, not indexed: the oldest may be dropped (maxRows)
        // while a line runs.
        const auto newest = [console](std::uint64_t since) {
            return static_cast<std::size_t>(
                std::min<std::uint64_t>(console->RowsMade() - since, console->elements.size()));
        };
        std::uint64_t logged = 0;
        const auto writeLog = [&] {
            if (!logging) return;
            const std::size_t fresh = newest(logged);
            for (std::size_t r = console->elements.size() - fresh; r < console->elements.size(); ++r)
                log += RowLine(console->elements[r], options.markup) + '\n';
            logged = console->RowsMade();
            std::string why;
            if (!eng::WriteFileAtomically(options.logFile, log, why, eng::kSharedFile) && !logFailed) {
                logFailed = true;
                err << "console: writing the log \"" << options.logFile << "\" failed: " << why << "\n";
            }
        };
        prepared = !prepare || prepare();
        if (prepare && prepared) engine.Step();
        writeLog();
        const auto run = [&](const std::string& line) {
            const std::uint64_t before = console->RowsMade();
            if (person) console->SubmitLine(line);
            else console->SendCommand(line);
            engine.Step();  // delivers anything queued by other threads
            const std::size_t fresh = newest(before);
            for (std::size_t r = console->elements.size() - fresh; r < console->elements.size(); ++r) {
                const LogRow& row = console->elements[r];
                failed = failed || LogCategory(row.logType) == 2;
                if (person)
                    out << TerminalRow(row.text, eng::LogTypeName(row.logType), row.logType == eng::LogType::Log,
                                       lines->colourRows())
                        << '\n';
                else out << RowLine(row, options.markup) << '\n';
            }
            out.flush();
            writeLog();
        };
        if (!prepared) {
            // Nothing runs on a profile that could not be opened.
        } else if (!options.lines.empty() || !lines) {
            for (const std::string& line : options.lines) run(line);
        } else {
            for (std::string line; lines->Next(*console, line);) run(line);
        }
    }
    eng::Log::SetEcho(eng::Log::Echo::Errors);
    if (logFailed || !prepared) return 1;
    return failed && !person ? 1 : 0;
}

}  // namespace ba
