/*
 * Assembles UI objects in layers: a rectangle is made first, an image or text is added to it, and
 * buttons and input fields are built on an image with text children. Each helper returns the
 * component it is named for, and the caller reaches the object through that. Only the canvas
 * helper takes a scene; the others get theirs from the parent.
 */
#include "engine/ui/ui_builder.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace eng::UiBuilder {
namespace {

// The new object is created in its parent's scene, so a tree does not straddle two scenes. With no
// parent, or a parent outside any scene, a null scene is passed to Create.
GameObject* MakeObject(std::string_view name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject().scene() : nullptr;
    GameObject* go = GameObject::Create(name, scene);
    if (parent) go->transform().SetParent(parent, false);
    return go;
}

}  // namespace

Canvas* CreateCanvas(std::string_view name, Vec2 referenceResolution, float match, int sortingOrder, Scene* scene) {
    GameObject* go = GameObject::Create(name, scene);
    // The returned reference is dropped on purpose: the call is made to give the object its
    // RectTransform before the scaler and canvas are added.
    RectTransform::Of(*go);
    CanvasScaler* scaler = go->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution(referenceResolution);
    scaler->SetMatchWidthOrHeight(match);
    Canvas* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    // Comes last so that the refresh already sees the reference resolution, the match value and
    // the sorting order set above.
    canvas->Refresh(true);
    return canvas;
}

RectTransform* CreateRect(std::string_view name, Transform* parent, Vec2 anchoredPosition, Vec2 size) {
    GameObject* go = MakeObject(name, parent);
    RectTransform& r = RectTransform::Of(*go);
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(anchoredPosition);
    return &r;
}

Image* CreateImage(std::string_view name, Transform* parent, Vec2 anchoredPosition, Vec2 size, Color color) {
    RectTransform* r = CreateRect(name, parent, anchoredPosition, size);
    Image* image = r->gameObject().AddComponent<Image>();
    image->SetColor(color);
    return image;
}

Text* CreateText(std::string_view name, Transform* parent, Vec2 anchoredPosition, Vec2 size, std::string_view text,
                 int fontSize) {
    RectTransform* r = CreateRect(name, parent, anchoredPosition, size);
    Text* label = r->gameObject().AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    return label;
}

Button* CreateButton(std::string_view name, Transform* parent, Vec2 anchoredPosition, Vec2 size,
                     std::string_view label) {
    Image* image = CreateImage(name, parent, anchoredPosition, size);
    Button* button = image->gameObject().AddComponent<Button>();
    // The image on the same object is the button's target graphic, so button and background share
    // one rectangle.
    button->SetTargetGraphic(image);
    // An empty label makes no child at all, so code that looks for "Text" under a button must
    // allow for its absence.
    if (!label.empty()) {
        Text* t = CreateText("Text", &image->transform(), {}, size, label, 14);
        t->rectTransform().Stretch();
        t->SetAlignment(TextAnchor::MiddleCenter);
    }
    return button;
}

InputField* CreateInputField(std::string_view name, Transform* parent, Vec2 anchoredPosition, Vec2 size,
                             std::string_view placeholder) {
    Image* image = CreateImage(name, parent, anchoredPosition, size);
    InputField* field = image->gameObject().AddComponent<InputField>();
    field->SetTargetGraphic(image);
    // Unlike a button's label, both texts are made even when the placeholder is empty, since the
    // field is handed a pointer to each below.
    Text* hint = CreateText("Placeholder", &image->transform(), {}, size, placeholder, 14);
    hint->rectTransform().Stretch();
    hint->SetColor({0.5f, 0.5f, 0.5f, 1});
    Text* label = CreateText("Text", &image->transform(), {}, size, "", 14);
    label->rectTransform().Stretch();
    field->SetTextComponent(label);
    field->SetPlaceholder(hint);
    return field;
}

}  // namespace eng::UiBuilder
