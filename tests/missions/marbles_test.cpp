// Marbles on the real city: the match is set up as the child comes near, an aimed marble hits each
// target, two of one colour explode once, a game is won and a game is lost through the sea, each
// with its voice line, text and walk-out, a match with no marble left ends and the next visit
// starts a fresh one, nothing piles up, the colours stay apart for colour-blind eyes, and the same
// seed plays the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <nlohmann/json.hpp>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "input/player_controller_stick.hpp"
#include "missions/marbles/gula_mover.hpp"
#include "missions/marbles/gulot_game_over.hpp"
#include "missions/marbles/mission_gulot_controller.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/text3d.hpp"
#include "platform/scene/euler.hpp"
#include "platform/scene/scene.hpp"
#include "../scenario/city_game.hpp"

namespace st::test {
namespace {

using Outcome = MissionGulotController::Outcome;

// Where the throw goes, from the spot: yaws that hit each target (the throw curves downhill, to
// the right), and one straight off the board's side into the sea.
constexpr float aim_at_target[3] = {77, 100, 123};
constexpr float into_the_sea = 260;  // back over the board's low edge

/// A city where progress was saved past the torus: both games are placed at start-up, and
/// marbles is the running action mission.
CityOptions with_marbles_reached(uint64_t seed = 1) {
    CityOptions options;
    options.seed = seed;
    options.prefs = {{"SAVED_levelReached", index_of(ShapeMission::Torus)}};
    return options;
}

/// The marbles game of that city, with the player standing well away from it.
struct Beach {
    // The whole city is built and run past its intro here, so every Beach is a city of its own.
    // Options must be complete before this point, because the city starts up from them.
    explicit Beach(CityOptions options = with_marbles_reached()) : game(std::move(options)) { game.run_past_intro(); }

    Scene& scene() { return game.engine->scene(); }
    PlayerController& player() { return game.player(); }
    PlayerControllerStick& stick() { return *game.player_object()->get<PlayerControllerStick>(); }
    // Looked up afresh on each call. A missing game throws, which gtest reports as a failure of
    // that test, so callers can chain on the reference without a null check.
    MissionGulotController& marbles() {
        SceneObject* o = scene().find_with_tag("missionGulot");
        if (!o || !o->get<MissionGulotController>()) throw std::runtime_error("no marbles game in the city");
        return *o->get<MissionGulotController>();
    }
    SceneObject& spot() { return *scene().find("GulotThrowPlace"); }
    SceneObject* shooter() { return player().cameraGulotShooter.get(); }
    // k must be 0 to 2. The array holds pointers to the controller's three references, and get()
    // gives null before the match is set up and after that target is destroyed, so callers can
    // test for a missing target.
    SceneObject* target(int k) { return std::array{&marbles().gula1, &marbles().gula2, &marbles().gula3}[k]->get(); }
    // Passes null through, so it can be wrapped straight around target() or waiting() when the
    // marble may be gone.
    GulaMover* mover(SceneObject* marble) { return marble ? marble->get<GulaMover>() : nullptr; }
    SceneObject* waiting() { return marbles().getGulaBiyach(); }

    // Puts the player at an offset from the throwing spot without walking there, then runs 0.2 s
    // so the game can react to the new place before a test looks at the result. The tests rely on
    // the distance: 3 units off ends a visit but not a match, 4 to 4.5 units is near enough to set
    // a match up, and 12 units counts as having left.
    void stand(glm::vec3 offset, float yaw = 90) {
        SceneObject& me = *game.player_object();
        me.set_position(spot().position() + offset);
        me.set_rotation(yaw_rotation(yaw));
        game.run_for(0.2);
    }
    void stand_at_spot() { stand({0, 0, 0}); }
    void go_away() { stand({-12, 0, 0}); }
    /// Gives the targets colours 0, 1, 2 and the waiting marble `colour`: then it explodes with
    /// the target of its colour only.
    void colours(int waiting_colour) {
        // Missing marbles are skipped, so this also works late in a match when some targets have
        // already exploded.
        for (int k = 0; k < 3; ++k)
            if (GulaMover* m = mover(target(k))) m->setColor(k);
        if (GulaMover* m = mover(waiting())) m->setColor(waiting_colour);
    }
    /// The take action, a second or more after the last one.
    void take() {
        // The wait is a full second whatever the gap was: with the last take 0.3 s ago, this one
        // comes 1.3 s after it.
        if (game.now() - player().take_time < 1.0) game.run_for(1.0);
        player().takeButton();
    }
    void throw_at(float yaw) {
        // The yaw is absolute and pitch and roll are set to zero, so earlier aiming has no effect
        // on the throw. Without a shooter camera the take button is still pressed, just with no
        // aim set.
        if (SceneObject* camera = shooter()) camera->set_euler_angles({0, yaw, 0});
        take();
    }
    // Counts the effects spawned since the city started, not those still alive. A pair of marbles
    // adds two.
    size_t explosions() const { return game.spawns_of("GulaExplosion").size(); }
    // Counts the clip on whatever source played it; the overload below limits the count to one
    // source, which shows who spoke a voice line.
    size_t clips_heard(const std::string& clip) const {
        size_t n = 0;
        for (const TraceEvent& e : game.events_of("play"))
            if (e["clip"] == clip) ++n;
        return n;
    }
    size_t clips_heard(const std::string& source, const std::string& clip) const {
        const std::vector<std::string> clips = game.clips_on(source);
        return static_cast<size_t>(std::count(clips.begin(), clips.end(), clip));
    }
    bool gui_drew(const std::string& text) const {
        // Searches every frame traced so far, so a text that has since gone still counts. An item
        // without text must be passed over before its text is read.
        for (const TraceEvent& e : game.events_of("gui"))
            for (const auto& item : e["items"])
                if (item.contains("text") && item["text"] == text) return true;
        return false;
    }
    float distance_to_retreat_place() {
        return glm::distance(game.player_object()->position(), scene().find("missionPlaceGulot")->position());
    }

    CityGame game;
};

// gtest makes a new fixture object for each test, so each test here starts with its own city and
// calls the Beach helpers directly. Tests that need other options or several cities make a Beach
// themselves.
class Marbles : public ::testing::Test, public Beach {};

// --- the match ----------------------------------------------------------------------------------

TEST_F(Marbles, TheMatchIsSetUpOnceAsTheChildComesNear) {
    // gulot_biyach goes up by one for each marble brought to the start, and a new match counts
    // again from the first.
    EXPECT_EQ(marbles().gulot_biyach, 0) << "nothing before the child comes";
    EXPECT_EQ(target(0), nullptr);
    stand({-4.5f, 0, 0});
    EXPECT_TRUE(marbles().game_started);
    ASSERT_NE(waiting(), nullptr);
    EXPECT_LT(glm::distance(waiting()->position(), MissionGulotController::start_point), 0.05f);
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(target(k), nullptr);
        EXPECT_LT(glm::distance(target(k)->position(), MissionGulotController::target_places[k]), 0.05f);
    }
    EXPECT_NE(scene().find_with_tag("TitleMissionGulotText"), nullptr);
    EXPECT_EQ(clips_heard("MissionGulot#0", "voice/en/new_mission_gulot_goal_audio"), 1u);
    // Five seconds lets a slow slide show: a steady drift of 0.01 a second would already reach the
    // 0.05 allowed.
    game.run_for(5);
    for (int k = 0; k < 3; ++k)
        EXPECT_LT(glm::distance(target(k)->position(), MissionGulotController::target_places[k]), 0.05f)
            << "target " << k << " stays in its seat on the sloping board";
    EXPECT_LT(glm::distance(waiting()->position(), MissionGulotController::start_point), 0.05f);
    // Leaving and coming back must not run the set-up again. A second title or a second goal line
    // would give it away, as both are counted from the start of the city.
    go_away();
    stand({-4.5f, 0, 0});
    EXPECT_EQ(game.spawns_of("GulotTitle").size(), 1u) << "a match still going is not set up again";
    EXPECT_EQ(clips_heard("MissionGulot#0", "voice/en/new_mission_gulot_goal_audio"), 1u);
}

TEST_F(Marbles, AtTheSpotTheShooterCameraDrawsOverThePlayersAndTheChildAims) {
    stand_at_spot();
    ASSERT_NE(shooter(), nullptr);
    EXPECT_NE(player().getCameraMain(), nullptr) << "the player's camera stays on under it";
    const Camera* lens = shooter()->get_in_children<Camera>();
    ASSERT_NE(lens, nullptr);
    EXPECT_TRUE(lens->clearToSky) << "over a fresh sky, so the player's view of the board does not show through";
    EXPECT_TRUE(stick().TakeButtonEnabled);
    // Both yaws go through normalize_degrees so that they are compared in the same range, before
    // and after the turn.
    const float yaw = normalize_degrees(shooter()->euler_angles().y);
    game.engine->input().set_key(Key::Right, true);
    game.run_for(0.5);
    // The key stays down until it is released, so without this the child would go on turning
    // through the rest of the test.
    game.engine->input().set_key(Key::Right, false);
    EXPECT_GT(normalize_degrees(shooter()->euler_angles().y), yaw + 5) << "turning turns the camera";
    stand({-3, 0, 0});
    EXPECT_EQ(shooter(), nullptr) << "the visit is over, and its camera with it";
    EXPECT_FALSE(stick().TakeButtonEnabled);
}

TEST_F(Marbles, TheTakeButtonIsWrittenOnlyNearTheSpot) {
    // Elsewhere in the city other games switch it on; the marbles game leaves it alone there.
    stand({-40, 0, 10});
    // Stands in for another game switching the button on. A second of frames follows, enough for a
    // controller that wrote the button every frame to undo it; the same check 3 units from the
    // spot then shows that the marbles game does write it there.
    stick().enableTakeButton(true);
    game.run_for(1);
    EXPECT_TRUE(stick().TakeButtonEnabled);
    stand({-3, 0, 0});
    EXPECT_FALSE(stick().TakeButtonEnabled);
}

// --- throwing and exploding ---------------------------------------------------------------------

TEST_F(Marbles, AnAimedMarbleHitsEachTargetAndAPairOfOneColourExplodesOnce) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // A new city for each target, so the explosion and clip counts start from zero and no
        // earlier throw has moved the marbles.
        Beach beach;
        beach.stand_at_spot();
        // Only target k shares the thrown marble's colour, so an explosion proves that this target
        // was hit and not a neighbour.
        beach.colours(k);
        // Held as SceneRef because both marbles are destroyed during the run: a SceneRef can still
        // be asked whether its object is alive, while a raw pointer would dangle.
        const SceneRef thrown = beach.waiting(), hit = beach.target(k);
        const int alive = beach.marbles().gulotExists();
        beach.throw_at(aim_at_target[k]);
        beach.game.run_for(4);
        EXPECT_EQ(beach.explosions(), 2u) << "one effect at each marble of the pair";
        EXPECT_EQ(beach.clips_heard("sound/marble_explosion"), 1u) << "one explosion clip for the pair";
        EXPECT_FALSE(thrown.alive());
        EXPECT_FALSE(hit.alive());
        // With three targets and one waiting marble, 4 - 2 + 1 = 3.
        EXPECT_EQ(beach.marbles().gulotExists(), alive - 2 + 1) << "the pair is gone; the next marble waits";
        EXPECT_FALSE(beach.marbles().gameOverMessageButtonAppear) << "other targets are left: not won";
    }
}

TEST_F(Marbles, MarblesOfDifferentColoursKnockEachOtherButDoNotExplode) {
    stand_at_spot();
    colours(3);  // no target has colour 3
    throw_at(aim_at_target[0]);
    game.run_for(4);
    EXPECT_EQ(explosions(), 0u);
}

TEST_F(Marbles, ThePairThatLeavesNothingElseWinsWithItsVoiceItsTextAndTheWalkOut) {
    stand_at_spot();
    colours(0);
    // With the other two targets removed before the throw, the pair that explodes is the last one
    // on the board, which is what makes it a win and not just a hit.
    scene().destroy(*target(1));
    scene().destroy(*target(2));
    throw_at(aim_at_target[0]);
    // Three seconds is long enough for the hit and the walk-out but short enough that the text,
    // which stays 4 s, is still up. The win falls within these 3 s, so the text is gone by 7 s at
    // the latest, and the 5 s run further down ends at 8 s.
    game.run_for(3);
    EXPECT_TRUE(marbles().gameOverMessageButtonAppear);
    EXPECT_EQ(marbles().outcome_shown(), Outcome::Won);
    EXPECT_TRUE(gui_drew("Game Over!\nYou Won!"));
    EXPECT_EQ(clips_heard("MissionGulot#0", "voice/en/new_mission_gulot_won_audio"), 1u);
    EXPECT_EQ(shooter(), nullptr);
    EXPECT_GE(distance_to_retreat_place(), 3.5f) << "walked out of the spot";
    // Shows that the walk-out has finished, not merely that the child is already far enough away.
    EXPECT_FALSE(player().autopilotGulot);
    const size_t marbles_before = marbles().gulot_biyach;
    game.run_for(5);
    EXPECT_EQ(static_cast<size_t>(marbles().gulot_biyach), marbles_before) << "no marble comes after a win";
    EXPECT_EQ(marbles().outcome_shown(), Outcome::None) << "the text goes after 4 s";
}

TEST_F(Marbles, AMarbleInTheSeaLosesTheTurnWithItsVoiceItsTextAndTheWalkOutButNotTheMatch) {
    stand_at_spot();
    const SceneRef thrown = waiting();
    throw_at(into_the_sea);
    game.run_for(2.5);
    EXPECT_EQ(marbles().outcome_shown(), Outcome::Lost);
    EXPECT_TRUE(gui_drew("Game Over!\nYou lost."));
    EXPECT_EQ(clips_heard("LoseTrigger#0", "voice/en/mission_action_gulot_lost"), 1u);
    EXPECT_FALSE(thrown.alive()) << "the sea took the marble";
    // The loss is checked first, while its text is up; these 2 s more give the walk-out time to
    // finish.
    game.run_for(2);
    EXPECT_EQ(shooter(), nullptr);
    EXPECT_GE(distance_to_retreat_place(), 3.5f);
    EXPECT_FALSE(marbles().gameOverMessageButtonAppear) << "a loss does not end the match";

    stand_at_spot();  // back for another try: a new marble waits
    ASSERT_NE(waiting(), nullptr);
    ASSERT_NE(shooter(), nullptr);
    throw_at(into_the_sea);
    game.run_for(4);
    // Still one although this is the second loss: the count covers the whole run, and both losses
    // belong to the same match.
    EXPECT_EQ(clips_heard("LoseTrigger#0", "voice/en/mission_action_gulot_lost"), 1u) << "said once a match";
    EXPECT_EQ(shooter(), nullptr) << "a later loss still takes the camera away";
}

TEST_F(Marbles, InHebrewTheTitleTheVoiceLinesAndTheTextsAreHebrew) {
    // The language has to be in the options before the city starts, so the lambda builds them and
    // is called on the spot. The fixture's own city is not used in this test.
    Beach beach([] {
        CityOptions options = with_marbles_reached();
        options.lang = "he";
        return options;
    }());
    beach.stand_at_spot();
    const SceneObject* title = beach.scene().find_with_tag("TitleMissionGulotText");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->get_in_children<TextMesh>()->text, beach.marbles().NewMissionGulotTitle_iw);
    EXPECT_EQ(beach.clips_heard("MissionGulot#0", "voice/he/new_mission_gulot_goal_audio"), 1u);
    beach.throw_at(into_the_sea);
    beach.game.run_for(2.5);
    EXPECT_EQ(beach.clips_heard("LoseTrigger#0", "voice/he/mission_action_gulot_lost"), 1u);
    EXPECT_TRUE(beach.gui_drew(beach.marbles().gameOverLostText.at(1)));
}

// --- the turn goes on, the match ends, a new one begins ---------------------------------------

TEST_F(Marbles, ASecondTakeSoonAfterAThrowPushesTheSameMarbleAndBringsNoExtraOne) {
    stand_at_spot();
    const SceneRef thrown = waiting();
    throw_at(aim_at_target[1]);
    // One second is too short for the next marble to have come, so waiting() still returns the one
    // just thrown.
    game.run_for(1);
    EXPECT_EQ(SceneRef(waiting()), thrown) << "the last one spawned is still the one the take pushes";
    // Pressed directly, because take() could add a second of its own and let the next marble
    // arrive first.
    player().takeButton();
    game.run_for(4);
    // One marble from the set-up and one after the throw make 2. If each of the two takes brought
    // its own, the count would be 3.
    EXPECT_EQ(marbles().gulot_biyach, 2) << "the two routines bring one marble between them";
}

TEST_F(Marbles, AMarbleThatRolledBackToTheStartIsTheOneThrownNext) {
    stand_at_spot();
    const SceneRef first = waiting();
    first->set_position(MissionGulotController::start_point + glm::vec3(3, 1, 0));  // up the board, thrown
    game.run_for(0.1);
    // Brings the next marble at once instead of waiting for a throw to do it. It works here
    // because the start was cleared first; the same call further down finds a marble there and
    // must spawn nothing.
    marbles().next_gula();
    const SceneRef second = waiting();
    ASSERT_TRUE(second.alive());
    ASSERT_NE(second, first);
    // The second is knocked off the tee, the first rolls back onto it.
    second->set_position(MissionGulotController::start_point + glm::vec3(2, 1, -2));
    first->set_position(MissionGulotController::start_point);
    game.run_for(0.1);
    // The first marble is the older of the two, so the choice must follow which marble lies at the
    // start, not which was spawned last.
    EXPECT_EQ(SceneRef(waiting()), first);
    const int spawned = marbles().gulot_biyach;
    marbles().next_gula();
    EXPECT_EQ(marbles().gulot_biyach, spawned) << "no new marble while one waits at the start";
    throw_at(aim_at_target[1]);
    game.run_for(0.5);
    ASSERT_TRUE(first.alive());
    EXPECT_GT(glm::distance(first->position(), MissionGulotController::start_point), 2.0f) << "the waiting one was thrown";
}

TEST_F(Marbles, WithNoMarbleLeftTheChildIsWalkedOutAndTheNextVisitStartsAFreshMatch) {
    stand_at_spot();
    // The size of gula_biyach is how many marbles one match can hand out, so this many throws into
    // the sea use the match up.
    const int given = static_cast<int>(marbles().gula_biyach.size());
    for (int k = 0; k < given; ++k) {
        SCOPED_TRACE(k);
        stand({-3, 0, 0});  // each turn a new visit, with its own shooter camera
        stand_at_spot();
        ASSERT_NE(waiting(), nullptr);
        throw_at(into_the_sea);
        game.run_for(4);
    }
    EXPECT_EQ(marbles().gulot_biyach, given);
    // The child stands at the spot with no marble to come. The 6 s let the game notice this, end
    // the match and walk the child out.
    stand_at_spot();
    game.run_for(6);
    EXPECT_TRUE(marbles().match_over);
    EXPECT_GE(distance_to_retreat_place(), 3.5f) << "not left standing at a spot with nothing to throw";
    EXPECT_EQ(shooter(), nullptr);

    // The child must leave before coming near again, since the return is what starts the fresh
    // match. Four units off is near enough to set it up without starting a visit.
    go_away();
    stand({-4, 0, 0});
    EXPECT_FALSE(marbles().match_over);
    EXPECT_EQ(marbles().gulot_biyach, 1) << "the old marbles cleared, the first new one waits";
    EXPECT_EQ(game.spawns_of("GulotTitle").size(), 2u);
    EXPECT_EQ(clips_heard("MissionGulot#0", "voice/en/new_mission_gulot_goal_audio"), 2u);
    stand_at_spot();
    throw_at(into_the_sea);
    game.run_for(2.5);
    // One line for each match: the first was lost many times over but spoke once, and the new
    // match may speak again.
    EXPECT_EQ(clips_heard("LoseTrigger#0", "voice/en/mission_action_gulot_lost"), 2u) << "the new match can be lost again";
}

TEST_F(Marbles, AfterAWinTheNextVisitStartsANewMatch) {
    stand_at_spot();
    colours(0);
    scene().destroy(*target(1));
    scene().destroy(*target(2));
    throw_at(aim_at_target[0]);
    game.run_for(4);
    ASSERT_TRUE(marbles().gameOverMessageButtonAppear);
    // Three units away is still part of the same stay, so the won match is kept. The 12 units of
    // go_away() count as leaving, and the next approach sets up a new match.
    stand({-3, 0, 0});
    EXPECT_TRUE(marbles().gameOverMessageButtonAppear) << "still the won match: the child has not left";
    go_away();
    stand_at_spot();
    EXPECT_FALSE(marbles().gameOverMessageButtonAppear);
    EXPECT_NE(target(0), nullptr);
    EXPECT_NE(target(2), nullptr);
    EXPECT_NE(shooter(), nullptr) << "a new match to play";
}

TEST_F(Marbles, TwentyTurnsLeaveNothingBehind) {
    // The three targets plus every marble one match can hand out. A higher count would mean that
    // marbles of an old match were left lying when the next began.
    const size_t most_marbles = 3 + marbles().gula_biyach.size();
    for (int turn = 0; turn < 20; ++turn) {
        SCOPED_TRACE(turn);
        stand({-3, 0, 0});
        stand_at_spot();
        // Both conditions are needed: match_over covers a match that ran out of marbles, and a
        // missing waiting marble also covers a won match, where no further one comes.
        if (marbles().match_over || !waiting()) {  // a match is over: a new visit starts the next
            go_away();
            stand_at_spot();
        }
        ASSERT_NE(waiting(), nullptr);
        // The colour repeats every 4 turns and the aim every 3, so the mix repeats every 12. Turns
        // 0 and 1 send a marble at a target of its own colour, turn 4 sends colour 0 at target 1,
        // turn 3 uses the colour no target has, and turns 2, 5 and 8 go into the sea.
        colours(turn % 4);
        throw_at(turn % 3 == 2 ? into_the_sea : aim_at_target[turn % 3]);
        game.run_for(7);  // past the explosion effects' 5 s
        EXPECT_LE(scene().find_all_with_tag(GulaMover::marble_tag).size(), most_marbles);
        EXPECT_EQ(game.spawns_of("GulaExplosion").size() % 2, 0u) << "effects come in pairs";
        size_t effects = 0, cameras = 0;
        for (SceneObject* o : scene().live_objects()) {
            // Only objects without a parent are counted, so a child that happens to share the name
            // does not add to the total.
            if (!o->parent() && o->name() == "GulaExplosion") ++effects;
            if (!o->parent() && o->name() == "CameraGulotShooter") ++cameras;
        }
        EXPECT_EQ(effects, 0u) << "every effect went after 5 s";
        EXPECT_LE(cameras, 1u);
        EXPECT_EQ(scene().find_all_with_tag("TitleMissionGulotText").size(), 1u);
    }
    EXPECT_GE(game.spawns_of("GulotTitle").size(), 2u) << "at least one match ended and a new one began";
}

// --- what may happen around a turn --------------------------------------------------------------

TEST_F(Marbles, TheMissionMovingOnDuringATurnLeavesTheThrowWorking) {
    stand_at_spot();
    colours(1);
    // The mission changes after the visit has begun and before the throw, so the camera and the
    // throw must outlive the mission they were started under.
    player().next_mission();  // the marbles mission's time is up: the pyramid mission starts
    game.run_for(0.5);
    ASSERT_NE(shooter(), nullptr);
    throw_at(aim_at_target[1]);
    game.run_for(3);
    EXPECT_EQ(explosions(), 2u);
}

TEST(MarblesBeforeTheirMission, DuringBowlingTheMarblesSpotOffersNothingToThrow) {
    CityOptions options;
    options.prefs = {{"SAVED_levelReached", index_of(ShapeMission::Torus)}};
    Beach beach(options);
    // Set after start-up, so the marbles game is already placed in the city but is not the running
    // action mission when the child arrives.
    beach.player().current_action_mission = index_of(ActionMission::Bowling);  // the cycle came round
    beach.stand_at_spot();
    EXPECT_EQ(beach.shooter(), nullptr) << "no camera to aim with, so the child is not stuck aiming";
    // The match is still set up and a marble waits; what is held back is the camera and the throw,
    // so the take below must leave this marble where it is.
    const SceneRef marble = beach.waiting();
    ASSERT_TRUE(marble.alive());
    beach.take();
    beach.game.run_for(1);
    ASSERT_TRUE(marble.alive());
    EXPECT_LT(glm::distance(marble->position(), MissionGulotController::start_point), 0.05f);
}

TEST_F(Marbles, AMarbleFallenFarBelowIsGoneAndNoLongerCounts) {
    stand({-4, 0, 0});
    const int alive = marbles().gulotExists();
    // Moved there directly instead of being rolled off, so a few frames are enough for the game to
    // drop it and for its reference to read null.
    target(2)->set_position({200, -6, 200});  // beyond the ground's edge, below the city
    game.run_for(0.1);
    EXPECT_EQ(target(2), nullptr);
    EXPECT_EQ(marbles().gulotExists(), alive - 1);
}

// --- colours and the seed -----------------------------------------------------------------------

/// sRGB (0..1) to CIE L*a*b*, after an optional colour-vision simulation on linear light
/// (Machado, Oliveira and Fernandes 2009, at full severity).
glm::vec3 seen_lab(glm::vec3 srgb, const glm::mat3& vision) {
    // Undoes the sRGB curve, since the vision matrices and the XYZ conversion work on linear
    // light. A channel of 0.5, for example, becomes about 0.214.
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    glm::vec3 rgb = vision * glm::vec3(linear(srgb.r), linear(srgb.g), linear(srgb.b));
    // The simulation can leave the 0 to 1 range: under the protanopia matrix pure green gives a
    // red of 1.0526 and pure blue a red of -0.2049, which become 1 and 0.
    rgb = glm::clamp(rgb, 0.0f, 1.0f);
    const glm::vec3 xyz = glm::transpose(glm::mat3(0.4124f, 0.3576f, 0.1805f, 0.2126f, 0.7152f, 0.0722f, 0.0193f, 0.1192f,
                                                   0.9505f)) * rgb;
    // A cube root with a straight line near black, where the root would be too steep. The two
    // pieces meet at 216/24389, where both give 6/29, about 0.207.
    auto f = [](float t) { return t > 216.0f / 24389 ? std::cbrt(t) : (24389.0f / 27 * t + 16) / 116; };
    // Dividing by the white point makes white come out neutral: all three values are then about 1,
    // which gives L near 100 and a and b near 0.
    const float fx = f(xyz.x / 0.95047f), fy = f(xyz.y), fz = f(xyz.z / 1.08883f);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

TEST(MarbleColours, FourColoursStayApartForColourBlindEyesAndEachHasItsOwnSymbol) {
    // Rows as written; glm is column-major, hence the transposes.
    const std::pair<const char*, glm::mat3> visions[] = {
        {"normal", glm::mat3(1.0f)},
        {"protanopia", glm::transpose(glm::mat3(0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f,
                                                -0.003882f, -0.048116f, 1.051998f))},
        {"deuteranopia", glm::transpose(glm::mat3(0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f,
                                                  -0.011820f, 0.042940f, 0.968881f))},
        {"tritanopia", glm::transpose(glm::mat3(1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f,
                                                0.004733f, 0.691367f, 0.303900f))},
    };
    // Reads the scene file itself, with no city running, so the check covers the colours and
    // symbols the marbles are really built from.
    std::ifstream file(std::string(ST_ASSET_DIR) + "/scenes/city.json");
    const nlohmann::json city = nlohmann::json::parse(file);
    std::vector<glm::vec3> colours;
    std::set<std::string> symbols;
    for (int k = 0; k < MissionGulotController::colour_count; ++k) {
        const auto& marble = city["templates"]["Gula_" + std::to_string(k)];
        for (const auto& c : marble["components"])
            if (c["type"] == "MeshRenderer") colours.push_back({c["color"][0], c["color"][1], c["color"][2]});
        // A set drops duplicates, so if two marbles carried the same symbol in place of their own,
        // a name would be missing from the comparison below. A child with any other name fails it
        // too.
        for (const auto& child : marble["children"]) symbols.insert(child["name"].get<std::string>());
    }
    ASSERT_EQ(colours.size(), 4u);
    EXPECT_EQ(symbols, (std::set<std::string>{"Symbol_star", "Symbol_ring", "Symbol_stripe", "Symbol_dots"}));
    for (const auto& [name, vision] : visions)
        for (size_t i = 0; i < colours.size(); ++i)
            for (size_t j = i + 1; j < colours.size(); ++j) {
                // Straight-line distance in L*a*b*, where equal distances look roughly equally
                // different. Four colours make 6 pairs, so the four kinds of vision give 24
                // checks.
                const float apart = glm::distance(seen_lab(colours[i], vision), seen_lab(colours[j], vision));
                EXPECT_GE(apart, 20.0f) << name << ": colours " << i << " and " << j << " look alike";
            }
}

// What one played game leaves to compare. Everything is held by value, so it outlives the city it
// came from.
struct Played {
    std::vector<int> target_colours;
    std::vector<glm::vec3> marbles_at;
    size_t explosions = 0;
};

Played play_three_throws(uint64_t seed) {
    Beach beach(with_marbles_reached(seed));
    Played out;
    beach.stand_at_spot();
    // Read before the first throw, while all three targets are sure to exist; a target that has
    // exploded would have no mover to read.
    for (int k = 0; k < 3; ++k) out.target_colours.push_back(beach.mover(beach.target(k))->gulaColor);
    for (float yaw : {aim_at_target[0], aim_at_target[2], aim_at_target[1]}) {
        // Put back before every throw, because the previous one may have ended in a walk-out that
        // took the child and the camera away.
        beach.stand_at_spot();
        // If no marble is ready yet, the next one gets 4 s to come. The wait depends only on the
        // state of the game, so two runs with one seed wait alike.
        if (!beach.waiting()) beach.game.run_for(4);
        beach.throw_at(yaw);
        beach.game.run_for(5);
    }
    for (SceneObject* m : beach.scene().find_all_with_tag(GulaMover::marble_tag)) out.marbles_at.push_back(m->position());
    out.explosions = beach.explosions();
    return out;
}

TEST(MarblesDeterminism, TheSameSeedAndThrowsGiveTheSameColoursAndTheSameExplosions) {
    const Played first = play_three_throws(11), second = play_three_throws(11);
    EXPECT_EQ(first.target_colours, second.target_colours);
    EXPECT_EQ(first.explosions, second.explosions);
    // Exact equality with no tolerance, and in the order the scene lists the marbles. Any
    // difference in timing, random draws or physics steps between the two runs would show here.
    EXPECT_EQ(first.marbles_at, second.marbles_at) << "every marble lies exactly where it lay the first time";
}

}  // namespace
}  // namespace st::test
