/*
 * Checks the lists of live render components and the order in which a frame is drawn. The lists
 * are reached through static functions, not through an engine object, so what one engine leaves
 * behind would show up in the next. Frame drawing is checked with a renderer that writes its calls
 * to a string.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"

namespace {

// Searches by address, so it tells whether this very component is listed, whatever else the list
// holds.
template <class T>
bool Holds(std::span<T* const> list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(RenderWorld, ListsLiveComponentsUntilTheyAreFreed) {
    eng::Engine engine;
    auto* a = eng::GameObject::Create("a")->AddComponent<eng::MeshRenderer>();
    auto* b = eng::GameObject::Create("b")->AddComponent<eng::MeshRenderer>();
    auto* fx = eng::GameObject::Create("fx")->AddComponent<eng::ParticleEffect>();
    auto* cam = eng::GameObject::Create("cam")->AddComponent<eng::Camera>();
    EXPECT_TRUE(Holds(eng::RenderWorld::MeshRenderers(), a));
    EXPECT_TRUE(Holds(eng::RenderWorld::MeshRenderers(), b));
    EXPECT_TRUE(Holds(eng::RenderWorld::ParticleEffects(), fx));
    EXPECT_TRUE(Holds(eng::RenderWorld::Cameras(), cam));
    b->gameObject().SetActive(false);
    EXPECT_TRUE(Holds(eng::RenderWorld::MeshRenderers(), b)) << "inactive ones stay listed; drawers skip them";
    eng::Object::Destroy(&a->gameObject());
    // Destroyed objects are looked for after a step, once the engine has had a frame to free them.
    engine.Step();
    EXPECT_FALSE(Holds(eng::RenderWorld::MeshRenderers(), a));
    EXPECT_TRUE(Holds(eng::RenderWorld::MeshRenderers(), b));
}

TEST(RenderWorld, EmptiesWithTheEngine) {
    {
        // The inner scope ends this engine before the next one starts, so anything still listed
        // afterwards would be a leftover.
        eng::Engine engine;
        eng::GameObject::Create("a")->AddComponent<eng::MeshRenderer>();
        eng::GameObject::Create("c")->AddComponent<eng::Camera>();
    }  // the components leave the lists as the engine goes, before the lists go
    eng::Engine next;
    EXPECT_TRUE(eng::RenderWorld::MeshRenderers().empty());
    EXPECT_TRUE(eng::RenderWorld::Cameras().empty());
}

// Appends each call to one string, so a single comparison checks both which calls came and their
// order. The string is not cleared between frames.
struct Recorder : eng::Renderer {
    std::string calls;
    const eng::Camera* seen = nullptr;
    void BeginFrame(int w, int h) override { calls += "begin(" + std::to_string(w) + "x" + std::to_string(h) + ")"; }
    void DrawScene(const eng::Camera* c) override {
        calls += " scene";
        seen = c;
    }
    void DrawUi() override { calls += " ui"; }
    void EndFrame() override { calls += " end"; }
};

TEST(RenderWorld, RenderFrameDrawsSceneThenUiThroughTheMainCamera) {
    eng::Engine engine;
    Recorder r;
    eng::RenderFrame(r, 10, 20);
    EXPECT_EQ(r.calls, "begin(10x20) scene ui end");
    // With no camera the scene is still drawn, and the renderer is handed null, so a DrawScene
    // must accept that.
    EXPECT_EQ(r.seen, nullptr);
    auto* cam = eng::GameObject::Create("cam")->AddComponent<eng::Camera>();
    eng::RenderFrame(r, 10, 20);
    EXPECT_EQ(r.seen, cam);
}

}  // namespace
