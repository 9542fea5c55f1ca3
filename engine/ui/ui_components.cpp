/*
 * Sorts components into the UI's kinds (graphic, selectable, layout group) by looking up their
 * exact reflected type in a fixed table.
 */
#include "engine/ui/ui_components.h"

#include "engine/ui/ui.h"

namespace eng::detail {
namespace {

struct Entry {
    const TypeInfo* type;
    unsigned flags;
};

template <class T>
Entry E(unsigned flags) {
    // kKnown is set on every entry, so a listed type without a kind still differs from an unlisted
    // one, which gets 0.
    return {&Registry::Ensure<T>(), flags | kKnown};
}

}  // namespace

unsigned UiFlags(const Component& c) {
    static const Entry table[] = {
        E<Transform>(0),
        E<RectTransform>(0),
        E<Canvas>(0),
        E<CanvasScaler>(0),
        E<CanvasGroup>(0),
        E<RectMask2D>(0),
        E<Image>(kIsGraphic),
        E<Text>(kIsGraphic),
        E<Button>(kIsSelectable),
        E<InputField>(kIsSelectable),
        E<ScrollRect>(0),
        E<LayoutElement>(0),
        E<HorizontalLayoutGroup>(kIsLayoutGroup),
        E<VerticalLayoutGroup>(kIsLayoutGroup),
        E<GridLayoutGroup>(kIsLayoutGroup),
        E<ContentSizeFitter>(0),
        E<EventSystem>(0),
        E<UIGradient>(0),
    };
    // Only the exact type matches; a class derived from a listed one is not found.
    const TypeInfo* t = c.Type();
    for (const Entry& e : table)
        if (e.type == t) return e.flags;
    return 0;
}

}  // namespace eng::detail
