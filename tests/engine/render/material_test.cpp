/*
 * Checks shader property ids, materials, the per-renderer overrides laid over them, mesh kind
 * names, textures and sprites. A colour or float asked of a MeshRenderer comes from its property
 * block if that sets it, else from the shared material, else from the fallback the caller passes.
 * The renderer tests tell these three sources apart by giving each a different value. Materials
 * and textures are found by name and belong to a running engine, so a test that makes them
 * declares its engine first.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

namespace {

using eng::Color;

// One name maps to one id however often it is asked for, which lets callers look an id up once and
// keep it. An id that was not handed out, such as -3, gives an empty name.
TEST(Shader, PropertyIdsAreStablePerName) {
    int a = eng::Shader::PropertyToID("_Color");
    EXPECT_EQ(eng::Shader::PropertyToID("_Color"), a);
    EXPECT_NE(eng::Shader::PropertyToID("_EmissionColor"), a);
    EXPECT_EQ(eng::Shader::PropertyName(a), "_Color");
    EXPECT_EQ(eng::Shader::PropertyName(-3), "");
}

TEST(Material, HoldsNamedPropertiesOfEachKind) {
    eng::Engine engine;  // materials and textures live in an engine
    eng::Material* m = eng::Material::Create("Unit");
    auto* tex = eng::Texture::Create("white", 2, 2);
    m->SetColor("_Color", {1, 0, 0, 1});
    m->SetFloat("_FlashAmount", 0.5f);
    m->SetTexture("_MainTex", tex);
    EXPECT_EQ(m->GetColor("_Color"), (Color{1, 0, 0, 1}));
    // color() is a shorthand that reads the same "_Color" entry.
    EXPECT_EQ(m->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(m->GetFloat("_FlashAmount"), 0.5f);
    EXPECT_EQ(m->GetTexture("_MainTex"), tex);
    m->SetFloat("_FlashAmount", 1);  // overwrite, not a second entry
    EXPECT_EQ(m->properties().size(), 3);
    EXPECT_EQ(m->GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(m->GetFloat("_Color"), 0.0f) << "a colour read as a real is absent";
    eng::Object::Destroy(m);
}

// Writing 0.6 to the copy must leave the original at 0. The copy is registered under its own name
// with " (Instance)" added, so Find tells the two apart. Destroy takes effect at once: the Ref
// reads empty and the name is gone with no engine step between.
TEST(Material, InstancesAreIndependentCopiesAndDestroyEmptiesRefs) {
    eng::Engine engine;  // materials and textures live in an engine
    eng::Material* shared = eng::Material::Create("Unit");
    shared->SetFloat("_Fresnel", 0);
    eng::Material* buffed = eng::Material::Instantiate(*shared);
    buffed->SetFloat("_Fresnel", 0.6f);
    EXPECT_EQ(buffed->name(), "Unit (Instance)");
    EXPECT_EQ(shared->GetFloat("_Fresnel"), 0.0f);
    EXPECT_EQ(buffed->GetFloat("_Fresnel"), 0.6f);
    EXPECT_EQ(eng::Material::Find("Unit (Instance)"), buffed);
    eng::Ref<eng::Material> ref = buffed;
    eng::Object::Destroy(buffed);
    EXPECT_FALSE(ref);
    EXPECT_EQ(eng::Material::Find("Unit (Instance)"), nullptr);
    eng::Object::Destroy(shared);
}

class MeshRendererTest : public ::testing::Test {
protected:
    // Members are built in this order: the engine has to exist before the material and the
    // renderer are created in it, and it is destroyed after them.
    eng::Engine engine;
    eng::Material* mat = eng::Material::Create("Base");
    eng::MeshRenderer* r = eng::GameObject::Create("base")->AddComponent<eng::MeshRenderer>();
    int color = eng::Shader::PropertyToID("_Color");
    int flash = eng::Shader::PropertyToID("_FlashAmount");
    void SetUp() override {
        mat->SetColor(color, {0, 0, 1, 1});
        r->SetSharedMaterial(mat);
    }
    // Runs while the engine member is still alive, which destroying the material needs.
    void TearDown() override { eng::Object::Destroy(mat); }
};

TEST_F(MeshRendererTest, BlockOverridesTheMaterialWithoutChangingIt) {
    EXPECT_EQ(r->ResolveColor(color, Color::White()), (Color{0, 0, 1, 1}));
    // The material has no "_FlashAmount", so the caller's -1 comes back.
    EXPECT_EQ(r->ResolveFloat(flash, -1), -1.0f);
    eng::MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 1, 0, 1});
    block.SetFloat("_FlashAmount", 1);
    r->SetPropertyBlock(block);
    block.SetFloat("_FlashAmount", 0.25f);  // copied: a later change needs another Set
    EXPECT_EQ(r->ResolveColor(color, Color::White()), (Color{1, 1, 0, 1}));
    EXPECT_EQ(r->ResolveFloat(flash, 0), 1.0f);
    EXPECT_EQ(mat->GetColor("_Color"), (Color{0, 0, 1, 1}));
    eng::MaterialPropertyBlock back;
    r->GetPropertyBlock(back);
    EXPECT_EQ(back.GetFloat("_FlashAmount"), 1.0f);
    // Setting an empty block is how an override is removed; the colour then falls back to the
    // material's blue.
    r->SetPropertyBlock(eng::MaterialPropertyBlock{});
    EXPECT_FALSE(r->HasPropertyBlock());
    EXPECT_EQ(r->ResolveColor(color, Color::White()), (Color{0, 0, 1, 1}));
}

TEST_F(MeshRendererTest, DestroyedMaterialReadsAsNone) {
    eng::Material* hit = eng::Material::Instantiate(*mat);
    r->SetSharedMaterial(hit);
    eng::Object::Destroy(hit);
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    // The fallback red shows that the renderer does not return to the blue material it held
    // before.
    EXPECT_EQ(r->ResolveColor(color, Color::Red()), Color::Red());
}

TEST_F(MeshRendererTest, VisibleFollowsEnabledAndActive) {
    EXPECT_TRUE(r->isVisible());
    r->gameObject().SetActive(false);
    EXPECT_FALSE(r->isVisible());
    // Made active again first, so the next false can come only from the disabled component.
    r->gameObject().SetActive(true);
    r->SetEnabled(false);
    EXPECT_FALSE(r->isVisible());
}

TEST(MeshKind, NamesRoundTrip) {
    // Walks the values from 0 up to Named, so a kind placed after Named would not be covered.
    for (int i = 0; i <= static_cast<int>(eng::MeshKind::Named); ++i) {
        eng::MeshKind k{}, back{};
        k = static_cast<eng::MeshKind>(i);
        ASSERT_TRUE(eng::ParseMeshKind(eng::MeshKindName(k), &back));
        EXPECT_EQ(back, k);
    }
    eng::MeshKind k{};
    EXPECT_FALSE(eng::ParseMeshKind("teapot", &k));
}

TEST(Texture, PixelsReadBackAndOutOfRangeIsSafe) {
    eng::Engine engine;  // materials and textures live in an engine
    // Three wide and two high: x runs 0 to 2 and y 0 to 1, so (2, 1) is the last pixel and (3, 0)
    // is just outside. New pixels start white; reads outside give clear.
    eng::Texture* t = eng::Texture::Create("t", 3, 2);
    t->SetPixel(2, 1, {1, 0, 0, 1});
    EXPECT_EQ(t->GetPixel(2, 1), (Color{1, 0, 0, 1}));
    EXPECT_EQ(t->GetPixel(0, 0), Color::White());
    EXPECT_EQ(t->GetPixel(3, 0), Color::Clear());
    t->SetPixel(-1, 9, Color::Black());  // ignored
    EXPECT_EQ(eng::Texture::Create("t", 1, 1), t) << "same name replaces in place";
    EXPECT_EQ(t->width(), 1);
    // A width of 0 is raised to 1.
    EXPECT_EQ(eng::Texture::Create("bad", 0, 5)->width(), 1);
    const eng::Sprite* s = eng::Sprite::Create("icon", t, {0, 0, 1, 1}, {0.25f, 0, 0, 0});
    EXPECT_EQ(eng::Sprite::Find("icon"), s);
    EXPECT_FALSE(s->border.empty());
    // Leaving out the rect and border resets both to their defaults, so the 0.25 border set above
    // is gone and earlier pointers to the sprite see the change.
    EXPECT_EQ(eng::Sprite::Create("icon", t), s) << "same name updates in place";
    EXPECT_EQ(s->rect.width, 1.0f);
    EXPECT_TRUE(s->border.empty()) << "and a plain sprite has no border";
    eng::Texture::ClearAll();
    EXPECT_EQ(eng::Texture::Find("t"), nullptr);
}

}  // namespace
