#pragma once
// The phone number of the SMS statement: a number of at least kMinPhoneChars
// characters, checked alike by its dialog and by its builder.

namespace strategy {

inline constexpr int kMinPhoneChars = 9;

}  // namespace strategy
