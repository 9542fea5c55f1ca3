/*
 * Prepares one engine's UI state: lists get room up front, and EarlyUpdate runs only the last
 * event system listed.
 */
#include "engine/ui/ui_state.h"

#include "engine/ui/event_system.h"

namespace eng {

UiState::UiState(Engine& engine) : measurer(&DefaultTextMeasurer()) {
    rootCanvases.reserve(32);
    eventSystems.reserve(4);
    raycastScratch.reserve(256);
    engine.AddFrameHook(FramePhase::EarlyUpdate, [this] {
        if (!eventSystems.empty()) eventSystems.back()->Process();
    });
}

}  // namespace eng
