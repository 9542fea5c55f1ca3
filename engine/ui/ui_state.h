#pragma once
// Internal state of the UI model, one per engine (Engine::Subsystem), made on
// first use: the root canvases in draw order, the event systems, the text
// measurer and the scratch buffers of raycasts and layout. Not for game code.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/event_data.h"

namespace eng {

class Canvas;
class EventSystem;
class TextMeasurer;

// 0.55 em per character, 1.2 em per line.
const TextMeasurer& DefaultTextMeasurer();

struct UiState {
    // Installs the event system's pass in the engine's EarlyUpdate phase.
    explicit UiState(Engine& engine);
    // The current engine's.
    static UiState& Get() { return Engine::Current().Subsystem<UiState>(); }

    // The layout of the UI's rectangles: a new one begins with every change
    // of a size, the anchors or a pivot, a reparenting or an element made or
    // freed (see rect_transform.h). Starts at 1.
    std::uint64_t layout = 1;
    std::vector<Canvas*> rootCanvases;  // enabled root canvases, in draw order
    std::uint64_t canvasEnableSerial = 0;
    std::vector<EventSystem*> eventSystems;  // enabled ones; the last is current
    std::vector<RaycastResult> raycastScratch;
    bool groupIgnoredParents = false;  // a CanvasGroup here ever ignored its parents (raycasts walk every subtree)
    const TextMeasurer* measurer;      // never null: the estimate when none is installed
    std::string plainText;             // Text::preferredSize's buffer, keeps its capacity
};

}  // namespace eng
