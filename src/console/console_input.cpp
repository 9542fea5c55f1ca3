// The console's command line beyond typing: the history, Tab completion,
// the chips above it, and copying the rows shown.
#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rich_text.h"
#include "src/console/console.h"
#include "src/console/console_text.h"
#include "src/console/suggestion_strip.h"

namespace ba {

void Console::SubmitLine(std::string_view line) {
    // A confirmed line of a destructive command is never one key away.
    bool keep = true;
    const std::size_t space = line.find(' ');
    // A line without a space carries no confirming word, so a destructive command's bare name is
    // kept.
    if (space != std::string_view::npos && space > 0) {
        const std::string name = ToLowerText(line.substr(0, space));
        for (const Command& c : commands)
            if (c.trigger == name) {
                keep = !c.destructive;
                break;
            }
    }
    // Add ends browsing by itself; a line that is not kept has to end it here.
    if (keep) history.Add(line);
    else history.StopBrowsing();
    if (suggestions) suggestions->Hide();
    suggesting_ = Suggesting::None;
    SendCommand(line);
}

void Console::Update() {
    eng::InputField* field = commandField.get();
    if (!field || !field->isFocused()) return;
    // One key acts per frame, the first pressed in this order.
    if (eng::Input::GetKeyDown(eng::KeyCode::UpArrow)) BrowseHistory(true);
    else if (eng::Input::GetKeyDown(eng::KeyCode::DownArrow)) BrowseHistory(false);
    else if (eng::Input::GetKeyDown(eng::KeyCode::Tab)) CompleteCommandLine();
}

// The field sends no change notice for this, so each caller updates the chips itself.
void Console::SetCommandText(const std::string& text) {
    if (eng::InputField* field = commandField.get()) field->SetTextWithoutNotify(text);
}

void Console::CompleteCommandLine() {
    eng::InputField* field = commandField.get();
    if (!field) return;
    const std::string line = field->text();
    const Completion c = Complete(line);
    SetCommandText(ApplyTab(line, c));
    // Reads the field again, so the chips match the completed text and not what was typed before
    // Tab.
    RefreshSuggestions();
}

void Console::BrowseHistory(bool older) {
    eng::InputField* field = commandField.get();
    if (!field) return;
    const std::optional<std::string> line = older ? history.Older(field->text()) : history.Newer();
    // At either end of the history there is no line, and the field keeps its text; the chips are
    // hidden all the same.
    if (line) SetCommandText(*line);
    if (suggestions) suggestions->Hide();
    suggesting_ = Suggesting::None;
}

void Console::ShowHistory() {
    // Reversed so that the newest line is the first chip.
    std::vector<std::string> latest(history.entries().rbegin(), history.entries().rend());
    suggesting_ = Suggesting::History;
    if (suggestions) suggestions->Show(latest);
}

void Console::RefreshSuggestions() {
    eng::InputField* field = commandField.get();
    const std::string line = field ? field->text() : std::string();
    // An empty line is left out here because CompleteLine would match every command for it.
    completion_ = line.empty() ? Completion{} : Complete(line);
    // Nothing to offer once the word is complete.
    const std::string_view word = std::string_view(line).substr(std::min(completion_.from, line.size()));
    // Compared letter for letter, so a word typed in another case still gets its chip, which
    // corrects the spelling.
    const bool done = completion_.candidates.size() == 1 && completion_.candidates[0] == word;
    suggesting_ = completion_.candidates.empty() || done ? Suggesting::None : Suggesting::Completions;
    if (!suggestions) return;
    if (suggesting_ == Suggesting::Completions) suggestions->Show(completion_.candidates);
    else suggestions->Hide();
}

void Console::PickSuggestion(int index) {
    eng::InputField* field = commandField.get();
    if (!field || !suggestions || index < 0 || static_cast<std::size_t>(index) >= suggestions->items().size()) return;
    const std::string picked = suggestions->items()[static_cast<std::size_t>(index)];
    // A history chip replaces the whole line, a completion chip only the last word. The index is
    // used for spaceAfter too, so the chips must stay in the order of completion_.candidates.
    if (suggesting_ == Suggesting::History) SetCommandText(picked);
    else if (suggesting_ == Suggesting::Completions)
        SetCommandText(ReplaceLastWord(field->text(), completion_, picked,
                                       completion_.spaceAfter[static_cast<std::size_t>(index)]));
    // The next Up starts from the newest entry again and keeps the picked text as the draft.
    history.StopBrowsing();
    field->ActivateInputField();
    // Comes last because it overwrites completion_ and suggesting_, which the replacement above
    // still reads.
    RefreshSuggestions();
}

// Walks the shown runs, so filters, search and collapsing all apply; rich-text tags are left out
// because only the text of each run is copied.
std::string Console::VisibleRowsText() const {
    std::string out;
    for (const Shown& s : shown_) {
        const LogRow& row = elements[s.index];
        out += eng::LogTypeName(row.logType);
        out += ": ";
        eng::RichText::ForEachRun(row.text, eng::TextStyle{}, [&](std::string_view run, const eng::TextStyle&) {
            for (char c : run) out += (c == '\n' || c == '\r') ? ' ' : c;
        });
        if (s.count > 1) out += " (\u00d7" + std::to_string(s.count) + ")";
        out += '\n';
    }
    return out;
}

void Console::CopyVisibleRows() { eng::Input::SetClipboardText(VisibleRowsText()); }

}  // namespace ba
