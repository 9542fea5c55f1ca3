/*
 * Checks how artwork registration treats sprites that already exist, then samples pixels of the
 * drawn ones. The steps share one global set of sprites and textures, so their order matters: the
 * counts returned by registration depend on what earlier steps left there. The console sprites are
 * checked without any resource, while the later checks need the "ui" resource and end in an
 * optional image dump that asserts nothing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/render/texture.h"
#include "src/art/artwork.h"

namespace {

TEST(Artwork, DrawsEverySpriteOfTheUiTableOnceWithShapes) {
    eng::Engine engine;
    int made = ba::RegisterArtwork();
    EXPECT_GE(made, 3);
    EXPECT_EQ(ba::RegisterArtwork(), 0) << "drawn sprites keep their place";
    // A one-colour stand-in is repainted in place; a real picture is not.
    eng::Texture* swatch = eng::Texture::Create("swatch", 4, 4);
    const eng::Sprite* standIn = eng::Sprite::Create("console_log", swatch);
    eng::Texture* picture = eng::Texture::Create("picture", 4, 4);
    picture->SetPixel(1, 1, {1, 0, 0, 1});
    eng::Sprite::Create("console_error", picture);
    // Exactly one repaint is expected: the swatch has a single colour, while the one differing
    // pixel at (1, 1) makes the other texture count as a picture.
    EXPECT_EQ(ba::RegisterArtwork(), 1);
    // The same sprite object must survive with a new texture, so pointers taken before
    // registration see the drawn artwork.
    EXPECT_EQ(eng::Sprite::Find("console_log"), standIn);
    EXPECT_NE(standIn->texture, swatch);
    EXPECT_EQ(eng::Sprite::Find("console_error")->texture, picture);
    eng::Texture::ClearAll();
    ba::RegisterArtwork();
    for (const char* name : {"console_log", "console_warning", "console_error"}) {
        const eng::Sprite* s = eng::Sprite::Find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->texture->GetPixel(0, 0).a, 0.0f) << name << ": corners are transparent";
        EXPECT_EQ(s->texture->GetPixel(64, 64).a, 1.0f) << name;
    }
    if (!eng::Resources::Find("ui")) GTEST_SKIP() << "no ui resource";
    for (const char* name :
         {"badge_0", "badge_5", "input_2", "vs_1", "icon_3", "nuke_idle", "nuke_ready", "hand", "cheer_1"}) {
        const eng::Sprite* s = eng::Sprite::Find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->texture->width(), 128);
    }
    // The nuke's ready look differs from its idle one.
    EXPECT_NE(eng::Sprite::Find("nuke_idle")->texture->GetPixel(64, 2),
              eng::Sprite::Find("nuke_ready")->texture->GetPixel(64, 2));
    if (const char* dump = std::getenv("BA_ARTWORK_DUMP")) {
        // A contact sheet for looking at the artwork by eye (a binary PPM, on black).
        const char* names[] = {"badge_0", "badge_3",   "badge_5",    "input_1", "vs_2",    "icon_0",
                               "icon_4",  "nuke_idle", "nuke_ready", "hand",    "cheer_0", "console_error"};
        constexpr int kW = 128 * 4, kH = 128 * 3;
        std::vector<unsigned char> rgb(static_cast<std::size_t>(kW * kH * 3), 0);
        for (int i = 0; i < 12; ++i) {
            const eng::Texture* t = eng::Sprite::Find(names[i])->texture;
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x) {
                    // PPM rows run from the top down while texture rows count from the bottom,
                    // hence the flip: y = 0 reads row 127.
                    const eng::Color c = t->GetPixel(x, 127 - y);
                    // Four sprites per row, three bytes per pixel. Sprite 5 lands in row 1, column
                    // 1, so its first pixel is at (128 * 512 + 128) * 3 = 196992.
                    const int at = ((i / 4 * 128 + y) * kW + i % 4 * 128 + x) * 3;
                    unsigned char* px = &rgb[static_cast<std::size_t>(at)];
                    // Scaling by alpha blends the colour over black, as PPM has no alpha channel.
                    px[0] = static_cast<unsigned char>(c.r * c.a * 255);
                    px[1] = static_cast<unsigned char>(c.g * c.a * 255);
                    px[2] = static_cast<unsigned char>(c.b * c.a * 255);
                }
        }
        std::ofstream out(dump, std::ios::binary);
        out << "P6\n" << kW << " " << kH << "\n255\n";
        out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    }
}

}  // namespace
