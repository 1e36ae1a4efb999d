#include "platform/scene/scene_file.hpp"

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/scene/euler.hpp"

namespace st {
namespace {

using json = nlohmann::json;

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

std::string show(const json& value) {
    std::string s = value.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

/// One component waiting for its fields, once every object of the file exists.
struct PendingFields {
    Component* component;
    const json* fields;
    std::string where;                    // "templates/Player/Body: components[1] (AudioSource)"
    std::vector<SceneObject*> tree_roots; // where "@Name" looks
};

class Loader {
public:
    Loader(Scene& scene, const ComponentRegistry& registry, std::string file_name)
        : scene_(scene), registry_(registry), file_(std::move(file_name)) {}

    void load(const json& doc) {
        if (!doc.is_object()) fail("", "the file must hold a JSON object with \"assets\", \"templates\" and \"world\"");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "assets" && it.key() != "templates" && it.key() != "world")
                fail("", "unknown section \"" + it.key() + "\"; expected \"assets\", \"templates\" or \"world\"");
        if (doc.contains("assets")) load_assets(doc["assets"]);

        // Every object first, so references may point forwards.
        if (doc.contains("templates")) {
            const json& templates = doc["templates"];
            if (!templates.is_object()) fail("templates", "expected an object of templates by name, got " + show(templates));
            for (auto it = templates.begin(); it != templates.end(); ++it) {
                if (scene_.find_template(it.key()).valid()) fail("templates/" + it.key(), "a template of this name exists already");
                SceneObject& root = scene_.create_template(it.key());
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
                const std::string name = o.is_object() && o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>()
                                                                                                       : "Object";
                SceneObject& root = scene_.create(name);
                world_roots.push_back(&root);
                made.emplace_back(&root, &o);
            }
            for (auto& [root, o] : made) build(*root, *o, "world/" + root->name(), {}, false);
            world_roots_ = world_roots;
            for (PendingFields& p : pending_)
                if (p.tree_roots.empty()) p.tree_roots = world_roots;
        }
        for (PendingFields& p : pending_) load_fields(p);
    }

private:
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw SceneFileError(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    void load_assets(const json& assets) {
        if (!assets.is_object()) fail("assets", "expected an object with \"clips\" and \"textures\"");
        for (auto it = assets.begin(); it != assets.end(); ++it) {
            const bool clips = it.key() == "clips";
            if (!clips && it.key() != "textures") fail("assets", "unknown kind \"" + it.key() + "\"; expected \"clips\" or \"textures\"");
            if (!it.value().is_array()) fail("assets/" + it.key(), "expected an array of names or {\"name\": ...} objects");
            for (size_t i = 0; i < it.value().size(); ++i) {
                const json& a = it.value()[i];
                const std::string where = "assets/" + it.key() + "[" + std::to_string(i) + "]";
                std::string name, file, caption;
                double seconds = 1.0;
                if (a.is_string()) name = a.get<std::string>();
                else if (a.is_object()) {
                    for (auto f = a.begin(); f != a.end(); ++f) {
                        if (f.key() == "name" && f.value().is_string()) name = f.value();
                        else if (f.key() == "file" && f.value().is_string()) file = f.value();
                        else if (clips && f.key() == "seconds" && f.value().is_number() && f.value().get<double>() > 0)
                            seconds = f.value();
                        else if (clips && f.key() == "caption" && f.value().is_string()) caption = f.value();
                        else fail(where, "unexpected \"" + f.key() + "\": " + show(f.value()) +
                                             (clips ? "; a clip has \"name\", \"file\", \"seconds\" (above 0) and \"caption\""
                                                    : "; a texture has \"name\" and \"file\""));
                    }
                } else fail(where, "expected a name or an object, got " + show(a));
                if (name.empty()) fail(where, "an asset needs a non-empty name");
                if (clips) scene_.assets().add_clip(AudioClip{name, file, seconds, caption});
                else scene_.assets().add_texture(Texture{name, file});
            }
        }
    }

    static glm::vec3 vec3_of(const json& v, bool& ok) {
        ok = v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number();
        return ok ? glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>()) : glm::vec3(0.0f);
    }

    void build(SceneObject& object, const json& spec, const std::string& where, std::vector<SceneObject*> tree_roots,
               bool in_template) {
        if (!spec.is_object()) fail(where, "expected an object, got " + show(spec));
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
                object.set_local_position(vec3_of(v, ok));
                if (!ok) fail(where, "\"position\" expects [x, y, z], got " + show(v));
            } else if (key == "rotation") {
                object.set_local_euler_angles(vec3_of(v, ok));
                if (!ok) fail(where, "\"rotation\" expects Euler angles [x, y, z] in degrees, got " + show(v));
            } else if (key == "scale") {
                object.set_local_scale(vec3_of(v, ok));
                if (!ok) fail(where, "\"scale\" expects [x, y, z], got " + show(v));
            } else if (key != "components" && key != "children") {
                fail(where, "unknown key \"" + key + "\"; an object has name, tag, active, position, rotation, scale, components, children");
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
                SceneObject& child = in_template ? scene_.create_in_template(name, object) : scene_.create(name, &object);
                build(child, c, where + "/" + name, tree_roots, in_template);
            }
        }
    }

    void add_components(SceneObject& object, const json& list, const std::string& where,
                        const std::vector<SceneObject*>& tree_roots) {
        auto add = [&](const std::string& type, const json& fields, const std::string& label) {
            std::unique_ptr<Component> c = registry_.create(type);
            if (!c) {
                std::string known;
                for (const auto& n : registry_.names()) known += (known.empty() ? "" : ", ") + n;
                fail(where, label + ": no component type is named \"" + type + "\"; known types: " + known);
            }
            Component* raw = object.add_component(std::move(c));
            pending_.push_back({raw, &fields, where + ": " + label, tree_roots});
        };
        if (list.is_object()) {
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (!it.value().is_object()) fail(where, "components." + it.key() + ": expected an object of fields, got " + show(it.value()));
                add(it.key(), it.value(), it.key());
            }
        } else if (list.is_array()) {
            for (size_t i = 0; i < list.size(); ++i) {
                const json& c = list[i];
                const std::string label = "components[" + std::to_string(i) + "]";
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    fail(where, label + ": expected an object with a \"type\", got " + show(c));
                add(c["type"].get<std::string>(), c, label + " (" + c["type"].get<std::string>() + ")");
            }
        } else {
            fail(where, "\"components\" expects an array of {\"type\": ...} objects, got " + show(list));
        }
    }

    SceneObject* find_in_tree(const std::vector<SceneObject*>& roots, std::string_view path) const {
        // First segment: the first object of that name, depth first; later ones: direct children.
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        SceneObject* at = nullptr;
        std::function<SceneObject*(SceneObject*)> dfs = [&](SceneObject* o) -> SceneObject* {
            if (o->name() == first) return o;
            for (SceneObject* c : o->children())
                if (SceneObject* f = dfs(c)) return f;
            return nullptr;
        };
        for (SceneObject* r : roots)
            if ((at = dfs(r))) break;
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
        if (!v.is_string() || v.get<std::string>().size() < 2 || v.get<std::string>()[0] != '@')
            fail(p.where, field + ": expected \"@Name\" of an object in the same tree, \"@/Name\" of one in the world, or null, got " + show(v));
        std::string path = v.get<std::string>().substr(1);
        // "@/Name" reaches into the world from anywhere: a template's place in the city.
        const bool in_world = path.size() > 1 && path[0] == '/';
        if (in_world) path.erase(0, 1);
        SceneObject* o = find_in_tree(in_world ? world_roots_ : p.tree_roots, path);
        if (!o)
            fail(p.where, field + ": no object \"" + path + "\" in " +
                              (in_world ? "the world" : p.tree_roots.size() == 1 && p.tree_roots[0]->is_template() ? "this template" : "the world"));
        return SceneRef(o);
    }

    TemplateRef template_ref(const json& v, const PendingFields& p, const std::string& field) const {
        if (v.is_null()) return {};
        if (!v.is_string() || v.get<std::string>().size() < 2 || v.get<std::string>()[0] != '#')
            fail(p.where, field + ": expected \"#Name\" of a template, or null, got " + show(v));
        const std::string name = v.get<std::string>().substr(1);
        TemplateRef t = scene_.find_template(name);
        if (!t.valid()) fail(p.where, field + ": no template is named \"" + name + "\"");
        return t;
    }

    template <class A>
    AssetRef<A> asset_ref(const json& v, const PendingFields& p, const std::string& field) const {
        constexpr bool clip = std::is_same_v<A, AudioClip>;
        if (v.is_null()) return {};
        if (!v.is_string()) fail(p.where, field + ": expected the name of " + (clip ? "an audio clip" : "a texture") + ", got " + show(v));
        AssetRef<A> a;
        if constexpr (clip) a = scene_.assets().clip(v.get<std::string>());
        else a = scene_.assets().texture(v.get<std::string>());
        if (!a.valid())
            fail(p.where, field + ": no " + (clip ? "audio clip" : "texture") + " named \"" + v.get<std::string>() +
                              "\" is declared under assets/" + (clip ? "clips" : "textures"));
        return a;
    }

    template <class T, class Fn>
    void list(const json& v, std::vector<T>& out, const PendingFields& p, const std::string& field, Fn&& element) const {
        if (!v.is_array()) fail(p.where, field + ": expected an array, got " + show(v));
        out.clear();
        for (size_t i = 0; i < v.size(); ++i) out.push_back(element(v[i], field + "[" + std::to_string(i) + "]"));
    }

    class LoadVisitor final : public FieldVisitor {
    public:
        LoadVisitor(const Loader& loader, const PendingFields& p) : loader_(loader), p_(p) {}
        std::vector<std::string> seen;

    protected:
        void on_field(std::string_view name_view, FieldPtr field) override {
            const std::string name(name_view);
            seen.push_back(name);
            if (!p_.fields->contains(name)) return;
            const json& v = (*p_.fields)[name];
            const Loader& L = loader_;
            auto number = [&](const json& x, const std::string& f) -> double {
                if (!x.is_number()) L.fail(p_.where, f + ": expected a number, got " + show(x));
                return x.get<double>();
            };
            auto text = [&](const json& x, const std::string& f) -> std::string {
                if (!x.is_string()) L.fail(p_.where, f + ": expected a text, got " + show(x));
                return x.get<std::string>();
            };
            auto whole = [&](const json& x, const std::string& f) -> int {
                const bool fits = x.is_number_unsigned() ? x.get<uint64_t>() <= INT32_MAX
                                                         : x.is_number_integer() && x.get<int64_t>() >= INT32_MIN &&
                                                               x.get<int64_t>() <= INT32_MAX;
                if (!fits)
                    L.fail(p_.where, f + ": expected a whole number, got " + show(x));
                return x.get<int>();
            };
            auto point = [&](const json& x, const std::string& f) -> glm::vec3 {
                bool ok;
                glm::vec3 r = vec3_of(x, ok);
                if (!ok) L.fail(p_.where, f + ": expected [x, y, z], got " + show(x));
                return r;
            };
            std::visit(Overloaded{
                           [&](bool* b) {
                               if (!v.is_boolean()) L.fail(p_.where, name + ": expected true or false, got " + show(v));
                               *b = v.get<bool>();
                           },
                           [&](int* i) { *i = whole(v, name); },
                           [&](float* f) { *f = static_cast<float>(number(v, name)); },
                           [&](double* d) { *d = number(v, name); },
                           [&](std::string* s) { *s = text(v, name); },
                           [&](glm::vec3* p) { *p = point(v, name); },
                           [&](SceneRef* r) { *r = L.object_ref(v, p_, name); },
                           [&](TemplateRef* t) { *t = L.template_ref(v, p_, name); },
                           [&](ComponentRefField c) {
                               SceneRef o = L.object_ref(v, p_, name);
                               c.ref->reset();
                               if (!o.alive()) return;
                               for (auto& comp : o->components())
                                   if (c.accepts(comp.get())) return void(c.assign(comp.get()));
                               L.fail(p_.where, name + ": the object \"" + o->name() + "\" has no " + c.type_name);
                           },
                           [&](AudioClipRef* a) { *a = L.asset_ref<AudioClip>(v, p_, name); },
                           [&](TextureRef* a) { *a = L.asset_ref<Texture>(v, p_, name); },
                           [&](std::vector<int>* out) { L.list(v, *out, p_, name, whole); },
                           [&](std::vector<bool>* out) {
                               if (!v.is_array()) L.fail(p_.where, name + ": expected an array, got " + show(v));
                               out->clear();
                               for (size_t i = 0; i < v.size(); ++i) {
                                   if (!v[i].is_boolean())
                                       L.fail(p_.where, name + "[" + std::to_string(i) + "]: expected true or false, got " + show(v[i]));
                                   out->push_back(v[i].get<bool>());
                               }
                           },
                           [&](std::vector<float>* out) {
                               L.list(v, *out, p_, name, [&](const json& x, const std::string& f) { return static_cast<float>(number(x, f)); });
                           },
                           [&](std::vector<std::string>* out) { L.list(v, *out, p_, name, text); },
                           [&](std::vector<glm::vec3>* out) { L.list(v, *out, p_, name, point); },
                           [&](std::vector<SceneRef>* out) {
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

    void load_fields(const PendingFields& p) {
        LoadVisitor visitor(*this, p);
        p.component->visit(visitor);
        for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
            if (it.key() == "type") continue;
            if (std::find(visitor.seen.begin(), visitor.seen.end(), it.key()) == visitor.seen.end()) {
                std::string known;
                for (const auto& n : visitor.seen) known += (known.empty() ? "" : ", ") + n;
                fail(p.where, "unknown field \"" + it.key() + "\"; its fields are " + (known.empty() ? "(none)" : known));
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

void load_scene_json(Scene& scene, const ComponentRegistry& registry, const nlohmann::json& document,
                     const std::string& file_name) {
    Loader(scene, registry, file_name).load(document);
}

void load_scene_file(Scene& scene, const ComponentRegistry& registry, const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        throw SceneFileError(file.string() + ": is a folder; expected a scene file (.json)");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneFileError(file.string() + ": cannot be read (missing, or no permission)");
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw SceneFileError(file.string() + ": cannot be read");
    json document;
    try {
        document = json::parse(content);
    } catch (const json::parse_error& e) {
        // nlohmann reports the offset just past the offending character; people want its line.
        const size_t upto = std::min(content.size(), e.byte > 0 ? static_cast<size_t>(e.byte - 1) : size_t{0});
        const long line = 1 + std::count(content.begin(), content.begin() + static_cast<long>(upto), '\n');
        throw SceneFileError(file.string() + ":" + std::to_string(line) + ": not valid JSON (" + e.what() + ")");
    }
    load_scene_json(scene, registry, document, file.string());
}

}  // namespace st
