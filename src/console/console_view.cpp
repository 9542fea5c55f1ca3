// The console's on-screen side: the input field, the virtualised row list
// and the layout rebuild.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "src/console/console.h"
#include "src/console/log_element.h"

namespace ba {

void Console::SendCommand(eng::InputField& inputField) {
    const std::string line = inputField.text();
    inputField.SetText("");
    SubmitLine(line);
}

void Console::RebuildLayout() {
    std::vector<eng::LayoutGroup*> groups;
    gameObject().GetComponentsInChildren(groups, false);
    for (eng::LayoutGroup* g : groups) {
        g->CalculateLayoutInputVertical();
        g->CalculateLayoutInputHorizontal();
        eng::LayoutRebuilder::ForceRebuildLayoutImmediate(g->rectTransform());
        eng::LayoutRebuilder::MarkLayoutForRebuild(g->rectTransform());
    }
}

void Console::LateUpdate() { BindVisibleRows(); }

// Binds the rows in view to the pool: the content is as tall as every shown
// row, but only the ones inside the viewport have an object. Nothing here
// depends on how many rows exist beyond that.
void Console::BindVisibleRows() {
    eng::RectTransform* content = viewport.get();
    if (!content || !logElementObj.valid() || rowHeight <= 0) return;

    const float total = static_cast<float>(shown_.size()) * rowHeight;
    const bool grew = std::abs(content->size().y - total) > 0.5f;
    float viewHeight = rowHeight * 8;
    eng::ScrollRect* scroll = scrollRect.get();
    bool followTail = false;
    if (scroll) {
        if (eng::RectTransform* vp = scroll->viewport()) viewHeight = vp->size().y;
        // Stay with the newest row when the view was at the end before it came.
        followTail = grew && content->anchoredPosition().y + viewHeight >= content->size().y - rowHeight;
    }
    if (grew) {
        content->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, total);
        // A list that shrank (cleared, filtered) must not leave the view past its end.
        const float maxOffset = std::max(0.0f, total - viewHeight);
        if (followTail || content->anchoredPosition().y > maxOffset) content->SetAnchoredPositionY(maxOffset);
    }

    // Content is anchored at the top of the viewport: y grows as it scrolls up.
    const float offset = std::max(0.0f, content->anchoredPosition().y);
    const std::size_t first = static_cast<std::size_t>(offset / rowHeight);
    const std::size_t fit = static_cast<std::size_t>(std::ceil(std::max(viewHeight, 0.0f) / rowHeight)) + 1;
    if (first == boundFirst_ && revision_ == boundRevision_ && rowViews_.size() >= fit) return;

    while (rowViews_.size() < fit) {
        eng::GameObject* go = logElementObj.Instantiate(&content->transform());
        LogElement* e = go ? go->GetComponent<LogElement>() : nullptr;
        if (!e) {
            eng::Log::Error("Console: the row template \"" + logElementObj.name() + "\" carries no LogElement");
            if (go) eng::Object::Destroy(go);
            logElementObj = {};
            return;
        }
        if (auto* r = go->GetComponent<eng::RectTransform>()) {
            r->SetAnchors({0, 1}, {1, 1});
            r->SetPivot({0.5f, 1});
            r->SetSizeDelta({0, rowHeight});
        }
        rowViews_.push_back(e);
        viewTexts_.emplace_back().reserve(256);
    }

    boundViews_ = 0;
    for (std::size_t j = 0; j < rowViews_.size(); ++j) {
        LogElement* e = rowViews_[j].get();
        if (!e) continue;
        const std::size_t index = first + j;
        eng::GameObject& go = e->gameObject();
        if (index >= shown_.size() || j >= fit) {
            go.SetActive(false);
            continue;
        }
        const LogRow& row = elements[shown_[index].index];
        go.SetActive(true);
        MarkMatches(row.text, searchFolded_, matchColor, viewTexts_[j], markScratch_);
        e->InitializeLog(viewTexts_[j], row.background, row.trace, row.logType);
        e->SetRepeatCount(shown_[index].count);
        if (auto* r = go.GetComponent<eng::RectTransform>())
            r->SetAnchoredPosition({0, -static_cast<float>(index) * rowHeight});
        ++boundViews_;
    }
    boundFirst_ = first;
    boundRevision_ = revision_;
}

}  // namespace ba
