/*
 * Keeps a table of named clips per engine and passes play requests on to the installed backend. A
 * clip's id is its index in that table, so a clip is registered first and its id serves the later
 * calls. Requests are filtered here by the player's settings, the repeat limit and whether the
 * clip loaded. The chosen music is stored apart from whether it is playing, which lets it resume
 * when music is switched on again or the backend is replaced.
 */
#include "engine/audio/audio.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace eng {
namespace {

struct ClipEntry {
    std::string name;
    bool music = false;
    bool missing = false;  // no such file: never handed to a backend
    bool loaded = false;   // the backend took it
    // Far enough in the past that a clip's first play passes the repeat check.
    double lastPlayed = -1e9;
    int plays = 0;
};

struct AudioState {
    std::vector<ClipEntry> clips;
    AudioBackend* backend = nullptr;
    bool soundsOn = true;
    bool musicOn = true;
    SoundId music = kNoSound;
    bool musicPlaying = false;
    // What the backend was last told of the music's hold and level.
    bool musicHeld = false;
    float musicGain = 1.0f;
    bool followHooked = false;
};

// Each engine has its own clips, settings and backend (Engine::Subsystem).
AudioState& S() { return Engine::Current().Subsystem<AudioState>(); }

const ClipEntry* Entry(SoundId id) {
    const auto& clips = S().clips;
    return id >= 0 && id < static_cast<SoundId>(clips.size()) ? &clips[static_cast<std::size_t>(id)] : nullptr;
}

void LoadInto(AudioBackend& backend, SoundId id, ClipEntry& c) {
    if (c.missing) return;
    auto file = Resources::Find("audio/" + c.name + ".ogg");
    if (!file) {
        // Kept across backends: later calls return at the top, so the file is looked for and
        // reported once. A clip whose Load failed is tried again with the next backend.
        c.missing = true;
        Log::Error("Audio: no sound file audio/" + c.name + ".ogg under " + Resources::Root().string());
        return;
    }
    c.loaded = backend.Load(id, file->string(), c.music);
    if (!c.loaded) Log::Error("Audio: cannot play " + file->string());
}

SoundId Register(std::string_view name, bool music) {
    AudioState& s = S();
    // A known name returns its existing id, and the music flag of its first registration stands.
    for (std::size_t i = 0; i < s.clips.size(); ++i)
        if (s.clips[i].name == name) return static_cast<SoundId>(i);
    s.clips.push_back({std::string(name), music});
    const auto id = static_cast<SoundId>(s.clips.size() - 1);
    if (s.backend) LoadInto(*s.backend, id, s.clips.back());
    return id;
}

double Now() { return Time::realtimeSinceStartup(); }

void StartMusic() {
    AudioState& s = S();
    const ClipEntry* c = Entry(s.music);
    if (!s.backend || !c || !c->loaded || !s.musicOn) return;
    s.backend->PlayMusic(s.music);
    s.musicPlaying = true;
}

// Silences the music but leaves s.music set, so StartMusic can bring the same track back;
// Audio::StopMusic clears it as well.
void HaltMusic() {
    AudioState& s = S();
    if (s.backend && s.musicPlaying) s.backend->StopMusic();
    s.musicPlaying = false;
}

// Each frame, also while covered: the music holds under a cover and ducks
// under a pause; the backend hears of changes only.
void FollowTheGame() {
    AudioState& s = S();
    if (!s.backend) return;
    const bool held = Application::isCovered();
    const float gain = Time::paused() ? Audio::kDuckedMusicGain : 1.0f;
    if (held != s.musicHeld) {
        s.musicHeld = held;
        s.backend->PauseMusic(held);
    }
    if (gain != s.musicGain) {
        s.musicGain = gain;
        s.backend->SetMusicGain(gain);
    }
}

}  // namespace

SoundId Audio::Clip(std::string_view name) { return Register(name, false); }
SoundId Audio::MusicClip(std::string_view name) { return Register(name, true); }

// The reference points into the clip table, so registering a new clip may invalidate it.
const std::string& Audio::ClipName(SoundId id) {
    static const std::string kNone;
    const ClipEntry* c = Entry(id);
    return c ? c->name : kNone;
}

void Audio::Play(SoundId id, float volume) {
    AudioState& s = S();
    if (!s.soundsOn || id < 0 || id >= static_cast<SoundId>(s.clips.size())) return;
    ClipEntry& c = s.clips[static_cast<std::size_t>(id)];
    const double now = Now();
    // A dropped request leaves lastPlayed alone, so the gap is measured from the last accepted
    // one. Requests at 1.00, 1.04 and 1.08 s play the first and third: 0.04 is under the 0.06
    // limit, 0.08 is not.
    if (now - c.lastPlayed < kMinRepeatSeconds) return;
    c.lastPlayed = now;
    ++c.plays;
    if (s.backend && c.loaded) s.backend->PlayEffect(id, volume < 0 ? 0 : (volume > 1 ? 1 : volume));
}

void Audio::PlayMusic(SoundId id) {
    AudioState& s = S();
    // With music on but nothing playing, for example without a backend, the same id passes this
    // check and is tried again.
    if (id == s.music && (s.musicPlaying || !s.musicOn)) return;
    HaltMusic();
    s.music = id;
    StartMusic();
}

void Audio::StopMusic() {
    HaltMusic();
    S().music = kNoSound;
}

SoundId Audio::currentMusic() { return S().music; }

bool Audio::soundsOn() { return S().soundsOn; }
void Audio::SetSoundsOn(bool on) { S().soundsOn = on; }
bool Audio::musicOn() { return S().musicOn; }

void Audio::SetMusicOn(bool on) {
    AudioState& s = S();
    if (s.musicOn == on) return;
    s.musicOn = on;
    if (on) StartMusic();
    else HaltMusic();
}

void Audio::SetBackend(AudioBackend* backend) {
    AudioState& s = S();
    if (s.backend == backend) return;
    // Must come before the pointer changes, so that the old backend is the one told to stop.
    HaltMusic();
    s.backend = backend;
    s.musicHeld = false;
    s.musicGain = 1.0f;
    // The hook is added once per engine and stays when the backend is removed; FollowTheGame then
    // returns early.
    if (backend && !s.followHooked) {
        Engine::Current().AddFrameHook(FramePhase::EarlyUpdate, FollowTheGame);
        s.followHooked = true;
    }
    for (std::size_t i = 0; i < s.clips.size(); ++i) {
        s.clips[i].loaded = false;
        if (backend) LoadInto(*backend, static_cast<SoundId>(i), s.clips[i]);
    }
    // Comes last because StartMusic needs the loaded flag set by the loop above.
    StartMusic();
}

AudioBackend* Audio::backend() { return S().backend; }

int Audio::playCount(SoundId id) {
    const ClipEntry* c = Entry(id);
    return c ? c->plays : 0;
}

}  // namespace eng
