/*
 * Checks the rendering helpers of ba::MorloUtilities and the SimpleColorChanger component by
 * reading back what renderers, lines and animators hold afterwards. The colour and texture helpers
 * write into one shared property block and then apply it to a renderer, so the order of calls
 * decides which values each renderer sees. The other helpers average texture pixels, sample a
 * curve through child transforms, hand a pose to a ragdoll in a routine and subtract collider
 * centres. Bad arguments are expected to give a neutral result or no change, mostly with one
 * logged error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider_components.h"
#include "engine/physics/physics.h"
#include "src/tools/render_utilities.h"
#include "src/tools/simple_color_changer.h"
#include "tests/common/log_capture.h"

namespace {

namespace util = ba::MorloUtilities;

class RenderUtilitiesTest : public ::testing::Test {
protected:
    eng::MeshRenderer* MakeRenderer(const char* name) {
        return eng::GameObject::Create(name)->AddComponent<eng::MeshRenderer>();
    }
    eng::Engine engine;
};

TEST_F(RenderUtilitiesTest, SharedBlockAccumulatesEveryValueSetOnIt) {
    eng::MeshRenderer* a = MakeRenderer("a");
    eng::MeshRenderer* b = MakeRenderer("b");
    const eng::Texture* tex = eng::Texture::Create("stone", 2, 2);
    util::ChangeMaterialColor(a, eng::Color::Red(), "_Color");
    // The block still holds the red set for a, so b receives colour and texture together. Renderer
    // a keeps the state of the block at the time it was applied, without the texture.
    util::ChangeMaterialTexture(b, tex, "_MainTex");
    const int colorId = eng::Shader::PropertyToID("_Color");
    EXPECT_EQ(b->ResolveColor(colorId, eng::Color::Black()), eng::Color::Red()) << "b gets a's colour too";
    EXPECT_EQ(a->ResolveTexture(eng::Shader::PropertyToID("_MainTex")), nullptr) << "a was applied before the texture";
    EXPECT_EQ(&util::PropertyBlock(), &util::PropertyBlock());
    // The block is one object for all callers, so without clearing it the red _Color would travel
    // along with the next values.
    util::ClearMaterialPropertyBlock();
    EXPECT_TRUE(util::PropertyBlock().isEmpty());
    util::ChangeMaterialColorAndTexture(a, eng::Color::Blue(), tex, "_Tint", "_Detail");
    EXPECT_EQ(a->ResolveColor(eng::Shader::PropertyToID("_Tint"), {}), eng::Color::Blue());
    EXPECT_EQ(a->ResolveTexture(eng::Shader::PropertyToID("_Detail")), tex);
    ba_test::LogCapture errors;
    util::ChangeMaterialColor(nullptr, eng::Color::Green(), "_Color");
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST_F(RenderUtilitiesTest, AverageColourOfTextureAndSpriteIgnoresAlpha) {
    // Half of the eight pixels are red with alpha 0 and half blue with alpha 1. A plain mean gives
    // 4/8 for each channel, while weighting by alpha would give pure blue; the answer is opaque
    // regardless.
    eng::Texture* tex = eng::Texture::Create("quads", 4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, x < 2 ? eng::Color{1, 0, 0, 0} : eng::Color{0, 0, 1, 1});
    const eng::Color all = util::GetPredominantColor(tex);
    EXPECT_NEAR(all.r, 0.5f, 1e-6);
    EXPECT_NEAR(all.b, 0.5f, 1e-6);
    EXPECT_EQ(all.a, 1.0f);
    // The rectangle starts at column 2 and is two wide, so it covers blue pixels only.
    const eng::Sprite* right = eng::Sprite::Create("right", tex, eng::Rect{2, 0, 2, 2});
    const eng::Color c = util::GetPredominantColorFormSprite(right);
    EXPECT_NEAR(c.r, 0, 1e-6);
    EXPECT_NEAR(c.b, 1, 1e-6);
    // 2.5 rounds to 2 (half to even): the block is the left two columns.
    const eng::Sprite* half = eng::Sprite::Create("half", tex, eng::Rect{0, 0, 2.5f, 2});
    // Rounding the width up to 3 would take in a blue column and give a red of 4/6, about 0.67.
    EXPECT_NEAR(util::GetPredominantColorFormSprite(half).r, 1, 1e-6);
    ba_test::LogCapture errors;
    EXPECT_EQ(util::GetPredominantColor(nullptr), eng::Color::Black());
    EXPECT_EQ(util::GetPredominantColorFormSprite(nullptr), eng::Color::Black());
    EXPECT_EQ(errors.lines.size(), 2u);
}

TEST_F(RenderUtilitiesTest, CurveFollowsTheThreeChildren) {
    eng::GameObject* holder = eng::GameObject::Create("points");
    // Start, control and end point, in child order. At t = 0.5 the weights are 1/4, 1/2 and 1/4: x
    // = 0.5 + 0.5 = 1 and y = 2 / 2 = 1, the middle point checked below.
    const eng::Vec3 ps[] = {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
    for (const eng::Vec3& p : ps) {
        eng::GameObject* c = eng::GameObject::Create("p");
        c->transform().SetParent(&holder->transform());
        c->transform().SetPosition(p);
    }
    auto* line = eng::GameObject::Create("line")->AddComponent<ba::LineRenderer>();
    util::Curve(line, 4, &holder->transform());
    ASSERT_EQ(line->positionCount(), 5) << "t = 0, .25, .5, .75, 1 (exact in binary)";
    EXPECT_EQ(line->positions()[0], (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(line->positions()[2], (eng::Vec3{1, 1, 0}));
    EXPECT_EQ(line->positions()[4], (eng::Vec3{2, 0, 0}));

    ba_test::LogCapture errors;
    util::Curve(line, 0, &holder->transform());
    util::Curve(line, -3, &holder->transform());
    util::Curve(line, std::nanf(""), &holder->transform());
    // The line's own transform has no children, so the three points are missing. Like the counts
    // 0, -3 and NaN, this is refused with one error before the line is touched.
    util::Curve(line, 4, &line->transform());
    EXPECT_EQ(errors.lines.size(), 4u);
    EXPECT_EQ(line->positionCount(), 5) << "a refused call leaves the line alone";
    util::Curve(line, 1e9f, &holder->transform());
    EXPECT_EQ(line->positionCount(), util::kMaxCurvePoints) << "a huge count stops instead of hanging";
}

TEST_F(RenderUtilitiesTest, SimpleColorChangerCarriesValuesToLaterRenderers) {
    eng::MeshRenderer* r0 = MakeRenderer("r0");
    eng::MeshRenderer* r1 = MakeRenderer("r1");
    eng::GameObject* go = eng::GameObject::Create("changer");
    auto* changer = go->AddComponent<SimpleColorChanger>();
    // Two colour cases in one list: r1 has no colour of its own and keeps the red set for r0, and
    // the null entry at the end must be passed over.
    changer->rend = {r0, r1, nullptr};
    changer->color = {eng::Color::Red()};
    changer->metallic = {0.2f, 0.7f};
    // The arrays have to be filled before this step, because starting the component is what
    // applies them.
    engine.Step();  // starts the component
    ASSERT_TRUE(changer->hasPropertyBlock());
    const int colorId = eng::Shader::PropertyToID("_Color");
    const int metallicId = eng::Shader::PropertyToID("_Metallic");
    EXPECT_EQ(r1->ResolveColor(colorId, {}), eng::Color::Red()) << "the shorter colour array carries over";
    // The fallback of -1 differs from both metallic values, so a renderer that never received the
    // block would show up.
    EXPECT_FLOAT_EQ(r0->ResolveFloat(metallicId, -1), 0.2f);
    EXPECT_FLOAT_EQ(r1->ResolveFloat(metallicId, -1), 0.7f);
}

TEST_F(RenderUtilitiesTest, RagdollTakesOverThePoseForOneFrame) {
    auto controller = std::make_shared<eng::AnimatorController>();
    controller->AddState("Idle").AddState("Run", 2.0f);
    eng::GameObject* body = eng::GameObject::Create("body");
    auto* source = body->AddComponent<eng::Animator>();
    source->SetController(controller);
    source->Play("Run");
    source->Step(0.52f);  // 15.6 frames at 30 per second
    eng::GameObject* ragdoll = eng::GameObject::Create("ragdoll");
    auto* ragAnim = ragdoll->AddComponent<eng::Animator>();
    ragAnim->SetController(controller);
    // Both the animator and its object start switched off, so the checks below prove that the
    // routine turned them on.
    ragAnim->SetEnabled(false);
    ragdoll->SetActive(false);
    // A third object runs the routine, since the routine switches body off and the ragdoll itself
    // starts inactive.
    eng::GameObject* runner = eng::GameObject::Create("runner");
    auto* host = runner->AddComponent<ba::LineRenderer>();  // any component can run the routine
    // The routine runs up to its first wait inside this call, so the checks that follow need no
    // engine step.
    host->StartRoutine(util::Ragdoll(ragdoll, ragAnim, source, body));
    EXPECT_TRUE(ragdoll->activeSelf());
    EXPECT_FALSE(body->activeSelf());
    EXPECT_TRUE(ragAnim->enabled());
    EXPECT_EQ(ragAnim->currentState(), "Run");
    // 15.6 frames are cut to 15, and 15 / 30 gives 0.5 seconds.
    EXPECT_NEAR(ragAnim->stateTime(), 0.5f, 1e-4f) << "the source's time in its state, down to a whole frame";
    engine.Step();
    engine.Step();
    EXPECT_FALSE(ragAnim->enabled());
}

TEST_F(RenderUtilitiesTest, CollisionAngleIsTheDifferenceOfCentres) {
    eng::GameObject* a = eng::GameObject::Create("a");
    eng::GameObject* b = eng::GameObject::Create("b");
    a->transform().SetPosition({3, 1, 0});
    b->transform().SetPosition({1, 1, 2});
    // Held as eng::Ref, the colliders read as gone once their object is destroyed, which the last
    // check relies on.
    eng::Ref<eng::ColliderComponent> ca = a->AddComponent<eng::BoxCollider>();
    eng::Ref<eng::ColliderComponent> cb = b->AddComponent<eng::SphereCollider>();
    // First minus second: (3 - 1, 1 - 1, 0 - 2). Swapping the arguments flips the signs.
    EXPECT_EQ(util::GetCollisionAngle(ca, cb), (eng::Vec3{2, 0, -2}));
    EXPECT_EQ(util::GetCollisionAngle(ca, nullptr), eng::Vec3{});
    eng::Object::Destroy(b);
    EXPECT_EQ(util::GetCollisionAngle(ca, cb), eng::Vec3{});
}

}  // namespace
