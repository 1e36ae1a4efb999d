#include "platform/runner/dump.hpp"

#include <cerrno>
#include <cstring>
#include <cstdio>

#include "platform/scene/field_access.hpp"
#include "platform/scene/scene.hpp"

namespace st {
namespace {

/// Whether a dump lists the object: tagged, or doing more than being drawn and collided with (a
/// mission's controller, a marble, a findable pyramid, a walker, a sound source).
bool worth_dumping(const SceneObject& o) {
    if (!o.tag().empty()) return true;
    for (const auto& c : o.components()) {
        if (!c->alive()) continue;
        const std::string_view type = c->type_name();
        if (type != "MeshRenderer" && type != "Collider") return true;
    }
    return false;
}

}  // namespace

nlohmann::ordered_json dump_state(Scene& scene) {
    const Clock& clock = scene.clock();
    nlohmann::ordered_json out = {{"t", clock.now_s()}, {"u", clock.unscaled_s()}, {"f", clock.frame_index()},
                                  {"s", clock.physics_steps()}, {"timescale", clock.time_scale()}};
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (SceneObject* o : scene.live_objects()) {
        if (!worth_dumping(*o)) continue;
        const glm::vec3 p = o->position();
        const glm::vec3 e = o->euler_angles();
        nlohmann::ordered_json children = nlohmann::ordered_json::array();
        for (SceneObject* c : o->children()) children.push_back(c->name());
        nlohmann::ordered_json components = nlohmann::ordered_json::object();
        for (auto& c : o->components()) {
            if (!c->alive()) continue;
            nlohmann::ordered_json fields = dump_fields(*c);
            fields["enabled"] = c->enabled();
            // Two components of one type (an object's audio sources) keep apart as Type#1, Type#2...
            std::string key = c->type_name();
            for (int n = 1; components.contains(key); ++n) key = std::string(c->type_name()) + "#" + std::to_string(n);
            components[key] = std::move(fields);
        }
        objects.push_back({{"id", o->id()},
                           {"name", o->name()},
                           {"tag", o->tag()},
                           {"active", o->active_self()},
                           {"position", {tidy(p.x), tidy(p.y), tidy(p.z)}},
                           {"rotation", {tidy(e.x), tidy(e.y), tidy(e.z)}},
                           {"children", std::move(children)},
                           {"components", std::move(components)}});
    }
    out["objects"] = std::move(objects);
    return out;
}

bool write_dump(Scene& scene, const std::filesystem::path& file, std::string& error) {
    const std::string text = dump_state(scene).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (!out) {
        error = "cannot write the dump file " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    // A full disk shows only at the flush or the close: each is checked, so a dump that did not
    // reach the disk is never taken for one that did.
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
    int write_errno = errno;
    if (std::fclose(out) != 0 && written) {
        written = false;
        write_errno = errno;
    }
    if (!written) {
        error = "cannot write the dump file " + file.string() + ": " + std::strerror(write_errno ? write_errno : EIO);
        return false;
    }
    return true;
}

}  // namespace st
