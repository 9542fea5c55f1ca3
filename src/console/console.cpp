#include "src/console/console.h"

#include <cstdint>
#include <functional>
#include <string_view>

#include "src/console/console_text.h"
#include "src/console/error_notification.h"
#include "src/console/trace_log.h"

namespace ba {

eng::SingleInstance<Console> Console::instance;

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<Console> kConsoleType;

namespace {
constexpr const char* kDefaultErrorColor = "#FF5555";
}

// Types other than Log and Warning share category 2, so exceptions are shown, hidden and announced
// together with errors.
int LogCategory(eng::LogType type) {
    switch (type) {
        case eng::LogType::Log: return 0;
        case eng::LogType::Warning: return 1;
        default: return 2;
    }
}

void Console::Reflect(eng::TypeBuilder<Console>& t) {
    t.Name("Morlo.Console")
        .Static("instance", &Console::instance)
        .Field("highlightColor", &Console::highlightColor)
        .Field("errorColor", &Console::errorColor)
        .Field("showingLogs", &Console::showingLogs)
        .Field("showingWarnings", &Console::showingWarnings)
        .Field("showingErrors", &Console::showingErrors)
        .Field("showLogBackground", &Console::showLogBackground)
        .Field("maxRows", &Console::maxRows, eng::Marker::SceneData)
        .Method("CleanAllLogs", &Console::CleanAllLogs)
        .Method("RebuildLayout", &Console::RebuildLayout);
}

std::string Console::ErrorColor() { return instance ? instance->errorColor : std::string(kDefaultErrorColor); }

void Console::Initialize() {
    instance = this;
    commands.clear();
    commands.emplace_back("ls", 0, 0, [this](const std::vector<std::string>& p) { Command_LS(p); });
    commands.emplace_back("sum", 2, 2, [this](const std::vector<std::string>& p) { Command_SUM(p); });
    commands.emplace_back("ggv", 1, 1, [this](const std::vector<std::string>& p) { Command_GetGlobalVariable(p); });
    elements = {};
    folded_ = {};
    foldedStart_ = {};
    RebuildShown();
    if (subscription_) eng::Log::Unsubscribe(subscription_);
    // The engine delivers messages of other threads on the main thread
    // (queued, then pumped once per frame), so rows are only made here.
    eng::Ref<Console> self(this);
    subscription_ =
        eng::Log::Subscribe([self](const std::string& message, const std::string& trace, eng::LogType type) {
            if (Console* c = self.get()) c->LogMessageReceived(message, trace, type);
        });
}

Console::~Console() {
    // Covers a console whose OnDestroy did not run; OnDestroy sets the id to 0, so the
    // subscription is not ended twice.
    if (subscription_) eng::Log::Unsubscribe(subscription_);
}

void Console::OnDestroy() {
    if (subscription_) eng::Log::Unsubscribe(subscription_);
    subscription_ = 0;
    instance.Release(*this);
}

void Console::AddCommand(Command command) {
    if (!instance) {
        eng::Log::Error("Console.AddCommand: no console is initialised; command \"" + command.trigger + "\" dropped");
        return;
    }
    // Goes to the end of the table. SendCommand takes the first match, so a command that reuses an
    // existing trigger is listed by ls but not run.
    instance->commands.push_back(std::move(command));
}

// "SUM 2 3" gives the name "sum" and the parameters "2" and "3". Empty pieces are kept, so a
// double space adds an empty parameter and can fail the count check, and a line that starts with a
// space is ignored.
void Console::SendCommand(std::string_view line) {
    std::vector<std::string> pieces = SplitKeepEmpty(line, ' ');
    if (pieces.empty() || pieces[0].empty()) return;
    const std::string name = ToLowerText(pieces[0]);
    std::vector<std::string> parameters(std::make_move_iterator(pieces.begin() + 1),
                                        std::make_move_iterator(pieces.end()));
    for (const Command& c : commands) {
        if (c.trigger == name) {
            // A handler may add commands; run a copy so the table can grow.
            Command running = c;
            running.ExecuteCommand(parameters);
            return;
        }
    }
    eng::Log::Error(FormatText("<color={0}>ERROR: Command {1} not found!</color>", {errorColor, name}));
}

void Console::Command_LS(const std::vector<std::string>&) {
    // Listed from a copy: a command's output never changes the table, but a
    // log subscriber might.
    const std::vector<Command> table = commands;
    for (const Command& c : table)
        eng::Log::Message(FormatText("<color={0}>{1}</color> > parameters {2}/{3}",
                                     {highlightColor, ToUpperText(c.trigger), std::to_string(c.minParameters),
                                      std::to_string(c.maxParameters)}));
}

void Console::Command_SUM(const std::vector<std::string>& parameters) {
    std::int32_t values[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const std::string& p = parameters.at(static_cast<std::size_t>(i));
        switch (ParseInt32(p, values[i])) {
            case IntParse::Ok: break;
            case IntParse::NotDecimal: throw CommandError("sum: parameter \"" + p + "\" is not a decimal integer");
            case IntParse::OutOfRange:
                throw CommandError("sum: parameter \"" + p +
                                   "\" is outside the 32-bit range (-2147483648 to 2147483647)");
        }
    }
    // Added in 64 bits: the sum of two 32-bit values never wraps.
    const std::int64_t total = static_cast<std::int64_t>(values[0]) + values[1];
    eng::Log::Message(
        FormatText("<color={0}>SUM:</color> {1}+{2}={3}",
                   {highlightColor, std::to_string(values[0]), std::to_string(values[1]), std::to_string(total)}));
}

void Console::Command_GetGlobalVariable(const std::vector<std::string>& parameters) {
    const std::string& name = parameters.at(0);
    // By full name (ours, "ba.SaveManager", or the maker's package path,
    // "com.Morlo.Saver.SaveManager") only: the registry's short-name fallback
    // would make one word reach several types.
    const eng::TypeInfo* type = nullptr;
    for (const eng::TypeInfo* t : eng::Registry::All())
        if (t->fullName == name || t->packageName == name) {
            type = t;
            break;
        }
    if (!type) throw CommandError("ggv: no type named \"" + name + "\"");
    // Copied first: reading a value may register further types.
    const std::vector<eng::StaticFieldInfo> statics = type->statics;
    for (const eng::StaticFieldInfo& s : statics)
        eng::Log::Message(FormatText("{0}: {1}", {s.name, s.get ? s.get() : std::string()}));
}

// Decides how a new row starts out. SwitchElementsVisibility changes existing rows and leaves
// these flags alone, so the two have to be set together for old and new rows to agree.
bool Console::FlagFor(eng::LogType type) const {
    switch (LogCategory(type)) {
        case 0: return showingLogs;
        case 1: return showingWarnings;
        default: return showingErrors;
    }
}

void Console::LogMessageReceived(const std::string& logString, const std::string& stackTrace, eng::LogType type) {
    LogRow row;
    row.text = WithSourceReference(logString, stackTrace);
    foldedStart_.push_back(static_cast<std::uint32_t>(folded_.size()));
    FoldVisibleText(row.text, folded_);
    folded_.push_back('\0');
    row.trace = stackTrace;
    row.logType = type;
    row.key = std::hash<std::string>{}(row.text) * 31 + static_cast<std::uint64_t>(type);
    row.background = showLogBackground;
    showLogBackground = !showLogBackground;
    if (LogCategory(type) == 2 && errorNotification) errorNotification->ShowError(row.text);
    row.active = FlagFor(type);
    elements.push_back(std::move(row));
    const std::size_t added = elements.size() - 1;
    if (elements[added].active && Matches(added)) AppendShown(static_cast<std::uint32_t>(added));
    ++rowsMade_;
    // A quarter at a time, so that dropping costs a constant per row.
    const auto limit = static_cast<std::size_t>(maxRows);
    if (maxRows > 0 && elements.size() > limit) {
        const std::size_t count = elements.size() - limit + limit / 4;
        DropOldest(count);
        rowsDropped_ += count;
        // Said as a row of its own (this handler runs again for it, well under the cap now).
        eng::Log::Message("Console: the oldest " + std::to_string(count) + " rows were dropped to keep at most " +
                          std::to_string(maxRows) + " (maxRows); " + std::to_string(rowsDropped_) + " dropped in all");
    }
}

void Console::DropOldest(std::size_t count) {
    elements.erase(elements.begin(), elements.begin() + static_cast<std::ptrdiff_t>(count));
    // The search buffer loses the same rows' texts; the rest move down.
    const std::uint32_t cut =
        count < foldedStart_.size() ? foldedStart_[count] : static_cast<std::uint32_t>(folded_.size());
    folded_.erase(0, cut);
    foldedStart_.erase(foldedStart_.begin(), foldedStart_.begin() + static_cast<std::ptrdiff_t>(count));
    for (std::uint32_t& start : foldedStart_) start -= cut;
    RebuildShown();
}

bool Console::Matches(std::size_t index) const {
    if (searchFolded_.empty()) return true;
    const std::size_t begin = foldedStart_[index];
    // The last row has no following offset, so its text runs to the end of the buffer.
    const std::size_t end = index + 1 < foldedStart_.size() ? foldedStart_[index + 1] : folded_.size();
    return std::string_view(folded_).substr(begin, end - begin).find(searchFolded_) != std::string_view::npos;
}

void Console::AppendShown(std::uint32_t index) {
    const LogRow& row = elements[index];
    // Merges a row with the last shown entry only, so A, A, B, A becomes A twice, B, A. A hidden
    // row in between does not break a run, because it never enters shown_. The entry keeps the
    // index of its first row.
    if (collapse_ && !shown_.empty()) {
        const LogRow& last = elements[shown_.back().index];
        // The hash rules out most different rows cheaply; type and text are still compared because
        // two texts can share a hash.
        if (last.key == row.key && last.logType == row.logType && last.text == row.text) {
            ++shown_.back().count;
            ++revision_;
            return;
        }
    }
    shown_.push_back({index, 1});
    ++revision_;
}

void Console::SetSearch(std::string_view text) {
    if (text == search_) return;
    search_.assign(text);
    // The query is folded to compare with the folded row texts, while search_ keeps it as typed
    // for the check above.
    searchFolded_ = FoldQuery(text);
    // A NUL ends each row's text in the search buffer: a query holding one
    // would match across rows, and no typed text holds one.
    if (searchFolded_.find('\0') != std::string::npos) searchFolded_.clear(), search_.clear();
    RebuildShown();
}

void Console::SetCollapse(bool on) {
    if (on == collapse_) return;
    collapse_ = on;
    RebuildShown();
}

void Console::SwitchElementsVisibility(int typeIndex, bool show) {
    if (typeIndex < 0 || typeIndex > 2) return;
    for (LogRow& r : elements)
        if (LogCategory(r.logType) == typeIndex) r.active = show;
    RebuildShown();
}

void Console::RebuildShown() {
    shown_.clear();
    if (searchFolded_.empty()) {
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (elements[i].active) AppendShown(static_cast<std::uint32_t>(i));
    } else {
        // One scan of the folded texts; each match names its row, which is
        // then passed over (its other matches change nothing).
        const std::string_view all = folded_;
        // Matches come in rising order, so row just moves forward and the offsets are walked once.
        // With offsets 0 and 3, a match at 4 advances row to 1.
        std::size_t row = 0;
        for (std::size_t at = all.find(searchFolded_); at != std::string_view::npos;) {
            while (row + 1 < foldedStart_.size() && foldedStart_[row + 1] <= at) ++row;
            if (elements[row].active) AppendShown(static_cast<std::uint32_t>(row));
            if (row + 1 >= foldedStart_.size()) break;
            // Continues at the next row's start, so one row is not appended twice, which
            // collapsing would count as a repeat.
            at = all.find(searchFolded_, foldedStart_[row + 1]);
        }
    }
    // Raised here as well because a rebuild that shows nothing never reaches the increment in
    // AppendShown.
    ++revision_;
}

// The rows, search texts and offsets have to go together, or later offsets would not line up with
// their rows. The search, the collapse setting and rowsMade_ are kept.
void Console::CleanAllLogs() {
    elements = {};
    folded_ = {};
    foldedStart_ = {};
    shown_ = {};
    ++revision_;
}

void Console::ShowTrace(const std::string& trace) {
    if (traceLog) traceLog->ShowTraceLog(trace);
}

}  // namespace ba
