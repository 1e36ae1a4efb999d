// Component types by name, so scene files can name them. The engine registers its own
// (platform/runner/platform_components.hpp), the game its components, before a scene is loaded.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.hpp"

namespace st {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void add() {
        factories_[T::static_type_name] = [] { return std::make_unique<T>(); };
    }
    /// A new component of the named type, or nullptr when no such type is registered.
    std::unique_ptr<Component> create(std::string_view type_name) const;
    bool has(std::string_view type_name) const { return factories_.find(type_name) != factories_.end(); }
    std::vector<std::string> names() const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace st
