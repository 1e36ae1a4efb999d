// The state dump: every live object that has a tag or a component other than a mesh renderer or
// a collider (so a mission's controller, a marble or a walker can be found by what it is), in
// creation order: id, name, tag, active, position, rotation as Euler angles, children's names,
// and the public fields of its components.
#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace st {

class Scene;

nlohmann::ordered_json dump_state(Scene& scene);
/// Writes the dump as JSON; returns false with a message in `error`.
bool write_dump(Scene& scene, const std::filesystem::path& file, std::string& error);

}  // namespace st
