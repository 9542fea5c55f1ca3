/*
 * Fills the reference caches on first use rather than at creation.
 */
#include "src/tools/cached_rect_transform.h"

#include "engine/core/game_object.h"

namespace ba {

eng::RectTransform* CachedRectTransform::MyRectTransform() const {
    // Without a RectTransform on the object the cache stays empty, so the lookup is repeated on
    // the next call.
    if (!_MyRectTransform) _MyRectTransform = GetComponent<eng::RectTransform>();
    return _MyRectTransform.get();
}

eng::Transform& CachedRectTransformAndTransform::MyTransform() const {
    if (!_MyTransform) _MyTransform = &transform();
    return *_MyTransform;
}

eng::RectTransform* CachedRectTransformAndTransform::MyRectTransform() const {
    if (!_MyRectTransform) _MyRectTransform = GetComponent<eng::RectTransform>();
    return _MyRectTransform.get();
}

}  // namespace ba
