// The scene owns every scene object and component, the templates kept out of the world, the
// tag and name indexes, and the lists each engine phase walks.
//
// Destroying: from the moment destroy() is called the object and its children are gone for the
// game (references say not alive, lookups miss them, they get no more calls, their routines end),
// but their memory is freed only by end_frame(), so code running now never touches freed memory.
// Deactivating an object ends the routines of the components on it and below it, and a routine
// cannot be started on an inactive object.
#pragma once
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/assets.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/field_visitor.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/time/clock.hpp"

namespace st {

struct EngineServices;
class Trace;

class Scene {
public:
    explicit Scene(Clock& clock);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    AssetCatalog& assets() { return assets_; }
    const AssetCatalog& assets() const { return assets_; }
    /// The engine's services (input, audio, preferences, ...); set by the engine before the first frame.
    EngineServices& services() const;
    bool has_services() const { return services_ != nullptr; }
    void set_services(EngineServices* services) { services_ = services; }
    void set_trace(Trace* trace) { trace_ = trace; }
    Trace* trace() const { return trace_; }
    /// The trace when one is being written, else nullptr: build an event only when it answers one.
    Trace* tracing() const;

    // Creating and destroying.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    /// A template root, kept out of the world; build its tree with create_in_template.
    SceneObject& create_template(std::string name);
    SceneObject& create_in_template(std::string name, SceneObject& parent);
    void destroy(SceneObject& object);
    void destroy(const SceneRef& object) {
        if (SceneObject* o = object.get()) destroy(*o);
    }
    /// Destroys `object` after `seconds` of game time.
    void destroy_after(const SceneRef& object, double seconds);

    // Templates.
    TemplateRef find_template(std::string_view name) const;
    std::vector<std::string> template_names() const;
    /// A copy of the template where the template stands: everything inside is there at once.
    /// A template that is not there (a setting left empty, a template that no file declares)
    /// spawns nothing; that is said once per asker and template, on stderr and the trace, naming
    /// `asker` (the object whose component asked) when given.
    SceneObject* spawn(const TemplateRef& tpl, const SceneObject* asker = nullptr);
    SceneObject* spawn(const TemplateRef& tpl, const glm::vec3& position, const glm::quat& rotation,
                       const SceneObject* asker = nullptr);

    // Lookups: live, active objects, in creation order; no scan of the scene.
    SceneObject* find_with_tag(std::string_view tag) const;
    void find_all_with_tag(std::string_view tag, std::vector<SceneObject*>& out) const;
    std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const;
    SceneObject* find(std::string_view name) const;
    /// The first live object with this tag or else with this name, active or not (the script's targets).
    SceneObject* find_tag_or_name_any(std::string_view tag_or_name) const;
    /// Every live object that has a tag, in creation order (for dumps).
    std::vector<SceneObject*> tagged_objects() const;
    /// Every live object of the world (no templates), active or not, in creation order. A scan:
    /// for dumps and tools, never for a frame.
    std::vector<SceneObject*> live_objects() const;
    size_t object_count() const { return live_objects_; }
    /// The timed routines pending on live components now. A scan of the routines' owners: for
    /// soaks and tools, never for a frame.
    size_t routine_count() const;

    /// The live objects whose transform is watched (SceneObject::watch_transform) and may have
    /// moved since the last take, each once, in the order they first moved; the list is emptied.
    /// Their world transforms are up to date, and their next move lists them again.
    void take_moved(std::vector<SceneObject*>& out);

    // Reference resolution (used by SceneRef and ComponentRef).
    SceneObject* resolve_object(SlotId id) const;
    Component* resolve_component(SlotId id) const;

    // Phases, called by the engine's frame loop in its order.
    void run_starts();
    void run_fixed_update();
    void run_update();
    void run_routines();
    void run_animator_ik();
    void run_animator_move();
    void run_late_update();
    /// `before_each` runs before each component's GUI pass (the GUI resets its skin there).
    void run_gui(const std::function<void()>& before_each = {});
    void run_delayed_destroys();
    /// Tells every live component that listens whether the window has the focus.
    void broadcast_focus(bool focused);
    /// Frees what was destroyed this frame.
    void end_frame();

    // Used by SceneObject and Component.
    void on_name_changed(SceneObject& o, const std::string& old_name);
    void on_tag_changed(SceneObject& o, const std::string& old_tag);
    void on_active_changed(SceneObject& o);
    void on_component_attached(Component& c);
    void on_component_enabled(Component& c);
    void on_routine_started(Component& c);
    void queue_start(Component& c);
    void on_watched_moved(SceneObject& o) { moved_.emplace_back(&o); }

private:
    struct ObjectSlot {
        std::unique_ptr<SceneObject> object;
        uint32_t generation = 1;
    };
    struct ComponentSlot {
        Component* component = nullptr;
        uint32_t generation = 1;
    };
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Index = std::unordered_map<std::string, std::vector<SceneObject*>, StringHash, std::equal_to<>>;
    struct DelayedDestroy {
        Microseconds at_us;
        uint64_t order;
        SceneRef object;
    };

    SceneObject& make_object(std::string name, SceneObject* parent, bool is_template);
    void destroy_tree(SceneObject& o);
    void index_add(Index& index, const std::string& key, SceneObject& o);
    void index_remove(Index& index, const std::string& key, SceneObject& o);
    void end_routines_below(SceneObject& o);
    void join_routine_owners(Component& c);
    void queue_starts_below(SceneObject& o);
    template <class Fn>
    void run_phase(std::vector<Component*>& list, Fn&& call);
    SceneObject* clone_tree(SceneObject& source, SceneObject* parent,
                            std::unordered_map<uint32_t, SceneObject*>& objects,
                            std::vector<std::pair<SceneObject*, SceneObject*>>& order);

    Clock& clock_;
    AssetCatalog assets_;
    EngineServices* services_ = nullptr;
    Trace* trace_ = nullptr;

    std::vector<ObjectSlot> object_slots_;
    std::vector<uint32_t> free_object_slots_;
    std::vector<ComponentSlot> component_slots_;
    std::vector<uint32_t> free_component_slots_;
    std::vector<uint32_t> destroyed_this_frame_;  // object slots to free at the end of the frame
    uint64_t next_serial_ = 1;
    uint32_t next_trace_id_ = 1;
    size_t live_objects_ = 0;
    std::set<std::string> missing_templates_said_;  // "asker|template" pairs reported already
    void report_missing_template(const TemplateRef& tpl, const SceneObject* asker);

    Index tag_index_, name_index_;
    std::unordered_map<std::string, SceneRef, StringHash, std::equal_to<>> templates_;

    std::vector<Component*> start_queue_, start_batch_;
    std::vector<Component*> updates_, fixed_updates_, late_updates_, guis_, animator_iks_, animator_moves_, focus_listeners_;
    std::vector<Component*> routine_owners_;      // in creation order
    std::vector<Component*> new_routine_owners_;  // joined while the routines phase walks the list
    bool running_routines_ = false;
    bool lists_dirty_ = false;  // a component died: compact the phase lists at the end of the frame
    std::vector<SceneRef> moved_;  // watched objects that moved since the last take_moved
    std::vector<DelayedDestroy> delayed_destroys_;  // a min-heap on (at_us, order)
    uint64_t next_delayed_order_ = 0;
};

}  // namespace st
