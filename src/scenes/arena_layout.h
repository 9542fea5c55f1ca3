#pragma once
// The values of "arena" that the arena's builder uses itself: where the floor
// lies, where scene objects stand, how many units a pool holds, each team's
// colour. They are read by the same scene data loader as the components'
// own tuning fields, which their types declare in Reflect.
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace ba {

// The floor: x..x+width by z..z+height in world x and z, at height y.
struct ArenaFloor {
    float x = -10, z = -22, width = 20, height = 44, y = 0;

    eng::Rect rect() const { return {x, z, width, height}; }

    static void Reflect(eng::TypeBuilder<ArenaFloor>& t) {
        t.Name("ba.ArenaFloor")
            .Field("x", &ArenaFloor::x, eng::Marker::SceneData)
            .Field("z", &ArenaFloor::z, eng::Marker::SceneData)
            .Field("width", &ArenaFloor::width, eng::Marker::SceneData, eng::FieldRange::Above(0))
            .Field("height", &ArenaFloor::height, eng::Marker::SceneData, eng::FieldRange::Above(0))
            .Field("y", &ArenaFloor::y, eng::Marker::SceneData);
    }
};

// Where a scene object stands: world position and Euler angles in degrees.
struct Placement {
    eng::Vec3 position{};
    eng::Vec3 euler{};

    static void Reflect(eng::TypeBuilder<Placement>& t) {
        t.Name("ba.Placement")
            .Field("position", &Placement::position, eng::Marker::SceneData)
            .Field("euler", &Placement::euler, eng::Marker::SceneData);
    }
};

// Units pooled per team (never more: the match never creates units; the
// stress arenas go up to 500 a team), and the size of their look: the basic
// unit's body in metres (the heavy one is wider and squatter), big enough to
// tell apart on a small phone.
struct UnitPool {
    int poolSize = 20;
    float bodyWidth = 1.2f, bodyHeight = 2.0f;

    static void Reflect(eng::TypeBuilder<UnitPool>& t) {
        t.Name("ba.UnitPool")
            .Field("poolSize", &UnitPool::poolSize, eng::Marker::SceneData, eng::FieldRange::Between(1, 500))
            .Field("bodyWidth", &UnitPool::bodyWidth, eng::Marker::SceneData, eng::FieldRange::Above(0))
            .Field("bodyHeight", &UnitPool::bodyHeight, eng::Marker::SceneData, eng::FieldRange::Above(0));
    }
};

// A team's colour, for its base, buff area, units and buff auras.
struct TeamLook {
    eng::Color color{1, 1, 1, 1};

    static void Reflect(eng::TypeBuilder<TeamLook>& t) {
        t.Name("ba.TeamLook").Field("color", &TeamLook::color, eng::Marker::SceneData);
    }
};

}  // namespace ba
