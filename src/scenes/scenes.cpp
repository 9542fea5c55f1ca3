#include "src/scenes/scenes.h"

#include "engine/core/scene.h"
#include "engine/render/artwork_painter.h"
#include "src/art/artwork.h"
#include "src/scenes/arena_scene.h"
#include "src/scenes/ui_scene.h"

namespace ba {

void RegisterGameScenes() {
    eng::SceneManager::Register(0, "Arena", BuildArenaScene);
    eng::SceneManager::Register(1, "UI", BuildUiScene);
    // The sprites the screens show are painted where a platform draws them.
    eng::ArtworkPainter::Set([] { RegisterArtwork(); });
}

}  // namespace ba
