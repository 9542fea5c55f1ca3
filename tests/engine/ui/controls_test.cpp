// Input fields, images, texts and rich text.
#include "engine/ui/input_field.h"

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

#include "tests/engine/ui/ui_fixture.h"

namespace {

using ui_test::UiTest;
using Strings = std::vector<std::string>;

// Puts one 400 by 80 input field at the centre of the root and records what its callbacks report,
// so tests can check how often and with what text they fired.
class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        field = eng::UiBuilder::CreateInputField("Name", root(), {0, 0}, {400, 80}, "Your name");
        field->onValueChanged.AddCallback([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.AddCallback([this](const std::string& s) { ends.push_back(s); });
        field->onSelect.AddCallback([this] { ++selects; });
    }
    void TearDown() override {
        // The field outlives this fixture's members (the engine goes last): stop reporting to them.
        field->onValueChanged.Clear();
        field->onEndEdit.Clear();
        UiTest::TearDown();
    }
    // Queues the characters and runs one frame, in which the field reads them. All the characters
    // of one call therefore arrive in the same frame.
    void Type(std::string_view s) {
        input.TypeText(s);
        engine.Step();
    }
    eng::InputField* field = nullptr;
    Strings changes, ends;
    int selects = 0;
};

TEST_F(InputFieldTest, ClickFocusesThenTypingEditsAndEnterEnds) {
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->text(), "");
    Tap(At(0, 0));
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(selects, 1);
    Type("Ana");
    // Handled in order: "Anax", then two backspaces leave "An", then the accented letter. The
    // field reports once for the whole frame, so the steps between do not appear in the recorded
    // changes.
    Type("x\b\bí");
    EXPECT_EQ(field->text(), "Aní");
    EXPECT_EQ(field->textComponent()->text(), "Aní");
    EXPECT_FALSE(field->placeholder()->gameObject().activeSelf());
    EXPECT_EQ(changes, (Strings{"Ana", "Aní"}));
    // The newline ends the edit, and the characters after it in the same frame are dropped.
    Type("\nafter");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (Strings{"Aní"}));
    EXPECT_EQ(field->text(), "Aní");
}

// Where typing goes shows: a caret after the text while focused, blinking
// (on 0.55 s of each second, on again at once after an edit), gone after.
TEST_F(InputFieldTest, AFocusedFieldShowsABlinkingCaretAfterItsText) {
    // Looks the caret up afresh on each call: it does not exist until the field is first focused,
    // and from then on it is shown and hidden by its active flag.
    auto caret = [this]() -> eng::GameObject* {
        eng::Transform* t = field->textComponent()->transform().Find("Caret");
        return t ? &t->gameObject() : nullptr;
    };
    EXPECT_EQ(caret(), nullptr) << "no caret before the first focus";
    field->textComponent()->SetAlignment(eng::TextAnchor::MiddleCenter);
    Tap(At(0, 0));
    Type("Ana");
    ASSERT_NE(caret(), nullptr);
    EXPECT_TRUE(caret()->activeSelf());
    const eng::Rect text = field->textComponent()->rectTransform().WorldRect();
    const eng::Rect bar = eng::RectTransform::Of(*caret()).WorldRect();
    EXPECT_GT(bar.x, text.x + text.width / 2) << "a centred text's caret is right of the middle";
    EXPECT_LT(bar.width, 10.0f);
    // 0.7 s without typing passes the 0.55 s the caret stays on and stops short of the next
    // second, where it would be on again.
    engine.RunFor(0.7f);
    EXPECT_FALSE(caret()->activeSelf()) << "blinked off";
    Type("b");
    EXPECT_TRUE(caret()->activeSelf()) << "an edit shows it at once";
    // The text is centred, so an added letter moves its end right by about half that letter's
    // width.
    const eng::Rect longer = eng::RectTransform::Of(*caret()).WorldRect();
    EXPECT_GT(longer.x, bar.x) << "the caret follows the text's end";
    field->DeactivateInputField();
    EXPECT_FALSE(caret()->activeSelf());
}

TEST_F(InputFieldTest, EscapeAndClickingElsewhereEndTheEdit) {
    Tap(At(0, 0));
    input.TapKey(eng::KeyCode::Escape);
    engine.Step();
    EXPECT_FALSE(field->isFocused());
    Tap(At(0, 0));
    // 600 units from the centre is far outside the field, which reaches 40 units up and down. The
    // two recorded ends are one for Escape and one for this tap.
    Tap(At(0, 600));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(InputFieldTest, LimitAndContentTypeFilterTypedAndSetText) {
    // Each row gives a content type, a limit in UTF-16 units (0 for none), the text set and the
    // text kept. The filter drops single characters and keeps the rest: "-12-3a4" keeps its
    // leading minus and loses the later one and the letter, and "-1.5.2x" keeps its first point.
    // In the limited malformed row, the replacement character is the third unit, so the "c" no
    // longer fits.
    struct Case {
        eng::InputField::ContentType type;
        int limit;
        const char* in;
        const char* out;
    } cases[] = {
        {eng::InputField::ContentType::Standard, 0, "any text!", "any text!"},
        {eng::InputField::ContentType::Standard, 3, "abcdef", "abc"},
        {eng::InputField::ContentType::Standard, 3, "ab😀", "ab"},  // the emoji is two UTF-16 units
        {eng::InputField::ContentType::Standard, 0, "a\tb\x01", "ab"},
        {eng::InputField::ContentType::IntegerNumber, 0, "-12-3a4", "-1234"},
        {eng::InputField::ContentType::DecimalNumber, 0, "-1.5.2x", "-1.52"},
        {eng::InputField::ContentType::Alphanumeric, 0, "a b_c9é", "abc9"},
        // Malformed bytes stay visible as U+FFFD, one per ill-formed subpart, and count as one unit.
        {eng::InputField::ContentType::Standard, 0, "bad\xff utf8", "bad\xEF\xBF\xBD utf8"},
        {eng::InputField::ContentType::Standard, 3,
         "ab\xF0\x9F\x98"
         "c",
         "ab\xEF\xBF\xBD"},
        {eng::InputField::ContentType::Alphanumeric, 0,
         "a\xC0\x80"
         "b",
         "ab"},
    };
    for (const Case& c : cases) {
        // Emptied first, so changing the type and limit has no text of the previous row to work
        // on.
        field->SetTextWithoutNotify("");
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        field->SetText(c.in);
        EXPECT_EQ(field->text(), c.out) << c.in;
    }
}

TEST_F(InputFieldTest, SetTextNotifiesOnlyOnChangeAndWithoutNotifyIsSilent) {
    field->SetText("Bob");
    field->SetText("Bob");
    field->SetTextWithoutNotify("Eve");
    EXPECT_EQ(changes, (Strings{"Bob"}));
    EXPECT_EQ(field->text(), "Eve");
    // Lowering the limit cuts text the field already holds, not just what is entered later.
    field->SetCharacterLimit(2);
    EXPECT_EQ(field->text(), "Ev");
    field->SetTextWithoutNotify("");
    // The placeholder follows the text even when the change is silent.
    EXPECT_TRUE(field->placeholder()->gameObject().activeSelf());
}

// The two flags are tested one at a time: a field that is not interactable cannot be focused at
// all, while a read-only one is checked by the typed text having no effect.
TEST_F(InputFieldTest, NonInteractableOrReadOnlyFieldTakesNoText) {
    field->SetInteractable(false);
    Tap(At(0, 0));
    EXPECT_FALSE(field->isFocused());
    field->SetInteractable(true);
    field->SetReadOnly(true);
    Tap(At(0, 0));
    Type("abc");
    EXPECT_EQ(field->text(), "");
}

class GraphicsTest : public UiTest {};

TEST_F(GraphicsTest, FillAmountIsClampedAndShapesTheFilledRect) {
    eng::Image* img = eng::UiBuilder::CreateImage("Bar", root(), {0, 0}, {200, 20});
    // Amounts are held to 0 to 1. NaN needs its own care, since it compares false with both bounds
    // and would slip through a plain clamp; it becomes 0.
    struct Case {
        float in, out;
    } amounts[] = {{0.5f, 0.5f}, {-1, 0}, {2, 1}, {std::nanf(""), 0}};
    for (const Case& c : amounts) {
        img->SetFillAmount(c.in);
        EXPECT_EQ(img->fillAmount(), c.out);
    }
    img->SetType(eng::Image::Type::Filled);
    img->SetFillMethod(eng::Image::FillMethod::Horizontal);
    img->SetFillAmount(0.25f);
    // The bar is 200 wide and centred, so it spans -100 to 100, and a quarter of it is 50 wide.
    // Origin 0 fills from the left edge at -100; origin 1 fills from the right, so the part starts
    // at 100 - 50 = 50.
    EXPECT_EQ(img->FilledRect(), (eng::Rect{-100, -10, 50, 20}));
    img->SetFillOrigin(1);
    EXPECT_EQ(img->FilledRect(), (eng::Rect{50, -10, 50, 20}));
    img->SetFillOrigin(3);  // no such origin for a horizontal fill: refused
    EXPECT_EQ(img->fillOrigin(), 1);
}

// Of the four graphics made here two are drawn. "Invisible" sits under a group with alpha 0, and
// "Outside" is centred 400 units away in a panel that reaches 50 to each side. "Label" is wider
// than the panel but overlaps it, so it is drawn with a clip rectangle.
TEST_F(GraphicsTest, DrawWalkGoesBackToFrontWithGroupAlphaAndClipping) {
    eng::Image* back = eng::UiBuilder::CreateImage("Back", root(), {0, 0}, {500, 500}, {1, 0, 0, 1});
    eng::RectTransform* panel = eng::UiBuilder::CreateRect("Panel", root(), {0, 0}, {100, 100});
    panel->gameObject().AddComponent<eng::CanvasGroup>()->SetAlpha(0.5f);
    panel->gameObject().AddComponent<eng::RectMask2D>();
    eng::Text* label = eng::UiBuilder::CreateText("Label", &panel->transform(), {0, 0}, {300, 50}, "<b>hi</b>");
    eng::RectTransform* hidden = eng::UiBuilder::CreateRect("Hidden", root(), {0, 0}, {10, 10});
    hidden->gameObject().AddComponent<eng::CanvasGroup>()->SetAlpha(0);
    eng::UiBuilder::CreateImage("Invisible", &hidden->transform(), {0, 0}, {10, 10});
    eng::UiBuilder::CreateImage("Outside", &panel->transform(), {400, 0}, {10, 10});  // clipped away

    Strings order;
    std::vector<eng::UiDrawItem> items;
    eng::UiDraw::ForEach([&](const eng::UiDrawItem& item) {
        order.push_back(item.graphic->gameObject().name());
        items.push_back(item);
    });
    ASSERT_EQ(order, (Strings{"Back", "Label"}));
    EXPECT_EQ(items[0].image, back);
    EXPECT_EQ(items[1].text, label);
    // The label takes the panel group's 0.5, though its own colour is not changed.
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);
    EXPECT_TRUE(items[1].clipped);
    // The clip is the panel in canvas coordinates: 100 by 100 around the centre (540, 960).
    EXPECT_EQ(items[1].clip, (eng::Rect{490, 910, 100, 100}));
    EXPECT_LT(items[0].depth, items[1].depth);
}

TEST(RichTextTest, SplitsIntoStyledRunsAndKeepsBadTagsAsText) {
    struct Run {
        std::string text;
        eng::TextStyle style;
    };
    // Collects the runs into strings of its own, so they can be checked after the walk without
    // relying on the views passed to the callback.
    auto runs = [](std::string_view s) {
        std::vector<Run> out;
        eng::TextStyle base;
        base.size = 20;
        eng::RichText::ForEachRun(s, base, [&](std::string_view t, const eng::TextStyle& st) {
            out.push_back({std::string(t), st});
        });
        return out;
    };
    auto r = runs("a<color=#ff0000>red <b>bold</b></color><size=18>\n(x)</size>");
    // Tags that follow each other directly make no empty run between them, so
    // "</b></color><size=18>" gives a single break and the total is four.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].text, "a");
    EXPECT_EQ(r[1].text, "red ");
    EXPECT_EQ(r[1].style.color, (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(r[2].text, "bold");
    EXPECT_TRUE(r[2].style.bold);
    EXPECT_EQ(r[2].style.color, (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(r[3].text, "\n(x)");
    EXPECT_EQ(r[3].style.size, 18);
    EXPECT_FALSE(r[3].style.bold);

    // A mark highlights what it encloses and keeps the colours set around it.
    r = runs("<color=red>a<mark=#ffff0080>b</mark></color>c");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].style.mark.a, 0.0f);
    EXPECT_EQ(r[1].text, "b");
    // Hex 80 is 128, so the alpha is 128 / 255, about 0.502.
    EXPECT_EQ(r[1].style.mark, (eng::Color{1, 1, 0, 128 / 255.0f}));
    EXPECT_EQ(r[1].style.color, (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(r[2].style.mark.a, 0.0f);

    // A tag with an unknown name, a bad or absent value, or a closing tag that does not match is
    // kept as text. The run walk and StripTags must agree on this, or the stripped text would
    // differ from the text shown.
    const char* literal[] = {"<color=nope>x</color>", "<b>x</i>", "<size=0>x", "a < b", "<unknown>x", "<mark>x</mark>"};
    for (const char* s : literal) {
        std::string joined;
        for (const Run& run : runs(s)) joined += run.text;
        char plain[64];
        std::size_t n = eng::RichText::StripTags(s, plain, sizeof plain);
        // Built from the returned length, not by looking for a terminator.
        EXPECT_EQ(std::string(plain, n), joined) << s;
        EXPECT_NE(joined.find('<'), std::string::npos) << s;  // the bad tag stays visible
    }
    char plain[32];
    std::size_t n = eng::RichText::StripTags("<i>ok</i> <color=red>go</color>", plain, sizeof plain);
    EXPECT_EQ(std::string(plain, n), "ok go");
}

TEST(RichTextTest, ParsesColoursInEveryForm) {
    // Three digits are doubled, so "#f00" equals "#ff0000"; six digits leave alpha at 1 and eight
    // set it. Names may be quoted and in any mix of case as "Yellow" is here. Five digits or a
    // digit that is not hex make the parse fail.
    struct Case {
        const char* in;
        bool ok;
        eng::Color out;
    } cases[] = {
        {"#ff8000", true, {1, 128 / 255.0f, 0, 1}},
        {"#ff000080", true, {1, 0, 0, 128 / 255.0f}},
        {"#f00", true, {1, 0, 0, 1}},
        {"red", true, {1, 0, 0, 1}},
        {"\"Yellow\"", true, {1, 1, 0, 1}},
        {"#12345", false, {}},
        {"#gg0000", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        eng::Color got{};
        EXPECT_EQ(eng::RichText::ParseColor(c.in, got), c.ok) << c.in;
        if (c.ok) {
            EXPECT_NEAR(got.r, c.out.r, 1e-4) << c.in;
            EXPECT_NEAR(got.a, c.out.a, 1e-4) << c.in;
        }
    }
}

}  // namespace

namespace {

class SelectableTest : public ui_test::UiTest {};

TEST_F(SelectableTest, TintFollowsPressHoverAndInteractable) {
    eng::Button* b = eng::UiBuilder::CreateButton("B", root(), {0, 0}, {200, 200});
    eng::Graphic* g = b->targetGraphic();
    ASSERT_NE(g, nullptr);
    const eng::ColorBlock& c = b->colors();
    EXPECT_EQ(g->tint(), c.normalColor);
    input.SetMousePosition(At(0, 0));
    engine.Step();
    EXPECT_EQ(g->tint(), c.highlightedColor);
    input.PressMouse();
    engine.Step();
    EXPECT_EQ(b->currentSelectionState(), eng::Selectable::SelectionState::Pressed);
    EXPECT_EQ(g->tint(), c.pressedColor);
    // Takes the button back to its normal look at once, with no step and with the mouse still
    // held.
    b->InstantClearState();
    EXPECT_EQ(g->tint(), c.normalColor);
    input.ReleaseMouse();
    engine.Step();
    b->SetInteractable(false);
    // The tint changes inside SetInteractable, so no step is needed before reading it.
    EXPECT_EQ(g->tint(), c.disabledColor);
    int presses = 0;
    b->onClick.AddCallback([&] { ++presses; });
    // A press made from code obeys the interactable flag just as a pointer would, so the callback
    // does not run until the flag is back.
    b->Press();
    EXPECT_EQ(presses, 0);
    b->SetInteractable(true);
    b->Press();
    EXPECT_EQ(presses, 1);
}

TEST_F(SelectableTest, GroupsCombineUpTheHierarchy) {
    eng::RectTransform* outer = eng::UiBuilder::CreateRect("Outer", root());
    eng::RectTransform* inner = eng::UiBuilder::CreateRect("Inner", &outer->transform());
    eng::Image* leaf = eng::UiBuilder::CreateImage("Leaf", &inner->transform(), {0, 0}, {10, 10});
    auto* go = outer->gameObject().AddComponent<eng::CanvasGroup>();
    auto* gi = inner->gameObject().AddComponent<eng::CanvasGroup>();
    go->SetAlpha(0.5f);
    gi->SetAlpha(0.5f);
    go->SetInteractable(false);
    // Alphas multiply up the tree, 0.5 * 0.5 = 0.25, and one group that is not interactable is
    // enough to block everything below it.
    EXPECT_FLOAT_EQ(eng::CanvasGroup::EffectiveAlpha(leaf->gameObject()), 0.25f);
    EXPECT_FALSE(eng::CanvasGroup::EffectiveInteractable(leaf->gameObject()));
    gi->SetIgnoreParentGroups(true);
    // Now the inner group's 0.5 counts alone, and the outer group's block no longer reaches the
    // leaf.
    EXPECT_FLOAT_EQ(eng::CanvasGroup::EffectiveAlpha(leaf->gameObject()), 0.5f);
    EXPECT_TRUE(eng::CanvasGroup::EffectiveInteractable(leaf->gameObject()));
    gi->SetEnabled(false);  // a disabled group counts for nothing
    // The same 0.5 comes from the other group this time: with the inner one disabled, its request
    // to ignore parents lapses too, and the outer alpha applies again.
    EXPECT_FLOAT_EQ(eng::CanvasGroup::EffectiveAlpha(leaf->gameObject()), 0.5f);
    go->SetAlpha(7);
    EXPECT_FLOAT_EQ(go->alpha(), 1);
}

// A control under a group that was not interactable when the control came
// (a menu built hidden) takes its normal look as soon as the group allows it.
TEST_F(SelectableTest, AGroupThatBecomesInteractableReTintsItsControls) {
    eng::RectTransform* menu = eng::UiBuilder::CreateRect("Menu", root());
    auto* group = menu->gameObject().AddComponent<eng::CanvasGroup>();
    // Set before the button is made, so the button starts out with the disabled tint.
    group->SetInteractable(false);
    eng::Button* button = eng::UiBuilder::CreateButton("Toggle", &menu->transform(), {0, 0}, {100, 50});
    eng::Graphic* plate = button->targetGraphic();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->tint(), button->colors().disabledColor);
    // The group passes the change on to the controls below it at once; no step runs before the
    // tint is read.
    group->SetInteractable(true);
    EXPECT_EQ(plate->tint(), button->colors().normalColor) << "not left looking disabled";
    group->SetInteractable(false);
    EXPECT_EQ(plate->tint(), button->colors().disabledColor);
}

TEST(GradientTest, EvaluatesBetweenSortedKeysAndRecoloursInPlace) {
    eng::Gradient g;
    EXPECT_EQ(g.Evaluate(0.3f), eng::Color::White());
    // Given out of order on purpose: blue at 1 and red at 0 are sorted by time, so halfway gives
    // half of each. Times outside the keys take the nearest end, so -3 gives red.
    g.SetKeys({{{0, 0, 1, 1}, 1}, {{1, 0, 0, 1}, 0}});
    EXPECT_EQ(g.colorKeys()[0].time, 0);
    eng::Color mid = g.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5);
    EXPECT_NEAR(mid.b, 0.5f, 1e-5);
    EXPECT_EQ(g.Evaluate(-3), (eng::Color{1, 0, 0, 1}));
    // The index counts in sorted order, so 1 is the key at time 1, which goes from blue to green
    // and keeps its time.
    g.SetKeyColor(1, {0, 1, 0, 1});
    g.SetKeyColor(9, {0, 0, 0, 0});  // no such key: ignored
    EXPECT_EQ(g.Evaluate(1), (eng::Color{0, 1, 0, 1}));
}

}  // namespace
