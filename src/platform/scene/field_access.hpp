// What the engine does with a component's `visit` list: copy the fields into a spawned copy,
// dump them, set one from text and call an operation by name (the script's test console).
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.hpp"

namespace st {

class Scene;

/// A float as the short decimal a person would write (0.1, not 0.10000000149), for traces and dumps.
double tidy(float value);

/// Re-points references that lead inside a template to the matching part of its copy.
struct FieldRemap {
    std::function<SceneRef(const SceneRef&)> object;
    std::function<Component*(Component*)> component;
};

/// Copies every visited field of `from` into `to` (the same type), re-pointing references.
void copy_fields(Component& from, Component& to, const FieldRemap& remap);

/// The visited fields as JSON: references as the object's name (null for none), assets by name.
nlohmann::ordered_json dump_fields(Component& component);

/// Sets the field `name` from text. Returns an error message, or "" when done. References take
/// a tag or name of a live object ("none" clears them); assets take an asset name.
std::string set_field(Component& component, std::string_view name, std::string_view text);

/// Calls the operation `name` with text arguments. Returns an error message, or "".
std::string call_method(Component& component, std::string_view name, const std::vector<std::string>& args);

/// The names of the visited fields and operations, for error messages ("its fields are ...").
std::vector<std::string> field_names(Component& component);
std::vector<std::string> method_names(Component& component);

}  // namespace st
