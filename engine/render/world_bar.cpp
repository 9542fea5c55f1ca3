#include "engine/render/world_bar.h"

#include "engine/render/render_registry.h"

namespace eng {

WorldBar::WorldBar() { RenderRegistry::Add(RenderRegistry::bars(), this); }
WorldBar::~WorldBar() { RenderRegistry::Remove(RenderRegistry::bars(), this); }

}  // namespace eng
