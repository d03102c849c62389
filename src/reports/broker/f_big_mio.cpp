#include "reports/broker/f_big_mio.h"

#include <array>

#include "reports/broker/broker_window.h"
#include "reports/broker/list_grid.h"

namespace reports::broker {

namespace {

std::array<ListColumn, 7> columns(const char* stocks) {
    using A = ui::CellAlign;
    return {{{stocks, colour::red, 1350, A::left_center},
             {"券商", colour::red, 1100, A::left_center},
             {"1日", colour::magenta, 950},
             {"比率", colour::magenta, 800},
             {"3日", colour::purple, 950},
             {"比率", colour::purple, 800},
             {"10日均量", colour::navy, 950}}};
}

const std::array<ListColumn, 7> kListed = columns("上市股票");
const std::array<ListColumn, 7> kOtc = columns("上櫃股票");

}  // namespace

F_big_mio::F_big_mio() : ui::Form("F_big_mio", ui::FormKind::document) {
    set_caption("主力券商積極買賣超");
    set_client_size(14805, 9660);
    style_broker_window(*this, L_sn, {&Label1, &Label2, &Option1, &Option2});
    C_start.on_click = [this] { C_start_Click(); };
}

void F_big_mio::Form_Load() {
    Option1.set_value(true);
    broker_names = broker_names_of(load_brokers_and_dates(Cb_date, "mdiff"));
    if (Cb_date.list_count() > 0) Cb_date.set_list_index(0);
    shape_list_grid(MSF1, kListed);
    shape_list_grid(MSF2, kOtc);
    C_start_Click();
}

void F_big_mio::set_grid_head() {
    write_grid_head(MSF1, kListed);
    write_grid_head(MSF2, kOtc);
}

void F_big_mio::C_start_Click() {
    C_start.set_enabled(false);
    set_grid_head();
    const std::string date = Cb_date.text();
    L_sn.set_caption(title_date(date) + " 主力券商積極買賣超");
    const MainOrder order = Option2.value() ? MainOrder::by_broker : MainOrder::by_stock;
    auto market = [this, &date, order](int m) {
        return [this, &date, order, m](db::Connection& mio) {
            return main_broker_rows(mio, date, m, order, broker_names);
        };
    };
    fill_lists(db::Database::mio, {{MSF1, kListed, market(1)}, {MSF2, kOtc, market(2)}});
    C_start.set_enabled(true);
}

}  // namespace reports::broker
