#include "reports/broker/f_day_mio.h"

#include <array>

#include "data/db/schema.h"
#include "reports/broker/broker_window.h"
#include "reports/broker/list_grid.h"
#include "ui/dialogs.h"

namespace reports::broker {

namespace {

// Empty rows each list shows before the first query.
constexpr int kEmptyRows = 38;

std::array<ListColumn, 4> columns(Rgb head, const char* net) {
    return {{{"股票代號/名稱", head, 1380, ui::CellAlign::left_center},
             {"買進", head, 950},
             {"賣出", head, 950},
             {net, head, 950}}};
}

const std::array<ListColumn, 4> kBuy = columns(colour::red, "買超");
const std::array<ListColumn, 4> kSell = columns(colour::green, "賣超");

}  // namespace

F_day_mio::F_day_mio() : ui::Form("F_day_mio", ui::FormKind::document) {
    set_caption("券商別股票進出");
    set_client_size(9495, 9660);
    style_broker_window(*this, L_sn, {&Label1, &Label2, &Label3, &Option1, &Option2}, 12);
    C_start.on_click = [this] { C_start_Click(); };
}

void F_day_mio::Form_Load() {
    Option1.set_value(true);
    const std::vector<Broker> brokers = load_brokers_and_dates(Cb_date, db::broker_table_name(2));
    broker_names = broker_names_of(brokers);
    for (const Broker& b : brokers) Cb_sn.add_item(b.name);
    shape_list_grid(MSF1, kBuy, 1 + kEmptyRows);
    shape_list_grid(MSF2, kSell, 1 + kEmptyRows);
    set_grid_head();
}

void F_day_mio::set_grid_head() {
    write_grid_head(MSF1, kBuy);
    write_grid_head(MSF2, kSell);
}

void F_day_mio::C_start_Click() {
    C_start.set_enabled(false);
    set_grid_head();
    const std::string name = Cb_sn.text();
    const int m_no = broker_number(broker_names, name);
    if (m_no == 0) {
        ui::message_box("券商名稱錯誤", ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
        C_start.set_enabled(true);
        return;
    }
    const std::string date = Cb_date.text();
    L_sn.set_caption(date + " " + name);
    const bool by_net = Option1.value();
    auto side = [m_no, &date, by_net](bool buy) {
        return
            [m_no, &date, by_net, buy](db::Connection& mio) { return broker_day_rows(mio, m_no, date, buy, by_net); };
    };
    fill_lists(db::Database::mio, {{MSF1, kBuy, side(true)}, {MSF2, kSell, side(false)}});
    C_start.set_enabled(true);
}

}  // namespace reports::broker
