#pragma once
// Component bases that cache their scene object's UI rectangle (and
// transform). Each property answers the cached reference and looks the
// component up again only when the cache is empty or its object destroyed.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace ba {

class CachedRectTransform : public eng::Component {
public:
    // The RectTransform on this component's object; nullptr when it has none.
    eng::RectTransform* MyRectTransform() const;

    static void Reflect(eng::TypeBuilder<CachedRectTransform>& t) { t.Name("ba.CachedRectTransform"); }

protected:
    mutable eng::Ref<eng::RectTransform> _MyRectTransform;
};

class CachedRectTransformAndTransform : public eng::Component {
public:
    eng::Transform& MyTransform() const;
    eng::RectTransform* MyRectTransform() const;

    static void Reflect(eng::TypeBuilder<CachedRectTransformAndTransform>& t) {
        t.Name("ba.CachedRectTransformAndTransform");
    }

protected:
    mutable eng::Ref<eng::Transform> _MyTransform;
    mutable eng::Ref<eng::RectTransform> _MyRectTransform;
};

}  // namespace ba
