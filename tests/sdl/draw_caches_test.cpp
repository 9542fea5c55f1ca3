#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/texture.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/texture_cache.h"

namespace {

// The caches between the engine's pictures and one SDL software renderer.
class DrawCachesTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    eng::Engine engine_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(DrawCachesTest, TextsAreKeptPerTextSizeAndStyleGrowPastTheSlotsAndGoWhenUnused) {
    ba::sdl::Fonts fonts;
    if (!fonts.ok()) GTEST_SKIP() << "no font on this machine";
    {
        ba::sdl::TextCache texts(renderer_, fonts);
        const ba::sdl::TextTexture nuke = texts.Get("NUKE", 40, true, false);
        ASSERT_NE(nuke.texture, nullptr);
        EXPECT_EQ(texts.Get("NUKE", 40, true, false).texture, nuke.texture) << "the same text again";
        EXPECT_NE(texts.Get("NUKE", 41, true, false).texture, nuke.texture) << "another size";
        EXPECT_NE(texts.Get("NUKE", 40, false, false).texture, nuke.texture) << "regular, not bold";
        EXPECT_NE(texts.Get("NUKE", 40, true, true).texture, nuke.texture) << "italic";
        EXPECT_EQ(texts.Get("", 40, true, false).texture, nullptr) << "nothing to draw";
        const std::string longRow(200, 'x');  // past the storage a slot reserves
        const ba::sdl::TextTexture row = texts.Get(longRow, 20, false, false);
        EXPECT_NE(row.texture, nullptr);
        EXPECT_GT(row.w, texts.Get("x", 20, false, false).w * 100);
        EXPECT_EQ(texts.size(), 6u);

        // More live texts than the slots made at the start: every one keeps its own.
        for (int i = 0; i < 600; ++i) texts.Get("unit " + std::to_string(i), 12, false, false);
        EXPECT_EQ(texts.size(), 606u);
        EXPECT_NE(texts.Get("unit 7", 12, false, false).texture, texts.Get("unit 8", 12, false, false).texture);

        // Used every frame: kept; unused for longer than the given frames: freed.
        for (int frame = 0; frame < 150; ++frame) {
            texts.Get("NUKE", 40, true, false);
            texts.EndFrame(120);
        }
        EXPECT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts.Get("NUKE", 40, true, false).texture, nuke.texture) << "kept all along";
        const ba::sdl::TextTexture again = texts.Get("unit 7", 12, false, false);
        EXPECT_NE(again.texture, nullptr) << "a freed text is drawn afresh";
        EXPECT_EQ(texts.size(), 2u);
    }
}

TEST_F(DrawCachesTest, TexturesAreUploadedBeforeTheyAreFirstDrawnAndAgainWhenChanged) {
    ba::sdl::TextureCache cache(renderer_);
    eng::Texture* early = eng::Texture::Create("early", 4, 2);
    cache.UploadNew();
    eng::Texture* late = eng::Texture::Create("late", 2, 2);  // made in the middle of a match
    late->SetPixel(0, 1, eng::Color{1, 0, 0, 1});             // the top-left pixel
    cache.UploadNew();
    SDL_Texture* uploaded = cache.Get(late);
    ASSERT_NE(uploaded, nullptr);
    EXPECT_NE(cache.Get(early), nullptr);

    // SDL's row 0 is the top: the engine's top row lands there.
    SDL_RenderCopy(renderer_, uploaded, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    Uint8 r, g, b, a;
    Uint32 px = 0;
    std::memcpy(&px, surface_->pixels, 4);
    SDL_GetRGBA(px, surface_->format, &r, &g, &b, &a);
    EXPECT_GT(r, 200);
    EXPECT_LT(g, 60);

    late->SetPixel(0, 1, eng::Color{0, 1, 0, 1});
    late->MarkChanged();
    EXPECT_EQ(cache.Get(late), uploaded) << "same size: the same SDL texture, new pixels";
    eng::Texture::Create("late", 3, 3);  // replaced in place at another size
    EXPECT_NE(cache.Get(late), nullptr);

    eng::Texture::ClearAll();
    eng::Texture::Create("after a clear", 1, 1);
    cache.UploadNew();  // a store emptied and filled again is walked from its start
    EXPECT_NE(cache.Get(&eng::Texture::At(0)), nullptr);
}

}  // namespace
