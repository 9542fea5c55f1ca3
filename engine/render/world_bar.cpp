/*
 * Keeps each bar listed in the engine's registry from construction to destruction.
 */
#include "engine/render/world_bar.h"

#include "engine/render/render_registry.h"

namespace eng {

WorldBar::WorldBar() { RenderRegistry::Add(RenderRegistry::Get().bars, this); }
WorldBar::~WorldBar() { RenderRegistry::Remove(RenderRegistry::Get().bars, this); }

}  // namespace eng
