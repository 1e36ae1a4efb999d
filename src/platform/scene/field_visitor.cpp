// Parsing operation arguments, and the visitors behind copy, dump, set and call.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/scene/field_access.hpp"
#include "platform/scene/scene.hpp"

namespace st {

// Seven significant digits are printed and read back, so the float 0.1 (0.10000000149 as a double)
// becomes the text 0.1 and then the double nearest to 0.1. JSON output of that double is then
// short.
double tidy(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return std::strtod(text, nullptr);
}

// Matches the exact lower-case words or a single digit. The comma operator stores the value and
// then yields true for success, so "false" also returns true; other text leaves `out` untouched.
bool parse_text(std::string_view text, bool& out) {
    if (text == "true" || text == "1") return out = true, true;
    if (text == "false" || text == "0") return out = false, true;
    return false;
}

// The whole text has to be consumed: for "12.5" from_chars stops at the dot, ptr is not end, and
// the parse fails. A value too large for int fails through ec. Leading spaces and a plus sign are
// refused by from_chars itself.
bool parse_text(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool parse_text(std::string_view text, double& out) {
    // Without this test empty text would pass as 0: strtod consumes nothing, and end then equals
    // the end of the empty string.
    if (text.empty()) return false;
    // strtod needs a terminating null, which a string_view does not promise, hence the copy.
    std::string s(text);
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The end check rejects trailing characters as in "3x"; isfinite rejects "inf", "nan" and
    // overflow such as "1e999", which strtod does accept.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// Parses into a local double first, so a failed parse leaves `out` as it was.
bool parse_text(std::string_view text, float& out) {
    double d;
    if (!parse_text(text, d)) return false;
    out = static_cast<float>(d);
    return true;
}

namespace {

// Merges several lambdas into one callable for std::visit. Where both a lambda for an exact
// pointer type and a generic auto* lambda fit, overload resolution picks the exact one, so the
// generic one serves as the fallback.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

/// Records where each field of the source lives, in visit order.
class CaptureVisitor final : public FieldVisitor {
public:
    // Pointers into the source component, not values: the source has to stay alive and in place
    // until the copy is done.
    std::vector<FieldPtr> fields;

protected:
    void on_field(std::string_view, FieldPtr field) override { fields.push_back(field); }
};

/// Copies the captured fields into the matching fields of the copy.
class ApplyVisitor final : public FieldVisitor {
public:
    // Keeps references to both arguments, so they must outlive the visitor; copy_fields holds them
    // for the whole visit.
    ApplyVisitor(const std::vector<FieldPtr>& from, const FieldRemap& remap) : from_(from), remap_(remap) {}

protected:
    void on_field(std::string_view, FieldPtr field) override {
        // Fields are paired by position and the name is ignored, so both visits must list the same
        // fields in the same order. at() throws if the copy lists more fields than the source, and
        // std::get throws if the kinds at one position differ; two swapped fields of the same kind
        // would go unnoticed.
        const FieldPtr& source = from_.at(index_++);
        if (auto* to_ref = std::get_if<ComponentRefField>(&field)) {
            // A source reference whose target is gone reaches the remap as nullptr. Going through
            // assign() instead of copying the reference keeps the type check on whatever component
            // the remap returns.
            to_ref->assign(remap_.component(std::get<ComponentRefField>(source).ref->get_component()));
            return;
        }
        std::visit(
            [&](auto to) {
                using P = decltype(to);
                // This branch must exist even though it never runs: ComponentRefField is a struct,
                // not a pointer, so the final `*to = ...` would not compile for it.
                if constexpr (std::is_same_v<P, ComponentRefField>) {
                    return;  // handled above
                } else if constexpr (std::is_same_v<P, SceneRef*>) {
                    *to = remap_.object(*std::get<P>(source));
                } else if constexpr (std::is_same_v<P, std::vector<SceneRef>*>) {
                    // The copy may already hold entries, for example from its constructor; they
                    // are dropped so the list ends up with exactly the source's entries, in order.
                    to->clear();
                    for (const SceneRef& r : *std::get<P>(source)) to->push_back(remap_.object(r));
                } else {
                    *to = *std::get<P>(source);
                }
            },
            field);
    }

private:
    const std::vector<FieldPtr>& from_;
    const FieldRemap& remap_;
    size_t index_ = 0;
};

// A destroyed target gives null just as an empty reference does, since get() answers nullptr for
// both.
nlohmann::ordered_json ref_json(const SceneRef& r) {
    SceneObject* o = r.get();
    return o ? nlohmann::ordered_json(o->name()) : nlohmann::ordered_json(nullptr);
}

class DumpVisitor final : public FieldVisitor {
public:
    nlohmann::ordered_json out = nlohmann::ordered_json::object();

protected:
    void on_field(std::string_view name, FieldPtr field) override {
        // ordered_json keeps insertion order, so the dump follows the order of `visit`. The new
        // slot starts as null and is only used within this call, before another insertion could
        // move it.
        auto& slot = out[std::string(name)];
        std::visit(Overloaded{
                       [&](float* f) { slot = tidy(*f); },
                       [&](glm::vec3* v) { slot = {tidy(v->x), tidy(v->y), tidy(v->z)}; },
                       [&](SceneRef* r) { slot = ref_json(*r); },
                       [&](TemplateRef* t) { slot = t->valid() ? nlohmann::ordered_json(t->name) : nlohmann::ordered_json(nullptr); },
                       [&](ComponentRefField c) {
                           // Written as the name of the object that owns the component, which is
                           // also the form set_field accepts for this kind of field.
                           Component* target = c.ref->get_component();
                           slot = target ? nlohmann::ordered_json(target->object().name()) : nlohmann::ordered_json(nullptr);
                       },
                       [&](AudioClipRef* a) { slot = a->valid() ? nlohmann::ordered_json(a->name()) : nlohmann::ordered_json(nullptr); },
                       [&](TextureRef* a) { slot = a->valid() ? nlohmann::ordered_json(a->name()) : nlohmann::ordered_json(nullptr); },
                       [&](std::vector<glm::vec3>* v) {
                           // Made an array before the loop so that an empty list dumps as [] and
                           // not as null; the other lists below do the same.
                           slot = nlohmann::ordered_json::array();
                           for (auto& p : *v) slot.push_back({tidy(p.x), tidy(p.y), tidy(p.z)});
                       },
                       [&](std::vector<SceneRef>* v) {
                           slot = nlohmann::ordered_json::array();
                           for (auto& r : *v) slot.push_back(ref_json(r));
                       },
                       [&](std::vector<TemplateRef>* v) {
                           slot = nlohmann::ordered_json::array();
                           for (auto& t : *v) slot.push_back(t.valid() ? nlohmann::ordered_json(t.name) : nlohmann::ordered_json(nullptr));
                       },
                       [&](std::vector<AudioClipRef>* v) {
                           slot = nlohmann::ordered_json::array();
                           for (auto& a : *v) slot.push_back(a.name());
                       },
                       [&](std::vector<TextureRef>* v) {
                           slot = nlohmann::ordered_json::array();
                           for (auto& a : *v) slot.push_back(a.name());
                       },
                       [&](auto* plain) { slot = *plain; },
                   },
                   field);
    }
};

class SetVisitor final : public FieldVisitor {
public:
    // Holds views of the name and text, not copies, so the caller's strings must outlive the
    // visit. The scene is what turns text into objects, templates and assets.
    SetVisitor(Scene& scene, std::string_view name, std::string_view text) : scene_(scene), name_(name), text_(text) {}
    bool found = false;
    std::string error;

protected:
    void on_field(std::string_view name, FieldPtr field) override {
        // A visit cannot be stopped early, so the remaining fields still arrive here and are
        // ignored. If a name were listed twice, the first one would win.
        if (found || name != name_) return;
        found = true;
        std::visit(Overloaded{
                       [&](bool* v) { expect(parse_text(text_, *v), "true or false"); },
                       [&](int* v) { expect(parse_text(text_, *v), "a whole number"); },
                       [&](float* v) { expect(parse_text(text_, *v), "a number"); },
                       [&](double* v) { expect(parse_text(text_, *v), "a number"); },
                       [&](std::string* v) { *v = std::string(text_); },
                       [&](glm::vec3* v) {
                           std::string s(text_);
                           // Turning commas into spaces lets the stream read "1,2,3" and "1 2 3"
                           // alike. With "1,2" the third read fails, and because the numbers go
                           // into a local vector the field keeps its old value.
                           std::replace(s.begin(), s.end(), ',', ' ');
                           std::istringstream in(s);
                           glm::vec3 p;
                           expect(static_cast<bool>(in >> p.x >> p.y >> p.z), "three numbers \"x,y,z\"");
                           if (error.empty()) *v = p;
                       },
                       [&](SceneRef* r) {
                           // "none" is tested before the lookup, so an object with that tag or
                           // name cannot be chosen here.
                           if (text_ == "none") *r = SceneRef();
                           else if (SceneObject* o = scene_.find_tag_or_name_any(text_)) *r = SceneRef(o);
                           else error = "no live object has the tag or name '" + std::string(text_) + "'";
                       },
                       [&](ComponentRefField c) {
                           if (text_ == "none") return c.ref->reset();
                           SceneObject* o = scene_.find_tag_or_name_any(text_);
                           if (!o) return void(error = "no live object has the tag or name '" + std::string(text_) + "'");
                           // Takes the first live component of the right type, in the object's
                           // component order. The alive() test matters because a destroyed
                           // component can stay in memory until the end of the frame. The
                           // void(...) casts give each return the same type, which std::visit
                           // requires of its lambdas.
                           for (auto& comp : o->components())
                               if (comp->alive() && c.accepts(comp.get())) return void(c.assign(comp.get()));
                           error = "'" + std::string(text_) + "' has no " + c.type_name;
                       },
                       [&](TemplateRef* t) {
                           // Here the lookup comes first, unlike for objects: a template really
                           // named "none" would be found, and otherwise the invalid result is
                           // stored, which clears the field. Clips and textures below work the
                           // same way.
                           TemplateRef found_tpl = scene_.find_template(text_);
                           if (found_tpl.valid() || text_ == "none") *t = found_tpl;
                           else error = "no template is named '" + std::string(text_) + "'";
                       },
                       [&](AudioClipRef* a) {
                           AudioClipRef clip = scene_.assets().clip(text_);
                           if (clip.valid() || text_ == "none") *a = clip;
                           else error = "no audio clip is named '" + std::string(text_) + "'";
                       },
                       [&](TextureRef* a) {
                           TextureRef tex = scene_.assets().texture(text_);
                           if (tex.valid() || text_ == "none") *a = tex;
                           else error = "no texture is named '" + std::string(text_) + "'";
                       },
                       [&](auto*) { error = "this field is a list; lists are set in scene files only"; },
                   },
                   field);
    }

private:
    void expect(bool ok, const char* what) {
        if (!ok) error = "expects " + std::string(what) + ", got '" + std::string(text_) + "'";
    }
    Scene& scene_;
    std::string_view name_, text_;
};

class NameVisitor final : public FieldVisitor {
public:
    std::vector<std::string> fields, methods;

protected:
    void on_field(std::string_view name, FieldPtr) override { fields.emplace_back(name); }
    // The base class answers false, which makes method() return before it builds an invoker;
    // without this override the list of operations would stay empty.
    bool wants_methods() const override { return true; }
    void on_method(std::string_view name, size_t, MethodInvoker) override { methods.emplace_back(name); }
};

class CallVisitor final : public FieldVisitor {
public:
    CallVisitor(std::string_view name, const std::vector<std::string>& args) : name_(name), args_(args) {}
    bool found = false;
    std::string error;

protected:
    void on_field(std::string_view, FieldPtr) override {}
    // Turns false once the operation is found, so later method() calls skip building their
    // invokers.
    bool wants_methods() const override { return !found; }
    void on_method(std::string_view name, size_t, MethodInvoker invoke) override {
        if (found || name != name_) return;
        found = true;
        // The operation runs right here, in the middle of the component's `visit`. The arity
        // parameter is ignored because the invoker checks the argument count itself and returns,
        // say, "expects 1 argument(s), got 0" without calling anything.
        error = invoke(args_);
    }

private:
    std::string_view name_;
    const std::vector<std::string>& args_;
};

// Two names give "a, b"; an empty list gives "(none)", so the error messages below still read as
// sentences.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "(none)" : out;
}

}  // namespace

// Two passes over the same `visit` list: the first records where the source's fields live, the
// second walks the copy and fills each field from the recorded one at the same position. A `visit`
// that lists fields depending on the component's state would break this pairing.
void copy_fields(Component& from, Component& to, const FieldRemap& remap) {
    CaptureVisitor capture;
    from.visit(capture);
    ApplyVisitor apply(capture.fields, remap);
    to.visit(apply);
}

nlohmann::ordered_json dump_fields(Component& component) {
    DumpVisitor dump;
    component.visit(dump);
    return dump.out;
}

std::string set_field(Component& component, std::string_view name, std::string_view text) {
    SetVisitor set(component.scene(), name, text);
    component.visit(set);
    if (!set.found)
        return std::string(component.type_name()) + " has no field '" + std::string(name) + "'; its fields are " +
               joined(field_names(component));
    // The visitor's message is only the tail of the sentence; the type and field go in front, as
    // in "Door.open expects true or false, got 'yes'" for a bool field. The messages in
    // call_method are built the same way.
    return set.error.empty() ? "" : std::string(component.type_name()) + "." + std::string(name) + " " + set.error;
}

std::string call_method(Component& component, std::string_view name, const std::vector<std::string>& args) {
    CallVisitor call(name, args);
    component.visit(call);
    if (!call.found)
        return std::string(component.type_name()) + " has no operation '" + std::string(name) + "'; its operations are " +
               joined(method_names(component));
    return call.error.empty() ? "" : std::string(component.type_name()) + "." + std::string(name) + " " + call.error;
}

std::vector<std::string> field_names(Component& component) {
    NameVisitor names;
    component.visit(names);
    return names.fields;
}

// Uses the same visitor as field_names, which collects both lists in one visit; only the
// operations are returned.
std::vector<std::string> method_names(Component& component) {
    NameVisitor names;
    component.visit(names);
    return names.methods;
}

}  // namespace st
