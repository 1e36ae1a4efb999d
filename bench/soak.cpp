// The soak: hours of the self-playing game on the real city, headless at full speed, from a first
// run, watching for what piles up and for a player that gets nowhere.
//
//   st_soak [--hours H] [--seed N]      (default 1 hour, seed 1)
//
// At the start of every sphere mission after the first (the end of a round of the cycle) it prints
// one line: the live scene objects, timed routines, physics bodies, audio sources, GUI items and
// the resident memory, and the missions of the round completed, of those it started (14 in the
// first round, 13 after: bowling is played once, then stays in the city). At the end, the
// voice lines of the player cut off by the next one, and the clips so cut.
//
// It fails (exit status 1) when, after the first round, a count grows from one round to the next by
// more than a small margin or the resident memory by more than 5% over the first round's; when a
// round left a mission not completed; or when the player made no progress (no mission event, no
// move of more than a metre) for 120 s of play outside a waiting period; or when no round closed in
// 75 simulated minutes.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <map>
#include <string>
#include <string_view>

#include "autoplay/auto_player.hpp"
#include "game_components.hpp"
#include "platform/audio/audio.hpp"
#include "platform/runner/engine.hpp"
#include "platform/scene/component_registry.hpp"
#include "platform/scene/scene_file.hpp"
#include "player/player_controller.hpp"

namespace {

using namespace st;

constexpr double stuck_limit_s = 120;
// A round of the cycle takes about 48 simulated minutes: one that has not closed in 75 means the
// bot is going round in circles (moving, so the stuck check never fires) or the cycle has stopped.
constexpr double round_limit_s = 75 * 60;
constexpr float progress_move_m = 1.0f;
constexpr double memory_margin = 0.05;  // of the first round's resident memory

struct Sample {
    size_t objects = 0, routines = 0, owners = 0, bodies = 0, sources = 0, gui_items = 0;
    double resident_mb = 0;
    int done = 0, started = 0;
};

double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

size_t audio_sources(const Scene& scene) {
    size_t n = 0;
    for (const SceneObject* o : scene.live_objects())
        for (const auto& c : o->components())
            if (c->alive() && dynamic_cast<const AudioSource*>(c.get())) ++n;
    return n;
}

/// The routines pending now by the kind of component that owns them, "Kind:n ...".
std::string routines_by_kind(const Scene& scene) {
    std::map<std::string, size_t> by_kind;
    for (const SceneObject* o : scene.live_objects())
        for (const auto& c : o->components())
            if (c->alive() && c->routine_count() > 0) by_kind[c->type_name()] += c->routine_count();
    std::string out;
    for (const auto& [kind, n] : by_kind) out += " " + kind + ":" + std::to_string(n);
    return out;
}

/// The components that hold routines now.
size_t routine_owners(const Scene& scene) {
    size_t n = 0;
    for (const SceneObject* o : scene.live_objects())
        for (const auto& c : o->components()) n += c->alive() && c->routine_count() > 0;
    return n;
}

/// The margin a count may grow by from one round to the next: the city's life is never exactly
/// the same at two moments (a burst still fading, a marble still rolling).
size_t margin_of(size_t first) { return 8 + first / 50; }

}  // namespace

int main(int argc, char** argv) {
    double hours = 1;
    uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--hours") hours = std::atof(argv[i + 1]);
        else if (option == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
        else {
            std::fprintf(stderr, "usage: st_soak [--hours H] [--seed N]\n");
            return 2;
        }
    }
    if (argc % 2 == 0 || hours <= 0) {
        std::fprintf(stderr, "usage: st_soak [--hours H] [--seed N]\n");
        return 2;
    }

    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("shapetown-soak-" + std::to_string(seed) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    EngineConfig config;
    config.seed = seed;
    config.data_dir = data;
    config.language.lang_option = "en";
    Engine engine(config);
    engine.audio().add_clip_folder(ST_GENERATED_ASSET_DIR);
    ComponentRegistry registry;
    register_game_components(registry);
    try {
        load_scene_file(engine.scene(), registry, std::filesystem::path(ST_ASSET_DIR) / "scenes/city.json");
    } catch (const SceneFileError& e) {
        std::fprintf(stderr, "st_soak: %s\n", e.what());
        return 1;
    }

    Scene& scene = engine.scene();
    AutoPlayer bot(scene, seed);
    engine.on_input = [&] { bot.feed(); };

    int failures = 0;
    auto fail = [&](const std::string& why) {
        std::printf("FAIL %s\n", why.c_str());
        ++failures;
    };
    double stalled_s = 0;
    const bool verbose = std::getenv("ST_SOAK_VERBOSE") != nullptr;  // every mission start, with the round so far
    bot.on_mission_event = [&] {
        stalled_s = 0;
        if (!verbose) return;
        const SceneObject* me = scene.find_with_tag("Player");
        const PlayerController* pc = me ? me->get<PlayerController>() : nullptr;
        if (pc)
            std::printf("  %8.1f s  %s %d  done so far %d  missing: %s\n", engine.clock().unscaled_s(),
                        bot.phase() == AutoPlayer::Phase::Shape ? "shape" : "action",
                        bot.phase() == AutoPlayer::Phase::Shape ? pc->current_mission : pc->current_action_mission,
                        bot.round().done_count(), bot.round().missing().c_str());
        std::fflush(stdout);
    };

    Sample first, peak;  // peak: the highest of each count over the rounds so far
    int rounds = 0;
    std::printf("round  sim_min  objects routines owners bodies sources gui_items  rss_mb  done/started  missing\n");
    double last_round_end_s = 0;
    bool round_overdue_reported = false;
    bot.on_round_end = [&](const AutoPlayRound& round) {
        last_round_end_s = engine.clock().unscaled_s();
        round_overdue_reported = false;
        Sample s;
        s.objects = scene.object_count();
        s.routines = scene.routine_count();
        s.owners = routine_owners(scene);
        s.bodies = engine.physics().body_count();
        s.sources = audio_sources(scene);
        s.gui_items = engine.gui().draw_list().items.size();
        s.resident_mb = resident_mb();
        s.done = round.done_count();
        s.started = round.started_count();
        ++rounds;
        std::printf("%5d  %7.1f  %7zu %8zu %6zu %6zu %7zu %9zu  %6.1f  %5d/%-6d %s\n", rounds, engine.clock().unscaled_s() / 60,
                    s.objects, s.routines, s.owners, s.bodies, s.sources, s.gui_items, s.resident_mb, s.done, s.started,
                    round.missing().c_str());
        if (verbose) std::printf("  routines:%s\n", routines_by_kind(scene).c_str());
        std::fflush(stdout);
        if (s.done < round.started_count()) fail("round " + std::to_string(rounds) + " left missions not completed: " + round.missing());
        if (rounds == 1) first = peak = s;
        if (rounds > 1) {
            // Each owner may hold a second routine for a while (a talker's gesture): the routines'
            // margin has room for one more per owner.
            const struct {
                const char* name;
                size_t before, now, base;
            } counts[] = {{"objects", peak.objects, s.objects, first.objects},
                          {"routine owners", peak.owners, s.owners, first.owners},
                          {"routines", peak.routines, s.routines, first.routines + first.owners * 50},
                          {"bodies", peak.bodies, s.bodies, first.bodies},
                          {"audio sources", peak.sources, s.sources, first.sources},
                          {"GUI items", peak.gui_items, s.gui_items, first.gui_items}};
            // Against the highest count of the rounds before: what is half-way at the moment of
            // sampling (a finished solid rising, a burst) moves a count up and down by a few tens
            // from round to round; a leak keeps making new highs.
            for (const auto& c : counts)
                if (c.now > c.before + margin_of(c.base))
                    fail(std::string(c.name) + " grew from at most " + std::to_string(c.before) + " to " + std::to_string(c.now) +
                         (std::string_view(c.name) == "routines" ? ":" + routines_by_kind(scene) : ""));
            if (s.resident_mb > first.resident_mb * (1 + memory_margin))
                fail("resident memory grew from " + std::to_string(first.resident_mb) + " MB to " + std::to_string(s.resident_mb) + " MB");
        }
        peak.objects = std::max(peak.objects, s.objects);
        peak.owners = std::max(peak.owners, s.owners);
        peak.routines = std::max(peak.routines, s.routines);
        peak.bodies = std::max(peak.bodies, s.bodies);
        peak.sources = std::max(peak.sources, s.sources);
        peak.gui_items = std::max(peak.gui_items, s.gui_items);
    };

    // The player's voice lines cut off by the next one, counted by the player's voice source.
    int cuts = 0;
    std::map<std::string, int> cut_clips;
    const AudioSource* voice = nullptr;
    int voice_cuts_seen = 0;

    const auto wall_start = std::chrono::steady_clock::now();
    const double end_s = hours * 3600;
    glm::vec3 anchor{0.0f};
    bool anchored = false;
    int last_done = 0;
    bool stuck_reported = false;
    while (engine.clock().unscaled_s() < end_s && !engine.quit_requested()) {
        engine.frame();
        const double dt = 1.0 / config.fps;
        SceneObject* me = scene.find_with_tag("Player");
        PlayerController* pc = me ? me->get<PlayerController>() : nullptr;
        if (!pc) continue;
        const AudioSource* now_voice = pc->voice_source();
        if (now_voice != voice) {
            voice = now_voice;
            voice_cuts_seen = voice ? voice->cut_offs() : 0;
        }
        if (voice && voice->cut_offs() != voice_cuts_seen) {
            cuts += voice->cut_offs() - voice_cuts_seen;
            ++cut_clips[voice->last_cut_clip()];
            voice_cuts_seen = voice->cut_offs();
        }
        if (!anchored || glm::distance(anchor, me->position()) > progress_move_m) {
            anchor = me->position();
            anchored = true;
            stalled_s = 0;
        }
        if (bot.round().done_count() != last_done) {
            last_done = bot.round().done_count();
            stalled_s = 0;
        }
        if (bot.waiting()) stalled_s = 0;
        else stalled_s += dt;
        if (engine.clock().unscaled_s() - last_round_end_s > round_limit_s && !round_overdue_reported) {
            fail("no round of the cycle closed in " + std::to_string(static_cast<int>(round_limit_s / 60)) +
                 " minutes, by " + std::to_string(static_cast<int>(engine.clock().unscaled_s())) + " s");
            round_overdue_reported = true;
        }
        if (stalled_s > stuck_limit_s && !stuck_reported) {
            char where[160];
            std::snprintf(where, sizeof where, "the player is stuck at (%.1f, %.1f, %.1f) at %.0f s, mission %d / action %d",
                          me->position().x, me->position().y, me->position().z, engine.clock().unscaled_s(),
                          pc->current_mission, pc->current_action_mission);
            fail(where);
            stuck_reported = true;
        }
    }
    const double wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    std::printf("rounds %d  simulated %.2f h in %.0f s  voice lines cut off %d", rounds, hours, wall_s, cuts);
    for (const auto& [clip, n] : cut_clips) std::printf("  %s:%d", clip.c_str(), n);
    std::printf("\n");
    if (rounds < 1 && hours >= 1) fail("not one round of the cycle in " + std::to_string(hours) + " h");
    std::filesystem::remove_all(data);
    return failures == 0 ? 0 : 1;
}
