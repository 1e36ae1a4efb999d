// A game controller feeds the same axes and buttons as the keyboard and the script.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/scene/engine_services.hpp"
#include "platform/input/input.hpp"
#include "platform/input/sdl_input.hpp"
#include "../scenario/city_game.hpp"

namespace st::test {
namespace {

// Builds SDL events by hand and feeds them through SdlInput into Input, so the tests need no
// controller. The order matters: events go in first, begin_frame then makes them the state of the
// new frame, and only after that are axes and buttons read. A press counts as "went down" for one
// frame, while "held" lasts until the release. The remaining tests skip SDL and set buttons or
// keys on Input directly, one of them inside the running game.
SDL_Event axis_event(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// Only the event type tells a press from a release here; the button's state field is not filled
// in.
SDL_Event button_event(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
}

TEST(Gamepad, LeftStickFeedsTheAxesPastADeadZone) {
    SdlInput sdl;
    Input input;
    const Screen screen;
    struct Case {
        Uint8 axis;
        Sint16 value;
        Axis reads;
        float expected;
    };
    // Values are divided by the full range and not stretched beyond the dead zone: -16384 / 32767
    // is about -0.5. SDL's y axis is negative when pushed forwards, so its sign is turned. The
    // last case follows a full push, so 2000, about 0.06, must bring the axis back to 0 and not
    // merely be ignored.
    for (Case c : {Case{SDL_CONTROLLER_AXIS_LEFTX, 32767, Axis::Horizontal, 1},
                   {SDL_CONTROLLER_AXIS_LEFTX, -16384, Axis::Horizontal, -0.5f},
                   {SDL_CONTROLLER_AXIS_LEFTY, -32767, Axis::Vertical, 1},  // pushed forwards
                   {SDL_CONTROLLER_AXIS_LEFTY, 2000, Axis::Vertical, 0}}) {  // inside the dead zone
        SCOPED_TRACE(c.value);
        sdl.feed(axis_event(c.axis, c.value), input, screen, 1);
        input.begin_frame(1);
        EXPECT_NEAR(input.axis(c.reads), c.expected, 1e-3f);
    }
}

TEST(Gamepad, FaceButtonsAreFire3AndFire2AndStartPauses) {
    SdlInput sdl;
    Input input;
    const Screen screen;
    sdl.feed(button_event(SDL_CONTROLLER_BUTTON_A, true), input, screen, 1);
    input.begin_frame(1);
    EXPECT_TRUE(input.button_went_down(Button::Fire3));
    EXPECT_FALSE(input.button_went_down(Button::Fire2));
    input.begin_frame(2);
    EXPECT_FALSE(input.button_went_down(Button::Fire3)) << "one frame per press";
    EXPECT_TRUE(input.button_held(Button::Fire3));
    // The E key holds the same button: letting the pad go keeps it held.
    input.set_key(Key::E, true);
    // Each source holds the button separately, so this release ends only the pad's hold. It must
    // not look like a new press either.
    sdl.feed(button_event(SDL_CONTROLLER_BUTTON_A, false), input, screen, 1);
    input.begin_frame(3);
    EXPECT_TRUE(input.button_held(Button::Fire3));
    EXPECT_FALSE(input.button_went_down(Button::Fire3));
    sdl.feed(button_event(SDL_CONTROLLER_BUTTON_B, true), input, screen, 1);
    input.begin_frame(4);
    EXPECT_TRUE(input.button_went_down(Button::Fire2));
    sdl.feed(button_event(SDL_CONTROLLER_BUTTON_START, true), input, screen, 1);
    input.begin_frame(5);
    EXPECT_TRUE(input.button_went_down(Button::Start));
    // Start has not been released, yet the press is over after its one frame.
    input.begin_frame(6);
    EXPECT_FALSE(input.button_went_down(Button::Start)) << "the pause toggles once per press";
}

TEST(Gamepad, StartPausesAndUnpausesTheGameAsThePauseZoneDoes) {
    CityGame game({.lang = "en"});
    game.run_past_intro();
    Input& input = game.engine->input();
    // The press and the release each get a frame of their own; without the release in between, the
    // second call would not count as a new press.
    auto press_start = [&] {
        input.set_button(Button::Start, true, ButtonSource::Gamepad);
        game.engine->frame();
        input.set_button(Button::Start, false, ButtonSource::Gamepad);
        game.engine->frame();
    };
    press_start();
    EXPECT_TRUE(game.player().paused);
    // Pausing stops the game's clock, and the second press has to set it back to full speed.
    EXPECT_EQ(game.engine->clock().time_scale(), 0.0f);
    game.run_for(1);
    EXPECT_TRUE(game.player().paused) << "held or not, one press is one toggle";
    press_start();
    EXPECT_FALSE(game.player().paused);
    EXPECT_EQ(game.engine->clock().time_scale(), 1.0f);
}

TEST(Gamepad, KeysThatWentDownAndUpBetweenFramesStillCountOnce) {
    // Both changes arrive before the frame begins. The press has to be remembered apart from the
    // held state, which is already false again, or a quick tap would be lost.
    Input input;
    input.set_key(Key::Escape, true);
    input.set_key(Key::Escape, false);
    input.begin_frame(1);
    EXPECT_TRUE(input.key_went_down(Key::Escape));
    EXPECT_FALSE(input.key_held(Key::Escape));
    input.begin_frame(2);
    EXPECT_FALSE(input.key_went_down(Key::Escape));
}

}  // namespace
}  // namespace st::test
