#pragma once
// The game's own pictures (sprites painted in code) are made only where
// something is drawn: the game hands its painter to the engine, and a
// platform that draws runs it before its next frame. A headless run never
// pays for the painting; the painter itself needs no platform.
namespace eng::ArtworkPainter {

using Paint = void (*)();

// The current engine's painter (null: none); it becomes due to run.
void Set(Paint paint);
// Runs the painter if it is due (once per Set); a renderer calls it before
// it uploads textures. Does nothing without a current engine.
void RunIfDue();

}  // namespace eng::ArtworkPainter
