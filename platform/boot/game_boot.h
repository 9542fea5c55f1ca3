#pragma once
// Start-up of the game as a player gets it, in a window or headless: the
// outside services and their front first, the save front, the developer
// overlay, then the arena scene (which loads the user-interface scene).
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Engine;
class IServiceUplink;
}  // namespace eng
namespace ba {
namespace sdk {
class BackendBundle;
}

class GameBoot {
public:
    struct Options {
        int rank = -1;          // >= 0: store that rank in the profile first
        bool headless = false;  // nobody taps an ad's close control: ads close by themselves
        // The developer overlay opens whatever the build and the setting say (--dev).
        bool developerOverlay = false;
        // Where the services' calls go beyond the simulated backends, if
        // anywhere (a collector for analytics, the desktop's notifications);
        // kept for the session. Null entries are skipped.
        std::vector<std::shared_ptr<eng::IServiceUplink>> uplinks;
    };
    // The data folder must be set before (GameSession does it). Returns false when the arena could
    // not be built (the reason is in the log) or the profile cannot be read
    // with the pass phrase in use (it is left as it is); error() says which.
    // When another process holds the data folder, the game plays without
    // saving and shows so on screen.
    bool Start(eng::Engine& engine, const Options& options);
    GameBoot();
    ~GameBoot();
    bool savesOff() const { return savesOff_; }
    const std::string& error() const { return error_; }

private:
    std::string error_;
    bool savesOff_ = false;
    std::unique_ptr<sdk::BackendBundle> services_;
    eng::Engine* engine_ = nullptr;  // the one started on, which outlives this
};

}  // namespace ba
