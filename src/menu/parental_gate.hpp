// The gate a grown-up passes before anything leaves the game (the privacy page opens in the
// device's browser) and before the grown-ups' corner opens: a sum written out in words ("seven
// plus five"), answered on a keypad of digits.
//
// Every answer has two digits, so no single tap ever passes the gate, and a young child who
// cannot read the words gets through by chance once in a hundred tries. A wrong answer simply
// closes the gate; it says nothing about which digit was wrong.
#pragma once

namespace st {

/// What the gate opens when it is passed.
enum class GateFor { Nothing, PrivacyPolicy, GrownUpsCorner };

class ParentalGate {
public:
    enum class Result { Waiting, Passed, Failed };

    /// Puts the question with this index up; `answer` is its sum.
    void open(GateFor purpose, int question, int answer);
    void close();
    bool is_open() const { return purpose_ != GateFor::Nothing; }
    GateFor purpose() const { return purpose_; }
    int question() const { return question_; }
    int answer() const { return answer_; }
    /// How many digits have been tapped so far.
    int digits_entered() const { return digits_entered_; }
    /// The value of the digits typed so far.
    int typed() const { return entered_; }
    /// The answer's digits, at least two.
    int digits_needed() const;

    /// A digit (0..9) tapped. When the last digit of the answer comes in, the gate closes and
    /// says whether it was passed; before that it waits.
    Result enter(int digit);

private:
    GateFor purpose_ = GateFor::Nothing;
    int question_ = 0, answer_ = 0;
    int entered_ = 0, digits_entered_ = 0;
};

/// The decimal digits of a number 0 or more (1 for 0).
int decimal_digits(int n);

}  // namespace st
