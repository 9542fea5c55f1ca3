#include "src/scenes/arena_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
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
#include "src/match/buff_area.h"
#include "src/match/character.h"
#include "src/match/character_spawner.h"
#include "src/match/input_manager.h"
#include "src/match/level_manager.h"
#include "src/match/nuke_launcher.h"
#include "src/match/opp_input_manager.h"
#include "src/match/target_finder.h"
#include "src/match/team_base.h"
#include "src/match/unit_lookup.h"
#include "src/saver/show_data_saved.h"
#include "src/scenes/arena_config.h"

namespace ba {

namespace {

std::string& ResourcePath() {
    static std::string path = "arena";
    return path;
}

// Materials live in the engine's store across scene loads: reuse them by name.
eng::Material* SharedMaterial(const std::string& name, eng::Color color) {
    eng::Material* m = eng::Material::Find(name);
    if (!m) m = eng::Material::Create(name);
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
    ps->maxParticles = burst * 2;
    ps->startColor = color;
    return ps;
}

std::shared_ptr<const eng::AnimatorController> UnitController() {
    static std::shared_ptr<const eng::AnimatorController> shared = [] {
        auto c = std::make_shared<eng::AnimatorController>();
        c->name = "Unit";
        c->AddState("idle").AddState("walk").AddState("attack", 0.5f).AddState("dead", 1.0f, false);
        c->AddBool("IsMoving").AddBool("IsAttacking").AddTrigger("Shoot").AddTrigger("Dead");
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
std::size_t ListenersPerUnit(const ArenaConfig& cfg) {
    const float reach = cfg.unit.finderRadius + cfg.unit.colliderRadius;
    const float around = 0.9069f * (reach / cfg.unit.colliderRadius) * (reach / cfg.unit.colliderRadius);
    const int chasers = std::min(cfg.unit.poolSize, static_cast<int>(std::ceil(around)));
    return static_cast<std::size_t>(4 + 2 * chasers);
}

Character* MakeUnit(eng::GameObject& parent, int index, const ArenaConfig& cfg,
                    const std::array<eng::Material*, 4>& looks) {
    const std::string name = "Unit" + std::to_string(index);
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform().SetParent(&parent.transform(), false);
    go->SetLayer(eng::PhysicsLayers::Add(kCharacterLayer));

    auto* col = go->AddComponent<eng::SphereCollider>();
    col->radius = cfg.unit.colliderRadius;
    col->center = {0, cfg.unit.colliderRadius, 0};
    auto* agent = go->AddComponent<eng::NavMeshAgent>();
    agent->speed = cfg.unit.speed;
    agent->acceleration = cfg.unit.acceleration;
    agent->radius = cfg.unit.agentRadius;
    agent->SetEnabled(false);  // enabled once the unit has grown in
    auto* anim = go->AddComponent<eng::Animator>();
    anim->SetController(UnitController());

    auto* unit = go->AddComponent<Character>();
    unit->OnDead.Reserve(ListenersPerUnit(cfg));
    unit->OnArrived.Reserve(ListenersPerUnit(cfg));
    auto* finder = go->AddComponent<TargetFinder>();
    finder->radius = cfg.unit.finderRadius;
    finder->checkInterval = cfg.unit.checkInterval;

    eng::GameObject* root = Child(*go, "MeshRoot");
    finder->meshRoot = &root->transform();
    const eng::MeshKind kinds[4] = {eng::MeshKind::Capsule, eng::MeshKind::Capsule, eng::MeshKind::Cube,
                                    eng::MeshKind::Cube};
    for (int m = 0; m < 4; ++m) {
        eng::GameObject* meshGo = Child(*root, m < 2 ? "Basic" : "Heavy", {0, 0.5f, 0});
        meshGo->transform().SetLocalScale({0.6f, 0.5f, 0.6f});
        unit->teamMesh.push_back(AddMesh(*meshGo, kinds[m], looks[static_cast<std::size_t>(m)]));
        meshGo->SetActive(false);
    }
    unit->anim = anim;
    unit->fresnelValue = cfg.unit.fresnelValue;
    unit->hitColor = cfg.unit.hitColor;
    unit->spawnPS = AddEffect(*go, "SpawnPS", "smoke", 10, {1, 1, 1, 0.8f});
    unit->simpleShootPS = AddEffect(*go, "ShootPS", "spark", 4, {1, 0.9f, 0.5f, 1}, {0, 0.6f, 0.4f});
    unit->buffedShootPS = AddEffect(*go, "BuffedShootPS", "spark", 8, {1, 0.5f, 1, 1}, {0, 0.6f, 0.4f});
    for (int t = 0; t < 2; ++t) {
        auto* aura = AddEffect(*go, t == 0 ? "BuffAuraAllies" : "BuffAuraEnemies", "aura", 6,
                               cfg.sides[static_cast<std::size_t>(t)].color);
        aura->loop = true;
        unit->buffPS.push_back(aura);
    }
    go->SetActive(false);
    return unit;
}

TeamBase* MakeBase(Team team, const ArenaConfig::Side& side) {
    const bool allies = team == Team::allies;
    eng::GameObject* go = eng::GameObject::Create(allies ? "BaseAllies" : "BaseEnemies");
    go->transform().SetPosition(side.base.position);
    auto* base = go->AddComponent<TeamBase>();
    base->baseTeam = team;
    base->updateInterval = side.base.updateInterval;
    base->maxBaseHealth = side.base.maxBaseHealth;
    base->boxBounds = side.base.box;
    base->basePercentages = side.base.percentages;
    const std::string prefix = allies ? "base_allies" : "base_enemies";
    base->baseMaterials = {SharedMaterial(prefix, side.color), SharedMaterial(prefix + "_flash", {1, 1, 1, 1})};
    for (int stage = 0; stage < 5; ++stage) {
        eng::GameObject* meshGo = Child(*go, "Stage", {0, 1.0f - 0.18f * static_cast<float>(stage), 0});
        meshGo->transform().SetLocalScale({8.0f - static_cast<float>(stage), 2.0f - 0.3f * static_cast<float>(stage), 2.5f});
        base->baseMeshes.push_back(AddMesh(*meshGo, eng::MeshKind::Cube, base->baseMaterials[0]));
    }
    for (int d = 0; d < 2; ++d)
        base->debrisPS.push_back(AddEffect(*go, "DebrisPS", "smoke", 20, {0.5f, 0.45f, 0.4f, 1}, {d == 0 ? -2.0f : 2.0f, 1, 0}));
    return base;
}

BuffArea* MakeBuffArea(Team team, const ArenaConfig::Side& side) {
    eng::GameObject* go = eng::GameObject::Create(team == Team::allies ? "BuffAreaAllies" : "BuffAreaEnemies");
    go->transform().SetPosition(side.buffArea.position);
    auto* area = go->AddComponent<BuffArea>();
    area->buffTeam = team;
    area->areaSize = side.buffArea.areaSize;
    area->checkInterval = side.buffArea.checkInterval;
    area->moveSpeed = side.buffArea.moveSpeed;
    area->buffMultiplier = side.buffArea.buffMultiplier;
    area->buffHealthMultiplier = side.buffArea.buffHealthMultiplier;
    area->fireRateMultiplier = side.buffArea.fireRateMultiplier;
    const std::string prefix = team == Team::allies ? "area_allies" : "area_enemies";
    eng::Color idle = side.color;
    idle.a = 0.25f;
    eng::Color busy = side.color;
    busy.a = 0.6f;
    for (int e = 0; e < 2; ++e) {
        eng::GameObject* disc = Child(*go, e == 0 ? "Idle" : "Buffing", {0, 0.02f, 0});
        const float d = side.buffArea.areaSize * 2.0f;
        disc->transform().SetLocalScale({d, 0.02f, d});
        AddMesh(*disc, eng::MeshKind::Cylinder, SharedMaterial(prefix + (e == 0 ? "_idle" : "_busy"), e == 0 ? idle : busy));
        disc->SetActive(e == 0);
        area->areaEffects.push_back(disc);
    }
    area->bombPS = AddEffect(*go, "BombPS", "ring", 40, {1, 0.6f, 0.2f, 1});
    return area;
}

}  // namespace

void SetArenaResource(std::string resourcePath) { ResourcePath() = std::move(resourcePath); }
const std::string& ArenaResource() { return ResourcePath(); }

void BuildArenaScene(eng::Scene&) {
    ArenaConfig cfg;
    std::string error;
    if (!ArenaConfig::Load(ResourcePath(), &cfg, &error)) {
        eng::Log::Error("Arena scene: " + error);
        return;
    }
    eng::PhysicsLayers::Add(kCharacterLayer);
    const int floorLayer = eng::PhysicsLayers::Add(kFloorLayer);

    eng::NavMeshSettings nav;
    nav.agentRadius = cfg.unit.agentRadius;
    nav.maxAgents = cfg.unit.poolSize * 2 + 8;
    if (!eng::NavMesh::Build(cfg.floor, cfg.floorY, cfg.obstacles, nav))
        eng::Log::Error("Arena scene: the navigation mesh could not be built; units will not move");

    // Creation order is waking order. The save front reads the file before
    // the first profile value is read; every change is written at once, so a
    // kill right after a game over loses nothing.
    eng::GameObject* saveGo = eng::GameObject::Create("SaveSystem");
    saveGo->AddComponent<ShowDataSaved>()->SetEnableInstantSave(true);

    // The controller and the drag input take
    // their single-instance places first; the AI marks its buff area before
    // the area wakes.
    eng::GameObject* lmGo = eng::GameObject::Create("LevelManager");
    auto* lm = lmGo->AddComponent<LevelManager>();
    lmGo->AddComponent<SceneLoader>();
    lm->maxNukeTimer = cfg.maxNukeTimer;
    lm->arenaBounds = cfg.arenaBounds;
    lm->buffAreaSpee = cfg.buffAreaSpee;

    eng::GameObject* camGo = eng::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform().SetPosition(cfg.cameraPosition);
    camGo->transform().SetEulerAngles(cfg.cameraEuler);
    auto* cam = camGo->AddComponent<eng::Camera>();
    cam->fieldOfView = cfg.fieldOfView;
    auto* vcam = camGo->AddComponent<eng::VirtualCamera>();
    vcam->output = cam;
    camGo->AddComponent<eng::CameraNoise>();
    lm->vCam = vcam;

    eng::GameObject* inputGo = eng::GameObject::Create("InputManager");
    auto* input = inputGo->AddComponent<InputManager>();
    input->mainCamera = cam;
    input->inputLayer = eng::MaskOfLayer(floorLayer);

    eng::GameObject* floor = eng::GameObject::Create("Floor");
    floor->SetLayer(floorLayer);
    floor->transform().SetPosition({cfg.floor.x + cfg.floor.width / 2, cfg.floorY, cfg.floor.y + cfg.floor.height / 2});
    auto* floorCol = floor->AddComponent<eng::BoxCollider>();
    floorCol->size = {cfg.floor.width, 1.0f, cfg.floor.height};
    floorCol->center = {0, -0.5f, 0};
    eng::GameObject* floorMesh = Child(*floor, "FloorMesh");
    floorMesh->transform().SetLocalScale({cfg.floor.width / 10.0f, 1, cfg.floor.height / 10.0f});
    AddMesh(*floorMesh, eng::MeshKind::Plane, SharedMaterial("arena_floor", {0.35f, 0.5f, 0.35f, 1}));
    for (std::size_t i = 0; i < cfg.obstacles.size(); ++i) {
        const eng::NavObstacle& o = cfg.obstacles[i];
        eng::GameObject* ob = eng::GameObject::Create("Obstacle");
        ob->transform().SetPosition(o.center);
        ob->transform().SetEulerAngles({0, o.yawDegrees, 0});
        ob->transform().SetLocalScale(o.halfExtents * 2.0f);
        AddMesh(*ob, eng::MeshKind::Cube, SharedMaterial("arena_obstacle", {0.45f, 0.42f, 0.4f, 1}));
    }

    std::array<TeamBase*, 2> bases{MakeBase(Team::allies, cfg.sides[0]), MakeBase(Team::enemies, cfg.sides[1])};

    std::array<CharacterSpawner*, 2> spawners{};
    for (int t = 0; t < 2; ++t) {
        const Team team = static_cast<Team>(t);
        const ArenaConfig::Side& side = cfg.sides[static_cast<std::size_t>(t)];
        eng::GameObject* go = eng::GameObject::Create(t == 0 ? "SpawnerAllies" : "SpawnerEnemies");
        go->transform().SetPosition(side.spawner.position);
        go->transform().SetEulerAngles({0, side.spawner.yaw, 0});
        auto* sp = go->AddComponent<CharacterSpawner>();
        sp->team = team;
        sp->spawnBounds = side.spawner.box;
        sp->spawnInterval = side.spawner.interval;
        sp->maxSpawnQuantity = side.spawner.maxSpawnQuantity;
        sp->enemyBase = &bases[static_cast<std::size_t>(1 - t)]->transform();
        // Mesh list: basic allies, basic enemies, heavy allies, heavy enemies.
        const eng::Color allyC = cfg.sides[0].color, enemyC = cfg.sides[1].color;
        std::array<eng::Material*, 4> looks{SharedMaterial("unit_basic_allies", allyC),
                                            SharedMaterial("unit_basic_enemies", enemyC),
                                            SharedMaterial("unit_heavy_allies", Darker(allyC)),
                                            SharedMaterial("unit_heavy_enemies", Darker(enemyC))};
        for (int i = 0; i < cfg.unit.poolSize; ++i) sp->characterPool.push_back(MakeUnit(*go, i, cfg, looks));
        spawners[static_cast<std::size_t>(t)] = sp;
        lm->spawners.push_back(sp);
    }

    std::array<NukeLauncher*, 2> launchers{};
    for (int t = 0; t < 2; ++t) {
        const ArenaConfig::Side& side = cfg.sides[static_cast<std::size_t>(t)];
        eng::GameObject* go = eng::GameObject::Create(t == 0 ? "NukeLauncherAllies" : "NukeLauncherEnemies");
        auto* l = go->AddComponent<NukeLauncher>();
        l->team = static_cast<Team>(t);
        l->oppCharSpawner = spawners[static_cast<std::size_t>(1 - t)];
        l->nukeAreaSize = side.launcher.nukeAreaSize;
        l->nukeCheckDistance = side.launcher.nukeCheckDistance;
        l->slowTime = side.launcher.slowTime;
        l->bombPS = AddEffect(*go, "BombPS", "ring", 40, {1, 0.6f, 0.2f, 1});
        launchers[static_cast<std::size_t>(t)] = l;
    }

    eng::GameObject* aiGo = eng::GameObject::Create("OppInputManager");
    auto* ai = aiGo->AddComponent<OppInputManager>();
    ai->thinkInterval = cfg.thinkInterval;
    ai->nukeTime = cfg.aiNukeTime;
    ai->aiSpawner = spawners[1];
    ai->playerSpawner = spawners[0];
    ai->diffCurve = cfg.diffCurve;
    ai->aiDifficulty.curveValue = cfg.curveValue;
    ai->nukeLauncher = launchers[1];
    lm->aiManager = ai;

    MakeBuffArea(Team::allies, cfg.sides[0]);
    BuffArea* aiArea = MakeBuffArea(Team::enemies, cfg.sides[1]);
    aiArea->SetIsAI(true);  // marked before it wakes, whatever the waking order
    ai->aiArea = aiArea;
}

}  // namespace ba
