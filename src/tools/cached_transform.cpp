/*
 * Looks the transform up on first use and keeps it.
 */
#include "src/tools/cached_transform.h"

namespace ba {

eng::Transform& CachedTransform::MyTransform() const {
    if (!_MyTransform) _MyTransform = &transform();
    return *_MyTransform;
}

}  // namespace ba
