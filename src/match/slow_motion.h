#pragma once
// The short slow motion of a nuke: the global time scale dips to 0.2 and
// comes back. Every nuke ends with its own return to 1, so overlapping
// blasts always leave the game at normal speed; a scene load cancels every
// tween, that return included, so each new arena and each match start at
// normal speed by EndSlowMotion.
#include "engine/core/engine.h"
#include "engine/core/tween.h"

namespace ba {

inline void PlaySlowMotion() {
    eng::Tweens::Value(nullptr, 1.0f, 0.2f, 0.1f).SetEase(eng::Ease::OutCirc).SetOnUpdate([](float v) {
        eng::Time::SetTimeScale(v);
    });
    eng::Tweens::Value(nullptr, 0.2f, 1.0f, 0.1f).SetDelay(0.15f).SetEase(eng::Ease::InCirc).SetOnUpdate([](float v) {
        eng::Time::SetTimeScale(v);
    });
}

inline void EndSlowMotion() { eng::Time::SetTimeScale(1.0f); }

}  // namespace ba
