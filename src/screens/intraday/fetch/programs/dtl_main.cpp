// prg/dtl_3 (download site 1) and prg/dtl_4 (site 2): the intraday programs
// the stock intraday viewer starts (trade_fetch.h). The site is given when
// the program is built.

#include "screens/intraday/fetch/trade_fetch.h"

#ifndef TOVEK_DTL_SITE
#error "TOVEK_DTL_SITE names the download site (1 or 2)"
#endif

int main() { return screens::intraday::run_intraday_program(TOVEK_DTL_SITE, TOVEK_DTL_SITE == 1 ? "dtl_3" : "dtl_4"); }
