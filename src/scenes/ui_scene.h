#pragma once
// The user-interface scene (build index 1): the HUD with both base health
// bars, the badges and the nuke button, the screen cover, and the login,
// matchmaking and game-over screens, laid out from the resource "ui".
//
// Objects a player (or a bot) presses are named: "LoginStartButton",
// "UsernameField", "NukeButton", "RestartButton".
namespace eng {
class Scene;
}

namespace ba {

void BuildUiScene(eng::Scene& scene);

}  // namespace ba
