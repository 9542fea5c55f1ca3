/*
 * Reads an arena's JSON resource into an ArenaConfig and checks it on the way. Load fetches the
 * JSON and passes it to Read, which goes through the sections and calls ReadSide for each team;
 * small typed readers fetch the single values. A wrong value throws BadField with the path of the
 * field, and Load turns that into its error message. Values are read over the defaults already in
 * the struct, so an optional key that is absent keeps its default.
 */
#include "src/scenes/arena_config.h"

#include <stdexcept>
#include <string>

#include "engine/core/resources.h"

namespace ba {

namespace {

// Thrown inside the reader only; Load turns it into an error message.
struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// For required keys. The path is there for the message: a first team without a base gives
// "teams[0].base is missing".
const nlohmann::json& Member(const nlohmann::json& j, const std::string& path, const char* key) {
    if (!j.is_object() || !j.contains(key)) throw BadField(path + "." + key + " is missing");
    return j.at(key);
}

// The fallback covers an absent key only; a key that is present with another type, null included,
// is an error. Callers mostly pass the field's current value as fallback, which leaves the
// struct's default in place.
float Num(const nlohmann::json& j, const std::string& path, const char* key, float fallback) {
    if (!j.contains(key)) return fallback;
    const auto& v = j.at(key);
    if (!v.is_number()) throw BadField(path + "." + key + " must be a number");
    return v.get<float>();
}

// A number written with a fraction part is refused even when it is whole: 5 passes, 5.0 does not.
int Int(const nlohmann::json& j, const std::string& path, const char* key, int fallback) {
    if (!j.contains(key)) return fallback;
    const auto& v = j.at(key);
    if (!v.is_number_integer()) throw BadField(path + "." + key + " must be an integer");
    return v.get<int>();
}

// All or nothing: an array with two or four numbers is an error, and no single component is filled
// from the fallback.
eng::Vec3 Vec(const nlohmann::json& j, const std::string& path, const char* key, eng::Vec3 fallback) {
    if (!j.contains(key)) return fallback;
    const auto& v = j.at(key);
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw BadField(path + "." + key + " must be [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Alpha is required; three components are not accepted as an opaque colour.
eng::Color Col(const nlohmann::json& j, const std::string& path, const char* key, eng::Color fallback) {
    if (!j.contains(key)) return fallback;
    const auto& v = j.at(key);
    if (!v.is_array() || v.size() != 4) throw BadField(path + "." + key + " must be [r, g, b, a]");
    for (const auto& c : v)
        if (!c.is_number()) throw BadField(path + "." + key + " must be [r, g, b, a]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

// Both keys are optional. An extent of 0 passes, giving a flat box; a negative one would turn the
// box inside out and is refused.
eng::Bounds Box(const nlohmann::json& j, const std::string& path) {
    eng::Bounds b;
    b.center = Vec(j, path, "center", {});
    b.extents = Vec(j, path, "extents", {});
    if (b.extents.x < 0 || b.extents.y < 0 || b.extents.z < 0) throw BadField(path + ".extents must not be negative");
    return b;
}

// The key itself is required here, but an empty array passes, so callers that need entries check
// the length themselves.
std::vector<float> Floats(const nlohmann::json& j, const std::string& path, const char* key) {
    std::vector<float> out;
    const auto& v = Member(j, path, key);
    if (!v.is_array()) throw BadField(path + "." + key + " must be an array of numbers");
    for (const auto& x : v) {
        if (!x.is_number()) throw BadField(path + "." + key + " must be an array of numbers");
        out.push_back(x.get<float>());
    }
    return out;
}

// Written as a negated comparison so that NaN fails along with zero and negative numbers.
void Positive(float v, const std::string& what) {
    if (!(v > 0)) throw BadField(what + " must be positive");
}

// Fills one team. The objects base, spawner, buffArea and launcher must be present, as must the
// boxes of base and spawner, while most values inside them may be left out. Each range check
// follows the reads of its section, so it covers a default as well as a value from the file.
void ReadSide(const nlohmann::json& j, const std::string& path, ArenaConfig::Side& s) {
    s.color = Col(j, path, "color", s.color);
    const auto& b = Member(j, path, "base");
    s.base.position = Vec(b, path + ".base", "position", {});
    s.base.updateInterval = Num(b, path + ".base", "updateInterval", s.base.updateInterval);
    s.base.maxBaseHealth = Num(b, path + ".base", "maxBaseHealth", s.base.maxBaseHealth);
    s.base.box = Box(Member(b, path + ".base", "box"), path + ".base.box");
    // A list in the file replaces the default list as a whole; the two are not merged. The length
    // check below applies to whichever list is in place, and more than four entries are accepted.
    if (b.contains("percentages")) s.base.percentages = Floats(b, path + ".base", "percentages");
    if (s.base.percentages.size() < 4) throw BadField(path + ".base.percentages needs 4 entries");
    Positive(s.base.updateInterval, path + ".base.updateInterval");

    const auto& sp = Member(j, path, "spawner");
    s.spawner.position = Vec(sp, path + ".spawner", "position", {});
    s.spawner.yaw = Num(sp, path + ".spawner", "yaw", s.spawner.yaw);
    s.spawner.interval = Num(sp, path + ".spawner", "interval", s.spawner.interval);
    // The fallback is a literal 0, not the struct's own value as in the neighbouring lines. Zero
    // passes the check below.
    s.spawner.maxSpawnQuantity = Int(sp, path + ".spawner", "maxSpawnQuantity", 0);
    s.spawner.box = Box(Member(sp, path + ".spawner", "box"), path + ".spawner.box");
    Positive(s.spawner.interval, path + ".spawner.interval");
    if (s.spawner.maxSpawnQuantity < 0) throw BadField(path + ".spawner.maxSpawnQuantity must not be negative");

    const auto& a = Member(j, path, "buffArea");
    const std::string ap = path + ".buffArea";
    s.buffArea.position = Vec(a, ap, "position", {});
    s.buffArea.areaSize = Num(a, ap, "areaSize", s.buffArea.areaSize);
    s.buffArea.checkInterval = Num(a, ap, "checkInterval", s.buffArea.checkInterval);
    s.buffArea.moveSpeed = Num(a, ap, "moveSpeed", s.buffArea.moveSpeed);
    s.buffArea.buffMultiplier = Num(a, ap, "buffMultiplier", s.buffArea.buffMultiplier);
    s.buffArea.buffHealthMultiplier = Num(a, ap, "buffHealthMultiplier", s.buffArea.buffHealthMultiplier);
    s.buffArea.fireRateMultiplier = Num(a, ap, "fireRateMultiplier", s.buffArea.fireRateMultiplier);
    Positive(s.buffArea.areaSize, ap + ".areaSize");
    Positive(s.buffArea.checkInterval, ap + ".checkInterval");

    const auto& l = Member(j, path, "launcher");
    s.launcher.nukeAreaSize = Num(l, path + ".launcher", "nukeAreaSize", s.launcher.nukeAreaSize);
    s.launcher.nukeCheckDistance = Num(l, path + ".launcher", "nukeCheckDistance", s.launcher.nukeCheckDistance);
    if (l.contains("slowTime")) {
        // Only a JSON boolean counts: 1 or "true" in quotes is an error.
        if (!l.at("slowTime").is_boolean()) throw BadField(path + ".launcher.slowTime must be true or false");
        s.launcher.slowTime = l.at("slowTime").get<bool>();
    }
}

// Fills c section by section and throws at the first problem, so c may be half filled when it
// fails. floor, arenaBounds, teams and ai are required; obstacles, camera, level and unit may be
// missing.
void Read(const nlohmann::json& j, ArenaConfig& c) {
    if (!j.is_object()) throw BadField("the top level must be an object");
    const auto& f = Member(j, "", "floor");
    // The floor rectangle lies in the ground plane, so the file's z goes into the rectangle's y.
    // The file's y is the floor's height and is kept apart in floorY.
    c.floor = {Num(f, "floor", "x", c.floor.x), Num(f, "floor", "z", c.floor.y), Num(f, "floor", "width", c.floor.width),
               Num(f, "floor", "height", c.floor.height)};
    c.floorY = Num(f, "floor", "y", 0.0f);
    Positive(c.floor.width, "floor.width");
    Positive(c.floor.height, "floor.height");
    if (j.contains("obstacles")) {
        const auto& obs = j.at("obstacles");
        if (!obs.is_array()) throw BadField("obstacles must be an array");
        for (std::size_t i = 0; i < obs.size(); ++i) {
            // The index goes into the path, so a bad third entry is reported as obstacles[2].
            const std::string p = "obstacles[" + std::to_string(i) + "]";
            // Without halfExtents an obstacle measures 1 along each axis, twice the 0.5 given
            // here.
            c.obstacles.emplace_back(Vec(obs[i], p, "center", {}), Vec(obs[i], p, "halfExtents", {0.5f, 0.5f, 0.5f}),
                                     Num(obs[i], p, "yaw", 0.0f));
        }
    }
    c.arenaBounds = Box(Member(j, "", "arenaBounds"), "arenaBounds");
    if (j.contains("camera")) {
        const auto& cam = j.at("camera");
        c.cameraPosition = Vec(cam, "camera", "position", c.cameraPosition);
        c.cameraEuler = Vec(cam, "camera", "euler", c.cameraEuler);
        c.fieldOfView = Num(cam, "camera", "fieldOfView", c.fieldOfView);
    }
    if (j.contains("level")) {
        const auto& l = j.at("level");
        c.maxNukeTimer = Num(l, "level", "maxNukeTimer", c.maxNukeTimer);
        c.buffAreaSpee = Num(l, "level", "buffAreaSpee", c.buffAreaSpee);
    }
    // Stands outside the block above so that the value is checked even when the file has no level
    // section.
    Positive(c.maxNukeTimer, "level.maxNukeTimer");
    if (j.contains("unit")) {
        const auto& u = j.at("unit");
        c.unit.poolSize = Int(u, "unit", "poolSize", c.unit.poolSize);
        c.unit.speed = Num(u, "unit", "speed", c.unit.speed);
        c.unit.acceleration = Num(u, "unit", "acceleration", c.unit.acceleration);
        c.unit.agentRadius = Num(u, "unit", "agentRadius", c.unit.agentRadius);
        c.unit.colliderRadius = Num(u, "unit", "colliderRadius", c.unit.colliderRadius);
        c.unit.finderRadius = Num(u, "unit", "finderRadius", c.unit.finderRadius);
        c.unit.checkInterval = Num(u, "unit", "checkInterval", c.unit.checkInterval);
        c.unit.fresnelValue = Num(u, "unit", "fresnelValue", c.unit.fresnelValue);
        c.unit.hitColor = Col(u, "unit", "hitColor", c.unit.hitColor);
    }
    // Both ends are allowed, and the default is held to the same range when the file gives no
    // poolSize.
    if (c.unit.poolSize < 1 || c.unit.poolSize > ArenaConfig::kMaxPoolSize)
        throw BadField("unit.poolSize must be 1 to " + std::to_string(ArenaConfig::kMaxPoolSize));
    Positive(c.unit.checkInterval, "unit.checkInterval");
    Positive(c.unit.agentRadius, "unit.agentRadius");

    const auto& teams = Member(j, "", "teams");
    // The order carries the meaning: entry 0 fills sides[0], the allies, and entry 1 fills
    // sides[1], the enemies. Nothing in an entry says which team it is.
    if (!teams.is_array() || teams.size() != 2) throw BadField("teams must hold two entries: allies, then enemies");
    ReadSide(teams[0], "teams[0]", c.sides[0]);
    ReadSide(teams[1], "teams[1]", c.sides[1]);

    const auto& ai = Member(j, "", "ai");
    c.thinkInterval = Num(ai, "ai", "thinkInterval", c.thinkInterval);
    // The file's key is nukeTime, without the prefix that the field has.
    c.aiNukeTime = Num(ai, "ai", "nukeTime", c.aiNukeTime);
    Positive(c.thinkInterval, "ai.thinkInterval");
    Positive(c.aiNukeTime, "ai.nukeTime");
    std::string curveError;
    // The curve parser reports through a string instead of throwing, so its message is wrapped in
    // a BadField here to take the same way out as the others.
    if (!eng::AnimationCurve::FromJson(Member(ai, "ai", "diffCurve"), &c.diffCurve, &curveError))
        throw BadField("ai.diffCurve: " + curveError);
    c.curveValue = Floats(ai, "ai", "curveValue");
    if (c.curveValue.empty()) throw BadField("ai.curveValue needs an entry per opponent rank");
    // Both 0 and 1 are valid; an entry of 1.2 rejects the whole file.
    for (float v : c.curveValue)
        if (v < 0 || v > 1) throw BadField("ai.curveValue entries must lie in 0..1");
}

}  // namespace

// On failure *out keeps its former content. error may be null, in which case the message is
// dropped; out is written without a test and must point to a config.
bool ArenaConfig::Load(const std::string& resourcePath, ArenaConfig* out, std::string* error) {
    auto loaded = eng::Resources::LoadJson(resourcePath);
    if (!loaded) {
        if (error) *error = loaded.error;
        return false;
    }
    // Reading goes into a local config that starts from the defaults, and it is moved to *out only
    // once everything has passed.
    ArenaConfig c;
    try {
        Read(loaded.value, c);
    } catch (const std::exception& e) {
        // Catching std::exception covers errors thrown by the JSON library as well as BadField.
        // The resource path in front tells which arena is meant.
        if (error) *error = resourcePath + ": " + e.what();
        return false;
    }
    *out = std::move(c);
    return true;
}

}  // namespace ba
