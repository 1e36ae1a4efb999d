// The two video offers on the real city: accepting either moves the cycle on by exactly one
// mission whatever the ad does; the offer's tip and its routine; the ad service asked in every
// pass; and the ad's own video over the game.
#include <gtest/gtest.h>

#include <functional>

#include "hud_game.hpp"
#include "platform/ads/ad_video.hpp"
#include "platform/scene/scene.hpp"

namespace st::test {
namespace {

// Plays the game through HudGame: every test runs past the intro, brings the player to a mission
// or a place, and then reads the player's fields, the sounds played or the events logged under
// "ad". Tests that take an offer go through accept, which opens it in one of two ways and taps it.
// Accepting both steps the mission cycle and shows an ad, and the ad's video then takes the taps
// until it is closed. A table of starting points is crossed with both offers, so each step of the
// cycle is tried from either one.
constexpr float movies_place_x = -64, movies_place_z = 30;  // MoviesPlace_0
constexpr float shapes_place_x = -35, shapes_place_z = 0;

enum class Offer { MoviePlace, Countdown };

/// Opens the offer and taps its accept button.
void accept(HudGame& game, Offer offer) {
    PlayerController& pc = game.player();
    if (offer == Offer::MoviePlace) {
        game.move_player_to(movies_place_x + 3, movies_place_z);
        // A failed ASSERT returns from this helper only; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(game.item_with_text(pc.showMovieMessage[0])) << "the offer at the movie place";
        game.tap(0.5f, 0.5f);
    } else {
        pc.watchMovieMessageButton2Appear = true;  // as a tap on the countdown opens it
        // The flag is set directly, so a frame has to pass before the message is on the screen to
        // be found and tapped.
        game.engine->frame();
        ASSERT_TRUE(game.item_with_text(pc.noThanksShowMovieMessage[0])) << "the offer of the countdown";
        // Taps are given as fractions of the screen. This offer is accepted left of the middle,
        // the other one in the middle.
        game.tap(0.3f, 0.5f);
    }
}

// A starting point and what one step from it must give. set_up runs after the intro with the
// player moved away, so no place nearby interferes with it.
struct CycleCase {
    const char* name;
    std::function<void(HudGame&)> set_up;
    ShapeMission shape_after;
    ActionMission action_after;
    const char* spawned;  // the template the step spawns
};

// A step can change both missions: from BuildingCubes the shape becomes Sphere and the action
// becomes Bowling together.
const CycleCase cycle_cases[] = {
    {"BowlingToTheCylinder", [](HudGame& g) { g.start_mission(ActionMission::Bowling); }, ShapeMission::Cylinder,
     ActionMission::Bowling, "MissionCylinder"},
    {"TheWaitAfterTheCylinderToTheBoat",
     [](HudGame& g) {
         g.start_mission(ShapeMission::Cylinder);
         g.move_player_to(shapes_place_x + 12, shapes_place_z);  // there: the message goes
         g.complete_shape();
     },
     ShapeMission::Cylinder, ActionMission::BoatLift, "MissionBoat"},
    {"BuildingCubesToTheSphere", [](HudGame& g) { g.start_mission(ActionMission::BuildingCubes); },
     ShapeMission::Sphere, ActionMission::Bowling, "MissionSphere"},
};

class AcceptingAnOffer : public ::testing::TestWithParam<std::tuple<CycleCase, Offer>> {};

TEST_P(AcceptingAnOffer, MovesTheCycleOnByExactlyOneMission) {
    const auto& [c, offer] = GetParam();
    HudGame game;
    game.run_past_intro();
    game.move_player_away();
    c.set_up(game);
    game.engine->frame();
    PlayerController& pc = game.player();
    // Taken after set_up, which may itself spawn objects or move the step, so that the checks
    // below see only what accepting did.
    const size_t spawned_before = game.spawns_of(c.spawned).size();
    const int steps_before = pc.levelAll;
    accept(game, offer);
    EXPECT_EQ(pc.shape_mission(), c.shape_after);
    EXPECT_EQ(pc.action_mission(), c.action_after);
    EXPECT_EQ(game.spawns_of(c.spawned).size(), spawned_before + 1);
    // The step counter runs up to 11 and then starts again: 10 goes to 11, and 11 goes to 0. A
    // second call would leave it one further.
    EXPECT_EQ(pc.levelAll, steps_before > 10 ? 0 : steps_before + 1) << "one call of next_mission";
    int shows = 0;
    // value returns "" for an event without a "call" key, so other kinds of ad event add nothing.
    for (const auto& e : game.events_of("ad")) shows += e.value("call", "") == "show";
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(pc.watchMovieMessageButton2Appear);
    // A further second gives a late second step, for example from the ad's result, time to show
    // itself.
    game.run_for(1);
    EXPECT_EQ(pc.shape_mission(), c.shape_after) << "nothing else moved it";
    EXPECT_EQ(pc.action_mission(), c.action_after);
}

INSTANTIATE_TEST_SUITE_P(
    BothOffers, AcceptingAnOffer,
    ::testing::Combine(::testing::ValuesIn(cycle_cases), ::testing::Values(Offer::MoviePlace, Offer::Countdown)),
    [](const auto& param_info) {
        // GoogleTest wants unique, alphanumeric names, so the two parts are joined without a
        // separator, as in BowlingToTheCylinderAtTheMoviePlace.
        return std::string(std::get<0>(param_info.param).name) +
               (std::get<1>(param_info.param) == Offer::MoviePlace ? "AtTheMoviePlace" : "FromTheCountdown");
    });

// Completing the shape starts a wait that moves the cycle on by itself when it ends. Left running
// after the offer was accepted, it would step the cycle a second time, past the boat.
TEST(VideoOffer, AcceptingCancelsTheWaitsTimer) {
    HudGame game;
    game.run_past_intro();
    game.start_mission(ShapeMission::Cylinder);
    game.move_player_to(shapes_place_x + 12, shapes_place_z);
    game.complete_shape();
    PlayerController& pc = game.player();
    accept(game, Offer::Countdown);
    ASSERT_EQ(pc.action_mission(), ActionMission::BoatLift);
    game.run_for(210);  // past the 200 s the wait had left
    EXPECT_EQ(pc.shape_mission(), ShapeMission::Cylinder) << "the wait's timer did not fire";
    EXPECT_EQ(pc.action_mission(), ActionMission::BoatLift);
}

TEST(VideoOffer, StandingAtAMoviePlaceReplaysTheTipEveryTenSeconds) {
    HudGame game;
    game.run_past_intro();
    game.move_player_to(movies_place_x + 3, movies_place_z);
    EXPECT_EQ(game.times_played("voice/en/tip_movie_watch_audio"), 1);
    game.run_for(9.5);
    EXPECT_EQ(game.times_played("voice/en/tip_movie_watch_audio"), 1);
    // 9.5 + 16 = 25.5 s at the place: the tips at 10 and 20 s are due, the one at 30 s is not.
    game.run_for(16);
    EXPECT_EQ(game.times_played("voice/en/tip_movie_watch_audio"), 3) << "at 0, 10 and 20 s";
    game.move_player_away();
    // Long enough to pass 30 and 40 s, when the tip would have played again had the player stayed.
    game.run_for(15);
    EXPECT_EQ(game.times_played("voice/en/tip_movie_watch_audio"), 3) << "away from the place, silence";
}

TEST(VideoOffer, AfterAnAcceptedOfferTheMoviePlaceOfferAndItsTipComeBack) {
    // The stop-all of the accepted offer ends the routine that lets the offer show again; the
    // HUD still applies it when it falls due, so the offer is not gone for the player's life.
    HudGame game;
    game.run_past_intro();
    game.start_mission(ShapeMission::Cylinder);
    game.move_player_to(shapes_place_x + 12, shapes_place_z);
    game.complete_shape();
    accept(game, Offer::MoviePlace);
    PlayerController& pc = game.player();
    ASSERT_EQ(pc.action_mission(), ActionMission::BoatLift);
    // accept walked the player to the movie place, which played the first tip, and nothing moves
    // him away afterwards. The second tip therefore needs no new arrival.
    EXPECT_FALSE(pc.watchMovieMessageButtonAppear);
    EXPECT_EQ(game.times_played("voice/en/tip_movie_watch_audio"), 1);
    game.run_for(10.5);
    EXPECT_TRUE(pc.watchMovieMessageButtonAppear);
    EXPECT_EQ(game.times_played("voice/en/tip_movie_watch_audio"), 2) << "still at the movie place: the tip again";
    EXPECT_TRUE(game.item_with_text(pc.showMovieMessage[0]));
}

TEST(VideoOffer, TheAdServiceIsAskedToLoadInEveryPassAlsoWhilePausedOrWithoutACamera) {
    HudGame game;
    game.run_past_intro();
    game.move_player_away();
    PlayerController& pc = game.player();
    auto loads = [&] {
        int n = 0;
        for (const auto& e : game.events_of("ad")) n += e.value("call", "") == "load";
        return n;
    };
    ASSERT_EQ(loads(), 1);
    EXPECT_TRUE(game.engine->ads().initialized());
    // "no camera" has to come last, because the camera is not switched on again and would be
    // missing in the other round too.
    for (const char* how : {"paused", "no camera"}) {
        SCOPED_TRACE(how);
        const int before = loads();
        // Showing the ad uses up the loaded one, which gives the next pass a reason to ask for
        // another.
        game.engine->ads().show(pc.adUnitId, nullptr, SceneRef(game.player_object()));  // the ad is used up
        if (std::string(how) == "paused") pc.setPaused(true);
        else pc.cameraMain->set_enabled(false);
        game.engine->frame();
        EXPECT_EQ(loads(), before + 1) << "the pass asked for the next ad";
        game.run_for(9);  // the video ends
        pc.setPaused(false);
    }
}

TEST(VideoOffer, TheVideoCoversTheGameAndLetsNoTapThroughUntilItIsClosed) {
    HudGame game;
    game.run_past_intro();
    game.move_player_away();
    game.start_mission(ActionMission::Bowling);
    accept(game, Offer::Countdown);
    PlayerController& pc = game.player();
    ASSERT_EQ(pc.shape_mission(), ShapeMission::Cylinder);
    SceneObject* screen = game.engine->scene().find("AdVideo");
    ASSERT_NE(screen, nullptr) << "the city has an ad for the placement: its video plays";
    game.run_for(1);
    auto a_map_opened = [&] { return pc.newMissionMapAppear || pc.newMissionActionMapAppear; };
    // With both messages up, a tap in the middle would open a map if the video did not take it.
    // Without this check, the one after the tap could pass for the wrong reason.
    ASSERT_TRUE(pc.newActionMissionMessageButtonAppear && pc.newMissionMessageButtonAppear);
    game.tap(0.5f, 0.5f);  // on the messages, under the video
    EXPECT_FALSE(a_map_opened()) << "the video takes the tap";
    EXPECT_FALSE(game.item_with_text("X")) << "no close button before 5 s";
    // With the second already run this makes at least 5.5 s, past the 5 s after which the button
    // appears.
    game.run_for(4.5);
    ASSERT_TRUE(game.item_with_text("X"));
    const auto close = screen->get<AdVideo>()->close_button_rect();
    const Screen& s = game.engine->services().screen;
    // The button's rectangle is in pixels and tap takes fractions, so its centre is divided by the
    // screen's size.
    game.tap((close.x + close.w / 2) / static_cast<float>(s.width), (close.y + close.h / 2) / static_cast<float>(s.height));
    game.engine->frame();
    EXPECT_EQ(game.engine->scene().find("AdVideo"), nullptr) << "closed";
    bool closed = false;
    for (const auto& e : game.events_of("ad")) closed |= e.value("video", "") == "closed";
    EXPECT_TRUE(closed);
    // The same spot as the tap that did nothing before, so the video alone explains the
    // difference.
    game.tap(0.5f, 0.5f);
    EXPECT_TRUE(a_map_opened()) << "the game takes taps again";
}

}  // namespace
}  // namespace st::test
