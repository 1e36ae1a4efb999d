// Each component lists its public fields and operations once, in `visit`:
//
//   void MissionBoatController::visit(FieldVisitor& v) {
//       v.field("ButtonUp", ButtonUp);
//       v.field("applause", applause);
//       v.method("checkUp", this, &MissionBoatController::checkUp);
//   }
//
// That one list loads the component from a scene file, copies it when a template is spawned,
// serves the script's `set`, `call` and `dump`, and nothing else lists the fields again.
#pragma once
#include <charconv>
#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/scene/assets.hpp"
#include "platform/scene/handle.hpp"
#include "platform/time/routine.hpp"

namespace st {

/// A reference to a template ("#Name" in a scene file): spawned copies come from it.
struct TemplateRef {
    SceneRef root;      // the template's root object, kept out of the world
    std::string name;   // the template's name
    bool valid() const { return root.alive(); }
    explicit operator bool() const { return valid(); }
    bool operator==(const TemplateRef& other) const { return root == other.root; }
};

class Component;

/// A component reference field, with what it takes to check the type of its target.
struct ComponentRefField {
    ComponentRefBase* ref;
    bool (*accepts)(const Component*);
    const char* type_name;
    /// Points at `component` when it is of the referenced type; returns false (and resets) otherwise.
    bool assign(Component* component) const;
};

/// Pointer to one field of a component, of any kind a field may have.
using FieldPtr = std::variant<bool*, int*, float*, double*, std::string*, glm::vec3*, SceneRef*, TemplateRef*,
                              ComponentRefField, AudioClipRef*, TextureRef*, std::vector<bool>*, std::vector<int>*, std::vector<float>*,
                              std::vector<std::string>*, std::vector<glm::vec3>*, std::vector<SceneRef>*,
                              std::vector<TemplateRef>*, std::vector<AudioClipRef>*, std::vector<TextureRef>*>;

/// Calls an operation with its arguments given as text; returns an error message or "".
using MethodInvoker = std::function<std::string(const std::vector<std::string>& args)>;

/// Parses one argument of a called operation. Returns false when `text` is not a T.
bool parse_text(std::string_view text, bool& out);
bool parse_text(std::string_view text, int& out);
bool parse_text(std::string_view text, float& out);
bool parse_text(std::string_view text, double& out);
inline bool parse_text(std::string_view text, std::string& out) { out = std::string(text); return true; }

class Component;
template <class T>
bool component_is(const Component* component);
void start_routine_of(Component& owner, Routine routine);  // defined with Component

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void field(std::string_view name, T& value) {
        on_field(name, FieldPtr(&value));
    }
    template <class T>
    void field(std::string_view name, ComponentRef<T>& value) {
        on_field(name, FieldPtr(ComponentRefField{&value, &component_is<T>, T::static_type_name}));
    }

    /// An operation other components (and the script's `call`) may call. An operation that
    /// returns a Routine is started as a routine of the component.
    template <class C, class R, class... Args>
    void method(std::string_view name, C* self, R (C::*fn)(Args...)) {
        if (!wants_methods()) return;
        on_method(name, sizeof...(Args), [self, fn](const std::vector<std::string>& args) -> std::string {
            return invoke(self, fn, args, std::index_sequence_for<Args...>{});
        });
    }

protected:
    virtual void on_field(std::string_view name, FieldPtr field) = 0;
    virtual bool wants_methods() const { return false; }
    virtual void on_method(std::string_view /*name*/, size_t /*arity*/, MethodInvoker /*invoke*/) {}

private:
    template <class C, class R, class... Args, size_t... I>
    static std::string invoke(C* self, R (C::*fn)(Args...), const std::vector<std::string>& args,
                              std::index_sequence<I...>) {
        if (args.size() != sizeof...(Args))
            return "expects " + std::to_string(sizeof...(Args)) + " argument(s), got " + std::to_string(args.size());
        std::tuple<std::decay_t<Args>...> values;
        std::string error;
        ((parse_text(args[I], std::get<I>(values)) ||
          (error.empty() ? (error = "argument " + std::to_string(I + 1) + " '" + args[I] + "' is not a valid " +
                                    kind_name<std::decay_t<Args>>(),
                            false)
                         : false)),
         ...);
        if (!error.empty()) return error;
        if constexpr (std::is_same_v<R, Routine>) start_routine_of(*self, (self->*fn)(std::get<I>(values)...));
        else (void)(self->*fn)(std::get<I>(values)...);
        return {};
    }
    template <class T>
    static std::string kind_name() {
        if constexpr (std::is_same_v<T, bool>) return "bool (true/false)";
        else if constexpr (std::is_integral_v<T>) return "whole number";
        else if constexpr (std::is_floating_point_v<T>) return "number";
        else return "text";
    }
};

}  // namespace st
