#pragma once
// A row of tappable chips above the console's command line: the completions
// of the word being typed, or the latest lines of the history after the
// history button. A tap raises onPick with the chip's index. Chips beyond
// the items shown are hidden; with no items the strip hides itself.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/reflection.h"

namespace eng {
class Button;
}

namespace ba {

class SuggestionStrip : public eng::Component {
public:
    // Scene-configured: the chips, each a button with a text label below it.
    std::vector<eng::Ref<eng::Button>> chips;
    eng::Event<int> onPick;

    // Shows the first chips.size() items, in order.
    void Show(const std::vector<std::string>& items);
    void Hide();
    bool showing() const { return !items_.empty(); }
    const std::vector<std::string>& items() const { return items_; }
    // What a tap on chip i does (also bound to the chips).
    void Pick(int i);

    static void Reflect(eng::TypeBuilder<SuggestionStrip>& t);

private:
    std::vector<std::string> items_;
};

}  // namespace ba
