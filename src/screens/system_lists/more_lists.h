#pragma once
// The further system selection lists of comb.fan's bali for one trading day,
// without windows: selection system 4's price bands split by the day's close
// (consolidation, breakout, breakdown), system 5's first power lines and bias
// ranking, system 6's turns in its sensitive and normal modes, and the
// program-trading monitor's eight lists decoded from prg_u and prg_d.
//
// A line of systems 4 to 6 is the stored code, one blank and the trimmed name
// filled up to four characters with ideographic spaces. Lists stop at their
// limits (800 lines; 2,000 band rows; 500 and 700 monitor lines).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "screens/system_lists/sys_lists.h"

namespace db {
class Connection;
}

namespace screens::system_lists {

inline constexpr std::size_t kMoreListLines = 800;
inline constexpr std::size_t kBandRows = 2000;

// The stock part of a line: code, blank, the trimmed name filled to four
// characters with U+3000.
SysLine padded_line(const std::string& code, const std::string& name);

// System 4: List1 consolidation, List2 breakout (close above the upper
// price), List3 breakdown (close below the lower price); a stock without a
// day row for the date counts as consolidation.
std::array<std::vector<SysLine>, 3> load_tovek4_lists(db::Connection& comb, db::Connection& user,
                                                      const std::string& key);
// System 5: List1/List2 bull/bear power lines of the day (daily) or week
// series, List3 positive bias (descending), List4 negative bias (ascending).
std::array<std::vector<SysLine>, 4> load_t5_lists(db::Connection& comb, const std::string& key, bool daily);
// System 6: List1/List2 turned long/short in the sensitive mode, List3/List4
// in the normal mode.
std::array<std::vector<SysLine>, 4> load_t6_lists(db::Connection& comb, const std::string& key);

// The flags of a program-trading letter "A".."P" (its distance from "A":
// 1 new, 2 short-term exit, 4 ended, 8 running); nothing for any other text.
std::optional<int> program_flags(const std::string& letter);
// The monitor's lists 1..8 (element k - 1): odd lists the long side (prg_u),
// even lists the short side (prg_d), in pairs new, exit, ended, running. A
// line is the code as stored, one blank and the name as stored.
std::array<std::vector<SysLine>, 8> load_program_lists(db::Connection& comb, const std::string& key);

}  // namespace screens::system_lists
