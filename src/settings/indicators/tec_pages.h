#pragma once
// The layout of the 35 pages of the indicator-settings dialog F_tec_setup:
// each page is a tab caption and rows; a row is a caption and cells placed in
// columns from left to right. A cell is written as text:
//
//   "T_ma(0)"                    the control bound to that settings record
//                                (text box, check box or colour button after
//                                the record's kind; see indicator_files.h)
//   "Ch_ma(0)|均線1"             the same with a caption (check boxes)
//   "Opt_gold:Opt_gold(0)/Opt_gold(1)|以波段價差為基準|以單一價位為基準"
//                                an option pair in a frame of its own, bound
//                                to the record `Opt_gold`
//   "HS_main(1)"                 the share bar of T_main(1)
//   "L_ps(0)=0.5  ~"             a label with a name, holding that caption
//   "'線圖"                      a fixed text
//   ""                           an empty column
//
// A row caption may also be "name=caption" (a named label). A fixed text that
// ends its row may run to the page's right edge.

#include <string>
#include <vector>

namespace settings {

struct TecRow {
    std::string caption;
    std::vector<std::string> cells;
};

struct TecPage {
    std::string tab;
    std::vector<TecRow> rows;
};

// Page index -> page, 0 "MA" to 34 "MAO".
const std::vector<TecPage>& tec_pages();

}  // namespace settings
