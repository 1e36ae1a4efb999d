// The engine's own component types (audio sources, cameras, renderers, 3D texts, lights, the
// environment, animators, physics, the touch controls, screen labels), registered by name so that
// scene files can name them. The game adds its own on top (src/game_components.hpp).
#pragma once
#include "platform/scene/component_registry.hpp"

namespace st {

void register_platform_components(ComponentRegistry& registry);

}  // namespace st
