#pragma once
// Registers the fundamentals pages by their names: F_profile, F_report1,
// F_fu_tsai, F_soon_ii, F_predic and F_mhold. Safe to call more than once.

namespace reports::fund {

void register_fund_windows();

}  // namespace reports::fund
