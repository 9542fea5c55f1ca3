#pragma once
// A sprite is a name resolved by the renderer (an image in assets/ or a
// built-in shape). Names are interned: copying, assigning and comparing
// sprites never allocates, so screens can swap sprites every frame.
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace eng {

class Sprite {
public:
    Sprite() = default;  // no sprite: the image draws as a plain coloured rectangle
    // Interns name (allocates only the first time a name is seen).
    static Sprite Named(std::string_view name);

    const std::string& name() const;  // empty for no sprite
    bool empty() const { return name_ == nullptr; }
    explicit operator bool() const { return name_ != nullptr; }
    bool operator==(const Sprite& o) const { return name_ == o.name_; }

private:
    explicit Sprite(const std::string* n) : name_(n) {}
    const std::string* name_ = nullptr;
};

}  // namespace eng
