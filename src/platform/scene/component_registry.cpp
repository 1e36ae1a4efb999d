/*
 * Looks a type name up in the map that add() fills to build a new component, and lists the
 * registered names in sorted order.
 */
#include "platform/scene/component_registry.hpp"

namespace st {

std::unique_ptr<Component> ComponentRegistry::create(std::string_view type_name) const {
    auto it = factories_.find(type_name);
    return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, factory] : factories_) out.push_back(name);
    return out;
}

}  // namespace st
