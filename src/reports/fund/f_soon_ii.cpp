#include "reports/fund/f_soon_ii.h"

namespace reports::fund {

F_soon_ii::F_soon_ii()
    : QuarterSheetPage(
          "F_soon_ii", "損益表", 6825, SheetTable::income,
          {"", "營業收入淨額", "營業成本", "營業毛利", "調整項目", "營業費用", "營業利益", "營業外收入", "營業外支出",
           "稅前純益", "所得稅(利益)", "停業部門損益", "非常損益", "累積影響數", "稅後純益", "每股稅後盈餘(元)"}) {}

const char* F_soon_ii::pattern(int line) const { return line == 15 ? "##0.00" : "###,###,###,##0"; }

}  // namespace reports::fund
