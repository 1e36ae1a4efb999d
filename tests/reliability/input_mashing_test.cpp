// A child mashing everything: random keys, stick angles, zone taps, taps anywhere on the screen,
// the screen turned and resized, the window losing and regaining focus, and the pause, frame after
// frame over the whole cycle of the real city. Nothing may crash (the sanitizer builds run it),
// and the game must stay whole: the player in the world with finite coordinates, at most one menu
// panel open, the clock running. ST_MASH_FRAMES sets the number of frames (100000 by default:
// about 28 minutes of game time; a long run uses 1000000).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "../scenario/city_game.hpp"
#include "platform/gui/gui_taps.hpp"
#include "platform/input/input.hpp"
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
            if (f > 1000) ASSERT_NE(player, nullptr) << "frame " << f;
            if (player) {
                const glm::vec3 p = player->position();
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "frame " << f;
                ASSERT_LT(std::abs(p.x) + std::abs(p.z), 1000.0f) << "frame " << f;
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

}  // namespace
}  // namespace st::test
