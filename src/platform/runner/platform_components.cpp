/*
 * Adds the platform's component types, one call per type, to the registry the caller passes in,
 * and keeps nothing of its own between calls.
 */
#include "platform/runner/platform_components.hpp"

#include "platform/animation/animator.hpp"
#include "platform/audio/audio.hpp"
#include "platform/gui/gui_label.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/navigation/nav_mesh_area.hpp"
#include "platform/navigation/nav_mesh_surface.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/hinge_joint.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/environment.hpp"
#include "platform/render/light.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/text3d.hpp"
#include "platform/touch/touch_controls.hpp"

namespace st {

// A type left out of this list is not registered by this function. A new platform component
// therefore needs two edits here: the include of its header above, since add takes the type as a
// template argument, and its own add line.
void register_platform_components(ComponentRegistry& registry) {
    registry.add<AudioSource>();
    registry.add<Camera>();
    registry.add<MeshRenderer>();
    registry.add<TextMesh>();
    registry.add<Light>();
    registry.add<Environment>();
    registry.add<Animator>();
    registry.add<Rigidbody>();
    registry.add<Collider>();
    registry.add<HingeJoint>();
    registry.add<CharacterController>();
    registry.add<TouchControls>();
    registry.add<GuiLabel>();
    registry.add<NavMeshAgent>();
    registry.add<NavMeshSurface>();
    registry.add<NavMeshArea>();
}

}  // namespace st
