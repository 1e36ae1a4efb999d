// The parental gate's rule: no single tap passes, the right digits do, anything else closes it.
#include "menu/parental_gate.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace st::test {
namespace {

using Result = ParentalGate::Result;

TEST(ParentalGate, PassesOnlyOnEveryDigitOfTheAnswer) {
    struct Case {
        const char* label;
        int answer;
        std::vector<int> typed;
        Result last;
    };
    // A digit count below what the answer needs leaves the gate waiting, even if the digits are
    // right so far. An answer below ten still needs two digits, and 105 needs three.
    const Case cases[] = {
        {"right", 12, {1, 2}, Result::Passed},
        {"first digit wrong", 12, {2, 2}, Result::Failed},
        {"second digit wrong", 12, {1, 3}, Result::Failed},
        {"digits swapped", 12, {2, 1}, Result::Failed},
        {"one digit only waits", 12, {1}, Result::Waiting},
        {"a one-digit sum needs its leading zero", 7, {0, 7}, Result::Passed},
        {"a one-digit sum alone is not enough", 7, {7}, Result::Waiting},
        {"three digits", 105, {1, 0, 5}, Result::Passed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ParentalGate gate;
        gate.open(GateFor::PrivacyPolicy, 3, c.answer);
        Result result = Result::Waiting;
        for (int digit : c.typed) {
            // A wrong digit must not close the gate early: typing 2, 2 against 12 has to stay open
            // after the first 2 and fail on the second.
            ASSERT_TRUE(gate.is_open()) << "closed before the last digit";
            result = gate.enter(digit);
        }
        EXPECT_EQ(result, c.last);
        EXPECT_EQ(gate.is_open(), c.last == Result::Waiting);
    }
}

TEST(ParentalGate, NoSingleDigitEverPassesAndAClosedGateTakesNoDigits) {
    // Includes one-digit answers, where typing the answer itself, such as 5 for 5, must still
    // wait.
    for (int answer : {0, 5, 10, 18, 99}) {
        for (int digit = 0; digit <= 9; ++digit) {
            ParentalGate gate;
            gate.open(GateFor::GrownUpsCorner, 0, answer);
            EXPECT_EQ(gate.enter(digit), Result::Waiting) << answer << " " << digit;
        }
    }
    ParentalGate gate;
    // A gate that was never opened also returns Waiting, so that result alone does not mean a gate
    // is up.
    EXPECT_EQ(gate.enter(1), Result::Waiting);
    EXPECT_FALSE(gate.is_open());
    gate.open(GateFor::GrownUpsCorner, 0, 11);
    // Half of 11 is typed before closing. If that digit survived the reopening, the next single 1
    // would pass.
    gate.enter(1);
    gate.close();
    gate.open(GateFor::GrownUpsCorner, 0, 11);
    EXPECT_EQ(gate.digits_entered(), 0) << "a new opening starts afresh";
    EXPECT_EQ(gate.enter(1), Result::Waiting);
    EXPECT_EQ(gate.enter(1), Result::Passed);
}

}  // namespace
}  // namespace st::test
