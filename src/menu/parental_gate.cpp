#include "menu/parental_gate.hpp"

namespace st {

int decimal_digits(int n) {
    int digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

void ParentalGate::open(GateFor purpose, int question, int answer) {
    purpose_ = purpose;
    question_ = question;
    answer_ = answer < 0 ? 0 : answer;
    entered_ = 0;
    digits_entered_ = 0;
}

void ParentalGate::close() {
    purpose_ = GateFor::Nothing;
    entered_ = 0;
    digits_entered_ = 0;
}

// Never fewer than two: a small answer is entered with a leading zero ("07"), so one tap alone
// never passes, whatever sums the scene gives.
int ParentalGate::digits_needed() const {
    const int digits = decimal_digits(answer_);
    return digits < 2 ? 2 : digits;
}

ParentalGate::Result ParentalGate::enter(int digit) {
    if (!is_open() || digit < 0 || digit > 9) return Result::Waiting;
    entered_ = entered_ * 10 + digit;
    if (++digits_entered_ < digits_needed()) return Result::Waiting;
    const bool right = entered_ == answer_;
    close();
    return right ? Result::Passed : Result::Failed;
}

}  // namespace st
