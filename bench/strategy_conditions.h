#pragma once
// The twelve conditions of the strategy benchmarks, one expression each:
// prices, changes, volumes, simple and exponential averages, average
// crosses and spreads, week bars and chip items.

#include <string>
#include <vector>

inline const std::vector<std::string>& twelve_conditions() {
    static const std::vector<std::string> c = {
        "0340L|009|0600L20",              // close above its 20-day average
        "0610L  5 20",                    // 5- and 20-day averages crossed
        "0590L5|009|0590L20|002|0251.5",  // 5-day volume 1.5 times the 20-day
        "0360L|009|0252",                 // up more than 2 %
        "0370L|009|0251000|014|0340L|011|025200",
        "3270L  5 10 20 60|011|0253",  // averages within 3 %
        "0600L12 1|009|0600L26 1",     // exponential 12 above 26
        "0460A|009|0250",              // foreign net buying
        "054外資5|009|0250",           // foreign net buying over 5 days
        "0320M|009|0321M",             // a higher weekly high
        "2460L 10 60|008|0251",        // 10-day above 60-day
        "0410|011|0411",               // margin balance down
    };
    return c;
}
