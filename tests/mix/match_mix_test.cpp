// The sound of a whole match as a player hears it: the real game with the
// bot playing, mixed by SDL2_mixer into SDL's "disk" audio driver, and the
// recording read sample by sample.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "platform/boot/game_session.h"
#include "platform/boot/screen_probe.h"
#include "platform/headless/bot_player.h"
#include "platform/sdl/sdl_audio.h"
#include "src/match/level_manager.h"
#include "tests/common/scratch_folders.h"

namespace ba::test {
namespace {

constexpr int kRate = 44100, kChannels = 2, kFrameBytes = 2 * kChannels;
constexpr double kStep = 1.0 / 30.0;  // the game's fixed step
constexpr double kMatchSeconds = 90;

std::vector<std::int16_t> ReadSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] =
            static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[2 * i])) |
                                      static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

// RMS level in dB of full scale of the frames [first, first + count).
double LevelDb(const std::vector<std::int16_t>& s, std::size_t first, std::size_t count) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t f = first; f < first + count && (f + 1) * kChannels <= s.size(); ++f)
        for (int c = 0; c < kChannels; ++c, ++n) {
            const double v = s[f * kChannels + static_cast<std::size_t>(c)] / 32768.0;
            sum += v * v;
        }
    return n ? 10.0 * std::log10(std::max(sum / static_cast<double>(n), 1e-12)) : -120.0;
}

std::uintmax_t SizeOf(const std::filesystem::path& f) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(f, ec);
    return ec ? 0 : n;
}

// 90 s of a match with nukes on both sides: not one sample at full scale,
// and a nuke's blast at most 4 dB louder than the battle's median level
// (400 ms windows). It used to clip 64 to 770 samples per blast, 10 dB over.
TEST(MatchMix, NinetySecondsOfAMatchWithNukesNeverClipAndTheBlastSitsInTheMix) {
    ba_test::ScratchFolder folder("ba-mix");
    const auto recording = folder.path / "match.raw";
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", recording.string().c_str(), 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "4", 1);  // the driver runs ahead of real time; the game follows it
    std::vector<std::uintmax_t> nukesAt;       // recording's size in bytes when a blast was played
    std::uintmax_t matchFrom = 0, matchTo = 0;
    {
        GameSession session({.seed = 11,
                             .scratchPrefix = "ba-mix-data",
                             .assetsDir = std::filesystem::path(BA_SOURCE_DIR) / "assets",
                             .width = 360,
                             .height = 640});
        ASSERT_TRUE(session.ok()) << session.error();
        eng::Engine& engine = session.engine();
        sdl::SdlAudio audio;  // the file is complete once it closes
        std::string why;
        if (!audio.Open(why)) GTEST_SKIP() << "no audio here: " << why;
        {
            ASSERT_TRUE(session.Start({.rank = 3, .headless = true})) << session.error();
            eng::Audio::SetBackend(&audio);
            BotPlayer bot(session.input(), PlayerPolicy::Bot);
            const eng::SoundId blast = eng::Audio::Clip("nuke_blast");
            long frame = 0;
            long matchFrames = 0;
            // One game step per step of recorded sound: the game waits for the mixer.
            auto step = [&] {
                const auto due =
                    static_cast<std::uintmax_t>(static_cast<double>(frame + 1) * kStep * kRate) * kFrameBytes;
                while (SizeOf(recording) < due) SDL_Delay(1);
                const int before = eng::Audio::playCount(blast);
                bot.BeforeFrame();
                engine.Step();
                ++frame;
                if (eng::Audio::playCount(blast) > before) nukesAt.push_back(SizeOf(recording));
            };
            while (!MatchRunning() && frame < 30 * 60) step();
            ASSERT_TRUE(MatchRunning());
            matchFrom = SizeOf(recording);
            while (MatchRunning() && matchFrames < static_cast<long>(kMatchSeconds / kStep)) {
                step();
                ++matchFrames;
            }
            matchTo = SizeOf(recording);
            eng::Audio::SetBackend(nullptr);
        }
    }
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIODELAY");

    const std::vector<std::int16_t> s = ReadSamples(recording);
    ASSERT_GT(s.size(), static_cast<std::size_t>(kRate * kChannels * 60)) << "a minute of match or more was recorded";
    long fullScale = 0;
    for (std::int16_t v : s) fullScale += v >= 32767 || v <= -32767;
    EXPECT_EQ(fullScale, 0) << "samples at full scale";

    ASSERT_GE(nukesAt.size(), 2u) << "both sides fired";
    const std::size_t window = kRate * 4 / 10, hop = kRate / 10;
    std::vector<double> battle;
    for (std::size_t f = matchFrom / kFrameBytes; f + window <= matchTo / kFrameBytes; f += hop)
        battle.push_back(LevelDb(s, f, window));
    std::sort(battle.begin(), battle.end());
    const double median = battle[battle.size() / 2];
    for (std::uintmax_t at : nukesAt) {
        const std::size_t first = at / kFrameBytes;
        double loudest = -120;
        for (std::size_t f = first; f < first + 2 * kRate; f += hop) loudest = std::max(loudest, LevelDb(s, f, window));
        EXPECT_LE(loudest - median, 4.0) << "a blast at " << static_cast<double>(first) / kRate << " s: " << loudest
                                         << " dBFS against the battle's median " << median << " dBFS";
        EXPECT_GE(loudest - median, 0.0) << "a blast is heard over the battle";
    }
}

}  // namespace
}  // namespace ba::test
