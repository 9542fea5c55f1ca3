/*
 * Drives the engine's static audio calls against a fake mixer and checks which requests reach it.
 * The fixture installs a recording backend before each test, so the tests compare lists of ids,
 * holds and gains instead of listening. Settings and music are set through static calls, so SetUp
 * first puts them into a known state. Whether a request gets through can also depend on the frame,
 * which is why some tests call engine.Step() between requests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"

namespace {

// What a platform's mixer is asked to do.
class RecordingBackend final : public eng::AudioBackend {
public:
    std::vector<std::string> loaded;
    std::vector<eng::SoundId> effects;
    std::vector<eng::SoundId> musicStarts;
    int musicStops = 0;
    // Keeps the file name alone, so an expectation such as "shot.ogg" holds wherever the assets
    // root lies. Returning true reports the file as loaded.
    bool Load(eng::SoundId, const std::string& file, bool) override {
        loaded.push_back(std::filesystem::path(file).filename().string());
        return true;
    }
    void PlayEffect(eng::SoundId id, float) override { effects.push_back(id); }
    void PlayMusic(eng::SoundId id) override { musicStarts.push_back(id); }
    void StopMusic() override { ++musicStops; }
    // One entry per call, not the latest state, so a request sent twice shows up as an extra
    // element.
    std::vector<bool> holds;
    std::vector<float> gains;
    void PauseMusic(bool paused) override { holds.push_back(paused); }
    void SetMusicGain(float gain) override { gains.push_back(gain); }
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Resources::SetRoot(std::filesystem::path(BA_SOURCE_DIR) / "assets");
        eng::Audio::SetSoundsOn(true);
        eng::Audio::SetMusicOn(true);
        // The music stops before the new backend goes in, so this clean-up adds nothing to
        // musicStops and a test can count from zero.
        eng::Audio::StopMusic();
        eng::Audio::SetBackend(&backend);
    }
    void TearDown() override {
        eng::Audio::StopMusic();
        eng::Audio::SetBackend(nullptr);
    }
    eng::Engine engine{eng::EngineConfig{.fixedDeltaTime = 0.1f}};
    RecordingBackend backend;
};

TEST_F(AudioTest, AClipIsRegisteredOnceAndLoadedFromTheAudioFolder) {
    const eng::SoundId shot = eng::Audio::Clip("shot");
    EXPECT_EQ(eng::Audio::Clip("shot"), shot);
    EXPECT_NE(eng::Audio::Clip("hit"), shot);
    EXPECT_EQ(eng::Audio::ClipName(shot), "shot");
    // Registered before this backend came: loaded when it is installed.
    RecordingBackend later;
    eng::Audio::SetBackend(&later);
    EXPECT_NE(std::find(later.loaded.begin(), later.loaded.end(), "shot.ogg"), later.loaded.end());
}

TEST_F(AudioTest, EffectsObeyTheSoundSettingAndAVolleyIsOneSound) {
    const eng::SoundId hit = eng::Audio::Clip("hit");
    eng::Audio::Play(hit);
    eng::Audio::Play(hit);  // the same frame: one sound
    EXPECT_EQ(backend.effects.size(), 1u);
    // A new frame lets the same id sound again: the count goes from 1 to 2.
    engine.Step();
    eng::Audio::Play(hit);
    EXPECT_EQ(backend.effects.size(), 2u);
    eng::Audio::SetSoundsOn(false);
    // Without this step the same-frame rule alone could explain the silence; after it, the sound
    // setting must be the cause.
    engine.Step();
    eng::Audio::Play(hit);
    EXPECT_EQ(backend.effects.size(), 2u);
    eng::Audio::Play(eng::kNoSound);
    eng::Audio::Play(12345);  // unknown ids are ignored
    EXPECT_EQ(backend.effects.size(), 2u);
}

TEST_F(AudioTest, MusicLoopsSwitchAndTheMusicSettingStopsAndResumesTheLoop) {
    const eng::SoundId menu = eng::Audio::MusicClip("music_menu"), match = eng::Audio::MusicClip("music_match");
    eng::Audio::PlayMusic(menu);
    eng::Audio::PlayMusic(menu);  // already playing: not restarted
    ASSERT_EQ(backend.musicStarts, (std::vector<eng::SoundId>{menu}));
    eng::Audio::SetMusicOn(false);
    EXPECT_EQ(backend.musicStops, 1);
    eng::Audio::PlayMusic(match);  // remembered while the music is off
    EXPECT_EQ(backend.musicStarts.size(), 1u);
    EXPECT_EQ(eng::Audio::currentMusic(), match);
    // The loop that starts is the one asked for while the music was off, not the one that was
    // stopped, so match follows menu in the list.
    eng::Audio::SetMusicOn(true);
    EXPECT_EQ(backend.musicStarts, (std::vector<eng::SoundId>{menu, match}));
}

TEST_F(AudioTest, AMissingFileOrNoBackendIsSilentAndNoCrash) {
    const eng::SoundId none = eng::Audio::Clip("no_such_sound");
    // The clip has an id but no file, so the backend is not asked to load it, and playing the id
    // below leaves effects empty.
    EXPECT_EQ(std::find(backend.loaded.begin(), backend.loaded.end(), "no_such_sound.ogg"), backend.loaded.end());
    eng::Audio::Play(none);
    EXPECT_TRUE(backend.effects.empty());
    eng::Audio::SetBackend(nullptr);
    const eng::SoundId tap = eng::Audio::Clip("tap");
    eng::Audio::Play(tap);
    EXPECT_EQ(eng::Audio::playCount(tap), 1);  // counted, not heard
    eng::Audio::PlayMusic(eng::Audio::MusicClip("music_menu"));
}

// A full-screen ad holds the music where it is; a pause menu turns it down;
// the mixer hears of each change once, also while the engine is covered.
TEST_F(AudioTest, TheMusicHoldsUnderACoverAndDucksUnderAPause) {
    eng::Audio::PlayMusic(eng::Audio::MusicClip("music_menu"));
    engine.Step();
    EXPECT_TRUE(backend.holds.empty());
    EXPECT_TRUE(backend.gains.empty());
    // Each row holds the state to set and the whole history expected after it, so the rows build
    // on one another and must run in order. Row three pauses: gains gets its first entry while
    // holds stays {true, false}. Row four resumes and adds 1.0f.
    struct Case {
        bool covered, paused;
        std::vector<bool> holds;
        std::vector<float> gains;
    } cases[] = {
        {true, false, {true}, {}},
        {false, false, {true, false}, {}},
        {false, true, {true, false}, {eng::Audio::kDuckedMusicGain}},
        {false, false, {true, false}, {eng::Audio::kDuckedMusicGain, 1.0f}},
    };
    for (const Case& c : cases) {
        eng::Application::SetCovered(c.covered);
        eng::Time::SetPaused(c.paused);
        engine.Step();
        // The second step repeats an unchanged state and must add no entry, which shows that a
        // change is sent once and not per frame.
        engine.Step();
        EXPECT_EQ(backend.holds, c.holds) << "covered " << c.covered << ", paused " << c.paused;
        EXPECT_EQ(backend.gains, c.gains) << "covered " << c.covered << ", paused " << c.paused;
    }
}

}  // namespace
