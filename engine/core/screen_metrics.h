#pragma once
// The screen of an engine, one set of numbers for everyone who asks: the game
// area the game lays out, draws and takes input in, and the window it sits in
// (wider than the game area when a wide window shows the game in a portrait
// column). The platform reports it through its input source, which the input
// model copies here when it samples; eng::Screen and the cameras read it, so
// input and projection never work with two sizes. A test without an input
// source sets it directly. Default: a 1080 x 1920 portrait phone.
namespace eng {

class Engine;

struct ScreenMetrics {
    int width = 1080;  // the game area, in pixels (at least 1)
    int height = 1920;
    int windowWidth = 0;  // the whole window; 0: the same as the game area
    int windowHeight = 0;
    bool operator==(const ScreenMetrics&) const = default;

    // The current engine's screen.
    static const ScreenMetrics& Current();
    // Replaces the current engine's (or engine's) screen; a game area below
    // 1 x 1 pixel is taken as 1, a negative window as none.
    static void Set(const ScreenMetrics& metrics);
    static void Set(Engine& engine, const ScreenMetrics& metrics);
};

}  // namespace eng
