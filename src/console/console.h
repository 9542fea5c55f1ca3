#pragma once
// The developer console: every log message becomes a row, rows can be hidden
// by kind, a row's stack trace opens in the trace panel, an error raises the
// notification strip while the console is off screen, and typed command lines
// run from a small command table. Commands answer through the log, so their
// output comes back as rows.
//
// Rows are kept as data (`elements`, up to maxRows; past that the oldest
// quarter goes, so a long session's memory stays bounded); only the rows that
// fit the viewport are bound to a small pool of LogElement objects, so the
// cost of a frame does not grow with the number of rows.
// Messages logged on other threads are delivered on the main thread by the
// engine's log pump, once per frame; rows are only ever made there.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/reflection.h"
#include "engine/core/single_instance.h"
#include "src/console/command.h"

namespace eng {
class InputField;
class RectTransform;
class ScrollRect;
}  // namespace eng

namespace ba {

class LogElement;
class TraceLog;
class ErrorNotification;

// One log row as kept by the console.
struct LogRow {
    std::string text;   // message, plus its source reference
    std::string trace;  // the full stack trace
    eng::LogType logType = eng::LogType::Log;
    bool background = false;  // the dark background of every second row
    bool active = true;       // false while its kind is filtered out
};

// Filter categories: 0 messages, 1 warnings, 2 errors, assertions and exceptions.
int LogCategory(eng::LogType type);

class Console : public eng::Component {
public:
    static eng::SingleInstance<Console> instance;

    Console() = default;
    // Also unsubscribes a console that was freed without ever waking.
    ~Console() override;

    // Scene-configured.
    std::string highlightColor = "#FFB347";
    std::string errorColor = "#FF5555";
    eng::Ref<eng::RectTransform> viewport;  // rows are made under it
    eng::ObjectTemplate logElementObj;      // one row, carrying a LogElement
    eng::Ref<TraceLog> traceLog;
    eng::Ref<ErrorNotification> errorNotification;
    eng::Ref<eng::ScrollRect> scrollRect;  // the scroll view around viewport [opt]
    float rowHeight = 56;                  // height of one row in the viewport, in UI units
    int maxRows = 1000;                    // rows kept; 0 keeps every row (memory grows with the session)

    std::vector<Command> commands;
    bool showingLogs = true, showingWarnings = true, showingErrors = true;
    bool showLogBackground = false;
    std::vector<LogRow> elements;  // the rows kept, oldest first
    // Rows made since the start, those dropped for maxRows included.
    std::uint64_t RowsMade() const { return rowsMade_; }

    // Called once by the debugger overlay at its creation.
    void Initialize();
    static void AddCommand(Command command);
    // Submits the input field's text (and empties the field).
    void SendCommand(eng::InputField& inputField);
    // Parses and runs one command line.
    void SendCommand(std::string_view line);
    void LogMessageReceived(const std::string& logString, const std::string& stackTrace, eng::LogType type);
    void SwitchElementsVisibility(int typeIndex, bool show);
    void CleanAllLogs();
    void ShowTrace(const std::string& trace);
    void RebuildLayout();

    void Command_LS(const std::vector<std::string>& parameters);
    void Command_SUM(const std::vector<std::string>& parameters);
    void Command_GetGlobalVariable(const std::vector<std::string>& parameters);

    // The rows not filtered out, oldest first.
    std::size_t VisibleRowCount() const { return shown_.size(); }
    const LogRow& VisibleRow(std::size_t i) const { return elements[shown_[i]]; }
    // Row views currently bound (at most what fits the viewport, plus one).
    std::size_t BoundRowViews() const { return boundViews_; }

    // errorColor of the live console, or its default when there is none.
    static std::string ErrorColor();

    static void Reflect(eng::TypeBuilder<Console>& t);

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool FlagFor(eng::LogType type) const;
    void RebuildShown();
    void BindVisibleRows();

    eng::Log::HandlerId subscription_ = 0;
    std::vector<std::uint32_t> shown_;  // indices into elements of the active rows
    std::vector<eng::Ref<LogElement>> rowViews_;
    std::size_t boundViews_ = 0;
    std::size_t boundFirst_ = SIZE_MAX;
    std::size_t boundRevision_ = SIZE_MAX;
    std::size_t revision_ = 0;  // bumped whenever the shown rows change
    std::uint64_t rowsMade_ = 0;
};

}  // namespace ba
