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
        const auto v =
            static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i])) |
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
            if (!audio.Open(why)) GTEST_SKIP() << "no audio here: " << why;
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

namespace {

// The output limiter: peaks never pass the ceiling, quiet sound passes
// untouched, and the level comes back after a loud moment.
TEST(SdlAudioLimiter, HoldsPeaksUnderTheCeilingAndRecovers) {
    using Limiter = ba::sdl::SdlAudio::Limiter;
    constexpr int kRate = 44100;
    const int most = static_cast<int>(ba::sdl::SdlAudio::kCeiling * 32768.0f) + 1;
    struct Case {
        const char* what;
        std::int16_t level;
        bool changed;
    } cases[] = {{"full scale", 32767, true}, {"most negative", -32768, true}, {"quiet", 8000, false}};
    for (const Case& c : cases) {
        Limiter lim;
        lim.SetRate(kRate);
        std::vector<std::int16_t> frames(2 * kRate / 10);
        for (std::size_t i = 0; i < frames.size(); ++i)
            frames[i] = (i / 2) % 40 < 20 ? c.level : static_cast<std::int16_t>(-c.level / 2);
        const std::vector<std::int16_t> in = frames;
        lim.Process(frames.data(), static_cast<int>(frames.size()), 2);
        int peak = 0;
        for (std::int16_t v : frames) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_LE(peak, most) << c.what;
        EXPECT_EQ(frames != in, c.changed) << c.what;
    }
    // After a peak, half a second of quiet brings the level back to nearly full.
    Limiter lim;
    lim.SetRate(kRate);
    std::int16_t peak[2] = {32767, 32767};
    lim.Process(peak, 2, 2);
    EXPECT_LT(lim.gain, 0.9f);
    std::vector<std::int16_t> quiet(kRate, 100);
    lim.Process(quiet.data(), static_cast<int>(quiet.size()), 2);
    EXPECT_GT(lim.gain, 0.99f);
}

}  // namespace

namespace {

std::uintmax_t RecordedBytes(const std::filesystem::path& f) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(f, ec);
    return ec ? 0 : n;
}

// Held music (an ad over the game) is silent until it goes on again; a
// ducked one is quieter. Each stretch is measured on what the disk driver
// wrote after the change reached it.
TEST(SdlAudioTest, HeldMusicIsSilentAndDuckedMusicQuieter) {
    ba_test::ScratchFolder scratch("ba-audio-hold");  // removed however the test ends
    const auto file = scratch.path / "music.raw";
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", file.string().c_str(), 1);
    eng::Engine engine;
    eng::Resources::SetRoot(std::filesystem::path(BA_SOURCE_DIR) / "assets");
    std::vector<std::pair<std::uintmax_t, std::uintmax_t>> spans;  // bytes of each stretch
    {
        ba::sdl::SdlAudio audio;
        std::string why;
        if (!audio.Open(why)) GTEST_SKIP() << "no audio here: " << why;
        eng::Audio::SetBackend(&audio);
        eng::Audio::PlayMusic(eng::Audio::MusicClip("music_menu"));
        // A stretch: skip what was already mixed, then half a second of sound.
        auto stretch = [&] {
            const std::uintmax_t from = RecordedBytes(file) + 16384;
            while (RecordedBytes(file) < from + 44100 * 2) SDL_Delay(5);
            spans.emplace_back(from, RecordedBytes(file));
        };
        while (RecordedBytes(file) < 44100 * 4 / 2) SDL_Delay(5);  // past the music's fade-in
        stretch();
        audio.PauseMusic(true);
        stretch();
        audio.PauseMusic(false);
        audio.SetMusicGain(eng::Audio::kDuckedMusicGain);
        stretch();
        eng::Audio::StopMusic();
        eng::Audio::SetBackend(nullptr);
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto peak = [&](std::pair<std::uintmax_t, std::uintmax_t> span) {
        int most = 0;
        for (std::uintmax_t i = span.first & ~std::uintmax_t{1}; i + 1 < span.second && i + 1 < bytes.size(); i += 2) {
            const auto v =
                static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i])) |
                                          static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i + 1]) << 8));
            most = std::max(most, std::abs(static_cast<int>(v)));
        }
        return most;
    };
    ASSERT_EQ(spans.size(), 3u);
    const int playing = peak(spans[0]), held = peak(spans[1]), ducked = peak(spans[2]);
    EXPECT_GT(playing, 1000);
    EXPECT_EQ(held, 0) << "held music is silent";
    EXPECT_GT(ducked, 0);
    EXPECT_LT(ducked, playing * 6 / 10) << "ducked music is quieter";
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace

#if BA_HAVE_SDL_MIXER
#include <SDL2/SDL_mixer.h>

namespace {

// The music loops last a minute or more and vary: of their 8 s stretches no
// two are the same sound (the old loops were one 8 s stretch, repeated).
TEST(SdlAudioTest, MusicLoopsLastAMinuteAndVary) {
    ba_test::ScratchFolder scratch("ba-audio-loops");
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", (scratch.path / "unused.raw").string().c_str(), 1);
    {
        eng::Engine engine;
        ba::sdl::SdlAudio audio;  // opens the mixer the clips are decoded for
        std::string why;
        if (!audio.Open(why)) GTEST_SKIP() << "no audio here: " << why;
        int rate = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
        ASSERT_EQ(format, AUDIO_S16SYS);
        for (const char* name : {"music_menu", "music_match"}) {
            const auto file = std::filesystem::path(BA_SOURCE_DIR) / "assets" / "audio" / (std::string(name) + ".ogg");
            Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
            ASSERT_NE(chunk, nullptr) << file;
            const auto* s = reinterpret_cast<const std::int16_t*>(chunk->abuf);
            const std::size_t frames = chunk->alen / 2 / static_cast<std::size_t>(channels);
            EXPECT_GE(static_cast<double>(frames) / rate, 60.0) << name;
            // Two 8 s stretches are the same sound when their samples differ by
            // under a fifth of the sound's own level (a repeat differs by nothing).
            const std::size_t block = static_cast<std::size_t>(rate) * 8, n = frames / block;
            auto at = [&](std::size_t b, std::size_t f) {
                return static_cast<double>(s[(b * block + f) * static_cast<std::size_t>(channels)]);
            };
            int sameAsAnEarlier = 0;
            for (std::size_t i = 1; i < n; ++i)
                for (std::size_t j = 0; j < i; ++j) {
                    double diff = 0, level = 0;
                    for (std::size_t f = 0; f < block; ++f) {
                        diff += std::fabs(at(i, f) - at(j, f));
                        level += std::fabs(at(j, f));
                    }
                    if (diff < 0.2 * level) {
                        ++sameAsAnEarlier;
                        break;
                    }
                }
            EXPECT_EQ(sameAsAnEarlier, 0) << name << ": of " << n << " stretches of 8 s";
            Mix_FreeChunk(chunk);
        }
    }
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
#endif
