/*
 * Keeps the enabled root canvases in one sorted list and fits each root to the screen. OnEnable
 * adds a root to the list held by UiState and OnDisable takes it out, while Update corrects
 * membership after a reparenting and then lets Refresh redo the layout if the screen size or scale
 * factor changed. A canvas nested under another is neither listed nor resized here.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_state.h"

namespace eng {
namespace {

std::vector<Canvas*>& RootList() { return UiState::Get().rootCanvases; }

}  // namespace

struct CanvasOrder {
    static bool Less(const Canvas* a, const Canvas* b) {
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        // Equal orders fall back to the enable serial: (order, serial) pairs (0, 3), (0, 5) and
        // (-1, 9) sort as (-1, 9), (0, 3), (0, 5).
        return a->enableSerial_ < b->enableSerial_;
    }
    static void Sort() { std::stable_sort(RootList().begin(), RootList().end(), Less); }
};

RectTransform& Canvas::rectTransform() const {
    if (!rect_) rect_ = &RectTransform::Of(gameObject());
    return *rect_;
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (detail::Find<Canvas>(t->gameObject(), false)) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = detail::Find<Canvas>(t->gameObject(), false)) root = c;
    return root;
}

void Canvas::SetSortingOrder(int order) {
    sortingOrder_ = order;
    CanvasOrder::Sort();
}

void Canvas::Awake() {
    rectTransform();
    Refresh(true);
}

void Canvas::OnEnable() {
    Refresh(true);
    if (!isRootCanvas()) return;
    auto& list = RootList();
    if (std::find(list.begin(), list.end(), this) != list.end()) return;
    enableSerial_ = ++UiState::Get().canvasEnableSerial;
    list.push_back(this);
    CanvasOrder::Sort();
}

void Canvas::OnDisable() {
    auto& list = RootList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Canvas::Update() {
    // A canvas moved under another canvas (or out from one) changes lists.
    auto& list = RootList();
    const bool listed = std::find(list.begin(), list.end(), this) != list.end();
    if (listed != isRootCanvas()) {
        // Erasing an absent canvas does nothing, so this call serves both directions. A canvas
        // that has just become a root then gets a new serial and sorts after others of equal
        // order.
        OnDisable();
        if (!listed) OnEnable();
    }
    Refresh(false);
}

void Canvas::Refresh(bool force) {
    if (!isRootCanvas()) return;
    const int w = Screen::width(), h = Screen::height();
    float sf = 1;
    if (CanvasScaler* scaler = detail::Find<CanvasScaler>(gameObject(), true)) sf = scaler->ComputeScaleFactor(w, h);
    // Written as a negation so that NaN also falls back to 1, since the size below is divided by
    // this value.
    if (!(sf > 0)) sf = 1;
    if (!force && w == lastScreenW_ && h == lastScreenH_ && sf == scaleFactor_) return;
    lastScreenW_ = w;
    lastScreenH_ = h;
    scaleFactor_ = sf;
    RectTransform& r = rectTransform();
    transform().SetLocalPosition({w * 0.5f, h * 0.5f, 0});
    transform().SetLocalScale({sf, sf, 1});
    r.anchorMin_ = {0.5f, 0.5f};
    r.anchorMax_ = {0.5f, 0.5f};
    r.pivot_ = {0.5f, 0.5f};
    r.anchoredPosition_ = {};
    // On a 1920x1080 screen with factor 2 the canvas is 960x540 units, and the local scale of 2
    // brings it back to full screen pixels.
    r.sizeDelta_ = {static_cast<float>(w) / sf, static_cast<float>(h) / sf};
    r.RefreshLayout();
}

const std::vector<Canvas*>& Canvas::ActiveRootCanvases() { return RootList(); }

}  // namespace eng
