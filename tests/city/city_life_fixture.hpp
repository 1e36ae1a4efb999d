// A small street for the city's people: a headless engine, named silent clips, a player to greet
// and walkers built in code (on the navigation's straight-line form, unless a test lays ground
// and a mesh).
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "city/patrol.hpp"
#include "city/patrol_walker.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/scene/scene.hpp"
#include "../platform/test_support.hpp"

namespace st::test {

class CityLifeFixture : public EngineFixture {
protected:
    /// Silent clips of one second, "<prefix>0", "<prefix>1" ...
    std::vector<AudioClipRef> clips(const std::string& prefix, int count) {
        std::vector<AudioClipRef> out;
        for (int i = 0; i < count; ++i) {
            const std::string name = prefix + std::to_string(i);
            scene().assets().add_clip(AudioClip{name, "", 1.0, ""});
            out.push_back(scene().assets().clip(name));
        }
        return out;
    }

    /// An object tagged "Player" at `at`, facing `yaw_degrees` (0: +Z).
    SceneObject& player(const glm::vec3& at, float yaw_degrees) {
        SceneObject& p = scene().create("Player");
        p.set_tag("Player");
        place(p, at, yaw_degrees);
        return p;
    }

    static void place(SceneObject& o, const glm::vec3& at, float yaw_degrees) {
        o.set_position(at);
        o.set_rotation(glm::angleAxis(glm::radians(yaw_degrees), glm::vec3(0, 1, 0)));
    }

    /// A walker standing at `at` facing `yaw_degrees`, with an agent, an animator and a voice.
    PatrolWalker& walker(const glm::vec3& at, float yaw_degrees, bool with_animator = true) {
        SceneObject& o = scene().create("Walker");
        place(o, at, yaw_degrees);
        o.add<NavMeshAgent>()->speed = 1.5f;
        if (with_animator) o.add<Animator>();
        o.add<AudioSource>();
        PatrolWalker* w = o.add<PatrolWalker>();
        w->hello_audio = clips("hello_en_", 3);
        w->hello_audio_iw = clips("hello_he_", 3);
        w->collision_audio = clips("bump_en_", 3);
        w->collision_audio_iw = clips("bump_he_", 3);
        return *w;
    }

    /// Waypoint objects at these places.
    std::vector<SceneRef> waypoints(const std::vector<glm::vec3>& places) {
        std::vector<SceneRef> out;
        for (const glm::vec3& at : places) {
            SceneObject& p = scene().create("Point");
            p.set_position(at);
            out.push_back(&p);
        }
        return out;
    }

    /// The clips the walker's source started, in order.
    std::vector<std::string> clips_played() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e["ev"] == "play") out.push_back(e["clip"]);
        return out;
    }
    /// How many of them start with `prefix`.
    int played(const std::string& prefix) const {
        int n = 0;
        for (const std::string& c : clips_played()) n += c.rfind(prefix, 0) == 0;
        return n;
    }
};

}  // namespace st::test
