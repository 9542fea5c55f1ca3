/*
 * Builds the whole debugger overlay in code: canvas, tabs, four windows, error strip and the row
 * templates that the lists instantiate. BuildOverlay creates the empty windows first and then
 * passes each to its own builder, which adds the window's component, lays out its controls and
 * stores the references that MorloDebugger and Console work with. Control flows back through click
 * and edit callbacks; the lambdas among them hold eng::Ref handles and test them before use.
 * Positions are fixed numbers in canvas units that depend on each other, so changing one height
 * usually means adjusting its neighbours' insets.
 */
#include "src/console/debugger_overlay.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/ui/ui.h"
#include "src/console/actions.h"
#include "src/console/actions_function.h"
#include "src/console/actions_variable.h"
#include "src/console/boolean_ui.h"
#include "src/console/console.h"
#include "src/console/debugger_controller.h"
#include "src/console/debugging_variable.h"
#include "src/console/debugging_variables.h"
#include "src/console/error_notification.h"
#include "src/console/frame_rate_panel.h"
#include "src/console/log_element.h"
#include "src/console/suggestion_strip.h"
#include "src/console/switch_log_visibility.h"
#include "src/console/trace_log.h"

namespace ba {
namespace {

constexpr eng::Color kPanel{0.08f, 0.08f, 0.09f, 0.98f};  // the game under it must not show through its text
constexpr eng::Color kTraceWindow{0.11f, 0.11f, 0.12f, 1};
constexpr eng::Color kRowPlain{0.18f, 0.18f, 0.19f, 1};
constexpr eng::Color kText{0.92f, 0.92f, 0.92f, 1};
constexpr eng::Color kStrip{0.55f, 0.12f, 0.12f, 0.95f};
constexpr eng::Color kBadge{0.35f, 0.35f, 0.38f, 1};
constexpr eng::Color kChip{0.2f, 0.3f, 0.42f, 1};
constexpr float kSearchHeight = 46;
constexpr float kChipHeight = 44;
// BuildSuggestionStrip makes this many chips and gives each an equal share of the width, a quarter
// at 4.
constexpr int kChips = 4;
constexpr float kTabsHeight = 60;
constexpr float kBarHeight = 50;
// Used for the row template and for Console::rowHeight, which have to agree: the console finds the
// first visible row by dividing the scroll offset by it. At an offset of 120, 120 / 56 truncates
// to row 2.
constexpr float kRowHeight = 56;

// Stretches r over its parent, inset by the given edges (left, bottom, right, top).
void Fill(eng::RectTransform* r, float left = 0, float bottom = 0, float right = 0, float top = 0) {
    // With the anchors on the parent's corners, the offsets are distances from those corners, so
    // the right and top insets have to be negated. Insets of 30 on all sides turn an 800 by 600
    // parent into a 740 by 540 rectangle.
    r->SetAnchors({0, 0}, {1, 1});
    r->SetOffsetMin({left, bottom});
    r->SetOffsetMax({-right, -top});
}

// A strip across the top of its parent, height h, below `below` units.
void TopStrip(eng::RectTransform* r, float h, float below = 0) {
    // Anchors and pivot both lie on the top edge, so the height extends downwards and the offset
    // is the distance from the top. A height of 46 with an offset of 54 covers 54 to 100.
    r->SetAnchors({0, 1}, {1, 1});
    r->SetPivot({0.5f, 1});
    r->SetSizeDelta({0, h});
    r->SetAnchoredPosition({0, -below});
}

constexpr eng::Color kButton{0.26f, 0.26f, 0.28f, 1};
constexpr eng::Color kField{0.12f, 0.12f, 0.13f, 1};

// The builder's controls are white with white labels: give them the overlay's dark look.
eng::Button* Styled(eng::Button* b, int fontSize = 22) {
    // Only the background is recoloured; the labels are white already and stay readable on the
    // dark fill.
    if (auto* img = b->gameObject().GetComponent<eng::Image>()) img->SetColor(kButton);
    std::vector<eng::Text*> labels;
    b->gameObject().GetComponentsInChildren(labels, true);
    for (eng::Text* t : labels) t->SetFontSize(fontSize);
    return b;
}

eng::InputField* Styled(eng::InputField* f) {
    if (auto* img = f->gameObject().GetComponent<eng::Image>()) img->SetColor(kField);
    std::vector<eng::Text*> labels;
    f->gameObject().GetComponentsInChildren(labels, true);
    // Every label inside the field gets the same inset and alignment, so the hint and the typed
    // text begin at the same place.
    for (eng::Text* t : labels) {
        t->SetFontSize(22);
        t->SetAlignment(eng::TextAnchor::MiddleLeft);
        Fill(&t->rectTransform(), 10, 0, 10, 0);
    }
    return f;
}

// The 100 by 40 size is only a starting value: callers stretch or re-anchor the label afterwards,
// or leave its size to a layout group.
eng::Text* Label(std::string_view name, eng::Transform* parent, std::string_view text, int size,
                 eng::TextAnchor align = eng::TextAnchor::MiddleLeft) {
    eng::Text* t = eng::UiBuilder::CreateText(name, parent, {}, {100, 40}, text, size);
    t->SetColor(kText);
    t->SetAlignment(align);
    return t;
}

// A vertical scroll view filling parent (inset), returning its content rectangle anchored at the top.
eng::RectTransform* ScrollView(eng::Transform* parent, float bottom, float top, eng::ScrollRect** out) {
    eng::Image* bg = eng::UiBuilder::CreateImage("Scroll View", parent, {}, {100, 100}, {0, 0, 0, 0.35f});
    Fill(&bg->rectTransform(), 8, bottom, 8, top);
    auto* scroll = bg->gameObject().AddComponent<eng::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = eng::ScrollRect::MovementType::Clamped;
    eng::RectTransform* vp = eng::UiBuilder::CreateRect("Viewport", &bg->transform());
    Fill(vp);
    // Clips the rows to the viewport; without it, rows scrolled partly out would be drawn over the
    // controls above and below.
    vp->gameObject().AddComponent<eng::RectMask2D>();
    eng::RectTransform* content = eng::UiBuilder::CreateRect("Content", &vp->transform());
    // Starts with no height, because the content's owner sets it later: the console from its row
    // count, the trace and action lists through a ContentSizeFitter. Anchoring at the top lets
    // BindVisibleRows read the y position as the scroll distance.
    TopStrip(content, 0);
    scroll->SetViewport(vp);
    scroll->SetContent(content);
    // Only the console and the trace panel need the scroll component itself; the other callers
    // pass null.
    if (out) *out = scroll;
    return content;
}

eng::Button* BarButton(std::string_view name, eng::Transform* parent, int index, int count, std::string_view label) {
    eng::Button* b = Styled(eng::UiBuilder::CreateButton(name, parent, {}, {100, 40}, label));
    eng::RectTransform& r = *b->gameObject().GetComponent<eng::RectTransform>();
    // The bar is divided into equal fractions, so the buttons follow its width. With six buttons,
    // index 2 spans 2/6 to 3/6 of the bar, and the negative size delta makes the button 6 units
    // smaller than its slot to leave a gap.
    const float w = 1.0f / static_cast<float>(count);
    r.SetAnchors({w * static_cast<float>(index), 0}, {w * static_cast<float>(index + 1), 1});
    r.SetSizeDelta({-6, -6});
    r.SetAnchoredPosition({0, 0});
    return b;
}

// The chips over the bottom of the rows, just above the command line.
SuggestionStrip* BuildSuggestionStrip(eng::Transform* parent, Console& console) {
    eng::RectTransform* r = eng::UiBuilder::CreateRect("Suggestions", parent);
    r->SetAnchors({0, 0}, {1, 0});
    r->SetPivot({0.5f, 0});
    // The strip covers 70 to 114 units from the bottom. It begins at the rows' lower edge, clear
    // of the command line, which ends at 64, and overlaps the lowest rows while it is shown.
    r->SetOffsetMin({8, 70});
    r->SetOffsetMax({-8, 70 + kChipHeight});
    auto* strip = r->gameObject().AddComponent<SuggestionStrip>();
    eng::Ref<SuggestionStrip> sref(strip);
    for (int i = 0; i < kChips; ++i) {
        eng::Button* chip = BarButton("Chip", &r->transform(), i, kChips, "");
        Styled(chip, 16);
        // Has to come after the Styled calls, which paint the button in the general button colour.
        if (auto* img = chip->gameObject().GetComponent<eng::Image>()) img->SetColor(kChip);
        // The index is captured by value and equals the chip's position in strip->chips, so the
        // chips must be appended in the order of the loop.
        chip->onClick.AddCallback([sref, i] {
            if (sref) sref->Pick(i);
        });
        strip->chips.emplace_back(chip);
    }
    strip->onPick.Add(&console, &Console::PickSuggestion);
    // Starts switched off so that it does not cover the lowest rows before there is anything to
    // suggest.
    r->gameObject().SetActive(false);
    return strip;
}

void BuildConsoleWindow(eng::GameObject& window, MorloDebugger& debugger, ErrorNotification& strip) {
    eng::Transform* w = &window.transform();
    // Added before the controls, since almost everything built below is wired to this component or
    // stored in it.
    Console* console = window.AddComponent<Console>();
    debugger.console = console;
    console->errorNotification = &strip;
    // BindVisibleRows fills its pool from this template and binds nothing while the template is
    // not valid or rowHeight is not positive.
    console->logElementObj = LogRowTemplate();
    console->rowHeight = kRowHeight;

    eng::Ref<Console> cref(console);
    // Filter buttons, the collapse switch, copy and clear.
    eng::RectTransform* bar = eng::UiBuilder::CreateRect("Filters", w);
    TopStrip(bar, kBarHeight);
    // Three filters plus Collapse, Copy and Clear, at indices 0 to 5. Another button needs a
    // larger count here, or it would be placed beyond the right end of the bar.
    constexpr int kBarButtons = 6;
    const char* names[] = {"Messages", "Warnings", "Errors"};
    for (int i = 0; i < 3; ++i) {
        eng::Button* b = BarButton(names[i], &bar->transform(), i, kBarButtons, names[i]);
        b->gameObject().AddComponent<eng::CanvasGroup>();
        auto* sw = b->gameObject().AddComponent<SwitchLogVisibility>();
        sw->console = console;
        eng::Ref<SwitchLogVisibility> ref(sw);
        // The index is both the button's place in the bar and the argument of Switch, so
        // reordering the names would also change which kind of row each button switches.
        b->onClick.AddCallback([ref, i] {
            if (ref) ref->Switch(i);
        });
    }
    eng::Button* collapse = BarButton("Collapse", &bar->transform(), 3, kBarButtons, "Collapse");
    eng::Ref<eng::Image> collapseLook(collapse->gameObject().GetComponent<eng::Image>());
    collapse->SetTransition(eng::Selectable::Transition::None);  // its colour shows whether it is on
    collapse->onClick.AddCallback([cref, collapseLook] {
        if (!cref) return;
        cref->SetCollapse(!cref->collapse());
        // The colour is read back from the console after the change rather than tracked here, so
        // the button shows the state the console really has.
        if (collapseLook) collapseLook->SetColor(cref->collapse() ? MorloDebugger::kSelectedTabColor : kButton);
    });
    eng::Button* copy = BarButton("Copy", &bar->transform(), 4, kBarButtons, "Copy");
    copy->onClick.Add(console, &Console::CopyVisibleRows);
    eng::Button* clear = BarButton("Clear", &bar->transform(), 5, kBarButtons, "Clear");
    clear->onClick.Add(console, &Console::CleanAllLogs);

    // The search: rows filter as it is typed.
    eng::InputField* search = Styled(eng::UiBuilder::CreateInputField("Search", w, {}, {100, kSearchHeight}, "search"));
    TopStrip(search->gameObject().GetComponent<eng::RectTransform>(), kSearchHeight, kBarHeight + 4);
    eng::RectTransform& searchRect = *search->gameObject().GetComponent<eng::RectTransform>();
    // Only the sides move in by 8 units; the vertical offsets are read back and kept, because they
    // hold the height and position TopStrip has just set.
    searchRect.SetOffsetMin({8, searchRect.offsetMin().y});
    searchRect.SetOffsetMax({-8, searchRect.offsetMax().y});
    search->onValueChanged.AddCallback([cref](const std::string& text) {
        if (cref) cref->SetSearch(text);
    });
    console->searchField = search;

    eng::ScrollRect* scroll = nullptr;
    // Console::viewport receives the scrolled content, not the clipping rectangle: BindVisibleRows
    // resizes it and parents the rows to it, and takes the visible height from the ScrollRect
    // instead. The top inset is 50 + 46 + 8 = 104, which leaves 4 units under the search field,
    // whose lower edge is at 100.
    console->viewport = ScrollView(w, 70, kBarHeight + kSearchHeight + 8, &scroll);
    console->scrollRect = scroll;

    // The history button, the command line and its send button.
    eng::Button* historyButton = Styled(eng::UiBuilder::CreateButton("History", w, {}, {110, 56}, "History"));
    eng::RectTransform& hr = *historyButton->gameObject().GetComponent<eng::RectTransform>();
    hr.SetAnchors({0, 0}, {0, 0});
    hr.SetPivot({0, 0});
    hr.SetAnchoredPosition({8, 8});
    historyButton->onClick.Add(console, &Console::ShowHistory);
    eng::InputField* input = Styled(eng::UiBuilder::CreateInputField("Command", w, {}, {100, 56}, "command, e.g. ls"));
    eng::RectTransform& ir = *input->gameObject().GetComponent<eng::RectTransform>();
    ir.SetAnchors({0, 0}, {1, 0});
    ir.SetPivot({0.5f, 0});
    // Fits between its neighbours with 8 units on either side: History ends at 8 + 110 = 118, and
    // Send takes 120 + 8 = 128 from the right. The vertical offsets 8 and 64 give the same height
    // of 56 as the buttons.
    ir.SetOffsetMin({126, 8});
    ir.SetOffsetMax({-136, 64});
    console->commandField = input;
    eng::Button* send = Styled(eng::UiBuilder::CreateButton("Send", w, {}, {120, 56}, "Send"));
    eng::RectTransform& sr = *send->gameObject().GetComponent<eng::RectTransform>();
    sr.SetAnchors({1, 0}, {1, 0});
    sr.SetPivot({1, 0});
    sr.SetAnchoredPosition({-8, 8});
    eng::Ref<eng::InputField> iref(input);
    input->onValueChanged.AddCallback([cref](const std::string&) {
        if (cref) cref->RefreshSuggestions();
    });
    console->suggestions = BuildSuggestionStrip(w, *console);
    // Takes the same path as a submitted edit: SendCommand copies the text, empties the field and
    // then submits the line.
    send->onClick.AddCallback([cref, iref] {
        if (cref && iref) cref->SendCommand(*iref);
    });
    input->onEndEdit.AddCallback([cref, iref](const std::string&) {
        // Only a submitted edit runs: losing focus or Escape keeps the text.
        const std::string_view typed = eng::Input::inputString();
        // Either character counts as Enter, since the key may arrive as a line feed or as a
        // carriage return.
        const bool submitted = typed.find('\n') != std::string_view::npos || typed.find('\r') != std::string_view::npos;
        if (submitted && cref && iref) {
            cref->SendCommand(*iref);
            // Gives the field its focus back, so several commands can be typed in a row without
            // clicking into it each time.
            iref->ActivateInputField();
        }
    });

    // The trace panel over the window, hidden until a row is clicked.
    eng::RectTransform* panel = eng::UiBuilder::CreateRect("Trace", w);
    Fill(panel);
    TraceLog* trace = panel->gameObject().AddComponent<TraceLog>();
    console->traceLog = trace;
    eng::Image* backdrop = eng::UiBuilder::CreateImage("Backdrop", &panel->transform(), {}, {100, 100}, {0, 0, 0, 1});
    Fill(&backdrop->rectTransform());
    trace->background = backdrop->gameObject().AddComponent<eng::CanvasGroup>();
    trace->background->SetAlpha(0);
    eng::Image* box = eng::UiBuilder::CreateImage("Window", &panel->transform(), {}, {100, 100}, kTraceWindow);
    Fill(&box->rectTransform(), 30, 30, 30, 30);
    // Together with the backdrop's zero alpha this is the closed look of the panel: nothing shows
    // at the moment it is switched on, until the box is scaled up and the backdrop faded in.
    box->transform().SetLocalScale(eng::Vec3::Zero());
    trace->main = &box->gameObject();
    eng::ScrollRect* traceScroll = nullptr;
    // The bottom inset of 70 keeps the text clear of the Close button, which reaches from 10 to 60
    // units above the lower edge of the box.
    eng::RectTransform* traceContent = ScrollView(&box->transform(), 70, 8, &traceScroll);
    trace->scrollRect = traceScroll;
    // The content is the label itself, so it grows to the trace's height and scrolls.
    eng::Text* traceText = traceContent->gameObject().AddComponent<eng::Text>();
    traceText->SetColor(kText);
    traceText->SetFontSize(20);
    traceText->SetAlignment(eng::TextAnchor::UpperLeft);
    // Without the fitter the content would keep the zero height that ScrollView gave it, and a
    // long trace could not be scrolled.
    traceContent->gameObject().AddComponent<eng::ContentSizeFitter>()->verticalFit =
        eng::ContentSizeFitter::FitMode::PreferredSize;
    trace->text = traceText;
    eng::Button* close = Styled(eng::UiBuilder::CreateButton("Close", &box->transform(), {}, {160, 50}, "Close"));
    eng::RectTransform& cr = *close->gameObject().GetComponent<eng::RectTransform>();
    cr.SetAnchors({0.5f, 0}, {0.5f, 0});
    cr.SetPivot({0.5f, 0});
    cr.SetAnchoredPosition({0, 10});
    close->onClick.Add(trace, &TraceLog::HideTraceLog);
    panel->gameObject().SetActive(false);
}

// The four lines are placed by hand, 10 units apart: 30 to 90, 100 to 150, 160 to 210 and 220 to
// 270. A further line would start at 280.
void BuildInfoWindow(eng::GameObject& window) {
    MorloInfo* info = window.AddComponent<MorloInfo>();
    eng::Transform* w = &window.transform();
    info->fpsText = Label("FPS", w, "FPS: 0", 36, eng::TextAnchor::MiddleCenter);
    TopStrip(&info->fpsText->rectTransform(), 60, 30);
    info->versionText = Label("Version", w, "v.", 28, eng::TextAnchor::MiddleCenter);
    TopStrip(&info->versionText->rectTransform(), 50, 100);
    info->resolutionText = Label("Resolution", w, "", 28, eng::TextAnchor::MiddleCenter);
    TopStrip(&info->resolutionText->rectTransform(), 50, 160);
    info->platformText = Label("Platform", w, "", 28, eng::TextAnchor::MiddleCenter);
    TopStrip(&info->platformText->rectTransform(), 50, 220);
}

// Makes the content as tall as its rows. The group gives each child its preferred height and the
// fitter adds them up: a header of 44 and two rows of 50, with spacing and padding of 4, come to 4
// + 44 + 4 + 50 + 4 + 50 + 4 = 160.
void Stack(eng::RectTransform* content) {
    auto* group = content->gameObject().AddComponent<eng::VerticalLayoutGroup>();
    group->spacing = 4;
    group->padding = {4, 4, 4, 4};
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->childForceExpandHeight = false;
    content->gameObject().AddComponent<eng::ContentSizeFitter>()->verticalFit =
        eng::ContentSizeFitter::FitMode::PreferredSize;
}

void BuildActionsWindow(eng::GameObject& window, MorloDebugger& debugger) {
    eng::RectTransform* content = ScrollView(&window.transform(), 8, 8, nullptr);
    Stack(content);
    eng::Text* header = Label("Header", &content->transform(), "Actions", 26);
    // The group in Stack controls child heights, so the header states its height here; a size set
    // on its rectangle would be overridden.
    header->gameObject().AddComponent<eng::LayoutElement>()->preferredHeight = 44;
    // Components before windows: the window's OnEnable builds the rows.
    Actions* actions = window.AddComponent<Actions>();
    actions->generalPivot = &content->transform();
    actions->functionPrefab = FunctionRowTemplate();
    actions->fieldPrefab = FieldRowTemplate();
    debugger.action = actions;
}

void BuildWatchWindow(eng::GameObject& window, MorloDebugger& debugger) {
    eng::Button* refresh =
        Styled(eng::UiBuilder::CreateButton("Refresh", &window.transform(), {}, {200, kBarHeight}, "Refresh"));
    TopStrip(refresh->gameObject().GetComponent<eng::RectTransform>(), kBarHeight);
    // Goes through the debugger, which tests its list reference at each click, so the button can
    // be wired before the list is created below.
    refresh->onClick.Add(&debugger, &MorloDebugger::RefreshDebuggableVariables);
    // Rows stacked by the list itself at each scan (no layout group).
    eng::RectTransform* content = ScrollView(&window.transform(), 8, kBarHeight + 4, nullptr);
    DebuggingVariables* watch = window.AddComponent<DebuggingVariables>();
    watch->spawnPivot = content;
    watch->debuggingVariableObj = WatchRowTemplate();
    debugger.debuggingVariables = watch;
}

// The strip is parented to the overlay's root and not to the sliding container, so it can appear
// while the overlay itself is parked out of view.
ErrorNotification* BuildErrorStrip(eng::Transform* root, MorloDebugger& debugger) {
    eng::Image* strip = eng::UiBuilder::CreateImage("Error Strip", root, {}, {100, 80}, kStrip);
    eng::RectTransform& r = strip->rectTransform();
    r.SetAnchors({0, 0}, {1, 0});
    r.SetPivot({0.5f, 0});
    r.SetSizeDelta({0, 80});
    // One full height below the bottom edge, so the strip is out of sight until it is moved up.
    r.SetAnchoredPosition({0, -80});
    auto* n = strip->gameObject().AddComponent<ErrorNotification>();
    n->container = &r;
    n->morloDebugger = &debugger;
    n->text = Label("Text", &strip->transform(), "", 20);
    Fill(&n->text->rectTransform(), 12, 4, 12, 4);
    // The button sits on the strip itself, which makes its whole surface clickable.
    eng::Button* b = strip->gameObject().AddComponent<eng::Button>();
    b->onClick.Add(n, &ErrorNotification::ClickError);
    debugger.errorNotification = n;
    return n;
}

void BuildOverlay(eng::GameObject& root) {
    root.AddComponent<eng::Canvas>()->SetSortingOrder(1000);
    auto* scaler = root.AddComponent<eng::CanvasScaler>();
    // A starting value; ShowDebugger replaces it according to the screen's orientation.
    scaler->SetReferenceResolution({800, 600});
    scaler->SetMatchWidthOrHeight(0);

    eng::Image* container = eng::UiBuilder::CreateImage("Container", &root.transform(), {}, {100, 100}, kPanel);
    Fill(&container->rectTransform());
    // Added after the canvas and its scaler, because MorloDebugger::Awake looks both up on this
    // same object.
    MorloDebugger* debugger = root.AddComponent<MorloDebugger>();
    debugger->container = &container->rectTransform();
    // Built ahead of the windows, since the console window is handed a reference to it.
    ErrorNotification* strip = BuildErrorStrip(&root.transform(), *debugger);

    eng::RectTransform* tabs = eng::UiBuilder::CreateRect("Tabs", &container->transform());
    TopStrip(tabs, kTabsHeight);
    eng::RectTransform* windows = eng::UiBuilder::CreateRect("Windows", &container->transform());
    Fill(windows, 0, 0, 0, kTabsHeight);

    const char* titles[] = {"Console", "Info", "Actions", "Watch"};
    eng::Ref<MorloDebugger> dref(debugger);
    // One index ties together the title, the tab, its image in windowsButtons and the entry in
    // windows. SetActiveWindow relies on the two lists having the same order.
    for (int k = 0; k < 4; ++k) {
        eng::Button* tab = BarButton(titles[k], &tabs->transform(), k, 4, titles[k]);
        tab->SetTransition(eng::Selectable::Transition::None);  // the overlay colours its tabs itself
        debugger->windowsButtons.emplace_back(tab->gameObject().GetComponent<eng::Image>());
        tab->onClick.AddCallback([dref, k] {
            if (dref) dref->SetActiveWindow(k);
        });
        eng::RectTransform* win = eng::UiBuilder::CreateRect(titles[k], &windows->transform());
        Fill(win);
        debugger->windows.emplace_back(&win->gameObject());
    }
    // The overlay_windows constants have to match the order of titles above, or a window's content
    // would appear under another tab's name.
    BuildConsoleWindow(*debugger->windows[overlay_windows::kConsole], *debugger, *strip);
    BuildInfoWindow(*debugger->windows[overlay_windows::kInfo]);
    BuildActionsWindow(*debugger->windows[overlay_windows::kActions], *debugger);
    BuildWatchWindow(*debugger->windows[overlay_windows::kWatch], *debugger);
}

}  // namespace

eng::ObjectTemplate LogRowTemplate() {
    return eng::ObjectTemplate("Log Row", [](eng::GameObject& row) {
        eng::RectTransform& r = eng::RectTransform::Of(row);
        r.SetSizeDelta({0, kRowHeight});
        auto* bg = row.AddComponent<eng::Image>();
        bg->SetColor(kRowPlain);
        // Must be on the row's root object: BindVisibleRows looks for it there, and if it is
        // absent logs an error, destroys the row and gives up the template.
        auto* e = row.AddComponent<LogElement>();
        e->background = bg;
        e->image = eng::UiBuilder::CreateImage("Icon", &row.transform(), {}, {36, 36});
        eng::RectTransform& ir = e->image->rectTransform();
        ir.SetAnchors({0, 0.5f}, {0, 0.5f});
        ir.SetPivot({0, 0.5f});
        ir.SetAnchoredPosition({10, 0});
        e->text = Label("Text", &row.transform(), "", 20, eng::TextAnchor::MiddleLeft);
        // Leaves room at both ends: the icon reaches 10 + 36 = 46 and the count badge takes 64 +
        // 10 = 74 from the right, each followed by a gap of 10.
        Fill(&e->text->rectTransform(), 56, 2, 84, 2);
        // The count of a collapsed run, at the right end of the row.
        eng::Image* badge = eng::UiBuilder::CreateImage("Count", &row.transform(), {}, {64, 34}, kBadge);
        eng::RectTransform& br = badge->rectTransform();
        br.SetAnchors({1, 0.5f}, {1, 0.5f});
        br.SetPivot({1, 0.5f});
        br.SetAnchoredPosition({-10, 0});
        e->countText = Label("Number", &badge->transform(), "", 20, eng::TextAnchor::MiddleCenter);
        Fill(&e->countText->rectTransform());
        e->countBadge = &badge->gameObject();
        badge->gameObject().SetActive(false);
        e->logSrite = eng::Sprite::Find("console_log");
        e->warningSprite = eng::Sprite::Find("console_warning");
        e->errorSprite = eng::Sprite::Find("console_error");
    });
}

eng::ObjectTemplate FunctionRowTemplate() {
    return eng::ObjectTemplate("Function Row", [](eng::GameObject& row) {
        eng::RectTransform::Of(row).SetSizeDelta({0, 50});
        row.AddComponent<eng::Image>()->SetColor(kRowPlain);
        // The height is stated again for the layout group, which sizes rows by their preferred
        // height and not by the size delta above.
        row.AddComponent<eng::LayoutElement>()->preferredHeight = 50;
        auto* f = row.AddComponent<ActionsFunction>();
        f->text = Label("Text", &row.transform(), "", 22, eng::TextAnchor::MiddleCenter);
        Fill(&f->text->rectTransform(), 8, 0, 8, 0);
        row.AddComponent<eng::Button>()->onClick.Add(f, &ActionsFunction::ExecuteCommand);
    });
}

eng::ObjectTemplate FieldRowTemplate() {
    return eng::ObjectTemplate("Field Row", [](eng::GameObject& row) {
        eng::RectTransform::Of(row).SetSizeDelta({0, 56});
        row.AddComponent<eng::Image>()->SetColor(kRowPlain);
        row.AddComponent<eng::LayoutElement>()->preferredHeight = 56;
        // Each row gets both editors, a text field and a switch, in the same right-hand part; the
        // component holds references to both and receives the changes of either.
        auto* v = row.AddComponent<ActionsVariable>();
        v->text = Label("Text", &row.transform(), "", 22);
        eng::RectTransform& tr = v->text->rectTransform();
        tr.SetAnchors({0, 0}, {0.5f, 1});
        tr.SetOffsetMin({10, 0});
        tr.SetOffsetMax({0, 0});

        eng::InputField* input = Styled(eng::UiBuilder::CreateInputField("Input", &row.transform(), {}, {100, 44}));
        eng::RectTransform& inr = *input->gameObject().GetComponent<eng::RectTransform>();
        inr.SetAnchors({0.5f, 0}, {1, 1});
        // With the 6 unit insets at top and bottom, the field is 56 - 12 = 44 high, the same as
        // the switch.
        inr.SetOffsetMin({4, 6});
        inr.SetOffsetMax({-8, -6});
        v->inputField = input;
        eng::Ref<ActionsVariable> vref(v);
        input->onValueChanged.AddCallback([vref](const std::string&) {
            if (vref) vref->OnTextChanged();
        });

        eng::Image* track =
            eng::UiBuilder::CreateImage("Switch", &row.transform(), {}, {100, 44}, {0.1f, 0.1f, 0.1f, 1});
        eng::RectTransform& sr = track->rectTransform();
        sr.SetAnchors({1, 0.5f}, {1, 0.5f});
        sr.SetPivot({1, 0.5f});
        sr.SetAnchoredPosition({-12, 0});
        auto* toggle = track->gameObject().AddComponent<BooleanUI>();
        eng::Image* dot = eng::UiBuilder::CreateImage("Dot", &track->transform(), {-25, 0}, {40, 40});
        toggle->dotColor = dot;
        toggle->dotPosition = &dot->rectTransform();
        // Connects the switch to the row's component directly, as both live in the same row
        // object.
        toggle->onSwitch.Add(v, &ActionsVariable::OnBooleanChanged);
        v->booleanUI = toggle;
    });
}

eng::ObjectTemplate WatchRowTemplate() {
    return eng::ObjectTemplate("Watch Row", [](eng::GameObject& row) {
        eng::RectTransform::Of(row).SetSizeDelta({0, 36});
        row.AddComponent<eng::LayoutElement>()->preferredHeight = 36;
        auto* v = row.AddComponent<DebuggingVariable>();
        v->text = Label("Text", &row.transform(), "", 22);
        Fill(&v->text->rectTransform(), 10, 0, 10, 0);
    });
}

const eng::ObjectTemplate& DebuggerOverlayTemplate() {
    // Constructed at the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const eng::ObjectTemplate overlay("Morlo Debugger", BuildOverlay);
    return overlay;
}

// A further call while an overlay exists gives a copy that loses the claim in
// MorloDebugger::Awake, so its result should not be kept as the active overlay.
eng::GameObject* CreateDebuggerOverlay() { return DebuggerOverlayTemplate().Instantiate(); }

}  // namespace ba
