#pragma once
// Registers the fundamentals pages by their names (F_profile, F_report1,
// F_fu_tsai, F_soon_ii, F_predic, F_mhold), the notice lists (F_div,
// F_stk_meet, F_msale), the ex-dividend preview F_div1 and the disclosure
// launchers (F_profile1, F_report2, F_fu_tsai1, F_soon_ii1, F_news1,
// F_mhold1). Safe to call more than once.

namespace reports::fund {

void register_fund_windows();

}  // namespace reports::fund
