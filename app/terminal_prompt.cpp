#include "app/terminal_prompt.h"

#include <unistd.h>

#include <cstdlib>

#if BA_HAVE_LIBEDIT
#include <histedit.h>

#include <cstdio>
#include <string>

#include "src/console/console.h"
#include "src/console/console_completion.h"
#endif

namespace app {

#if BA_HAVE_LIBEDIT
namespace {

class TerminalPrompt final : public ba::ConsoleLineSource {
public:
    TerminalPrompt() {
        el_ = el_init("buffarena", stdin, stdout, stderr);
        history_ = history_init();
        HistEvent ev;
        history(history_, &ev, H_SETSIZE, static_cast<int>(ba::ConsoleHistory::kMaxEntries));
        el_set(el_, EL_EDITOR, "emacs");
        el_set(el_, EL_SIGNAL, 1);  // the terminal is put back on Ctrl-C and the like
        el_set(el_, EL_CLIENTDATA, this);
        el_set(el_, EL_PROMPT, &TerminalPrompt::Prompt);
        el_set(el_, EL_HIST, history, history_);
        // The wide form: the narrow one copies the two names and never frees them.
        el_wset(el_, EL_ADDFN, L"ba-complete", L"complete a command or type name", &TerminalPrompt::Complete);
        el_set(el_, EL_BIND, "^I", "ba-complete", nullptr);
    }
    ~TerminalPrompt() override {
        history_end(history_);
        el_end(el_);
    }
    TerminalPrompt(const TerminalPrompt&) = delete;
    TerminalPrompt& operator=(const TerminalPrompt&) = delete;

    bool Next(ba::Console& console, std::string& line) override {
        console_ = &console;
        // The console's history is the one kept; the prompt's mirrors it.
        HistEvent ev;
        history(history_, &ev, H_CLEAR);
        for (const std::string& entry : console.history.entries()) history(history_, &ev, H_ENTER, entry.c_str());
        // el_gets writes the prompt and only then puts the terminal in raw
        // mode, on its first read: a key typed in between would meet the
        // cooked terminal (Ctrl-D there is an end of file, not a key).
        // Raw mode first, then the prompt; el_gets puts the cooked mode back.
        el_set(el_, EL_PREP_TERM, 1);
        int count = 0;
        const char* got = el_gets(el_, &count);
        if (!got || count <= 0) {
            std::fputs("\n", stdout);  // Ctrl-D: the shell's prompt starts on a line of its own
            return false;
        }
        line.assign(got, static_cast<std::size_t>(count));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        return true;
    }
    bool interactive() const override { return true; }
    bool colourRows() const override { return std::getenv("NO_COLOR") == nullptr; }

private:
    static char* Prompt(EditLine*) {
        static char prompt[] = "console> ";
        return prompt;
    }
    static unsigned char Complete(EditLine* el, int) {
        void* data = nullptr;
        el_get(el, EL_CLIENTDATA, &data);
        auto* self = static_cast<TerminalPrompt*>(data);
        if (!self || !self->console_) return CC_ERROR;
        const LineInfo* li = el_line(el);
        const std::string before(li->buffer, static_cast<std::size_t>(li->cursor - li->buffer));
        const ba::Completion c = self->console_->Complete(before);
        if (c.candidates.empty()) return CC_ERROR;
        const std::string completed = ba::ApplyTab(before, c);
        if (completed != before) {
            // Replaces the word as typed (its case may change) by its completion.
            el_deletestr(el, static_cast<int>(before.size() - c.from));
            el_insertstr(el, completed.c_str() + c.from);
            return CC_REFRESH;
        }
        // Nothing more to add: show what the word may become.
        std::fputs("\n", stdout);
        for (const std::string& s : c.candidates) std::printf("%s  ", s.c_str());
        std::fputs("\n", stdout);
        return CC_REDISPLAY;
    }

    EditLine* el_ = nullptr;
    History* history_ = nullptr;
    ba::Console* console_ = nullptr;
};

}  // namespace

std::unique_ptr<ba::ConsoleLineSource> OpenTerminalPrompt() {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return nullptr;
    return std::make_unique<TerminalPrompt>();
}
#else
std::unique_ptr<ba::ConsoleLineSource> OpenTerminalPrompt() { return nullptr; }
#endif

}  // namespace app
