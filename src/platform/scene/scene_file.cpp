/*
 * Turns scene JSON into assets, templates and world objects. Control runs from load_scene_file
 * through load_scene_text, which parses under a nesting limit, to load_scene_json and its Loader.
 * The Loader works in two passes: build creates objects and components and notes each component's
 * fields in pending_, then load_fields fills them in, when the objects and templates that "@Name"
 * and "#Name" point at exist. pending_ points into the JSON document, which must therefore outlive
 * the load. The first problem found ends the load with a SceneFileError; what was built up to then
 * stays in the scene.
 */
#include "platform/scene/scene_file.hpp"

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "platform/scene/euler.hpp"
#include "platform/services/printable_text.hpp"
#include "platform/services/regular_file.hpp"

namespace st {
namespace {

using json = nlohmann::json;

// Joins several lambdas into one callable, so std::visit can pick the one for the type a field
// holds. A field type without a matching lambda does not compile.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// append_excerpt only stops adding once it is past this length and may overshoot it; show makes
// the final cut, to 57 characters and "...".
constexpr size_t excerpt_chars = 60;

// Appends a short excerpt of `value` to `out` in the compact form of json::dump, stopping once
// `out` is past the excerpt's length: a message never serialises a whole value, however large or
// deep it is.
void append_excerpt(const json& value, std::string& out, int depth) {
    if (out.size() > excerpt_chars) return;
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // Cut before dumping, so a huge string is not escaped in full. The cut may fall inside a
        // multi-byte character, which dump would answer with an exception; the replace handler
        // puts a substitute there instead.
        const json head = text.size() > excerpt_chars ? text.substr(0, excerpt_chars) : text;
        out += head.dump(-1, ' ', false, json::error_handler_t::replace);
    } else if (value.is_array() || value.is_object()) {
        const bool object = value.is_object();
        out += object ? '{' : '[';
        // show starts at depth 0, so three levels of brackets are opened up and the fourth is
        // abbreviated: [[[[1]]]] becomes [[[[...]]]]. An empty array or object at that depth is
        // still shown as it is.
        if (depth >= 3 && !value.empty()) out += "...";
        else {
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (out.size() > excerpt_chars) {
                    out += ",...";
                    break;
                }
                if (!first) out += ',';
                first = false;
                if (object) out += json(it.key()).dump(-1, ' ', false, json::error_handler_t::replace) + ':';
                append_excerpt(it.value(), out, depth + 1);
            }
        }
        out += object ? '}' : ']';
    } else if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        // dump() writes null for an infinite or NaN number, and the message would then blame a
        // null that is not in the data.
        out += "a number too large for a double";
    } else {
        out += value.dump();
    }
}

// A name, key or path from the file as a message quotes it: control bytes escaped, then cut short
// in the middle when long.
std::string cut(std::string_view raw, size_t most = 80) {
    const std::string shown = printable(raw);
    const std::string_view text = shown;
    if (text.size() <= most) return shown;
    // Keeps the head and the tail, as the end of a path is often what tells two apart. With `most`
    // at 80 each side gets 38 characters, 79 with the dots. The length is measured after escaping,
    // which can make the text longer.
    return std::string(text.substr(0, most / 2 - 2)) + "..." + std::string(text.substr(text.size() - (most / 2 - 2)));
}

std::string show(const json& value) {
    std::string s;
    append_excerpt(value, s, 0);
    return s.size() > excerpt_chars ? s.substr(0, excerpt_chars - 3) + "..." : s;
}

// Arrays and objects may nest this deep; the city needs 14. Anything deeper is refused before it
// is built, so neither the parser nor the loader can run out of stack.
constexpr int max_nesting = 100;

// Objects may stand this many levels deep under "children" (the city needs 5). Also holds for a
// document built in memory, which never went through the parser's limit.
constexpr int max_object_depth = 40;

// A scene file larger than this is no scene (the city is about 1 MB).
constexpr size_t max_scene_file_bytes = 64u << 20;

// The largest magnitude a float field holds; a larger number would silently become infinite.
constexpr double float_limit = std::numeric_limits<float>::max();

/// One component waiting for its fields, once every object of the file exists.
struct PendingFields {
    Component* component;
    // Points into the document, which is neither copied nor changed while the loader runs.
    const json* fields;
    std::string where;                    // "templates/Player/Body: components[1] (AudioSource)"
    // For a component of the world this is empty until load() fills in the world's roots; for one
    // of a template it holds the template's root from the start.
    std::vector<SceneObject*> tree_roots; // where "@Name" looks
};

// Serves one load() call: pending_ is not emptied afterwards and keeps pointers into that call's
// document.
class Loader {
public:
    Loader(Scene& scene, const ComponentRegistry& registry, std::string file_name)
        : scene_(scene), registry_(registry), file_(std::move(file_name)) {}

    // Takes the sections in a fixed order, whatever their order in the file: assets, templates,
    // world, and last the fields of all components. Each section may be left out. Unknown section
    // names are refused before anything is added to the scene.
    void load(const json& doc) {
        if (!doc.is_object()) fail("", "the file must hold a JSON object with \"assets\", \"templates\" and \"world\"");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "assets" && it.key() != "templates" && it.key() != "world")
                fail("", "unknown section \"" + cut(it.key()) + "\"; expected \"assets\", \"templates\" or \"world\"");
        if (doc.contains("assets")) load_assets(doc["assets"]);

        // Every object first, so references may point forwards.
        if (doc.contains("templates")) {
            const json& templates = doc["templates"];
            if (!templates.is_object()) fail("templates", "expected an object of templates by name, got " + show(templates));
            for (auto it = templates.begin(); it != templates.end(); ++it) {
                // A JSON object holds a key once, so a clash here means the scene had this
                // template before the load began. Without the check create_template would quietly
                // point the name at the new root.
                if (scene_.find_template(it.key()).valid()) fail("templates/" + it.key(), "a template of this name exists already");
                SceneObject& root = scene_.create_template(it.key());
                // The template's own root is the only place its "@Name" references search, so
                // equal names in two templates do not get mixed up.
                build(root, it.value(), "templates/" + it.key(), {&root}, true);
            }
        }
        std::vector<SceneObject*> world_roots;
        if (doc.contains("world")) {
            const json& world = doc["world"];
            if (!world.is_array()) fail("world", "expected an array of objects, got " + show(world));
            // The world is one tree for "@Name": gather its roots before building any, so it is
            // complete when the fields are read.
            std::vector<std::pair<SceneObject*, const json*>> made;
            for (size_t i = 0; i < world.size(); ++i) {
                const json& o = world[i];
                // Only a first look at the name, because the object must exist before build can
                // work on it. A value that is no text passes here as "Object" and is refused by
                // build, which reads the key again.
                const std::string name = o.is_object() && o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>()
                                                                                                       : "Object";
                SceneObject& root = scene_.create(name);
                world_roots.push_back(&root);
                made.emplace_back(&root, &o);
            }
            // An empty root list marks a component as one of the world, and the loop below
            // replaces it with the world's roots. A template's list is not empty, so it is left
            // alone.
            for (auto& [root, o] : made) build(*root, *o, "world/" + root->name(), {}, false);
            // Kept as a member as well, because "@/Name" in a template's component searches the
            // world too. Without a "world" section it stays empty, and such a reference is
            // reported as not found.
            world_roots_ = world_roots;
            for (PendingFields& p : pending_)
                if (p.tree_roots.empty()) p.tree_roots = world_roots;
        }
        // Has to come last: a reference may name an object, template or asset that stands later in
        // the file than the component using it.
        for (PendingFields& p : pending_) load_fields(p);
    }

private:
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        // Puts a message together as file, place, problem: "city.json: world/Lamp: unknown key
        // ...". An empty `where` leaves the middle part out. File name and place are shortened
        // separately, so a very long one cannot crowd out the problem.
        throw SceneFileError(printable(cut(file_, 200) + ": " + (where.empty() ? "" : cut(where, 160) + ": ") + what));
    }

    void load_assets(const json& assets) {
        if (!assets.is_object()) fail("assets", "expected an object with \"clips\" and \"textures\"");
        for (auto it = assets.begin(); it != assets.end(); ++it) {
            const bool clips = it.key() == "clips";
            if (!clips && it.key() != "textures") fail("assets", "unknown kind \"" + cut(it.key()) + "\"; expected \"clips\" or \"textures\"");
            if (!it.value().is_array()) fail("assets/" + it.key(), "expected an array of names or {\"name\": ...} objects");
            for (size_t i = 0; i < it.value().size(); ++i) {
                const json& a = it.value()[i];
                const std::string where = "assets/" + it.key() + "[" + std::to_string(i) + "]";
                std::string name, file, caption;
                double seconds = 1.0;
                // The short form: a bare text is the name, with no file or caption and, for a
                // clip, a length of 1 second.
                if (a.is_string()) name = a.get<std::string>();
                else if (a.is_object()) {
                    // A known key with a bad value falls through to the same error as an unknown
                    // key. "seconds": 0 ends there because it must be above 0, and so does
                    // "seconds" on a texture.
                    for (auto f = a.begin(); f != a.end(); ++f) {
                        if (f.key() == "name" && f.value().is_string()) name = f.value();
                        else if (f.key() == "file" && f.value().is_string()) file = f.value();
                        else if (clips && f.key() == "seconds" && f.value().is_number() && f.value().get<double>() > 0 &&
                                 std::isfinite(f.value().get<double>()))
                            seconds = f.value();
                        else if (clips && f.key() == "caption" && f.value().is_string()) caption = f.value();
                        else fail(where, "unexpected \"" + cut(f.key()) + "\": " + show(f.value()) +
                                             (clips ? "; a clip has \"name\", \"file\", \"seconds\" (above 0) and \"caption\""
                                                    : "; a texture has \"name\" and \"file\""));
                    }
                } else fail(where, "expected a name or an object, got " + show(a));
                // Catches both an empty text and an object that has no "name" at all.
                if (name.empty()) fail(where, "an asset needs a non-empty name");
                if (clips) scene_.assets().add_clip(AudioClip{name, file, seconds, caption});
                else scene_.assets().add_texture(Texture{name, file});
            }
        }
    }

    // The comparison is false for NaN as well as for infinity, so neither passes. 1e39 is a fine
    // double but fails here, the float limit being about 3.4e38.
    static bool fits_float(const json& x) { return std::abs(x.get<double>()) <= float_limit; }

    /// [x, y, z]; `ok` says whether it has that shape. A number too large for a float is an error
    /// of its own, naming the field.
    glm::vec3 vec3_of(const json& v, bool& ok, const std::string& where, const std::string& field) const {
        // The size test stands before the element tests, so v[2] is not touched on a shorter
        // array. When the shape is wrong the caller gets a zero vector and must look at `ok`, then
        // report the error in its own words.
        ok = v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number();
        if (!ok) return glm::vec3(0.0f);
        if (!fits_float(v[0]) || !fits_float(v[1]) || !fits_float(v[2]))
            fail(where, field + ": " + show(v) + " is out of range (each number must fit a float)");
        return glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    }

    // Applies the plain keys first, then adds the components, then builds the children, whatever
    // order the file has them in. Each call passes the same tree_roots down, so a component deep
    // in the tree searches from the top and not from its own object.
    void build(SceneObject& object, const json& spec, const std::string& where, std::vector<SceneObject*> tree_roots,
               bool in_template, int depth = 1) {
        if (!spec.is_object()) fail(where, "expected an object, got " + show(spec));
        // The root counts as level 1, so 40 levels pass and the 41st is refused. This bounds the
        // recursion here and in the walks over the finished tree.
        if (depth > max_object_depth)
            fail(where, "objects nest deeper than " + std::to_string(max_object_depth) + " levels of \"children\"");
        for (auto it = spec.begin(); it != spec.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            bool ok = true;
            if (key == "name") {
                if (!v.is_string() || v.get<std::string>().empty()) fail(where, "\"name\" expects a non-empty text, got " + show(v));
                object.set_name(v.get<std::string>());
            } else if (key == "tag") {
                if (!v.is_string()) fail(where, "\"tag\" expects a text, got " + show(v));
                object.set_tag(v.get<std::string>());
            } else if (key == "active") {
                if (!v.is_boolean()) fail(where, "\"active\" expects true or false, got " + show(v));
                object.set_active(v.get<bool>());
            } else if (key == "position") {
                // With a wrong shape the setter gets a zero vector, but the next line throws at
                // once, so no load goes on with it. The rotation and scale branches work the same
                // way.
                object.set_local_position(vec3_of(v, ok, where, "\"position\""));
                if (!ok) fail(where, "\"position\" expects [x, y, z], got " + show(v));
            } else if (key == "rotation") {
                object.set_local_euler_angles(vec3_of(v, ok, where, "\"rotation\""));
                if (!ok) fail(where, "\"rotation\" expects Euler angles [x, y, z] in degrees, got " + show(v));
            } else if (key == "scale") {
                object.set_local_scale(vec3_of(v, ok, where, "\"scale\""));
                if (!ok) fail(where, "\"scale\" expects [x, y, z], got " + show(v));
            } else if (key != "components" && key != "children") {
                // "components" and "children" are let through because they are handled after the
                // loop. Any other key is an error, so a misspelt "postion" does not leave an
                // object silently at its default place.
                fail(where, "unknown key \"" + cut(key) + "\"; an object has name, tag, active, position, rotation, scale, components, children");
            }
        }
        if (spec.contains("components")) add_components(object, spec["components"], where, tree_roots);
        if (spec.contains("children")) {
            const json& children = spec["children"];
            if (!children.is_array()) fail(where, "\"children\" expects an array of objects, got " + show(children));
            for (size_t i = 0; i < children.size(); ++i) {
                const json& c = children[i];
                std::string name = c.is_object() && c.contains("name") && c["name"].is_string() ? c["name"].get<std::string>()
                                                                                                 : "Object";
                // The two calls are not interchangeable: create asserts that the parent is no
                // template, and create_in_template asserts that it is one.
                SceneObject& child = in_template ? scene_.create_in_template(name, object) : scene_.create(name, &object);
                build(child, c, where + "/" + name, tree_roots, in_template, depth + 1);
            }
        }
    }

    // Accepts two forms. An object maps a type name to its fields, so it can hold one component of
    // each type; an array of objects with a "type" can repeat a type. Fields are not read here,
    // only noted for load_fields.
    void add_components(SceneObject& object, const json& list, const std::string& where,
                        const std::vector<SceneObject*>& tree_roots) {
        auto add = [&](const std::string& type, const json& fields, const std::string& label) {
            std::unique_ptr<Component> c = registry_.create(type);
            if (!c) {
                std::string known;
                for (const auto& n : registry_.names()) known += (known.empty() ? "" : ", ") + n;
                fail(where, label + ": no component type is named \"" + cut(type) + "\"; known types: " + known);
            }
            // The object takes ownership; the raw pointer stays good for pending_ as long as the
            // object keeps the component.
            Component* raw = object.add_component(std::move(c));
            pending_.push_back({raw, &fields, where + ": " + label, tree_roots});
        };
        if (list.is_object()) {
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (!it.value().is_object()) fail(where, "components." + cut(it.key()) + ": expected an object of fields, got " + show(it.value()));
                add(it.key(), it.value(), cut(it.key()));
            }
        } else if (list.is_array()) {
            for (size_t i = 0; i < list.size(); ++i) {
                const json& c = list[i];
                const std::string label = "components[" + std::to_string(i) + "]";
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    fail(where, label + ": expected an object with a \"type\", got " + show(c));
                // The whole entry is passed as the fields, "type" included, which is why
                // load_fields passes over that key.
                add(c["type"].get<std::string>(), c, label + " (" + cut(c["type"].get<std::string>()) + ")");
            }
        } else {
            fail(where, "\"components\" expects an array of {\"type\": ...} objects, got " + show(list));
        }
    }

    SceneObject* find_in_tree(const std::vector<SceneObject*>& roots, std::string_view path) const {
        // First segment: the first object of that name, depth first; later ones: direct children.
        size_t slash = path.find('/');
        // For "Body/Arm/Hand" the first segment is Body, which may lie at any depth. Arm must then
        // be a direct child of it, and Hand a direct child of Arm. Without a slash, substr up to
        // npos takes the whole path.
        std::string_view first = path.substr(0, slash);
        SceneObject* at = nullptr;
        std::function<SceneObject*(SceneObject*)> dfs = [&](SceneObject* o) -> SceneObject* {
            if (o->name() == first) return o;
            for (SceneObject* c : o->children())
                if (SceneObject* f = dfs(c)) return f;
            return nullptr;
        };
        // Roots are tried in file order, and the first object found for the first segment is
        // final: if it lacks the next child, no other object of that name is tried.
        for (SceneObject* r : roots)
            if ((at = dfs(r))) break;
        // Ends with null as soon as a segment has no matching child, and with the object once no
        // slash is left.
        while (at && slash != std::string_view::npos) {
            path = path.substr(slash + 1);
            slash = path.find('/');
            std::string_view seg = path.substr(0, slash);
            SceneObject* next = nullptr;
            for (SceneObject* c : at->children())
                if (c->name() == seg) {
                    next = c;
                    break;
                }
            at = next;
        }
        return at;
    }

    SceneRef object_ref(const json& v, const PendingFields& p, const std::string& field) const {
        if (v.is_null()) return {};
        // The length test refuses a lone "@", which names nothing, and guards the look at the
        // first character.
        if (!v.is_string() || v.get<std::string>().size() < 2 || v.get<std::string>()[0] != '@')
            fail(p.where, field + ": expected \"@Name\" of an object in the same tree, \"@/Name\" of one in the world, or null, got " + show(v));
        std::string path = v.get<std::string>().substr(1);
        // "@/Name" reaches into the world from anywhere: a template's place in the city.
        const bool in_world = path.size() > 1 && path[0] == '/';
        // "@/Lamp/Bulb" has become "/Lamp/Bulb" by now; without its slash it is searched like any
        // other path, but from the world's roots.
        if (in_world) path.erase(0, 1);
        SceneObject* o = find_in_tree(in_world ? world_roots_ : p.tree_roots, path);
        if (!o)
            fail(p.where, field + ": no object \"" + cut(path) + "\" in " +
                              (in_world ? "the world" : p.tree_roots.size() == 1 && p.tree_roots[0]->is_template() ? "this template" : "the world"));
        return SceneRef(o);
    }

    TemplateRef template_ref(const json& v, const PendingFields& p, const std::string& field) const {
        if (v.is_null()) return {};
        if (!v.is_string() || v.get<std::string>().size() < 2 || v.get<std::string>()[0] != '#')
            fail(p.where, field + ": expected \"#Name\" of a template, or null, got " + show(v));
        const std::string name = v.get<std::string>().substr(1);
        TemplateRef t = scene_.find_template(name);
        // find_template returns a reference carrying the name even when there is no such template,
        // so valid() has to be asked. A misspelt name thus stops the load here and does not wait
        // for the first spawn.
        if (!t.valid()) fail(p.where, field + ": no template is named \"" + cut(name) + "\"");
        return t;
    }

    template <class A>
    AssetRef<A> asset_ref(const json& v, const PendingFields& p, const std::string& field) const {
        // Decided at compile time, as clips and textures are looked up by different catalog calls
        // with different result types.
        constexpr bool clip = std::is_same_v<A, AudioClip>;
        if (v.is_null()) return {};
        if (!v.is_string()) fail(p.where, field + ": expected the name of " + (clip ? "an audio clip" : "a texture") + ", got " + show(v));
        AssetRef<A> a;
        if constexpr (clip) a = scene_.assets().clip(v.get<std::string>());
        else a = scene_.assets().texture(v.get<std::string>());
        if (!a.valid())
            fail(p.where, field + ": no " + (clip ? "audio clip" : "texture") + " named \"" + cut(v.get<std::string>()) +
                              "\" is declared under assets/" + (clip ? "clips" : "textures"));
        return a;
    }

    template <class T, class Fn>
    void list(const json& v, std::vector<T>& out, const PendingFields& p, const std::string& field, Fn&& element) const {
        if (!v.is_array()) fail(p.where, field + ": expected an array, got " + show(v));
        // The file's array replaces the component's default contents and is not added to them.
        // Each element is read under its own label, such as "targets[2]", so an error names the
        // exact entry.
        out.clear();
        for (size_t i = 0; i < v.size(); ++i) out.push_back(element(v[i], field + "[" + std::to_string(i) + "]"));
    }

    // Handed to a component's visit(), which reports its fields one by one by name and pointer.
    // For each field the file mentions, on_field checks the JSON against the field's type and
    // writes through the pointer.
    class LoadVisitor final : public FieldVisitor {
    public:
        LoadVisitor(const Loader& loader, const PendingFields& p) : loader_(loader), p_(p) {}
        std::vector<std::string> seen;

    protected:
        void on_field(std::string_view name_view, FieldPtr field) override {
            const std::string name(name_view);
            // Noted before the test for presence, so `seen` ends up with the fields the component
            // has, not just those in the file. load_fields needs the full list to spot unknown
            // keys.
            seen.push_back(name);
            // A field the file does not mention keeps the value the component was made with.
            if (!p_.fields->contains(name)) return;
            const json& v = (*p_.fields)[name];
            const Loader& L = loader_;
            auto number = [&](const json& x, const std::string& f) -> double {
                if (!x.is_number()) L.fail(p_.where, f + ": expected a number, got " + show(x));
                if (!std::isfinite(x.get<double>())) L.fail(p_.where, f + ": expected a finite number, got " + show(x));
                return x.get<double>();
            };
            auto single = [&](const json& x, const std::string& f) -> float {
                const double d = number(x, f);
                // number has already refused infinity and NaN; this catches finite doubles beyond
                // a float, such as 1e39, before the cast.
                if (std::abs(d) > float_limit) L.fail(p_.where, f + ": " + show(x) + " is out of range (the number must fit a float)");
                return static_cast<float>(d);
            };
            auto text = [&](const json& x, const std::string& f) -> std::string {
                if (!x.is_string()) L.fail(p_.where, f + ": expected a text, got " + show(x));
                return x.get<std::string>();
            };
            auto whole = [&](const json& x, const std::string& f) -> int {
                // Unsigned values are tested apart, since one above the int64 range would turn
                // negative if read as signed and could pass as small. 3000000000 is refused for
                // exceeding 2147483647, and -5 takes the signed branch. 2.0 is refused too,
                // because it is stored as a floating-point number.
                const bool fits = x.is_number_unsigned() ? x.get<uint64_t>() <= INT32_MAX
                                                         : x.is_number_integer() && x.get<int64_t>() >= INT32_MIN &&
                                                               x.get<int64_t>() <= INT32_MAX;
                if (!fits)
                    L.fail(p_.where, f + ": expected a whole number, got " + show(x));
                return x.get<int>();
            };
            auto point = [&](const json& x, const std::string& f) -> glm::vec3 {
                bool ok;
                glm::vec3 r = L.vec3_of(x, ok, p_.where, f);
                if (!ok) L.fail(p_.where, f + ": expected [x, y, z], got " + show(x));
                return r;
            };
            std::visit(Overloaded{
                           [&](bool* b) {
                               if (!v.is_boolean()) L.fail(p_.where, name + ": expected true or false, got " + show(v));
                               *b = v.get<bool>();
                           },
                           [&](int* i) { *i = whole(v, name); },
                           [&](float* f) { *f = single(v, name); },
                           [&](double* d) { *d = number(v, name); },
                           [&](std::string* s) { *s = text(v, name); },
                           [&](glm::vec3* p) { *p = point(v, name); },
                           [&](SceneRef* r) { *r = L.object_ref(v, p_, name); },
                           [&](TemplateRef* t) { *t = L.template_ref(v, p_, name); },
                           [&](ComponentRefField c) {
                               // The file names an object, not a component; the field gets the
                               // first component on that object that it accepts. For null the
                               // reference is empty, so the field is reset and left unset. An
                               // object without a fitting component is an error.
                               SceneRef o = L.object_ref(v, p_, name);
                               c.ref->reset();
                               if (!o.alive()) return;
                               for (auto& comp : o->components())
                                   if (c.accepts(comp.get())) return void(c.assign(comp.get()));
                               L.fail(p_.where, name + ": the object \"" + cut(o->name()) + "\" has no " + c.type_name);
                           },
                           [&](AudioClipRef* a) { *a = L.asset_ref<AudioClip>(v, p_, name); },
                           [&](TextureRef* a) { *a = L.asset_ref<Texture>(v, p_, name); },
                           [&](std::vector<int>* out) { L.list(v, *out, p_, name, whole); },
                           [&](std::vector<bool>* out) {
                               if (!v.is_array()) L.fail(p_.where, name + ": expected an array, got " + show(v));
                               // Clears first, like list(), so defaults do not survive next to the
                               // file's values.
                               out->clear();
                               for (size_t i = 0; i < v.size(); ++i) {
                                   if (!v[i].is_boolean())
                                       L.fail(p_.where, name + "[" + std::to_string(i) + "]: expected true or false, got " + show(v[i]));
                                   out->push_back(v[i].get<bool>());
                               }
                           },
                           [&](std::vector<float>* out) {
                               L.list(v, *out, p_, name, single);
                           },
                           [&](std::vector<std::string>* out) { L.list(v, *out, p_, name, text); },
                           [&](std::vector<glm::vec3>* out) { L.list(v, *out, p_, name, point); },
                           [&](std::vector<SceneRef>* out) {
                               // A null element gives an empty reference and keeps its place:
                               // ["@A", null, "@B"] makes three entries.
                               L.list(v, *out, p_, name, [&](const json& x, const std::string& f) { return L.object_ref(x, p_, f); });
                           },
                           [&](std::vector<TemplateRef>* out) {
                               L.list(v, *out, p_, name, [&](const json& x, const std::string& f) { return L.template_ref(x, p_, f); });
                           },
                           [&](std::vector<AudioClipRef>* out) {
                               L.list(v, *out, p_, name, [&](const json& x, const std::string& f) { return L.asset_ref<AudioClip>(x, p_, f); });
                           },
                           [&](std::vector<TextureRef>* out) {
                               L.list(v, *out, p_, name, [&](const json& x, const std::string& f) { return L.asset_ref<Texture>(x, p_, f); });
                           },
                       },
                       field);
        }

    private:
        const Loader& loader_;
        const PendingFields& p_;
    };

    // Visits the component first, which both loads the fields and collects their names, and only
    // then looks for keys that matched none. A misspelt field is therefore an error that lists the
    // valid names, not a setting silently ignored.
    void load_fields(const PendingFields& p) {
        LoadVisitor visitor(*this, p);
        p.component->visit(visitor);
        for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
            if (it.key() == "type") continue;
            if (std::find(visitor.seen.begin(), visitor.seen.end(), it.key()) == visitor.seen.end()) {
                std::string known;
                for (const auto& n : visitor.seen) known += (known.empty() ? "" : ", ") + n;
                fail(p.where, "unknown field \"" + cut(it.key()) + "\"; its fields are " + (known.empty() ? "(none)" : known));
            }
        }
    }

    Scene& scene_;
    const ComponentRegistry& registry_;
    std::string file_;
    std::vector<PendingFields> pending_;
    std::vector<SceneObject*> world_roots_;
};

}  // namespace

// Also the way in for a document built in memory, which has not passed the parser's nesting limit.
// `file_name` serves only to begin the messages.
void load_scene_json(Scene& scene, const ComponentRegistry& registry, const nlohmann::json& document,
                     const std::string& file_name) {
    Loader(scene, registry, file_name).load(document);
}

// The outcomes are told apart so the message fits: missing or unreadable, a folder, or any other
// trouble in the words of `read.problem`. The size limit is passed to the read itself, so an
// oversized file is turned down before parsing.
void load_scene_file(Scene& scene, const ComponentRegistry& registry, const std::filesystem::path& file) {
    using Outcome = RegularFileRead::Outcome;
    std::string content;
    const RegularFileRead read = read_regular_file(file, max_scene_file_bytes, content);
    if (read.outcome == Outcome::Missing)
        throw SceneFileError(printable(file.string()) + ": cannot be read (missing, or no permission)");
    if (read.outcome == Outcome::NotRegular && std::filesystem::is_directory(file))
        throw SceneFileError(printable(file.string()) + ": is a folder; expected a scene file (.json)");
    if (read.outcome != Outcome::Read) throw SceneFileError(printable(file.string()) + ": " + read.problem);
    load_scene_text(scene, registry, content, file.string());
}

void load_scene_text(Scene& scene, const ComponentRegistry& registry, std::string_view content, const std::string& file_name) {
    // The parser would take a NUL byte for the end of the text and ignore what follows.
    if (const size_t nul = content.find('\0'); nul != std::string::npos) {
        const long line = 1 + std::count(content.begin(), content.begin() + static_cast<long>(nul), '\n');
        throw SceneFileError(printable(file_name) + ":" + std::to_string(line) + ": not valid JSON (a NUL byte at offset " +
                             std::to_string(nul) + ")");
    }
    json document;
    try {
        // Called by the parser as it goes. The outermost bracket has depth 0, so 100 nested levels
        // pass and the 101st throws before its contents are read. Returning true keeps the value
        // in the document.
        const json::parser_callback_t refuse_deep = [&](int depth, json::parse_event_t event, json&) {
            if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) && depth >= max_nesting)
                throw SceneFileError(printable(file_name) + ": arrays and objects nest deeper than " +
                                     std::to_string(max_nesting) + " levels; a scene needs far fewer");
            return true;
        };
        document = json::parse(content, refuse_deep);
    } catch (const json::parse_error& e) {
        // nlohmann reports the offset just past the offending character; people want its line.
        const size_t upto = std::min(content.size(), e.byte > 0 ? static_cast<size_t>(e.byte - 1) : size_t{0});
        const long line = 1 + std::count(content.begin(), content.begin() + static_cast<long>(upto), '\n');
        // Its message quotes the token read last, which may be the rest of the file.
        throw SceneFileError(printable(file_name + ":" + std::to_string(line) + ": not valid JSON (") + cut(e.what(), 240) + ")");
    } catch (const json::exception& e) {
        // A number beyond a double ("1e999") is refused by the parser as out of range.
        throw SceneFileError(printable(file_name + ": not valid JSON (") + cut(e.what(), 240) + ")");
    }
    // The document is a local that lives until this call returns, which is as long as the loader's
    // pointers into it are used.
    load_scene_json(scene, registry, document, file_name);
}

}  // namespace st
