/*
 * Fills a fixed set of chip buttons from a list of strings and reports picks by index, with items_
 * as the record of what is on show.
 */
#include "src/console/suggestion_strip.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace ba {

void SuggestionStrip::Reflect(eng::TypeBuilder<SuggestionStrip>& t) {
    t.Name("Morlo.SuggestionStrip").Method("Hide", &SuggestionStrip::Hide);
}

void SuggestionStrip::Show(const std::vector<std::string>& items) {
    // Items past the last chip are dropped: 8 items on 5 chips keep the first 5, and Pick then
    // accepts only 0 to 4.
    items_.assign(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), chips.size())));
    for (std::size_t i = 0; i < chips.size(); ++i) {
        eng::Button* chip = chips[i].get();
        if (!chip) continue;
        chip->gameObject().SetActive(i < items_.size());
        if (i < items_.size())
            if (auto* label = chip->gameObject().GetComponentInChildren<eng::Text>(true)) label->SetText(items_[i]);
    }
    gameObject().SetActive(!items_.empty());
}

void SuggestionStrip::Hide() { Show({}); }

void SuggestionStrip::Pick(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= items_.size()) return;
    onPick.Raise(i);
}

}  // namespace ba
