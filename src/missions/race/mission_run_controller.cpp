#include "missions/race/mission_run_controller.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>

#include "input/player_controller_stick.hpp"
#include "platform/gui/gui.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"
#include "shell/game_controller.hpp"

namespace st {
namespace {

bool within(const SceneObject& a, const SceneObject* b, float units) {
    return b && glm::distance(a.position(), b->position()) < units;
}

/// The last ten seconds are counted in red.
constexpr int hurry_from_s = 10;
constexpr glm::vec4 clock_colour{1, 1, 1, 1}, hurry_colour{1, 0.38f, 0.3f, 1};
constexpr glm::vec4 clock_plate{0.06f, 0.12f, 0.3f, 0.9f};

}  // namespace

void MissionRunController::visit(FieldVisitor& v) {
    v.field("startObject", startObject);
    v.field("finishObject", finishObject);
    v.field("applause", applause);
    v.field("startedOnce", startedOnce);
    v.field("helpArrows", helpArrows);
    v.field("playerObject", playerObject);
    v.field("playerController", playerController);
    v.field("playerControllerStick", playerControllerStick);
    v.field("audioSource", audioSource);
    v.field("running", running);
    v.field("countDown", countDown);
    v.field("countDownSeconds", countDownSeconds);
    v.field("startTimeMission", startTimeMission);
    v.field("screenWidth", screenWidth);
    v.field("screenHeight", screenHeight);
    v.field("checkPoint", checkPoint);
    v.field("helpArrowsObject", helpArrowsObject);
}

void MissionRunController::start() {
    SceneObject* player = scene().find_with_tag("Player");
    playerObject = SceneRef(player);
    playerController = ComponentRef<PlayerController>(player ? player->get<PlayerController>() : nullptr);
    playerControllerStick = ComponentRef<PlayerControllerStick>(player ? player->get<PlayerControllerStick>() : nullptr);
    audioSource = ComponentRef<AudioSource>(object().get<AudioSource>());
    // During a fly-over the player has no main camera: the screen itself gives the size then.
    const Camera* main = playerController.alive() ? playerController->getCameraMain() : nullptr;
    if (main) {
        const glm::vec3 corner = main->ViewportToScreenPoint({1, 1, 0});
        screenWidth = corner.x;
        screenHeight = corner.y;
    } else {
        const Screen& screen = scene().services().screen;
        screenWidth = static_cast<float>(screen.width);
        screenHeight = static_cast<float>(screen.height);
    }
    checkPoint.assign(checkpoint_count, false);
}

float MissionRunController::textScale() const { return text_scale_for_width(screenWidth); }

bool MissionRunController::allCheckPointsOK() const {
    return std::all_of(checkPoint.begin(), checkPoint.end(), [](bool passed) { return passed; });
}

void MissionRunController::fixedUpdate() {
    if (!playerObject.alive()) playerObject = SceneRef(scene().find_with_tag("Player"));
    const SceneObject* player = playerObject.get();
    if (!player) return;
    if (!startedOnce && !running && within(*player, startObject.get(), start_within_units)) {
        startedOnce = true;
        running = true;
        if (AudioSource* source = audioSource.get()) source->set_mute(false);
        startTimeMission = static_cast<float>(time());
        countDown = true;
        helpArrowsObject = SceneRef(scene().spawn(helpArrows, &object()));
    }
    if (running && allCheckPointsOK() && within(*player, finishObject.get(), finish_within_units)) {
        running = false;
        if (AudioSource* source = audioSource.get()) {
            source->stop();
            source->clip = applause;
            source->set_loop(false);
            source->play();
        }
        countDown = false;
        start_routine(start_delayed_enable_next_avatar(2));
        scene().destroy(helpArrowsObject);
        start_routine(dismissObstaclesAndSigns(1.5f));
    }
    const int count = std::min(checkpoint_count, object().child_count());
    for (int i = 0; i < count; ++i)
        if (within(*player, object().child(i), checkpoint_within_units)) checkPoint[static_cast<size_t>(i)] = true;
}

void MissionRunController::onGUI() {
    if (!countDown) return;
    const double remaining_exact = countDownSeconds - (time() - startTimeMission);
    // Rounded up; the start time is kept as a float, so a hair over a whole second is not a second.
    const int remaining = static_cast<int>(std::ceil(remaining_exact - 1e-3));
    const int minutes = remaining / 60;
    const int seconds = remaining % 60;
    if (minutes == 0 && seconds < 0) {
        race_over();
        return;
    }
    char shown[16];
    std::snprintf(shown, sizeof shown, "%02d:%02d", minutes, seconds);
    clock_text_ = shown;
    Gui* gui = scene().services().gui;
    const Camera* main = playerController.alive() ? playerController->getCameraMain() : nullptr;
    if (!gui || !main) return;
    const bool portrait = screenWidth < screenHeight;
    gui->skin().font_size = static_cast<int>(textScale() * (portrait ? 50.0f : 45.0f));
    gui->skin().align = GuiAlign::MiddleCenter;
    // At the top in the middle: the bottom middle holds the next mission's countdown and, upright,
    // the erase button, and two clocks over each other read as neither.
    const ClockPlace place = clock_place(portrait);
    const glm::vec3 top_left = main->ViewportToScreenPoint({place.left, place.top, 0});
    const glm::vec3 bottom_right = main->ViewportToScreenPoint({place.right, place.bottom, 0});
    const GuiRect rect = GuiRect::from_corners(top_left.x, top_left.y, bottom_right.x, bottom_right.y);
    // A soft plate behind the digits, so they read over a bright street or sky.
    gui->skin().label_plate = clock_plate;
    gui->set_content_color(remaining <= hurry_from_s ? hurry_colour : clock_colour);
    gui->label(rect, GuiContent{clock_text_, {}});
}

void MissionRunController::take_tagged(const char* tag) {
    moving_.clear();
    for (SceneObject* o : scene().find_all_with_tag(tag)) moving_.emplace_back(o);
}

void MissionRunController::race_over() {
    running = false;
    countDown = false;
    if (AudioSource* source = audioSource.get()) source->stop();
    scene().destroy(helpArrowsObject);
}

void MissionRunController::onDestroy() {
    // The arrows are an object of their own: they go with the race.
    if (scene().has_services()) scene().destroy(helpArrowsObject);
}

Routine MissionRunController::start_delayed_enable_next_avatar(float duration) {
    // Handed to the player at once, so that neither a stop-all of its routines nor the race
    // being removed meanwhile can lose the avatar.
    if (PlayerController* pc = playerController.get()) {
        pc->schedule_avatar_unlock(duration);
        co_return;
    }
    co_await wait_seconds(duration);
    if (SceneObject* shell = scene().find_with_tag("GameController"))
        if (GameController* gc = shell->get<GameController>()) gc->enableNextAvatar();
}

Routine MissionRunController::dismissObstaclesAndSigns(float duration) {
    co_await wait_seconds(duration);
    // Each in turn, a wait after each: the obstacles go down one after another, 2 units in all,
    // then the signs go up, 20 units in all.
    take_tagged("RunObstacle");
    for (int pass = 0; pass < 20; ++pass)
        for (const SceneRef& obstacle : moving_) {
            if (SceneObject* o = obstacle.get()) o->set_position(o->position() - glm::vec3(0, 0.1f, 0));
            co_await wait_seconds(0.01);
        }
    take_tagged("RunSign");
    for (int pass = 0; pass < 100; ++pass)
        for (const SceneRef& sign : moving_) {
            if (SceneObject* o = sign.get()) o->set_position(o->position() + glm::vec3(0, 0.2f, 0));
            co_await wait_seconds(0.01);
        }
}

}  // namespace st
