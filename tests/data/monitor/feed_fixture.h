#pragma once
// Feed lines for tests, written with the test digit table.

#include <string>
#include <vector>

namespace monitor_test {

// 80 printable ASCII characters, digit 0 first.
inline const std::string digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%()*+,-./:;=?@[";

// n as `width` base-80 digits.
inline std::string enc(long n, int width = 3) {
    std::string s(width, '0');
    for (int i = width - 1; i >= 0; --i) {
        s[i] = digits[n % 80];
        n /= 80;
    }
    return s;
}

// One record; prices in hundredths.
struct Rec {
    long code, open, high, low, last, level, reference, kind;
};

inline std::string record(const Rec& r) {
    return enc(r.code) + enc(r.open) + enc(r.high) + enc(r.low) + enc(r.last) + enc(r.level) + enc(r.reference) +
           enc(r.kind, 1);
}

inline std::string line(const std::string& date, const std::string& time, const std::vector<Rec>& recs) {
    std::string s = date + time;
    for (const auto& r : recs) s += record(r);
    return s;
}

}  // namespace monitor_test
