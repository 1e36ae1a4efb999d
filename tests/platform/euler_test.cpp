// Tests of the transform rotation maths: the Euler convention, the canonical read-back and the
// yaw turns the shooter cameras rely on.
#include "platform/scene/euler.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using st::euler_from_quat;
using st::quat_from_euler;

constexpr float angle_tolerance_degrees = 1e-3f;
// Two basis vectors 1e-3 degrees apart are about 1.7e-5 apart.
constexpr float direction_tolerance = 2e-5f;

std::string text_of(glm::vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Distance between two angles around the circle, so 359.9995 and 0 are close.
float angle_gap_degrees(float a, float b) { return std::abs(st::signed_degrees(a - b)); }

void expect_near_vec(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << text_of(actual) << " vs " << text_of(expected);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << text_of(actual) << " vs " << text_of(expected);
    EXPECT_NEAR(actual.z, expected.z, tolerance) << text_of(actual) << " vs " << text_of(expected);
}

void expect_same_angles(glm::vec3 actual, glm::vec3 expected) {
    const std::string both = text_of(actual) + " vs " + text_of(expected);
    EXPECT_LT(angle_gap_degrees(actual.x, expected.x), angle_tolerance_degrees) << both;
    EXPECT_LT(angle_gap_degrees(actual.y, expected.y), angle_tolerance_degrees) << both;
    EXPECT_LT(angle_gap_degrees(actual.z, expected.z), angle_tolerance_degrees) << both;
}

// Same rotation: the three rotated basis vectors agree (q and -q count as the same).
void expect_same_rotation(const glm::quat& actual, const glm::quat& expected) {
    expect_near_vec(st::forward_of(actual), st::forward_of(expected), direction_tolerance);
    expect_near_vec(st::right_of(actual), st::right_of(expected), direction_tolerance);
    expect_near_vec(st::up_of(actual), st::up_of(expected), direction_tolerance);
}

void expect_canonical(glm::vec3 euler) {
    for (float angle : {euler.x, euler.y, euler.z}) {
        EXPECT_GE(angle, 0.0f) << text_of(euler);
        EXPECT_LT(angle, 360.0f) << text_of(euler);
    }
    EXPECT_TRUE(euler.x <= 90.0f || euler.x >= 270.0f)
        << "pitch outside [0, 90] and [270, 360): " << text_of(euler);
    if (euler.x == 90.0f || euler.x == 270.0f) {
        EXPECT_EQ(euler.z, 0.0f) << "at the vertical the roll belongs in y: " << text_of(euler);
    }
}

// What the read-back rules give for any input, worked out by hand: tilts past the vertical
// flip to (180 - x, y + 180, z + 180); at x = 90 the rotation depends on y - z only, at x = 270
// on y + z.
glm::vec3 expected_read_back(glm::vec3 euler) {
    float x = st::normalize_degrees(euler.x);
    float y = euler.y;
    float z = euler.z;
    if (x > 90.0f && x < 270.0f) {
        x = 180.0f - x;
        y += 180.0f;
        z += 180.0f;
    }
    x = st::normalize_degrees(x);
    if (x == 90.0f) return {90.0f, st::normalize_degrees(y - z), 0.0f};
    if (x == 270.0f) return {270.0f, st::normalize_degrees(y + z), 0.0f};
    return {x, st::normalize_degrees(y), st::normalize_degrees(z)};
}

TEST(EulerConvention, BasisDirectionsFollowTheGameSpace) {
    struct Case { glm::vec3 euler; glm::vec3 forward, right, up; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},       // yaw turns right
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},       // pitch tilts forward down
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        // Order: roll, then pitch, then yaw. Pitch before yaw keeps right horizontal.
        {{90, 90, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
        // Roll first stays in the object's own frame: up lies along the unpitched right.
        {{30, 0, 90}, {0, -0.5f, 0.8660254f}, {0, 0.8660254f, 0.5f}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text_of(c.euler));
        const glm::quat q = quat_from_euler(c.euler);
        expect_near_vec(st::forward_of(q), c.forward, 1e-6f);
        expect_near_vec(st::right_of(q), c.right, 1e-6f);
        expect_near_vec(st::up_of(q), c.up, 1e-6f);
    }
}

TEST(EulerConvention, ForwardMatchesItsClosedForm) {
    for (glm::vec3 e : {glm::vec3{30, 64, 0}, {345, 10, 350}, {15, 200, 40}, {80, 180, 180}}) {
        SCOPED_TRACE(text_of(e));
        const glm::vec3 r = glm::radians(e);
        const glm::vec3 closed_form{std::cos(r.x) * std::sin(r.y), -std::sin(r.x),
                                    std::cos(r.x) * std::cos(r.y)};
        expect_near_vec(st::forward_of(quat_from_euler(e)), closed_form, 1e-6f);
    }
}

TEST(EulerConvention, YawRotationIsTheYawOfAnEuler) {
    for (float yaw : {90.0f, -35.0f, 400.0f}) {
        SCOPED_TRACE(yaw);
        expect_same_rotation(st::yaw_rotation(yaw), quat_from_euler({0, yaw, 0}));
    }
}

TEST(EulerReadBack, GivesTheCanonicalAngles) {
    struct Case { glm::vec3 made; glm::vec3 reads; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 90, 0}, {0, 90, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 395, 0}, {0, 35, 0}},
        {{0, 360, 0}, {0, 0, 0}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{-90, 0, 0}, {270, 0, 0}},
        {{100, 0, 0}, {80, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        {{270, 335, 0}, {270, 335, 0}},   // a standing bowling pin
        {{30, 64, 0}, {30, 64, 0}},
        {{0, 66, 0}, {0, 66, 0}},
        {{0, 294, 0}, {0, 294, 0}},
        {{15, 200, 40}, {15, 200, 40}},
        {{345, 10, 350}, {345, 10, 350}},
        // At the vertical the roll folds into y: y - z looking down, y + z looking up.
        {{90, 10, 0}, {90, 10, 0}},
        {{90, 10, 5}, {90, 5, 0}},
        {{270, 10, 5}, {270, 15, 0}},
        {{-90, 350, 20}, {270, 10, 0}},
        // Rounding noise just below zero reads as 0, not 359.99999.
        {{-1e-5f, -1e-5f, -1e-5f}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text_of(c.made));
        const glm::vec3 read = euler_from_quat(quat_from_euler(c.made));
        // Plain differences, not around the circle: 359.9999 must not pass for 0.
        expect_near_vec(read, c.reads, angle_tolerance_degrees);
        expect_canonical(read);
    }
}

TEST(EulerReadBack, RoundTripsEveryAngleOnAGrid) {
    // Angles from -180 to 540 in steps of 30 cover both wraps, the vertical and the flipped tilts.
    std::vector<float> angles;
    for (int degrees = -180; degrees <= 540; degrees += 30) angles.push_back(static_cast<float>(degrees));
    for (float x : angles) {
        for (float y : angles) {
            for (float z : angles) {
                const glm::vec3 made{x, y, z};
                SCOPED_TRACE(text_of(made));
                const glm::quat q = quat_from_euler(made);
                const glm::vec3 read = euler_from_quat(q);
                expect_canonical(read);
                expect_same_angles(read, expected_read_back(made));
                expect_same_rotation(quat_from_euler(read), q);
                if (::testing::Test::HasFailure()) return;   // one broken case explains the rest
            }
        }
    }
}

TEST(EulerReadBack, NearTheVerticalRebuildsTheSameRotation) {
    // Here y and z each are poorly defined by a float rotation, but together with x they must
    // still rebuild it, and the tilt itself reads accurately.
    for (float x : {89.0f, 89.9f, 89.99f, 89.999f, 89.9999f, 90.0001f, 90.01f,
                    269.99f, 269.9999f, 270.001f}) {
        for (glm::vec2 yz : {glm::vec2{0, 0}, {10, 5}, {335, 0}, {200, 300}, {-45, 170}}) {
            const glm::vec3 made{x, yz.x, yz.y};
            SCOPED_TRACE(text_of(made));
            const glm::quat q = quat_from_euler(made);
            const glm::vec3 read = euler_from_quat(q);
            expect_canonical(read);
            const float true_tilt = expected_read_back(made).x;
            EXPECT_LT(angle_gap_degrees(read.x, true_tilt), angle_tolerance_degrees) << text_of(read);
            expect_same_rotation(quat_from_euler(read), q);
        }
    }
}

TEST(EulerReadBack, RotationsComposedInFloatStillLockAtTheVertical) {
    // A pin tipped upright by a tilt about its own right, composed in float, misses the vertical
    // by a few 1e-7; it must still read as exactly upright with the roll folded into y.
    for (float y : {0.0f, 49.0f, 189.0f, 335.0f}) {
        for (float z : {0.0f, 66.0f, 231.0f}) {
            SCOPED_TRACE("turned " + std::to_string(y) + ", rolled " + std::to_string(z));
            const glm::quat own_tilt = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
            const glm::quat roll = quat_from_euler({0, 0, z});
            const glm::vec3 down = euler_from_quat(quat_from_euler({60, y, 0}) * own_tilt * roll);
            expect_near_vec(down, {90, st::normalize_degrees(y - z), 0}, angle_tolerance_degrees);
            EXPECT_EQ(down.x, 90.0f);
            EXPECT_EQ(down.z, 0.0f);
            const glm::quat tipped_up = quat_from_euler({300, y, 0}) * glm::inverse(own_tilt) * roll;
            const glm::vec3 up = euler_from_quat(tipped_up);
            expect_near_vec(up, {270, st::normalize_degrees(y + z), 0}, angle_tolerance_degrees);
            EXPECT_EQ(up.x, 270.0f);
            EXPECT_EQ(up.z, 0.0f);
        }
    }
}

TEST(EulerReadBack, IgnoresTheQuaternionsSignAndLength) {
    for (glm::vec3 e : {glm::vec3{15, 200, 40}, {270, 335, 0}, {90, 10, 0}, {0, 0, 0}}) {
        SCOPED_TRACE(text_of(e));
        const glm::quat q = quat_from_euler(e);
        const glm::vec3 read = euler_from_quat(q);
        expect_same_angles(euler_from_quat(-q), read);
        expect_same_angles(euler_from_quat(q * 1.01f), read);   // drift after many products
    }
}

TEST(YawTurn, ReadsTheExpectedYawAcrossTheWrap) {
    struct Case { glm::vec3 from; float turn_degrees; glm::vec3 reads; };
    const Case cases[] = {
        {{0, 66, 0}, -2, {0, 64, 0}},
        {{0, 2, 0}, -4, {0, 358, 0}},
        {{0, 358, 0}, 4, {0, 2, 0}},
        {{0, 1, 0}, -1, {0, 0, 0}},
        {{0, 294, 0}, 66, {0, 0, 0}},
        {{30, 2, 0}, -4, {30, 358, 0}},           // a tilted camera keeps its tilt
        {{15, 200, 40}, 180, {15, 20, 40}},
        {{270, 335, 0}, 30, {270, 5, 0}},         // the pin spins about its own axis
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text_of(c.from) + " turned by " + std::to_string(c.turn_degrees));
        const glm::vec3 read = euler_from_quat(st::yaw_rotation(c.turn_degrees) * quat_from_euler(c.from));
        expect_near_vec(read, c.reads, angle_tolerance_degrees);
    }
}

TEST(YawTurn, StepByStepSweepStaysContinuous) {
    // A camera turned one degree at a time from 66 down past 0, as the shooter cameras do.
    glm::quat rotation = quat_from_euler({10, 66, 0});
    for (int step = 1; step <= 100; ++step) {
        rotation = st::yaw_rotation(-1.0f) * rotation;
        const glm::vec3 read = euler_from_quat(rotation);
        const float expected_yaw = st::normalize_degrees(66.0f - static_cast<float>(step));
        SCOPED_TRACE(step);
        expect_canonical(read);
        EXPECT_LT(angle_gap_degrees(read.y, expected_yaw), angle_tolerance_degrees) << text_of(read);
        EXPECT_NEAR(read.x, 10.0f, angle_tolerance_degrees);
    }
}

TEST(AngleWrapping, NormalizeIntoZeroTo360) {
    struct Case { float degrees; float wrapped; };
    for (Case c : {Case{0, 0}, {360, 0}, {720, 0}, {-360, 0}, {395, 35}, {-10, 350}, {-370, 350},
                   {359.5f, 359.5f}, {359.99999f, 0}, {-1e-6f, 0}, {-0.0f, 0}, {1e-6f, 1e-6f}}) {
        SCOPED_TRACE(c.degrees);
        const float wrapped = st::normalize_degrees(c.degrees);
        EXPECT_FLOAT_EQ(wrapped, c.wrapped);
        EXPECT_FALSE(std::signbit(wrapped));
    }
}

TEST(AngleWrapping, SignedIntoMinus180To180) {
    struct Case { float degrees; float wrapped; };
    for (Case c : {Case{0, 0}, {180, 180}, {-180, 180}, {540, 180}, {190, -170}, {350, -10},
                   {-190, 170}, {-1e-6f, 0}, {359.99999f, 0}}) {
        SCOPED_TRACE(c.degrees);
        EXPECT_FLOAT_EQ(st::signed_degrees(c.degrees), c.wrapped);
    }
}

}  // namespace
