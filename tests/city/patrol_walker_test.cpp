// PatrolWalker on a small street: its circuit, the greeting with its wave, the bump remark, the
// language of what it says and its voice's pitch.
#include <gtest/gtest.h>

#include <set>

#include "city/look_at.hpp"
#include "city_life_fixture.hpp"

namespace st::test {
namespace {

using PatrolWalkerTest = CityLifeFixture;

TEST_F(PatrolWalkerTest, WalksItsWaypointsInOrderAndStartsAgainAfterTheLast) {
    PatrolWalker& w = walker({0, 0, 0}, 0);
    w.points = waypoints({{0, 0, 4}, {4, 0, 4}, {4, 0, 0}});
    std::vector<int> heading_for;  // the waypoint each new destination was, in order
    glm::vec3 last_destination(-1);
    for (int frame = 0; frame < 60 * 20; ++frame) {
        engine->frame();
        const glm::vec3 d = w.agent->destination();
        if (w.agent->pathStatus() != NavPathStatus::None && d != last_destination) {
            last_destination = d;
            for (int i = 0; i < 3; ++i)
                if (w.points[static_cast<size_t>(i)]->position() == d) heading_for.push_back(i);
        }
    }
    // 12 m of circuit at 1.5 m/s: round once in 8 s, so in 20 s past the first waypoint again.
    ASSERT_GE(heading_for.size(), 5u);
    for (size_t i = 0; i < heading_for.size(); ++i) EXPECT_EQ(heading_for[i], static_cast<int>(i % 3)) << "destination " << i;
}

TEST_F(PatrolWalkerTest, AWalkerWithoutWaypointsStandsStill) {
    PatrolWalker& w = walker({2, 0, 3}, 0);
    run_seconds(2);
    EXPECT_EQ(w.agent->pathStatus(), NavPathStatus::None);
    EXPECT_EQ(w.object().position(), glm::vec3(2, 0, 3));
    EXPECT_EQ(w.destPoint, 0);
}

TEST_F(PatrolWalkerTest, WavesAtAPlayerComingTowardsItFromNearerThanTenUnits) {
    // The walker faces +Z; the player stands ahead of it, facing `player_yaw`.
    struct Case {
        const char* what;
        float distance, player_yaw;
        bool waves;
    };
    for (const Case c : {Case{"face to face at 9.9", 9.9f, 180, true}, Case{"face to face at 10", 10.0f, 180, false},
                         Case{"turned 44 degrees away", 5, 180 + 44, true},
                         Case{"turned 45 degrees away, side by side", 5, 180 + 45.5f, false},
                         Case{"behind it, facing its back", -5, 0, false}}) {
        SCOPED_TRACE(c.what);
        events.clear();
        PatrolWalker& w = walker({0, 0, 0}, 0);
        SceneObject& p = player({0, 0, c.distance}, c.player_yaw);
        run_seconds(0.2);
        EXPECT_EQ(w.anim->GetBool("Wave_b"), c.waves);
        EXPECT_EQ(played("hello_"), c.waves ? 1 : 0);
        scene().destroy(w.object());
        scene().destroy(p);
        run_frames(1);
    }
}

TEST_F(PatrolWalkerTest, TheGreetingStartsOnceAndTheWaveEndsWhenItIsMarked) {
    PatrolWalker& w = walker({0, 0, 0}, 0);
    player({0, 0, 3}, 180);
    run_seconds(1.4);
    EXPECT_TRUE(w.anim->GetBool("Wave_b"));
    EXPECT_TRUE(w.greeting_pending);
    EXPECT_FALSE(w.waved_hand);
    run_seconds(0.2);  // 1.5 s after the greeting started it is marked
    EXPECT_TRUE(w.waved_hand);
    EXPECT_FALSE(w.anim->GetBool("Wave_b"));
    EXPECT_EQ(played("hello_"), 1) << "one greeting, not one per physics step of the wave";
    run_seconds(55);
    EXPECT_EQ(played("hello_"), 1) << "no greeting again within 60 s, the player still in front";
    EXPECT_FALSE(w.anim->GetBool("Wave_b"));
    run_seconds(6);
    EXPECT_EQ(played("hello_"), 2) << "and a new one after that";
}

TEST_F(PatrolWalkerTest, AWalkerWithoutAnAnimatorGreetsWithoutWaving) {
    PatrolWalker& w = walker({0, 0, 0}, 0, /*with_animator=*/false);
    player({0, 0, 3}, 180);
    run_seconds(2);
    EXPECT_FALSE(w.anim);
    EXPECT_EQ(played("hello_"), 1);
    EXPECT_TRUE(w.waved_hand);
}

TEST_F(PatrolWalkerTest, ABumpPlaysOneRemarkThenNoneForTwoSecondsWhicheverWayTheyFace) {
    PatrolWalker& w = walker({0, 0, 0}, 0);
    player({0, 0, -1.0f}, 0);  // behind it, looking at its back: no greeting, only the bump
    run_seconds(1.9);
    EXPECT_EQ(played("bump_en_"), 1);
    EXPECT_TRUE(w.collision_audio_played);
    run_seconds(0.2);
    EXPECT_EQ(played("bump_en_"), 2) << "ready again 2 s after the first remark";
    EXPECT_EQ(played("hello_"), 0);
}

TEST_F(PatrolWalkerTest, WhatItSaysIsDrawnFromTheListOfTheGamesLanguage) {
    // Three English remarks, one Hebrew: in Hebrew the draw is bounded by the Hebrew list.
    PatrolWalker& w = walker({0, 0, 0}, 0);
    w.collision_audio_iw = clips("bump_only_he_", 1);
    w.hello_audio_iw = clips("hello_only_he_", 1);
    player({0, 0, 1.0f}, 180);
    run_frames(1);
    w.locale = 1;
    run_seconds(20);
    EXPECT_EQ(played("bump_en_"), 0);
    EXPECT_GE(played("bump_only_he_0"), 9) << "one every 2 s, each the one Hebrew remark";
    EXPECT_EQ(played("hello_only_he_0"), 1);
    EXPECT_EQ(played("hello_en_"), 0);
}

TEST_F(PatrolWalkerTest, AnEmptyListOfTheGamesLanguagePlaysNothing) {
    PatrolWalker& w = walker({0, 0, 0}, 0);
    w.collision_audio_iw.clear();
    w.hello_audio_iw.clear();
    run_frames(1);
    w.locale = 1;  // after its creation, which applied the locale rule
    player({0, 0, 1.0f}, 180);
    run_seconds(5);
    EXPECT_TRUE(clips_played().empty());
    EXPECT_TRUE(w.waved_hand) << "the wave goes on without words";
}

TEST_F(PatrolWalkerTest, TheVoicesPitchIsDrawnOnceBetweenItsBounds) {
    std::set<float> pitches;
    for (int i = 0; i < 40; ++i) {
        PatrolWalker& w = walker({0, 0, 0}, 0);
        w.lowPitch = 0.9f;
        w.hiPitch = 1.3f;
        run_frames(1);
        const float pitch = w.audioSource->pitch;
        EXPECT_GE(pitch, 0.9f);
        EXPECT_LE(pitch, 1.3f);
        pitches.insert(pitch);
        scene().destroy(w.object());
    }
    EXPECT_GT(pitches.size(), 30u) << "each walker its own";
    PatrolWalker& plain = walker({0, 0, 0}, 0);
    plain.lowPitch = 0;
    plain.hiPitch = 1.3f;
    run_frames(1);
    EXPECT_EQ(plain.audioSource->pitch, 1.0f) << "a bound at 0 leaves the scene's pitch";
}

TEST_F(PatrolWalkerTest, SpeedAndHeadFollowTheAgent) {
    PatrolWalker& w = walker({0, 0, 0}, 0);
    LookAt* look = w.object().add<LookAt>();
    look->head = &scene().create("Head", &w.object());
    w.points = waypoints({{0, 0, 10}});
    run_seconds(1);
    EXPECT_NEAR(w.anim->GetFloat("Speed_f"), 1.5f, 0.01f);
    // One unit beyond the next corner (here the waypoint), in the walker's heading.
    EXPECT_NEAR(look->lookAtTargetPosition.z, 11.0f, 0.05f);
}

}  // namespace
}  // namespace st::test
