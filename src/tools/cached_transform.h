#pragma once
// Component base that caches its scene object's transform.
//
// MyTransform() answers the cached transform; only when the cache is empty or
// refers to a destroyed object is it looked up again and stored. Derive a
// scene component from it and declare .Base<ba::CachedTransform>() in Reflect.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"

namespace ba {

class CachedTransform : public eng::Component {
public:
    // The transform of this component's scene object (valid while it is attached).
    eng::Transform& MyTransform() const;

    static void Reflect(eng::TypeBuilder<CachedTransform>& t) { t.Name("ba.CachedTransform"); }

protected:
    mutable eng::Ref<eng::Transform> _MyTransform;
};

}  // namespace ba
