#pragma once
// Shorthands for building UI trees in code (scenes, tests): each creates a
// scene object under parent (its Transform; none for a root) with a
// RectTransform of the given anchored position and size, centre anchors and pivot.
#include <string_view>

#include "engine/core/math.h"

namespace eng {

class Button;
class Canvas;
class GameObject;
class Image;
class InputField;
class RectTransform;
class Scene;
class Text;
class Transform;

namespace UiBuilder {

// A root canvas with a CanvasScaler (scale with screen size) of that reference resolution.
Canvas* CreateCanvas(std::string_view name, Vec2 referenceResolution, float matchWidthOrHeight = 0,
                     int sortingOrder = 0, Scene* scene = nullptr);
RectTransform* CreateRect(std::string_view name, Transform* parent, Vec2 anchoredPosition = {}, Vec2 size = {100, 100});
Image* CreateImage(std::string_view name, Transform* parent, Vec2 anchoredPosition, Vec2 size,
                   Color color = Color::White());
Text* CreateText(std::string_view name, Transform* parent, Vec2 anchoredPosition, Vec2 size, std::string_view text,
                 int fontSize = 14);
// An image with a button; its child "Text" carries the label when label is not empty.
Button* CreateButton(std::string_view name, Transform* parent, Vec2 anchoredPosition, Vec2 size,
                     std::string_view label = {});
// An image with an input field, a child "Text" label and a child "Placeholder" text.
InputField* CreateInputField(std::string_view name, Transform* parent, Vec2 anchoredPosition, Vec2 size,
                             std::string_view placeholder = {});

}  // namespace UiBuilder
}  // namespace eng
