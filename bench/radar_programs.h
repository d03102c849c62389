#pragma once
// Radar programs the benchmarks run: token lines as the radar editor keeps
// them ("100|008|0340A"), so a bench hands them to radar::RunInputs as they
// stand.

#include <initializer_list>
#include <string>
#include <vector>

namespace bench {

// One program line from its tokens, joined by "|".
inline std::string radar_line(std::initializer_list<const char*> toks) {
    std::string s;
    for (const char* t : toks) {
        if (!s.empty()) s += '|';
        s += t;
    }
    return s;
}

// The radar bench's main program (BM_RadarRunTwelveDailyTerms): ten lines
// that each take a daily term, the line that tests them together and the
// program's two closing lines.
inline std::vector<std::string> twelve_daily_terms() {
    return {
        radar_line({"100", "008", "0340A"}),
        radar_line({"101", "008", "0341A"}),
        radar_line({"102", "008", "0370A"}),
        radar_line({"103", "008", "0360A"}),
        radar_line({"104", "008", "0350A"}),
        radar_line({"105", "008", "0320A"}),
        radar_line({"106", "008", "0330A"}),
        radar_line({"107", "008", "0310A"}),
        radar_line({"108", "008", "054外資20"}),
        radar_line({"109", "008", "0450A"}),
        radar_line({"017",  "100", "009", "101",  "014", "102",   "009",  "0251000", "014", "103", "009",
                    "0251", "014", "105", "001",  "106", "009",   "0250", "014",     "108", "009", "0250",
                    "014",  "109", "009", "0250", "014", "0550A", "008",  "0250",    "021"}),
        radar_line({"024"}),
        radar_line({"020"}),
    };
}

}  // namespace bench
