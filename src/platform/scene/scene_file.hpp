// Scene files: JSON describing assets, templates and the world.
//
//   {
//     "assets": { "clips": ["voice/en/intro", {"name": "sound/applause", "file": "sound/applause.wav", "seconds": 2.5}],
//                 "textures": ["skin/ethan"] },
//     "templates": { "MissionBoat": { "tag": "missionBoat", "active": true,
//                      "components": [ {"type": "MissionBoatController", "ButtonUp": "@ButtonUp", "BoatSaling": "#SailingBoat",
//                                       "applause": "sound/applause"} ],
//                      "children": [ {"name": "ButtonUp", "position": [12, 0, -40]} ] } },
//     "world": [ {"name": "missionPlaceShapes3D", "position": [-35, 0, 0], "rotation": [0, 90, 0]} ]
//   }
//
// In a field, "@Name" points at the first object of that name in the same tree (a template, or
// the world), "@A/B" at child B of the object A, "@/Name" at an object of the world (from a
// template too: where its game stands in the city); "#Name" names a template; a plain string names
// an asset; null is none. "components" may also be an object keyed by type, one of each.
//
// A bad file raises one SceneFileError naming the file, the object path, the field and what was
// expected.
#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/scene/component_registry.hpp"
#include "platform/scene/scene.hpp"

namespace st {

class SceneFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A scene file is read only when it is a regular file of at most 64 MB; arrays and objects may
// nest at most 100 levels deep, objects under "children" at most 40.
void load_scene_file(Scene& scene, const ComponentRegistry& registry, const std::filesystem::path& file);
// The file's text, already read; file_name only appears in messages.
void load_scene_text(Scene& scene, const ComponentRegistry& registry, std::string_view text, const std::string& file_name);
void load_scene_json(Scene& scene, const ComponentRegistry& registry, const nlohmann::json& document,
                     const std::string& file_name);

}  // namespace st
