// A child mashing everything: random keys, stick angles, zone taps, taps anywhere on the screen,
// the screen turned and resized, the window losing and regaining focus, and the pause, frame after
// frame over the whole cycle of the real city. Nothing may crash (the sanitizer builds run it),
// and the game must stay whole: the player over the town's ground with finite coordinates (once,
// a million frames walked him off its edge and on over nothing), at most one menu
// panel open, the clock running. ST_MASH_FRAMES sets the number of frames (100000 by default:
// about 28 minutes of game time; a long run uses 1000000).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "../scenario/city_game.hpp"
#include "platform/gui/gui_taps.hpp"
#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/scene/scene.hpp"
#include "platform/touch/touch_controls.hpp"

namespace st::test {
namespace {

long frames_to_mash() {
    const char* asked = std::getenv("ST_MASH_FRAMES");
    const long n = asked ? std::strtol(asked, nullptr, 10) : 0;
    return n > 0 ? n : 100000;
}

// Every key a child can reach but Escape, which quits the game.
constexpr Key mashed_keys[] = {Key::Up, Key::Down, Key::Left, Key::Right, Key::LeftShift, Key::LeftCtrl, Key::RightCtrl,
                               Key::Space, Key::E, Key::Q, Key::W, Key::A, Key::S, Key::D, Key::F11};
constexpr Screen screens[] = {{1280, 720}, {720, 1280}, {1080, 1920}, {800, 480}, {480, 800}, {1920, 1080}};

TEST(InputMashing, TheWholeCycleSurvivesEveryInputAtRandom) {
    CityGame game({.seed = 11});
    std::mt19937 random(20261224);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto fraction = [&] { return std::uniform_real_distribution<float>(0, 1)(random); };

    std::vector<PointerEvent> pending;  // fed in the next frame's input step
    game.engine->on_input = [&] {
        for (const PointerEvent& e : pending) game.engine->input().push_pointer(e);
        pending.clear();
    };
    bool keys_down[std::size(mashed_keys)] = {};
    bool finger_down = false;
    int unfocus_frames = 0;

    // The town's ground: the player stays over it.
    const SceneObject* ground = game.engine->scene().find("Ground");
    ASSERT_NE(ground, nullptr);
    const MeshRenderer* ground_mesh = ground->get<MeshRenderer>();
    ASSERT_NE(ground_mesh, nullptr);
    const glm::vec2 ground_half{ground_mesh->size.x / 2, ground_mesh->size.z / 2};

    const long frames = frames_to_mash();
    for (long f = 0; f < frames; ++f) {
        Input& input = game.engine->input();
        if (chance(0.05)) {
            const int k = pick(static_cast<int>(std::size(mashed_keys)));
            keys_down[k] = !keys_down[k];
            input.set_key(mashed_keys[k], keys_down[k]);
        }
        if (TouchControls* touch = game.engine->services().touch_controls) {
            if (chance(0.04)) touch->script_stick(fraction() * 360.0f - 180.0f, fraction());
            else if (chance(0.02)) touch->script_stick_release();
            if (chance(0.02)) touch->script_zone(pick(6), true, chance(0.7));
        }
        const Screen& screen = game.engine->services().screen;
        if (chance(0.02) || finger_down) {
            const PointerEvent::Type type = finger_down ? PointerEvent::Type::Up : PointerEvent::Type::Down;
            pending.push_back({type, scripted_tap_pointer, fraction() * static_cast<float>(screen.width),
                               fraction() * static_cast<float>(screen.height)});
            finger_down = !finger_down;
        }
        if (chance(0.0005)) game.engine->services().screen = screens[pick(static_cast<int>(std::size(screens)))];
        if (unfocus_frames > 0 && --unfocus_frames == 0) game.engine->scene().broadcast_focus(true);
        if (unfocus_frames == 0 && chance(0.0005)) {
            game.engine->scene().broadcast_focus(false);
            unfocus_frames = 1 + pick(120);
        }

        game.engine->frame();
        ASSERT_FALSE(game.engine->quit_requested()) << "frame " << f;

        if (f % 1000 == 999) {
            game.events.clear();  // the trace of what went by: only its newest events matter here
            SceneObject* player = game.player_object();
            if (f > 1000) {
                ASSERT_NE(player, nullptr) << "frame " << f;
            }
            if (player) {
                const glm::vec3 p = player->position();
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "frame " << f;
                ASSERT_LT(std::abs(p.x - ground->position().x), ground_half.x + 2) << "frame " << f << ": off the town";
                ASSERT_LT(std::abs(p.z - ground->position().z), ground_half.y + 2) << "frame " << f << ": off the town";
                ASSERT_GT(p.y, -60.0f) << "frame " << f;
            }
            const GameController& shell = game.shell();
            const int open = shell.levelChooserAppear + shell.avatarChooserAppear + shell.languageChooserAppear +
                             shell.controlHelpMapAppear;
            ASSERT_LE(open, 1) << "frame " << f;
        }
    }
    EXPECT_GT(game.engine->clock().unscaled_s(), static_cast<double>(frames) / 60.0 * 0.99) << "the clock ran";
}

TEST(TownEdge, AChildWalkingOnAndOnStaysInTheTown) {
    CityGame game;
    game.run_past_intro();
    const SceneObject* ground = game.engine->scene().find("Ground");
    ASSERT_NE(ground, nullptr);
    const float half_x = ground->get<MeshRenderer>()->size.x / 2, half_z = ground->get<MeshRenderer>()->size.z / 2;
    struct Way {
        const char* name;
        glm::vec3 start;
        float yaw;
    };
    const glm::vec3 g = ground->position();
    for (const Way& way : {Way{"east", {g.x + half_x - 8, -0.05f, 0}, 90}, Way{"south", {10, -0.05f, g.z - half_z + 8}, 180},
                           Way{"west", {g.x - half_x + 8, -0.05f, 30}, 270}, Way{"north", {10, -0.05f, g.z + half_z - 8}, 0}}) {
        SCOPED_TRACE(way.name);
        SceneObject& player = *game.player_object();
        player.set_position(way.start);
        player.set_euler_angles({0, way.yaw, 0});
        game.engine->input().set_key(Key::Up, true);
        game.run_for(8);
        game.engine->input().set_key(Key::Up, false);
        const glm::vec3 p = player.position();
        EXPECT_LT(std::abs(p.x - g.x), half_x) << "past the edge";
        EXPECT_LT(std::abs(p.z - g.z), half_z) << "past the edge";
        EXPECT_GT(p.y, -0.5f) << "on the ground";
    }
}

}  // namespace
}  // namespace st::test
