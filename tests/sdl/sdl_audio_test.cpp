/*
 * Plays one effect and one music clip through eng::Audio into a real SdlAudio backend, then
 * measures the sound that SDL wrote to a file. The table of cases runs the same steps twice, first
 * with sound on and then muted, each into its own file. The backend has to be detached from
 * eng::Audio before it is destroyed, and destroyed before Loudest reads the file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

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

namespace {

// The largest sample of the 16-bit sound SDL's disk driver wrote.
int Loudest(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int peak = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // The low byte comes first: 0x34, 0x12 gives 0x1234. Going through unsigned char stops a
        // byte of 0x80 or more from spreading its sign bit over the other half.
        const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i])) |
                                                 static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i + 1]) << 8));
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return peak;
}

// Through SDL2_mixer to SDL's "disk" audio driver, which writes what would
// be heard to a file: an effect and the music come out, and the settings mute them.
TEST(SdlAudioTest, EffectsAndMusicReachTheDeviceAndMutedSoundsDoNot) {
    const auto dir = std::filesystem::temp_directory_path() / ("ba-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    eng::Engine engine;
    eng::Resources::SetRoot(std::filesystem::path(BA_SOURCE_DIR) / "assets");
    struct Listen {
        bool muted;
        bool heard;
    } cases[] = {{false, true}, {true, false}};
    for (const Listen& k : cases) {
        const auto file = dir / (k.muted ? "muted.raw" : "heard.raw");
        // SDL picks its driver while audio is being opened, so both variables have to be set
        // before Open.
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
            // The sound is mixed on SDL's own audio thread, so the test waits in real time while
            // it is written.
            SDL_Delay(700);
            eng::Audio::StopMusic();
            eng::Audio::SetBackend(nullptr);
        }
        const int peak = Loudest(file);
        if (k.heard) EXPECT_GT(peak, 1000) << file;
        else EXPECT_EQ(peak, 0) << file;
    }
    // The switches belong to no object of this test and would stay muted after the last case.
    eng::Audio::SetSoundsOn(true);
    eng::Audio::SetMusicOn(true);
    ::unsetenv("SDL_AUDIODRIVER");
    std::filesystem::remove_all(dir);
}

}  // namespace
