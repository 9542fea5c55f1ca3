#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "platform/sdl/sdl_audio.h"
#include "tests/common/scratch_folders.h"

namespace {

// The largest sample of the 16-bit sound SDL's disk driver wrote.
int Loudest(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int peak = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i])) |
                                                 static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i + 1]) << 8));
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return peak;
}

// Waits until the disk driver has written `bytes` of sound (it writes as the
// device plays, in real time); false after a minute without them.
bool WaitForSound(const std::filesystem::path& file, std::uintmax_t bytes) {
    const Uint64 deadline = SDL_GetTicks64() + 60000;
    std::error_code ec;
    while (std::filesystem::file_size(file, ec) < bytes || ec) {
        if (SDL_GetTicks64() > deadline) return false;
        SDL_Delay(10);  // a poll of the file, not a wait for a time
    }
    return true;
}

// Through SDL2_mixer to SDL's "disk" audio driver, which writes what would
// be heard to a file: an effect and the music come out, and the settings mute them.
TEST(SdlAudioTest, EffectsAndMusicReachTheDeviceAndMutedSoundsDoNot) {
    const ba_test::ScratchFolder scratch("ba-audio");
    const auto& dir = scratch.path;
    eng::Engine engine;
    eng::Resources::SetRoot(std::filesystem::path(BA_SOURCE_DIR) / "assets");
    struct Listen {
        bool muted;
        bool heard;
    } cases[] = {{false, true}, {true, false}};
    for (const Listen& k : cases) {
        const auto file = dir / (k.muted ? "muted.raw" : "heard.raw");
        SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", file.string().c_str(), 1);
        {
            ba::sdl::SdlAudio audio;  // the file is complete once it closes
            std::string why;
            if (!audio.Open(&why)) GTEST_SKIP() << "no audio here: " << why;
            eng::Audio::SetSoundsOn(!k.muted);
            eng::Audio::SetMusicOn(!k.muted);
            eng::Audio::SetBackend(&audio);
            eng::Audio::Play(eng::Audio::Clip("base_hit"));
            eng::Audio::PlayMusic(eng::Audio::MusicClip("music_match"));
            // Half a second of 44.1 kHz 16-bit stereo: the effect and the music's start.
            EXPECT_TRUE(WaitForSound(file, 44100 * 2 * 2 / 2)) << "the device wrote too little sound to " << file;
            eng::Audio::StopMusic();
            eng::Audio::SetBackend(nullptr);
        }
        const int peak = Loudest(file);
        if (k.heard) EXPECT_GT(peak, 1000) << file;
        else EXPECT_EQ(peak, 0) << file;
    }
    eng::Audio::SetSoundsOn(true);
    eng::Audio::SetMusicOn(true);
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
