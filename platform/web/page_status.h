#pragma once
// What the page (and its tests) can ask the running game: ba_web_status()
// returns one JSON object, e.g.
//   {"screen":"match","screenSize":[720,1280],"targets":{"buffArea":[360,500]},
//    "gamesPlayed":3,"frames":1200,"steps":600,"speed":1,"hidden":false,"turned":false,
//    "frameMs":{"mean":2.1,"p95":3.4,"max":9.0,"count":600},"buzzes":1,
//    "analytics":{"endpoint":"http://…/v1/logs","waiting":0,"sent":12,"dropped":0,"inFlight":false,
//                 "reachable":true,"settingsRead":true},"reminders":4,"shareUsageData":true,
//    "platformNote":"Storage: persistent (kept under pressure)"}
// screen is the screen a player sees ("login", "matchmaking", "match",
// "gameover", "debugger", or "none" while one is still coming in); targets
// are where a finger would go for "play", "nuke", "restart", "buffArea",
// "shareYes", "shareNo" and "closeAd",
// in the canvas's pixels from its bottom left, when they can be touched;
// frames counts the frames drawn, steps the engine's fixed steps.
namespace ba::web {

class WebLoop;
class WebHaptics;
class WebUplink;

// The loop, the vibration backend and the page's services the status reads;
// they outlive the page.
void SetStatusSources(const WebLoop* loop, const WebHaptics* haptics, const WebUplink* uplink);

}  // namespace ba::web

extern "C" const char* ba_web_status();
