#include "reports/broker/f_cept_dtl.h"

#include <array>

#include "data/db/databases.h"
#include "reports/broker/broker_lists.h"
#include "reports/broker/broker_state.h"
#include "reports/broker/group_ranking.h"
#include "reports/broker/list_grid.h"

namespace reports::broker {

namespace {

using A = ui::CellAlign;
const std::array<ListColumn, 8> kColumns{{{"股票代號/名稱", colour::navy, 1500, A::left_center},
                                          {"開盤價", rgb(0, 0, 255), 800},
                                          {"最高價", colour::magenta, 800},
                                          {"最低價", colour::green, 800},
                                          {"收盤價", rgb(128, 0, 0), 800},
                                          {"成交量", rgb(128, 0, 128), 1000},
                                          {"漲跌", rgb(0, 128, 128), 800},
                                          {"漲跌幅", colour::red, 1000}}};

}  // namespace

F_cept_dtl::F_cept_dtl() : ui::Form("F_cept_dtl") {
    set_caption("概念集團股明細行情");
    set_border_style(ui::BorderStyle::fixed_tool);
    set_client_size(7920, 6480);
    set_back_color(ui::colors::navy);
    L_title.set_transparent(true);
    L_title.set_fore_color(ui::colors::yellow);
    L_title.set_font({"", 15.75, true});
    L_title.set_alignment(ui::Align::center);
}

void F_cept_dtl::set_grid_head() {
    MSF1.set_rows(1);
    write_grid_head(MSF1, kColumns);
}

void F_cept_dtl::Form_Load() {
    const BrokerFlowState& s = broker_flow_state();
    L_title.set_caption(slashed_date(s.cept_date) + "\u3000" + s.cept_group);
    shape_list_grid(MSF1, kColumns);
    set_grid_head();
    std::vector<ReportRow> rows;
    try {
        auto user = db::open_db(db::Database::user);
        rows = member_quote_rows(user, s.cept_group, s.cept_date);
    } catch (const std::exception&) {
        // A database that cannot be opened leaves the list empty, without a message.
    }
    fill_list_grid(MSF1, kColumns, rows);
    center_on_screen();
}

}  // namespace reports::broker
