/*
 * Builds the arena scene from one JSON resource whose path is kept per engine. BuildArenaScene
 * loads the document, stops if the two teams are missing, and then creates the objects in an order
 * that matters twice: creation order is waking order, and later objects take pointers to earlier
 * ones. The Make functions each build one kind of object: they add the component, let the shared
 * SceneDataReader fill it from its part of the document, and then derive meshes, effects and sizes
 * from the tuned values. Materials are shared by name, so objects with the same look use one
 * material.
 */
#include "src/scenes/arena_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/engine_local.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_data.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider_components.h"
#include "engine/physics/layers.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/virtual_camera.h"
#include "engine/render/world_bar.h"
#include "src/match/area_look.h"
#include "src/match/buff_area.h"
#include "src/match/camera_fit.h"
#include "src/match/character.h"
#include "src/match/character_spawner.h"
#include "src/match/input_manager.h"
#include "src/match/level_manager.h"
#include "src/match/nuke_launcher.h"
#include "src/match/opp_input_manager.h"
#include "src/match/target_finder.h"
#include "src/match/team_base.h"
#include "src/match/unit_look.h"
#include "src/match/unit_lookup.h"
#include "src/saver/show_data_saved.h"
#include "src/scenes/arena_layout.h"

namespace ba {

namespace {

using json = nlohmann::json;

// A member object of data; an empty one when it is absent (its fields keep
// their defaults; a misspelt name is warned about by its parent's reader).
const json& Member(const json& data, const char* key) {
    // The empty object is static because callers keep the returned reference, as UnitData does.
    // When the key is present, the reference points into data, which must then outlive its use. A
    // value that is not an object has no members to find and also gives the empty one.
    static const json kEmpty = json::object();
    auto it = data.find(key);
    return it != data.end() ? *it : kEmpty;
}

void Place(eng::GameObject& go, const Placement& p) {
    go.transform().SetPosition(p.position);
    go.transform().SetEulerAngles(p.euler);
}

// Each engine builds its arena from its own resource.
eng::EngineLocal<std::string> g_resourcePath{"arena"};

std::string& ResourcePath() { return g_resourcePath; }

// Materials live in the engine's store across scene loads: reuse them by name.
eng::Material* SharedMaterial(const std::string& name, eng::Color color) {
    eng::Material* m = eng::Material::Find(name);
    if (!m) m = eng::Material::Create(name);
    // The colour is set on a found material too, so an arena with other team colours recolours
    // what an earlier scene left behind. Two looks that must differ therefore need different
    // names.
    m->SetColor(color);
    return m;
}

eng::Color Darker(eng::Color c) { return {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a}; }

eng::GameObject* Child(eng::GameObject& parent, const char* name, eng::Vec3 localPos = {}) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform().SetParent(&parent.transform(), false);
    go->transform().SetLocalPosition(localPos);
    return go;
}

eng::MeshRenderer* AddMesh(eng::GameObject& go, eng::MeshKind kind, eng::Material* m) {
    auto* r = go.AddComponent<eng::MeshRenderer>();
    r->mesh = kind;
    r->SetSharedMaterial(m);
    return r;
}

eng::ParticleEffect* AddEffect(eng::GameObject& parent, const char* name, const char* look, int burst, eng::Color color,
                               eng::Vec3 localPos = {}) {
    eng::GameObject* go = Child(parent, name, localPos);
    auto* ps = go->AddComponent<eng::ParticleEffect>();
    ps->look = look;
    ps->burstCount = burst;
    // Leaves room for two bursts at once: a burst of 48 may have 96 particles alive.
    ps->maxParticles = burst * 2;
    ps->startColor = color;
    return ps;
}

// A nuke's blast: sparks flung out, and (look "blast") a ring the SDL front
// end sweeps out to the blast radius with a flash of the ground inside it.
eng::ParticleEffect* MakeBlast(eng::GameObject& parent, float radius) {
    eng::ParticleEffect* ps = AddEffect(parent, "BombPS", "blast", 48, {1, 0.7f, 0.25f, 1});
    ps->duration = 0.45f;
    // The duration must be set before this line, which divides by it. A radius of 4 over 0.45
    // seconds gives a speed of about 8.9, so that the ring reaches 4 just as the effect ends.
    ps->startSpeed = radius / ps->duration;  // the ring's reach is speed x duration
    ps->startLifetime = 0.7f;
    ps->startSize = 0.5f;
    return ps;
}

// Made once and never changed: every engine's units share it.
std::shared_ptr<const eng::AnimatorController> UnitController() {
    static std::shared_ptr<const eng::AnimatorController> shared = [] {
        auto c = std::make_shared<eng::AnimatorController>();
        c->name = "Unit";
        c->AddState("idle").AddState("walk").AddState("attack", 0.5f).AddState("dead", 1.0f, false);
        c->AddBool("IsMoving").AddBool("IsAttacking").AddTrigger("Shoot").AddTrigger("Dead");
        // No transition leads from attack straight to walk: a unit that stops attacking while it
        // moves passes through idle, where IsMoving takes it on. Nothing listed here starts at
        // dead.
        c->AddTransition({"", "dead", {{"Dead", true}}, -1});
        c->AddTransition({"idle", "walk", {{"IsMoving", true}}, -1});
        c->AddTransition({"walk", "idle", {{"IsMoving", false}}, -1});
        c->AddTransition({"idle", "attack", {{"IsAttacking", true}}, -1});
        c->AddTransition({"walk", "attack", {{"IsAttacking", true}}, -1});
        c->AddTransition({"attack", "idle", {{"IsAttacking", false}}, -1});
        return c;
    }();
    return shared;
}

// Listeners of a unit's death and arrival: its spawner, a buff area, and a
// chaser and a finder for every enemy unit close enough to pick it, at most
// as many as fit around it within a finder's reach (discs pack at most
// 91 % of a plane). Made at scene build, so no crowd grows the lists later.
std::size_t ListenersPerUnit(int poolSize, float finderRadius, float colliderRadius) {
    // The floor of 0.05 keeps a zero collider radius from dividing by zero below.
    const float r = std::max(colliderRadius, 0.05f);
    const float reach = finderRadius + r;
    const float around = 0.9069f * (reach / r) * (reach / r);
    // With a finder radius of 7 and a collider radius of 0.5 the reach is 7.5, or 15 radii, and
    // 0.9069 x 225 gives 205 units after rounding up. A pool of 20 cuts that to 20 chasers, a pool
    // of 500 leaves 205. The limit of 1e6 keeps the float within the range of int before the cast.
    const int chasers = std::min(poolSize, static_cast<int>(std::min(std::ceil(around), 1e6f)));
    // Two listeners per chaser, for itself and its finder, and four more for the spawner, the buff
    // area and some slack: 20 chasers make 44.
    return 4 + 2 * static_cast<std::size_t>(chasers);
}

// The data of the pooled units, read into each of them.
struct UnitData {
    // These are references into the loaded document, or to Member's empty object, so a UnitData
    // must not outlive the document it was made from.
    const json& agent;
    const json& collider;
    const json& finder;
    const json& character;
};

// Builds one pooled unit under its spawner and returns it inactive. The unit carries the meshes
// and auras of both teams and both kinds, and the tuning is applied before the values that depend
// on it are worked out.
Character* MakeUnit(eng::GameObject& parent, int index, Team team, const UnitPool& pool, const UnitData& data,
                    eng::SceneDataReader& tuning, const std::array<eng::Color, 2>& teamColors,
                    const std::array<eng::Material*, 4>& looks) {
    // The team's colour moved 45 % towards white, for the buff ring and the death sparks: a pure
    // red (1, 0, 0) becomes (1, 0.45, 0.45).
    const eng::Color light =
        eng::Color::Lerp(teamColors[static_cast<std::size_t>(ToInt(team))], eng::Color::White(), 0.45f);
    const std::string name = "Unit" + std::to_string(index);
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform().SetParent(&parent.transform(), false);
    go->SetLayer(eng::PhysicsLayers::Add(kCharacterLayer));

    auto* col = go->AddComponent<eng::SphereCollider>();
    tuning.Apply(data.collider, "unit.collider", {*col});
    auto* agent = go->AddComponent<eng::NavMeshAgent>();
    tuning.Apply(data.agent, "unit.agent", {*agent});
    agent->SetEnabled(false);  // enabled once the unit has grown in
    auto* anim = go->AddComponent<eng::Animator>();
    anim->SetController(UnitController());

    auto* unit = go->AddComponent<Character>();
    auto* finder = go->AddComponent<TargetFinder>();
    tuning.Apply(data.finder, "unit.finder", {*finder});
    // Both radii come from the data, so the collider and the finder must be tuned before this
    // count is made. Earlier it would size the lists from the components' defaults.
    const std::size_t listeners = ListenersPerUnit(pool.poolSize, finder->radius, col->radius);
    unit->OnDead.Reserve(listeners);
    unit->OnArrived.Reserve(listeners);

    eng::GameObject* root = Child(*go, "MeshRoot");
    finder->meshRoot = &root->transform();
    // The figure: a body (a capsule, the heavy unit a squat block), a head
    // of the body's colour and a dark weapon, on a pivot at the feet that
    // the look bobs, kicks back and lays down.
    eng::GameObject* pose = Child(*root, "Pose");
    // The index is the same as in looks and teamMesh: basic allies, basic enemies, heavy allies,
    // heavy enemies. Changing the order here means changing it where looks is filled.
    const eng::MeshKind kinds[4] = {eng::MeshKind::Capsule, eng::MeshKind::Capsule, eng::MeshKind::Cube,
                                    eng::MeshKind::Cube};
    const float w = pool.bodyWidth, h = pool.bodyHeight;
    for (int m = 0; m < 4; ++m) {
        const bool heavy = m >= 2;
        // The capsule's mesh is 2 tall: half its scale is its height.
        const eng::Vec3 size = heavy ? eng::Vec3{w * 1.15f, h * 0.62f, w * 1.0f} : eng::Vec3{w * 0.86f, h * 0.5f, w};
        // The mesh centre is raised by half the figure's height so that its feet stand at zero.
        // With a body 1.2 wide and 2.0 high, the basic capsule has a y scale of 1.0 and its centre
        // at 1.0, while the heavy block is 1.24 high with its centre at 0.62.
        eng::GameObject* meshGo = Child(*pose, heavy ? "Heavy" : "Basic", {0, heavy ? size.y * 0.5f : size.y, 0});
        meshGo->transform().SetLocalScale(size);
        unit->teamMesh.push_back(AddMesh(*meshGo, kinds[m], looks[static_cast<std::size_t>(m)]));
        // The four bodies start hidden, since they stand in the same place and would overlap if
        // shown together.
        meshGo->SetActive(false);
    }
    auto* look = go->AddComponent<UnitLook>();
    look->unit = unit;
    look->pose = &pose->transform();
    look->bodyWidth = w;
    look->bodyHeight = h;
    // The team number picks one of the first two looks, which are the basic ones, so a heavy
    // unit's head starts with the basic material as well.
    look->head = AddMesh(*Child(*pose, "Head"), eng::MeshKind::Sphere, looks[static_cast<std::size_t>(ToInt(team))]);
    look->weapon =
        AddMesh(*Child(*pose, "Weapon"), eng::MeshKind::Cube, SharedMaterial("unit_weapon", {0.16f, 0.17f, 0.2f, 1}));
    // One material per team for the dead, the team's colour moved 72 % towards near black, so that
    // a fallen unit still hints at its side.
    look->deadLook = SharedMaterial(
        team == Team::allies ? "unit_dead_allies" : "unit_dead_enemies",
        eng::Color::Lerp(teamColors[static_cast<std::size_t>(ToInt(team))], {0.1f, 0.1f, 0.12f, 1}, 0.72f));
    unit->anim = anim;
    tuning.Apply(data.character, "unit.character", {*unit});
    // Set after the character's tuning, so the figure's height decides and not the data: a body
    // 2.0 high shoots from 1.2. The team colours below are likewise taken from the arena's teams.
    unit->muzzleHeight = h * 0.6f;
    unit->teamColors = {teamColors[0], teamColors[1]};
    auto* bar = go->AddComponent<eng::WorldBar>();
    bar->offset = {0, h + 0.85f, 0};  // over the head
    bar->width = w * 1.3f;
    unit->healthBar = bar;
    // The buff's ring on the ground, in the (lightened) colour of the unit's side.
    eng::GameObject* ring = Child(*go, "BuffRing", {0, 0.04f, 0});
    // The ring is twice as wide as the body, 2.4 for a width of 1.2, so that it shows around the
    // feet.
    ring->transform().SetLocalScale({w * 2.0f, 1, w * 2.0f});
    auto* ringMesh = ring->AddComponent<eng::MeshRenderer>();
    ringMesh->mesh = eng::MeshKind::Named;
    ringMesh->meshName = "ring";
    ringMesh->SetSharedMaterial(SharedMaterial(team == Team::allies ? "buff_ring_allies" : "buff_ring_enemies", light));
    ring->SetActive(false);
    unit->buffRing = ring;
    unit->spawnPS = AddEffect(*go, "SpawnPS", "smoke", 10, {1, 1, 1, 0.8f});
    unit->simpleShootPS = AddEffect(*go, "ShootPS", "spark", 4, {1, 0.9f, 0.5f, 1}, {0, 0.6f, 0.4f});
    unit->buffedShootPS = AddEffect(*go, "BuffedShootPS", "spark", 8, {1, 0.5f, 1, 1}, {0, 0.6f, 0.4f});
    for (int t = 0; t < 2; ++t) {
        auto* aura = AddEffect(*go, t == 0 ? "BuffAuraAllies" : "BuffAuraEnemies", "aura", 6,
                               teamColors[static_cast<std::size_t>(t)]);
        aura->loop = true;
        // Pushed allies first, so the index into buffPS is the team number. The auras loop, unlike
        // the burst effects around them, which leave that setting alone.
        unit->buffPS.push_back(aura);
    }
    unit->deathPS = AddEffect(*go, "DeathPS", "spark", 18, light, {0, h * 0.5f, 0});
    unit->deathPS->startSpeed = 5.0f;
    unit->deathPS->startSize = 0.35f;
    unit->deathPS->gravity = 6.0f;
    look->hitSparks = AddEffect(*go, "HitPS", "spark", 6, {1, 0.95f, 0.7f, 1}, {0, h * 0.6f, 0});
    look->hitSparks->startSpeed = 3.5f;
    look->hitSparks->startSize = 0.2f;
    look->hitSparks->startLifetime = 0.25f;
    // Switches off the whole unit. The body meshes and the buff ring were also switched off on
    // their own objects, so they need turning on separately.
    go->SetActive(false);
    return unit;
}

TeamBase* MakeBase(Team team, const json& data, const std::string& where, eng::Color color,
                   eng::SceneDataReader& tuning) {
    const bool allies = team == Team::allies;
    eng::GameObject* go = eng::GameObject::Create(allies ? "BaseAllies" : "BaseEnemies");
    auto* base = go->AddComponent<TeamBase>();
    base->baseTeam = team;
    Placement at;
    // One data object fills two targets: the placement, which is applied to the transform on the
    // next line, and the component's own fields. The text in where, such as teams[0].base, lets a
    // message say which part of the file it means.
    tuning.Apply(data, where, {at, *base});
    Place(*go, at);
    const std::string prefix = allies ? "base_allies" : "base_enemies";
    // The first material is the wall's normal look, which the stages below use, and the second is
    // the white one for flashing.
    base->baseMaterials = {SharedMaterial(prefix, color), SharedMaterial(prefix + "_flash", {1, 1, 1, 1})};
    // Each damage stage is a fort, smaller as the base loses health: its wall
    // (the mesh the base shows and flashes) with towers, battlements and a gate.
    eng::Material* stone = SharedMaterial("base_stone", {0.5f, 0.48f, 0.46f, 1});
    eng::Material* roof = SharedMaterial(prefix + "_roof", Darker(color));
    eng::Material* gate = SharedMaterial("base_gate", {0.16f, 0.12f, 0.1f, 1});
    const float front = allies ? 1.0f : -1.0f;  // the side that faces the arena
    for (int stage = 0; stage < 5; ++stage) {
        const float s = static_cast<float>(stage);
        // Stage 0 is 8 wide and 2 high, and stage 4 is 4 wide and 0.8 high; the depth stays 2.5.
        // The stages are pushed in this order, so the index into baseMeshes runs from the largest
        // fort to the smallest.
        const eng::Vec3 wall{8.0f - s, 2.0f - 0.3f * s, 2.5f};
        eng::GameObject* meshGo = Child(*go, "Stage", {0, wall.y * 0.5f, 0});
        meshGo->transform().SetLocalScale(wall);
        base->baseMeshes.push_back(AddMesh(*meshGo, eng::MeshKind::Cube, base->baseMaterials[0]));
        // Parts placed in metres from the wall's centre, undoing its scale.
        auto part = [&](const char* name, eng::MeshKind kind, eng::Vec3 spot, eng::Vec3 size, eng::Material* m) {
            // The parts hang under the wall's object and inherit its scale. A gate 1.6 wide on a
            // wall 8 wide gets a local scale of 0.2, which the wall's 8 turns back into 1.6.
            eng::GameObject* g = Child(*meshGo, name, {spot.x / wall.x, spot.y / wall.y, spot.z / wall.z});
            g->transform().SetLocalScale({size.x / wall.x, size.y / wall.y, size.z / wall.z});
            AddMesh(*g, kind, m);
            return g;
        };
        // At stage 0 a tower is 3.3 high and its centre lies 0.65 above the wall's centre, which
        // is itself 1.0 above the ground, so its foot is at ground level. The roof is placed at
        // the tower's top.
        const float towerH = wall.y + 1.3f, towerX = wall.x * 0.5f + 0.45f;
        for (float side : {-1.0f, 1.0f}) {
            part("Tower", eng::MeshKind::Cube, {side * towerX, towerH * 0.5f - wall.y * 0.5f, 0}, {1.5f, towerH, 1.5f},
                 stone);
            eng::GameObject* r = part("Roof", eng::MeshKind::Named, {side * towerX, towerH - wall.y * 0.5f, 0},
                                      {1.7f, 0.9f, 1.7f}, roof);
            r->GetComponent<eng::MeshRenderer>()->meshName = "pyramid";
        }
        const int merlons = 4;
        for (int m = 0; m < merlons; ++m) {
            // Four equal slots along the wall with a merlon in the middle of each: on a wall 8
            // wide they stand at -3, -1, 1 and 3. Their centre is 0.2 above the wall's top, half
            // their height, so they rest on it.
            const float x = (static_cast<float>(m) + 0.5f) / merlons * wall.x - wall.x * 0.5f;
            part("Merlon", eng::MeshKind::Cube, {x, wall.y * 0.5f + 0.2f, front * wall.z * 0.3f}, {0.7f, 0.4f, 0.6f},
                 stone);
        }
        // The gate's centre is half its own height above the wall's foot, so it stands on the
        // ground. It juts 0.05 out of the wall's front face, which keeps the two surfaces from
        // flickering against each other.
        part("Gate", eng::MeshKind::Cube, {0, -wall.y * 0.5f + wall.y * 0.32f, front * (wall.z * 0.5f + 0.02f)},
             {1.6f, wall.y * 0.64f, 0.06f}, gate);
    }
    for (int d = 0; d < 2; ++d)
        base->debrisPS.push_back(
            AddEffect(*go, "DebrisPS", "smoke", 20, {0.5f, 0.45f, 0.4f, 1}, {d == 0 ? -2.0f : 2.0f, 1, 0}));
    return base;
}

BuffArea* MakeBuffArea(Team team, const json& data, const std::string& where, eng::Color color,
                       eng::SceneDataReader& tuning) {
    eng::GameObject* go = eng::GameObject::Create(team == Team::allies ? "BuffAreaAllies" : "BuffAreaEnemies");
    auto* area = go->AddComponent<BuffArea>();
    area->buffTeam = team;
    Placement at;
    // Must come before the rest, because the discs, the ring and the blast take their size from
    // the tuned areaSize.
    tuning.Apply(data, where, {at, *area});
    Place(*go, at);
    const std::string prefix = team == Team::allies ? "area_allies" : "area_enemies";
    eng::Color idle = color;
    idle.a = 0.25f;
    eng::Color busy = color;
    busy.a = 0.6f;
    for (int e = 0; e < 2; ++e) {
        eng::GameObject* disc = Child(*go, e == 0 ? "Idle" : "Buffing", {0, 0.02f, 0});
        // areaSize is a radius and the scale is a diameter: a size of 3 gives a disc 6 across.
        const float d = area->areaSize * 2.0f;
        disc->transform().SetLocalScale({d, 0.02f, d});
        AddMesh(*disc, eng::MeshKind::Cylinder,
                SharedMaterial(prefix + (e == 0 ? "_idle" : "_busy"), e == 0 ? idle : busy));
        // The area starts in its idle look. areaEffects holds the idle disc first and the buffing
        // one second.
        disc->SetActive(e == 0);
        area->areaEffects.push_back(disc);
    }
    // The edge, always shown: a bright ring of the team's colour, lit from
    // within so that it stands out from the floor at 3:1 or more.
    auto* look = go->AddComponent<AreaLook>();
    look->area = area;
    look->ringDiameter = area->areaSize * 2.0f;
    look->ringColor = eng::Color::Lerp(color, eng::Color::White(), 0.6f);
    look->busyColor = busy;
    look->ringLook = SharedMaterial(prefix + "_ring", look->ringColor);
    look->ringLook->SetColor("_EmissionColor", {0.12f, 0.12f, 0.12f, 1});
    // This material is made by the loop above, so the search must stay after it; on a first build
    // an earlier search would find nothing.
    look->busyLook = eng::Material::Find(prefix + "_busy");
    eng::GameObject* ring = Child(*go, "Ring", {0, 0.03f, 0});
    ring->transform().SetLocalScale({look->ringDiameter, 1, look->ringDiameter});
    auto* ringMesh = ring->AddComponent<eng::MeshRenderer>();
    ringMesh->mesh = eng::MeshKind::Named;
    ringMesh->meshName = "ring";
    ringMesh->SetSharedMaterial(look->ringLook);
    look->ring = &ring->transform();
    area->bombPS = MakeBlast(*go, area->areaSize);
    return area;
}

std::vector<eng::NavObstacle> ReadObstacles(const json& arena, eng::SceneDataReader& tuning) {
    std::vector<eng::NavObstacle> out;
    const json& list = Member(arena, "obstacles");
    // Member answers an empty object for an absent key, so an explicit {} in the file counts as no
    // obstacles too. Other values that are not arrays are reported below, and the arena is still
    // built without obstacles.
    if (list.is_object() && list.empty()) return out;  // none given
    if (!list.is_array()) {
        tuning.Error("obstacles", "must be an array of {\"center\", \"halfExtents\", \"yaw\"}; no obstacles are built");
        return out;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        eng::NavObstacle o;
        tuning.Apply(list[i], "obstacles[" + std::to_string(i) + "]", {o});
        out.push_back(o);
    }
    return out;
}

}  // namespace

// Stores the path and builds nothing; the next BuildArenaScene in this engine reads it.
void SetArenaResource(std::string resourcePath) { ResourcePath() = std::move(resourcePath); }
const std::string& ArenaResource() { return ResourcePath(); }

// Builds the whole scene, or none of it when the resource cannot be loaded or lacks its two teams.
// Later problems, such as a bad obstacle list or a failed navigation mesh, are reported and the
// build goes on.
void BuildArenaScene(eng::Scene&) {
    auto loaded = eng::Resources::LoadJson(ResourcePath());
    if (!loaded) {
        eng::Log::Error("Arena scene: " + loaded.error);
        return;
    }
    // The references taken from here on point into loaded, which lives until the function returns.
    const json& arena = loaded.value;
    eng::SceneDataReader tuning(ResourcePath() + ".json");
    // Two teams, allies first, are what a match is made of: without them
    // nothing is built.
    const json& teams = Member(arena, "teams");
    // The order of the tests matters: the size is checked before the two elements are read,
    // because indexing past the end of a const array is undefined.
    if (!arena.is_object() || !teams.is_array() || teams.size() != 2 || !teams[0].is_object() ||
        !teams[1].is_object()) {
        tuning.Error("", arena.is_object()
                             ? "\"teams\" must hold two objects: allies, then enemies; the arena is not built"
                             : "the top level must be an object; the arena is not built");
        return;
    }
    // No target is filled here: the call checks the top level's own members against the sections
    // read further down. A new section has to be added to this list, or its name is warned about
    // as a misspelt one.
    tuning.Apply(arena, "", {},
                 {"floor", "obstacles", "navMesh", "camera", "saveSystem", "level", "unit", "teams", "ai"});
    // Both colours are read before anything is built, because a unit of either team carries auras
    // in both.
    std::array<eng::Color, 2> teamColors{};
    for (std::size_t t = 0; t < 2; ++t) {
        TeamLook look;
        tuning.Apply(teams[t], "teams[" + std::to_string(t) + "]", {look},
                     {"team", "base", "spawner", "buffArea", "launcher"});
        teamColors[t] = look.color;
    }

    eng::PhysicsLayers::Add(kCharacterLayer);
    // The number is kept because the floor object and the input's mask must name the same layer.
    const int floorLayer = eng::PhysicsLayers::Add(kFloorLayer);

    ArenaFloor floorData;
    tuning.Apply(Member(arena, "floor"), "floor", {floorData});
    const std::vector<eng::NavObstacle> obstacles = ReadObstacles(arena, tuning);
    const json& unitData = Member(arena, "unit");
    UnitPool pool;
    tuning.Apply(unitData, "unit", {pool}, {"agent", "collider", "finder", "character"});
    eng::NavMeshSettings nav;
    tuning.Apply(Member(arena, "navMesh"), "navMesh", {nav});
    // Set after the tuning, so the pool decides and not the data: 20 units a team give 48 agents,
    // room for both teams and 8 more.
    nav.maxAgents = pool.poolSize * 2 + 8;
    if (!eng::NavMesh::Build(floorData.rect(), floorData.y, obstacles, nav))
        eng::Log::Error("Arena scene: the navigation mesh could not be built; units will not move");

    // Creation order is waking order. The save front reads the file before
    // the first profile value is read; with the shipped data every change is
    // written at once, so a kill right after a game over loses nothing.
    eng::GameObject* saveGo = eng::GameObject::Create("SaveSystem");
    tuning.Apply(Member(arena, "saveSystem"), "saveSystem", {*saveGo->AddComponent<ShowDataSaved>()});

    // The controller and the drag input take their single-instance places
    // first; the AI marks its buff area before the area wakes.
    eng::GameObject* lmGo = eng::GameObject::Create("LevelManager");
    // The level manager is created early for its place in the waking order and completed later:
    // the virtual camera, the spawners and the AI are linked once they exist.
    auto* lm = lmGo->AddComponent<LevelManager>();
    lmGo->AddComponent<SceneLoader>();
    tuning.Apply(Member(arena, "level"), "level", {*lm});

    eng::GameObject* camGo = eng::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<eng::Camera>();
    // These values stand when the data gives no position or angles; a plain Placement would put
    // the camera at the origin.
    Placement camAt{{0, 46, -17}, {70, 0, 0}};
    tuning.Apply(Member(arena, "camera"), "camera", {camAt, *cam});
    Place(*camGo, camAt);
    // The arena's width stays on screen on phones taller than the designed shape.
    camGo->AddComponent<CameraFit>()->designFieldOfView = cam->fieldOfView;
    auto* vcam = camGo->AddComponent<eng::VirtualCamera>();
    vcam->output = cam;
    camGo->AddComponent<eng::CameraNoise>();
    lm->vCam = vcam;

    eng::GameObject* inputGo = eng::GameObject::Create("InputManager");
    auto* input = inputGo->AddComponent<InputManager>();
    input->mainCamera = cam;
    // The mask holds the floor's layer alone, so units, which are on the character layer, are left
    // out of it.
    input->inputLayer = eng::MaskOfLayer(floorLayer);

    const eng::Rect fr = floorData.rect();
    eng::GameObject* floor = eng::GameObject::Create("Floor");
    floor->SetLayer(floorLayer);
    // The rectangle's y and height lie along world z. A floor from x -10 and z -22, 20 by 44, has
    // its centre at 0, 0.
    floor->transform().SetPosition({fr.x + fr.width / 2, floorData.y, fr.y + fr.height / 2});
    auto* floorCol = floor->AddComponent<eng::BoxCollider>();
    floorCol->size = {fr.width, 1.0f, fr.height};
    // The box is 1 thick and its centre is half of that below the object, so its top lies exactly
    // at the floor's height.
    floorCol->center = {0, -0.5f, 0};
    eng::GameObject* floorMesh = Child(*floor, "FloorMesh");
    // Dividing by 10 takes the plane mesh as 10 units on a side: a floor of 20 by 44 gets a scale
    // of 2 by 4.4.
    floorMesh->transform().SetLocalScale({fr.width / 10.0f, 1, fr.height / 10.0f});
    AddMesh(*floorMesh, eng::MeshKind::Plane, SharedMaterial("arena_floor", {0.35f, 0.5f, 0.35f, 1}));
    // The floor's texture: big tiles of two greens, a darker border, the
    // lanes the units walk in marked with dashes, and the midfield line.
    auto flat = [&](const char* name, float x, float z, float sx, float sz, float lift, eng::Material* m) {
        eng::GameObject* g = Child(*floor, name, {x, lift, z});
        g->transform().SetLocalScale({sx / 10.0f, 1, sz / 10.0f});
        AddMesh(*g, eng::MeshKind::Plane, m);
    };
    eng::Material* tile = SharedMaterial("arena_tile", {0.32f, 0.47f, 0.33f, 1});
    eng::Material* edge = SharedMaterial("arena_edge", {0.25f, 0.37f, 0.26f, 1});
    eng::Material* lane = SharedMaterial("arena_lane", {0.44f, 0.6f, 0.44f, 1});
    constexpr float kTile = 4.0f;
    // The count is rounded down and the tiles are stretched to fill the floor: 20 by 44 gives 5 by
    // 11 tiles of exactly 4, while a width of 22 gives 5 columns of 4.4. At least one column and
    // row are kept, so a floor narrower than 4 does not divide by zero.
    const int cols = std::max(1, static_cast<int>(fr.width / kTile)),
              rows = std::max(1, static_cast<int>(fr.height / kTile));
    const float tw = fr.width / static_cast<float>(cols), th = fr.height / static_cast<float>(rows);
    // A chessboard: squares whose indices add up to an odd number get a tile, and the others show
    // the floor's own colour. On 5 by 11 squares that makes 27 tiles.
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j)
            if ((i + j) % 2 == 1)
                flat("Tile", -fr.width * 0.5f + tw * (static_cast<float>(i) + 0.5f),
                     -fr.height * 0.5f + th * (static_cast<float>(j) + 0.5f), tw, th, 0.004f, tile);
    constexpr float kEdge = 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        // The strip's centre lies half its width inside the border: on a floor 20 wide it is at
        // 9.75, so its outer side ends at 10.
        flat("Edge", side * (fr.width - kEdge) * 0.5f, 0, kEdge, fr.height, 0.006f, edge);
        flat("Edge", 0, side * (fr.height - kEdge) * 0.5f, fr.width, kEdge, 0.006f, edge);
    }
    // Two lanes, a sixth of the width either side of the middle. On a floor 44 long the dashes
    // start at -19 and come every 3 units up to 17, 13 in a lane, each 1.4 long. A floor 6 long or
    // shorter gets none.
    for (float side : {-1.0f, 1.0f})
        for (float z = -fr.height * 0.5f + 3.0f; z < fr.height * 0.5f - 3.0f; z += 3.0f)
            flat("Lane", side * fr.width / 6.0f, z + 0.7f, 0.16f, 1.4f, 0.008f, lane);
    flat("Midfield", 0, 0, fr.width - 2 * kEdge, 0.25f, 0.008f, lane);
    // The same list went into the navigation mesh, so the blocks on screen stand where the units'
    // paths are blocked. Half extents are doubled into the cube's full size.
    for (const eng::NavObstacle& o : obstacles) {
        eng::GameObject* ob = eng::GameObject::Create("Obstacle");
        ob->transform().SetPosition(o.center);
        ob->transform().SetEulerAngles({0, o.yawDegrees, 0});
        ob->transform().SetLocalScale(o.halfExtents * 2.0f);
        AddMesh(*ob, eng::MeshKind::Cube, SharedMaterial("arena_obstacle", {0.45f, 0.42f, 0.4f, 1}));
    }

    // The return type is spelled out so that the lambda hands back a reference; with plain
    // deduction it would copy that part of the document.
    auto side = [&](int t, const char* part) -> const json& {
        return Member(teams[static_cast<std::size_t>(t)], part);
    };
    auto where = [](int t, const char* part) { return "teams[" + std::to_string(t) + "]." + part; };

    // Both bases must exist before the spawners, since each spawner points at the other team's.
    // The braces evaluate in order, so the allies' base is created first.
    std::array<TeamBase*, 2> bases{MakeBase(Team::allies, side(0, "base"), where(0, "base"), teamColors[0], tuning),
                                   MakeBase(Team::enemies, side(1, "base"), where(1, "base"), teamColors[1], tuning)};

    const UnitData units{Member(unitData, "agent"), Member(unitData, "collider"), Member(unitData, "finder"),
                         Member(unitData, "character")};
    std::array<CharacterSpawner*, 2> spawners{};
    for (int t = 0; t < 2; ++t) {
        const Team team = static_cast<Team>(t);
        eng::GameObject* go = eng::GameObject::Create(t == 0 ? "SpawnerAllies" : "SpawnerEnemies");
        auto* sp = go->AddComponent<CharacterSpawner>();
        sp->team = team;
        Placement at;
        tuning.Apply(side(t, "spawner"), where(t, "spawner"), {at, *sp});
        Place(*go, at);
        // 1 - t is the other team: the allies, 0, get the base of the enemies, 1.
        sp->enemyBase = &bases[static_cast<std::size_t>(1 - t)]->transform();
        // Mesh list: basic allies, basic enemies, heavy allies, heavy enemies.
        const eng::Color allyC = teamColors[0], enemyC = teamColors[1];
        std::array<eng::Material*, 4> looks{
            SharedMaterial("unit_basic_allies", allyC), SharedMaterial("unit_basic_enemies", enemyC),
            SharedMaterial("unit_heavy_allies", Darker(allyC)), SharedMaterial("unit_heavy_enemies", Darker(enemyC))};
        // The whole pool is made now, under the spawner, and its size is fixed by the data: 20 a
        // team means 40 units in the scene.
        for (int i = 0; i < pool.poolSize; ++i)
            sp->characterPool.push_back(MakeUnit(*go, i, team, pool, units, tuning, teamColors, looks));
        spawners[static_cast<std::size_t>(t)] = sp;
        lm->spawners.push_back(sp);
    }

    // A loop of its own, because a launcher needs the opposing spawner: the allies' launcher takes
    // spawner 1, which does not exist until the loop above has ended.
    std::array<NukeLauncher*, 2> launchers{};
    for (int t = 0; t < 2; ++t) {
        eng::GameObject* go = eng::GameObject::Create(t == 0 ? "NukeLauncherAllies" : "NukeLauncherEnemies");
        auto* l = go->AddComponent<NukeLauncher>();
        l->team = static_cast<Team>(t);
        l->oppCharSpawner = spawners[static_cast<std::size_t>(1 - t)];
        tuning.Apply(side(t, "launcher"), where(t, "launcher"), {*l});
        // The blast's reach comes from nukeAreaSize, so it is made after the launcher's tuning.
        l->bombPS = MakeBlast(*go, l->nukeAreaSize);
        launchers[static_cast<std::size_t>(t)] = l;
    }

    eng::GameObject* aiGo = eng::GameObject::Create("OppInputManager");
    auto* ai = aiGo->AddComponent<OppInputManager>();
    tuning.Apply(Member(arena, "ai"), "ai", {*ai});
    // The AI plays the enemies, team 1, and the player the allies, team 0, which is why the
    // indices are fixed here.
    ai->aiSpawner = spawners[1];
    ai->playerSpawner = spawners[0];
    ai->nukeLauncher = launchers[1];
    lm->aiManager = ai;

    MakeBuffArea(Team::allies, side(0, "buffArea"), where(0, "buffArea"), teamColors[0], tuning);
    BuffArea* aiArea = MakeBuffArea(Team::enemies, side(1, "buffArea"), where(1, "buffArea"), teamColors[1], tuning);
    aiArea->SetIsAI(true);  // marked before it wakes, whatever the waking order
    // Linked last, because the AI's object is created ahead of its area.
    ai->aiArea = aiArea;
}

}  // namespace ba
