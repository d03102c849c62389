#include "reports/broker/f_mio10buy.h"

#include <array>

#include "reports/broker/broker_window.h"
#include "reports/broker/list_grid.h"

namespace reports::broker {

namespace {

using A = ui::CellAlign;
const std::array<ListColumn, 8> kColumns{{{"上市股票", colour::red, 1350, A::left_center},
                                          {"券商", colour::red, 1100, A::left_center},
                                          {"約當買超", colour::magenta, 1100},
                                          {"估算成本", colour::magenta, 950},
                                          {"10日均量", colour::purple, 1100},
                                          {"收盤價", colour::purple, 800},
                                          {"買超比", colour::navy, 900},
                                          {"盈虧比", colour::navy, 900}}};

}  // namespace

F_mio10buy::F_mio10buy() : ui::Form("F_mio10buy", ui::FormKind::document) {
    set_caption("主力券商10日積極買超");
    set_client_size(8775, 9660);
    style_broker_window(*this, L_sn, {&Label1, &Label2, &Option1, &Option2, &Option3, &Option4});
    C_start.on_click = [this] { C_start_Click(); };
    for (ui::OptionButton* o : {&Option1, &Option2, &Option3, &Option4})
        o->on_click = [this] {
            if (loaded_) C_start_Click();
        };
}

void F_mio10buy::Form_Load() {
    Option1.set_value(true);
    broker_names = broker_names_of(load_brokers_and_dates(Cb_date, "mio10buy"));
    if (Cb_date.list_count() > 0) Cb_date.set_list_index(0);
    shape_list_grid(MSF1, kColumns);
    C_start_Click();
    loaded_ = true;
}

void F_mio10buy::set_grid_head() { write_grid_head(MSF1, kColumns); }

void F_mio10buy::C_start_Click() {
    set_grid_head();
    const std::string date = Cb_date.text();
    L_sn.set_caption(title_date(date));
    TenDayOrder order = TenDayOrder::by_stock;
    if (Option2.value()) order = TenDayOrder::by_broker;
    if (Option3.value()) order = TenDayOrder::by_buy_rate;
    if (Option4.value()) order = TenDayOrder::by_gain_rate;
    fill_lists(db::Database::mio, {{MSF1, kColumns, [this, &date, order](db::Connection& mio) {
                                        return ten_day_rows(mio, date, order, broker_names);
                                    }}});
}

}  // namespace reports::broker
