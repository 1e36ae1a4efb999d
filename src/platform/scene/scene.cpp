/*
 * Runs the life of a scene: it makes objects and components in numbered slots, calls the
 * components phase by phase, and takes them down again. A slot's generation rises on destruction,
 * so an old id stops resolving while the memory is still there. The phase lists, indexes and start
 * queue hold plain pointers, which is why destroy_tree only marks and unlinks, and end_frame frees
 * after compacting the lists. end_frame therefore belongs after the phases, not inside a
 * component's call. Serial numbers, not slot numbers, give lookups and routines their creation
 * order.
 */
#include "platform/scene/scene.hpp"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "platform/services/trace.hpp"
#include "platform/scene/euler.hpp"
#include "platform/scene/field_access.hpp"

namespace st {

Scene::Scene(Clock& clock) : clock_(clock) {}

Trace* Scene::tracing() const { return trace_ && trace_->enabled() ? trace_ : nullptr; }

Scene::~Scene() {
    // Components first (their routines' frames may still look at objects), then objects.
    for (ObjectSlot& s : object_slots_)
        if (s.object) {
            // All components of the object are marked before the first one is deleted, so a
            // destructor that reaches queue_start for a sibling is turned away. This path makes no
            // onDestroy call; destroy_tree does that.
            for (auto& c : s.object->components_) c->destroyed_ = true;
            s.object->components_.clear();
        }
    object_slots_.clear();
}

EngineServices& Scene::services() const {
    assert(services_ && "the engine sets its services before the first frame");
    return *services_;
}

// --- creating -------------------------------------------------------------------------------

SceneObject& Scene::make_object(std::string name, SceneObject* parent, bool is_template) {
    uint32_t slot;
    if (!free_object_slots_.empty()) {
        // A reused slot keeps the generation destroy_tree raised. If slot 5 held generation 1 and
        // its object died, the next object gets {5, 2}, and a reference still holding {5, 1} does
        // not resolve to the newcomer.
        slot = free_object_slots_.back();
        free_object_slots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(object_slots_.size());
        object_slots_.emplace_back();
    }
    ObjectSlot& s = object_slots_[slot];
    s.object.reset(new SceneObject(*this, std::move(name), is_template));
    SceneObject& o = *s.object;
    o.id_ = SlotId{slot, s.generation};
    // Objects and components draw from one counter that is not wound back, so a smaller serial
    // means created earlier even when slots are reused.
    o.serial_ = next_serial_++;
    if (!is_template) {
        // Templates use no trace ids, so how many are loaded does not shift the numbers of world
        // objects. They also stay out of the count and the name index.
        o.trace_id_ = next_trace_id_++;
        ++live_objects_;
        index_add(name_index_, o.name_, o);
    }
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        o.active_in_hierarchy_ = parent->active_in_hierarchy_;
    }
    return o;
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    assert((!parent || !parent->is_template()) && "use create_in_template inside a template");
    return make_object(std::move(name), parent, false);
}

SceneObject& Scene::create_template(std::string name) {
    SceneObject& root = make_object(name, nullptr, true);
    templates_[name] = SceneRef(&root);
    return root;
}

SceneObject& Scene::create_in_template(std::string name, SceneObject& parent) {
    assert(parent.is_template());
    return make_object(std::move(name), &parent, true);
}

// Gives the component its slot, id and serial, then lists it for the phases in its hook mask.
// object_ and enabled_ have to be set before this call, as queue_start reads both.
void Scene::on_component_attached(Component& c) {
    uint32_t slot;
    if (!free_component_slots_.empty()) {
        slot = free_component_slots_.back();
        free_component_slots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(component_slots_.size());
        component_slots_.emplace_back();
    }
    component_slots_[slot].component = &c;
    c.id_ = SlotId{slot, component_slots_[slot].generation};
    c.serial_ = next_serial_++;
    if (c.object_->is_template()) return;  // templates get no calls
    const uint32_t hooks = c.hook_mask();
    if (hooks & HookUpdate) updates_.push_back(&c);
    if (hooks & HookFixedUpdate) fixed_updates_.push_back(&c);
    if (hooks & HookLateUpdate) late_updates_.push_back(&c);
    if (hooks & HookGui) guis_.push_back(&c);
    if (hooks & HookAnimatorIK) animator_iks_.push_back(&c);
    if (hooks & HookAnimatorMove) animator_moves_.push_back(&c);
    if (hooks & HookApplicationFocus) focus_listeners_.push_back(&c);
    queue_start(c);
}

// Queues a component at most once for its one start() call. Refusing a disabled component or an
// inactive object loses nothing: on_component_enabled and queue_starts_below ask again when that
// changes.
void Scene::queue_start(Component& c) {
    if (c.started_ || c.start_queued_ || c.destroyed_ || !c.enabled_ || !c.object_->active()) return;
    c.start_queued_ = true;
    start_queue_.push_back(&c);
}

void Scene::on_component_enabled(Component& c) { queue_start(c); }

// Goes parent first, so a parent's components are queued before those of its children. An inactive
// child ends the descent there, and its subtree is queued when it turns active itself.
void Scene::queue_starts_below(SceneObject& o) {
    if (!o.active()) return;
    for (auto& c : o.components_) queue_start(*c);
    for (SceneObject* child : o.children_) queue_starts_below(*child);
}

void Scene::end_routines_below(SceneObject& o) {
    for (auto& c : o.components_) c->routines_.stop_all();
    for (SceneObject* child : o.children_) end_routines_below(*child);
}

void Scene::on_active_changed(SceneObject& o) {
    if (o.is_template()) return;
    if (o.active()) queue_starts_below(o);
    else end_routines_below(o);
    if (Trace* trace = tracing())
        trace->write({{"ev", "active"}, {"id", o.id()}, {"name", o.name()}, {"value", o.active_self()}});
}

void Scene::on_routine_started(Component& c) {
    if (c.in_routine_owners_) return;
    // Set even when the component is only parked in new_routine_owners_, so a second routine
    // started during the same walk does not list it twice.
    c.in_routine_owners_ = true;
    // Inserting during the walk would shift entries under the index. With serials 3, 7, 9 and the
    // walk at 7, inserting 5 moves 7 one place on, and the next step would tick it a second time.
    if (running_routines_) {
        new_routine_owners_.push_back(&c);  // the list is being walked: join it afterwards
        return;
    }
    join_routine_owners(c);
}

void Scene::join_routine_owners(Component& c) {
    // Kept in creation order, so routines resume in an order that does not depend on history.
    auto at = std::upper_bound(routine_owners_.begin(), routine_owners_.end(), c.serial_,
                               [](uint64_t serial, const Component* other) { return serial < other->serial_; });
    routine_owners_.insert(at, &c);
}

// --- destroying -----------------------------------------------------------------------------

void Scene::destroy(SceneObject& object) {
    if (object.destroyed_) return;
    assert(!object.is_template() && "templates stay for the whole run");
    if (Trace* trace = tracing())
        trace->write({{"ev", "destroy"}, {"id", object.id()}, {"name", object.name()}});
    // A parent that lives on must drop the pointer now, as end_frame frees the child. A parent
    // already marked is left as it is, because destroy_tree may be walking its children_.
    if (object.parent_ && !object.parent_->destroyed_) std::erase(object.parent_->children_, &object);
    destroy_tree(object);
}

void Scene::destroy_tree(SceneObject& o) {
    o.destroyed_ = true;
    ObjectSlot& slot = object_slots_[o.id_.slot];
    ++slot.generation;  // every reference to it stops answering alive() now
    // Generation 0 is skipped on wrap: after 4294967295 comes 1, so no issued id carries 0.
    if (slot.generation == 0) slot.generation = 1;
    --live_objects_;
    index_remove(name_index_, o.name_, o);
    if (!o.tag_.empty()) index_remove(tag_index_, o.tag_, o);
    // The slot goes on this list and not on the free list, so no new object can take it while code
    // in this frame still holds the old pointer.
    destroyed_this_frame_.push_back(o.id_.slot);
    for (auto& c : o.components_) {
        c->destroyed_ = true;
        c->routines_.stop_all();  // a routine running now goes on to its next wait, then ends
        ComponentSlot& cs = component_slots_[c->id_.slot];
        cs.component = nullptr;
        if (++cs.generation == 0) cs.generation = 1;
        // By now destroyed_ is set and the component's id resolves to nothing, but its memory and
        // its object are still there for these two calls to use.
        c->onDestroy();
        c->onPresenceChanged();
    }
    // Erasing from the phase lists here would shift entries under a phase that is walking them, so
    // the removal is left to end_frame.
    lists_dirty_ = true;
    for (SceneObject* child : o.children_) destroy_tree(*child);
}

// Keeps a SceneRef and not a pointer, so an object that dies earlier by other means is passed over
// when its time comes. A negative or NaN delay counts as 0, since std::max returns its first
// argument unless the second is greater.
void Scene::destroy_after(const SceneRef& object, double seconds) {
    if (!object.alive()) return;
    delayed_destroys_.push_back({clock_.now_us() + seconds_to_us(std::max(0.0, seconds)), next_delayed_order_++, object});
    // The comparison is reversed because push_heap puts the greatest at the front. Of (at 500,
    // order 1), (300, 2) and (300, 0) the front is (300, 0): earliest time first, then the order
    // of asking.
    std::push_heap(delayed_destroys_.begin(), delayed_destroys_.end(), [](const DelayedDestroy& a, const DelayedDestroy& b) {
        return a.at_us != b.at_us ? a.at_us > b.at_us : a.order > b.order;
    });
}

void Scene::run_delayed_destroys() {
    auto later = [](const DelayedDestroy& a, const DelayedDestroy& b) {
        return a.at_us != b.at_us ? a.at_us > b.at_us : a.order > b.order;
    };
    while (!delayed_destroys_.empty() && delayed_destroys_.front().at_us <= clock_.now_us()) {
        std::pop_heap(delayed_destroys_.begin(), delayed_destroys_.end(), later);
        // Copied out and popped before the destroy, because an onDestroy may call destroy_after
        // and grow the vector.
        SceneRef target = delayed_destroys_.back().object;
        delayed_destroys_.pop_back();
        destroy(target);
    }
}

size_t Scene::routine_count() const {
    size_t count = 0;
    for (const auto* list : {&routine_owners_, &new_routine_owners_})
        for (const Component* c : *list)
            if (!c->destroyed_) count += c->routine_count();
    return count;
}

void Scene::end_frame() {
    // Compaction comes before the freeing below: the tests read destroyed_ from components that
    // the second loop deletes.
    if (lists_dirty_) {
        auto dead = [](Component* c) { return c->destroyed_; };
        for (auto* list : {&updates_, &fixed_updates_, &late_updates_, &guis_, &animator_iks_, &animator_moves_, &focus_listeners_})
            std::erase_if(*list, dead);
        std::erase_if(start_queue_, dead);
        std::erase_if(new_routine_owners_, dead);
        std::erase_if(routine_owners_, [](Component* c) {
            if (c->destroyed_ || c->routines_.empty()) {
                c->in_routine_owners_ = false;
                return true;
            }
            return false;
        });
        lists_dirty_ = false;
    }
    // Free children before parents never matters: objects do not own one another.
    for (uint32_t slot : destroyed_this_frame_) {
        ObjectSlot& s = object_slots_[slot];
        // Ids are read before reset() deletes the components. destroy_tree has already raised the
        // generation of their slots and cleared the pointer, so the slots can be handed out as
        // they are.
        for (auto& c : s.object->components_) free_component_slots_.push_back(c->id_.slot);
        s.object.reset();
        free_object_slots_.push_back(slot);
    }
    destroyed_this_frame_.clear();
}

// --- indexes and lookups ----------------------------------------------------------------------

void Scene::index_add(Index& index, const std::string& key, SceneObject& o) {
    // Each list is sorted by serial, which makes the first match in find and find_with_tag the
    // oldest one. The object must not be in the list already, as no duplicate is looked for.
    auto& list = index[key];
    // Objects are mostly added in creation order; a retag inserts in its place.
    if (list.empty() || list.back()->serial_ < o.serial_) list.push_back(&o);
    else
        list.insert(std::upper_bound(list.begin(), list.end(), o.serial_,
                                     [](uint64_t serial, const SceneObject* other) { return serial < other->serial_; }),
                    &o);
}

void Scene::index_remove(Index& index, const std::string& key, SceneObject& o) {
    auto it = index.find(key);
    if (it == index.end()) return;
    std::erase(it->second, &o);
    if (it->second.empty()) index.erase(it);
}

void Scene::on_name_changed(SceneObject& o, const std::string& old_name) {
    // A destroyed object has already left the index; adding it again would leave a pointer that
    // dangles after end_frame.
    if (o.is_template() || o.destroyed_) return;
    index_remove(name_index_, old_name, o);
    index_add(name_index_, o.name_, o);
}

void Scene::on_tag_changed(SceneObject& o, const std::string& old_tag) {
    if (o.is_template() || o.destroyed_) return;
    // An empty tag means untagged and is not indexed, unlike an empty name.
    if (!old_tag.empty()) index_remove(tag_index_, old_tag, o);
    if (!o.tag_.empty()) index_add(tag_index_, o.tag_, o);
}

SceneObject* Scene::find_with_tag(std::string_view tag) const {
    auto it = tag_index_.find(tag);
    if (it == tag_index_.end()) return nullptr;
    for (SceneObject* o : it->second)
        if (o->active()) return o;
    return nullptr;
}

void Scene::find_all_with_tag(std::string_view tag, std::vector<SceneObject*>& out) const {
    out.clear();
    auto it = tag_index_.find(tag);
    if (it == tag_index_.end()) return;
    for (SceneObject* o : it->second)
        if (o->active()) out.push_back(o);
}

std::vector<SceneObject*> Scene::find_all_with_tag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    find_all_with_tag(tag, out);
    return out;
}

SceneObject* Scene::find(std::string_view name) const {
    auto it = name_index_.find(name);
    if (it == name_index_.end()) return nullptr;
    for (SceneObject* o : it->second)
        if (o->active()) return o;
    return nullptr;
}

SceneObject* Scene::find_tag_or_name_any(std::string_view key) const {
    // A tag match wins over a name match, and the oldest object wins within each. Inactive objects
    // count, unlike in find.
    if (auto it = tag_index_.find(key); it != tag_index_.end() && !it->second.empty()) return it->second.front();
    if (auto it = name_index_.find(key); it != name_index_.end() && !it->second.empty()) return it->second.front();
    return nullptr;
}

std::vector<SceneObject*> Scene::tagged_objects() const {
    std::vector<SceneObject*> out;
    for (const auto& [tag, list] : tag_index_) out.insert(out.end(), list.begin(), list.end());
    std::sort(out.begin(), out.end(), [](const SceneObject* a, const SceneObject* b) { return a->serial_ < b->serial_; });
    return out;
}

std::vector<SceneObject*> Scene::live_objects() const {
    std::vector<SceneObject*> out;
    // Destroyed objects keep their slot until end_frame, hence the test. Slots are reused, so slot
    // order is not creation order.
    for (const ObjectSlot& s : object_slots_)
        if (s.object && !s.object->destroyed_ && !s.object->is_template_) out.push_back(s.object.get());
    std::sort(out.begin(), out.end(), [](const SceneObject* a, const SceneObject* b) { return a->serial_ < b->serial_; });
    return out;
}

SceneObject* Scene::resolve_object(SlotId id) const {
    if (id.slot >= object_slots_.size()) return nullptr;
    const ObjectSlot& s = object_slots_[id.slot];
    return s.generation == id.generation && s.object ? s.object.get() : nullptr;
}

Component* Scene::resolve_component(SlotId id) const {
    if (id.slot >= component_slots_.size()) return nullptr;
    const ComponentSlot& s = component_slots_[id.slot];
    return s.generation == id.generation ? s.component : nullptr;
}

// --- templates ------------------------------------------------------------------------------

TemplateRef Scene::find_template(std::string_view name) const {
    auto it = templates_.find(name);
    if (it == templates_.end()) return TemplateRef{{}, std::string(name)};  // named, so a spawn can say which
    return TemplateRef{it->second, it->first};
}

std::vector<std::string> Scene::template_names() const {
    std::vector<std::string> names;
    for (const auto& [name, ref] : templates_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// Copies the objects only, parent before child; spawn adds the components afterwards. `objects`
// maps a template slot to its copy, for re-pointing references.
SceneObject* Scene::clone_tree(SceneObject& source, SceneObject* parent, std::unordered_map<uint32_t, SceneObject*>& objects,
                               std::vector<std::pair<SceneObject*, SceneObject*>>& order) {
    SceneObject& copy = make_object(source.name_, parent, false);
    copy.active_self_ = source.active_self_;
    // make_object has only taken over the parent's state; here the object's own switch joins in. A
    // child switched off in the template is inactive in the copy, and so is what hangs below it.
    copy.active_in_hierarchy_ = source.active_self_ && (!parent || parent->active_in_hierarchy_);
    copy.local_position_ = source.local_position_;
    copy.local_rotation_ = source.local_rotation_;
    copy.local_scale_ = source.local_scale_;
    if (!source.tag_.empty()) {
        copy.tag_ = source.tag_;
        index_add(tag_index_, copy.tag_, copy);
    }
    objects[source.id_.slot] = &copy;
    order.emplace_back(&source, &copy);
    for (SceneObject* child : source.children_) clone_tree(*child, &copy, objects, order);
    return &copy;
}

void Scene::report_missing_template(const TemplateRef& tpl, const SceneObject* asker) {
    const std::string who = asker ? asker->path() : std::string();
    // insert() gives false in .second when the pair was there before, so a component asking each
    // frame is reported once. Askers with the same path share one report.
    if (!missing_templates_said_.insert(who + "|" + tpl.name).second) return;
    const std::string what = tpl.name.empty() ? std::string("a template that is not set")
                                              : "the template \"" + tpl.name + "\", which is not loaded";
    const std::string text = (who.empty() ? std::string("spawning ") : "\"" + who + "\" spawns ") + what +
                             "; nothing is spawned (check the scene file's settings)";
    std::fprintf(stderr, "shapetown: %s\n", text.c_str());
    if (Trace* trace = tracing()) trace->log(text);
}

SceneObject* Scene::spawn(const TemplateRef& tpl, const SceneObject* asker) {
    SceneObject* root = tpl.root.get();
    if (!root) {
        report_missing_template(tpl, asker);
        return nullptr;
    }
    return spawn(tpl, root->local_position_, root->local_rotation_, asker);
}

SceneObject* Scene::spawn(const TemplateRef& tpl, const glm::vec3& position, const glm::quat& rotation,
                          const SceneObject* asker) {
    SceneObject* source = tpl.root.get();
    if (!source) {
        report_missing_template(tpl, asker);
        return nullptr;
    }
    std::unordered_map<uint32_t, SceneObject*> objects;     // template slot -> copy
    std::vector<std::pair<SceneObject*, SceneObject*>> order;  // (template, copy), in tree order
    SceneObject* root = clone_tree(*source, nullptr, objects, order);
    root->set_local_position(position);
    root->set_local_rotation(rotation);

    // Components: create them all first, so references between them can be re-pointed.
    std::unordered_map<uint32_t, Component*> components;    // template component slot -> copy
    std::vector<std::pair<Component*, Component*>> pairs;  // (template's, copy's)
    for (auto& [src, dst] : order) {
        for (auto& c : src->components_) {
            std::unique_ptr<Component> blank = c->make_blank();
            Component* raw = blank.get();
            raw->enabled_ = c->enabled_;
            raw->object_ = dst;
            raw->routines_.attach(clock_);
            dst->components_.push_back(std::move(blank));
            components[c->id_.slot] = raw;
            pairs.emplace_back(c.get(), raw);
        }
    }
    FieldRemap remap;
    // A reference to an object of this template becomes one to its copy, one to another template's
    // object becomes empty, and one to a world object stays. A dead reference is handed back
    // unchanged.
    remap.object = [&](const SceneRef& ref) -> SceneRef {
        SceneObject* target = ref.get();
        if (target && target->is_template()) {
            auto it = objects.find(target->id_.slot);
            return it == objects.end() ? SceneRef() : SceneRef(it->second);  // outside this template: none
        }
        return ref;
    };
    remap.component = [&](Component* target) -> Component* {
        if (target && target->object_->is_template()) {
            auto it = components.find(target->id_.slot);
            return it == components.end() ? nullptr : it->second;
        }
        return target;
    };
    // Register the components (slots, phase lists, start queue) before copying their fields, so
    // re-pointed references resolve; nothing runs until the next phase.
    for (auto& [from, to] : pairs) on_component_attached(*to);
    for (auto& [from, to] : pairs) copy_fields(*from, *to, remap);

    if (Trace* trace = tracing()) {
        const glm::vec3 e = euler_from_quat(root->local_rotation_);
        trace->write({{"ev", "spawn"}, {"id", root->id()}, {"name", tpl.name}, {"pos", {tidy(position.x), tidy(position.y), tidy(position.z)}},
                       {"rot", {tidy(e.x), tidy(e.y), tidy(e.z)}}});
    }
    return root;
}

// Appends to `out` without clearing it, and skips objects destroyed since they moved.
void Scene::take_moved(std::vector<SceneObject*>& out) {
    for (const SceneRef& ref : moved_) {
        SceneObject* o = ref.get();
        if (!o) continue;
        o->listed_moved_ = false;
        o->world_position();  // up to date, so that its next move lists it again
        out.push_back(o);
    }
    moved_.clear();
}

// --- phases ---------------------------------------------------------------------------------

void Scene::run_starts() {
    // A creation call may spawn or enable more: keep going until nothing new is waiting.
    while (!start_queue_.empty()) {
        // Swapping leaves start_queue_ free to collect what these starts queue, which forms the
        // next round. The batch is a member, so run_starts must not be entered from inside a
        // start().
        start_batch_.swap(start_queue_);
        for (size_t i = 0; i < start_batch_.size(); ++i) {
            Component* c = start_batch_[i];
            // Cleared before the checks, so a component passed over now can be queued again once
            // it is enabled or its object turns active.
            c->start_queued_ = false;
            if (c->destroyed_ || c->started_ || !c->enabled_ || !c->object_->active()) continue;
            // Set before the calls, so a start() that switches its own component off and on does
            // not queue it again.
            c->started_ = true;
            c->onPresenceChanged();  // listed before its creation call, which may need its body
            c->start();
        }
        start_batch_.clear();
    }
}

// Pending starts run first, then the list is walked in order of attachment. The phase lists only
// grow until end_frame, so `count` stays valid, and list[i] is fetched anew each time because a
// push_back may move the storage.
template <class Fn>
void Scene::run_phase(std::vector<Component*>& list, Fn&& call) {
    run_starts();
    const size_t count = list.size();  // added during the phase: not yet started, so they wait
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->is_live()) call(*c);
    }
}

void Scene::run_fixed_update() { run_phase(fixed_updates_, [](Component& c) { c.fixedUpdate(); }); }
void Scene::run_update() { run_phase(updates_, [](Component& c) { c.update(); }); }
void Scene::run_animator_ik() { run_phase(animator_iks_, [](Component& c) { c.onAnimatorIK(0); }); }
void Scene::run_animator_move() { run_phase(animator_moves_, [](Component& c) { c.onAnimatorMove(); }); }
void Scene::broadcast_focus(bool focused) {
    run_phase(focus_listeners_, [focused](Component& c) { c.onApplicationFocus(focused); });
}

void Scene::run_late_update() { run_phase(late_updates_, [](Component& c) { c.lateUpdate(); }); }

void Scene::run_gui(const std::function<void()>& before_each) {
    run_phase(guis_, [&](Component& c) {
        // Runs only for components that are about to be called; an empty function is allowed.
        if (before_each) before_each();
        c.onGUI();
    });
}

void Scene::run_routines() {
    run_starts();
    // A routine started now, on a component not in the list yet, ran to its first wait already:
    // it joins the list after the walk, in its place, and waits for the next frame.
    running_routines_ = true;
    const size_t count = routine_owners_.size();
    bool any_empty = false;
    for (size_t i = 0; i < count; ++i) {
        Component* c = routine_owners_[i];
        if (c->destroyed_) continue;
        if (!c->routines_.tick()) any_empty = true;
    }
    running_routines_ = false;
    for (Component* c : new_routine_owners_) join_routine_owners(*c);
    new_routine_owners_.clear();
    if (any_empty)
        std::erase_if(routine_owners_, [](Component* c) {
            // Owners without routines leave, with the flag cleared so that on_routine_started can
            // list them again. Destroyed ones are left to end_frame.
            if (!c->destroyed_ && c->routines_.empty()) {
                c->in_routine_owners_ = false;
                return true;
            }
            return false;
        });
}

}  // namespace st
