#pragma once
// The developer console: every log message becomes a row, rows can be hidden
// by kind, a row's stack trace opens in the trace panel, an error raises the
// notification strip while the console is off screen, and typed command lines
// run from a small command table. Commands answer through the log, so their
// output comes back as rows.
//
// Rows are kept as data (`elements`), every one by default; with a cap
// (maxRows) the oldest quarter goes past it, and a row says how many went,
// so a long session's memory can be bounded; only the rows that
// fit the viewport are bound to a small pool of LogElement objects, so the
// cost of a frame does not grow with the number of rows.
// Beyond the kind filters, a search shows only the rows whose visible text
// holds it (any case; the matches marked), and collapsing shows a run of
// identical consecutive rows as one with a count badge.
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
#include "src/console/console_completion.h"
#include "src/console/console_history.h"
#include "src/console/console_search.h"

namespace eng {
class InputField;
class RectTransform;
class ScrollRect;
}  // namespace eng

namespace ba {

class LogElement;
class TraceLog;
class ErrorNotification;
class SuggestionStrip;

// One log row as kept by the console.
struct LogRow {
    std::string text;       // message, plus its source reference
    std::string trace;      // the full stack trace
    std::uint64_t key = 0;  // a hash of kind and text: rows with different keys differ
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
    int maxRows = 0;  // rows kept; 0 (the default) keeps every row, memory growing with the session
    std::string matchColor = "#3D7EFFB0";  // the highlight behind search matches
    // The command line [opt]: while it has the focus, Up and Down browse the
    // history and Tab completes the word being typed.
    eng::Ref<eng::InputField> commandField;
    eng::Ref<SuggestionStrip> suggestions;  // completions and history as chips [opt]
    eng::Ref<eng::InputField> searchField;  // the search as typed [opt]; its changes call SetSearch
    ConsoleHistory history;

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
    // A line a person typed: kept in the history, unless it confirms a
    // command that destroys data, then run.
    void SubmitLine(std::string_view line);
    Completion Complete(std::string_view line) const { return CompleteLine(line, commands); }

    // The command line's keys and chips (they act on commandField).
    void CompleteCommandLine();      // Tab
    void BrowseHistory(bool older);  // Up, Down
    void ShowHistory();              // the history button: the latest lines as chips
    void RefreshSuggestions();       // the completions of what is typed, as chips
    void PickSuggestion(int index);

    // The rows shown, as plain text: "<kind>: <text>" a line each, a row's
    // own line breaks as spaces, a collapsed run followed by " (×N)".
    std::string VisibleRowsText() const;
    // Puts VisibleRowsText on the clipboard.
    void CopyVisibleRows();
    void LogMessageReceived(const std::string& logString, const std::string& stackTrace, eng::LogType type);
    void SwitchElementsVisibility(int typeIndex, bool show);
    void CleanAllLogs();
    void ShowTrace(const std::string& trace);
    void RebuildLayout();

    void Command_LS(const std::vector<std::string>& parameters);
    void Command_SUM(const std::vector<std::string>& parameters);
    void Command_GetGlobalVariable(const std::vector<std::string>& parameters);

    // Shows only the rows whose visible text holds text, in any case (empty:
    // every row); the matches are marked in the rows in view.
    void SetSearch(std::string_view text);
    const std::string& search() const { return search_; }
    // On: a run of identical consecutive rows (same kind and text) among those
    // shown is one row with the run's length on its badge.
    void SetCollapse(bool on);
    bool collapse() const { return collapse_; }

    // The rows shown after the filters, the search and collapsing, oldest first.
    std::size_t VisibleRowCount() const { return shown_.size(); }
    const LogRow& VisibleRow(std::size_t i) const { return elements[shown_[i].index]; }
    // How many identical rows visible row i stands for (1 unless collapsed).
    std::uint32_t VisibleRowRepeats(std::size_t i) const { return shown_[i].count; }
    // Row views currently bound (at most what fits the viewport, plus one).
    std::size_t BoundRowViews() const { return boundViews_; }

    // errorColor of the live console, or its default when there is none.
    static std::string ErrorColor();

    static void Reflect(eng::TypeBuilder<Console>& t);

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Shown {
        std::uint32_t index;  // into elements: the first row of the run
        std::uint32_t count;  // rows the run stands for
    };
    bool FlagFor(eng::LogType type) const;
    bool Matches(std::size_t index) const;
    void AppendShown(std::uint32_t index);
    void RebuildShown();
    // Drops the count oldest rows (the newest are always kept).
    void DropOldest(std::size_t count);
    std::uint64_t rowsDropped_ = 0;
    void BindVisibleRows();

    eng::Log::HandlerId subscription_ = 0;
    std::vector<Shown> shown_;  // the rows shown, oldest first
    std::string search_, searchFolded_;
    // Every row's visible text in lower case, one after the other, each ended
    // by a NUL (which typed text never holds), so that a search is one scan
    // of one buffer; foldedStart_[i] is where row i's begins.
    std::string folded_;
    std::vector<std::uint32_t> foldedStart_;
    bool collapse_ = false;
    enum class Suggesting { None, Completions, History };
    void SetCommandText(const std::string& text);
    Suggesting suggesting_ = Suggesting::None;
    Completion completion_;  // of the command line, while completions are shown
    std::vector<eng::Ref<LogElement>> rowViews_;
    std::vector<std::string> viewTexts_;  // each row view's text, marks included
    MarkScratch markScratch_;
    std::size_t boundViews_ = 0;
    std::size_t boundFirst_ = SIZE_MAX;
    std::size_t boundRevision_ = SIZE_MAX;
    std::size_t revision_ = 0;  // bumped whenever the shown rows change
    std::uint64_t rowsMade_ = 0;
};

}  // namespace ba
