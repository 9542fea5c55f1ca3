#pragma once
// The game in a window: SDL events into the input model, one fixed engine
// step per frame at the frame rate the game requests, the frame drawn through
// the engine's camera and UI, until the window closes or the game quits.
#include <functional>
#include <string>

namespace eng {
class Engine;
class InputSource;
}  // namespace eng

namespace ba::sdl {

struct WindowOptions {
    std::string title = "Buff Arena";
    // Window size in screen units; 0 picks a portrait phone shape (9:16)
    // that fits the display.
    int width = 0;
    int height = 0;
    // Ends the run after this many seconds of real time (0: run until closed).
    // Used by scripted window tests.
    float quitAfterSeconds = 0;
    // When set, the last frame shown is written here as a PNG at the end.
    std::string finalScreenshot;
    // Non-zero: the frames are drawn at this size and scaled into the window
    // (a replay's screen, which its input was recorded on), not at the
    // window's own.
    int drawWidth = 0;
    int drawHeight = 0;
};

// Whether a window can be opened here (a display is reachable); false with
// the reason when not.
bool DisplayAvailable(std::string& reason);

// The window and its frames, for a host that owns the loop: RunWindow on a
// desktop, the browser's animation frames on the web.
class GameWindow {
public:
    GameWindow();
    ~GameWindow();  // closes the window if still open
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window and attaches the input model to it. False when no
    // window could be opened (the reason is logged). The engine must outlive
    // the window's use.
    bool Open(eng::Engine& engine, const WindowOptions& options);
    // Reads the pending events, then runs `steps` engine steps of one frame at
    // the frame rate the game requests (more than one speeds the game up), and
    // draws the result. Returns false once the window was closed or the game
    // quit; the caller then calls Close.
    bool Frame(int steps = 1);
    // The same in its three parts, for a host that draws more often than
    // the game steps (a 60 Hz screen, a game at 30 steps a second):
    // PumpEvents reads the pending events into the input model (false once
    // the window closed or the game quit), Step runs engine steps, Draw
    // draws and shows the frame, `blend` of the way (0..1) from the step
    // before the last one to the last one (see SdlRenderer::SetBlend).
    bool PumpEvents();
    void Step(int steps);
    void Draw(float blend);
    // Seconds of one frame at the frame rate the game requests.
    static double FrameSeconds();

    // For a host that steps the engine itself (a replay's viewer): the
    // window's input (attached to the engine by Open; the host may attach
    // another and read this one itself), a call before each engine step (the
    // drawer keeps the poses it blends from), another engine to draw and
    // feed in place of the first (Unbind first, before the first engine
    // goes: the drawer holds its textures), and a line of text drawn over
    // the frame (empty: none).
    eng::InputSource& input();
    void BeforeStep();
    void Unbind();
    void Rebind(eng::Engine& engine);
    void SetStatusLine(std::string line);
    // Writes options.finalScreenshot if set, detaches input, closes. False
    // when the final screenshot could not be written (the reason is logged).
    bool Close();

private:
    struct Impl;
    static void DrawFrame(Impl& impl);
    Impl* impl_ = nullptr;
};

// Runs until the window closes or eng::Application::Quit. The engine and the
// game in it are the caller's; the input model is attached to the window for
// the run and detached after. startGame, when given, runs once the window is
// open (its screen, input, sound and fonts in place) and before the first
// frame, so that the game's first scene sees the window's screen; false from
// it ends the run. Returns 0, or 1 when no window could be opened, the game
// did not start or the final screenshot could not be written (the reason is
// logged).
int RunWindow(eng::Engine& engine, const WindowOptions& options = {}, const std::function<bool()>& startGame = {});

}  // namespace ba::sdl
