#include "reports/broker/broker_window.h"

#include <QPalette>
#include <QWidget>

#include "data/db/user_errors.h"
#include "ui/dialogs.h"

namespace reports::broker {

void style_broker_window(ui::Form& w, ui::Label& title, std::initializer_list<ui::Control*> captions,
                         double title_size) {
    const ui::Color navy = ui::colors::navy;
    w.set_back_color(navy);
    title.set_back_color(navy);
    title.set_fore_color(ui::colors::yellow);
    title.set_font({"", title_size, true});
    for (ui::Control* c : captions) {
        c->set_back_color(navy);
        c->set_fore_color(ui::colors::white);
        if (!dynamic_cast<ui::OptionButton*>(c)) continue;
        // The option's round indicator stays black on white, so that it
        // shows on navy whether it is on or off; only the caption is white.
        QPalette pal = c->widget()->palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        c->widget()->setPalette(pal);
    }
}

void report_read_failure(const std::exception& e) {
    ui::message_box("資料無法讀取：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
}

std::vector<Broker> load_brokers_and_dates(ui::ComboBox& dates, std::string_view table) {
    std::vector<Broker> brokers;
    try {
        auto mio = db::open_db(db::Database::mio);
        brokers = read_brokers(mio);
        for (const std::string& d : read_dates(mio, table)) dates.add_item(d);
    } catch (const std::exception& e) {
        report_read_failure(e);
    }
    return brokers;
}

void fill_lists(db::Database d, std::initializer_list<ListFill> fills) {
    try {
        auto c = db::open_db(d);
        for (const ListFill& f : fills) fill_list_grid(f.grid, f.columns, f.rows(c));
    } catch (const std::exception& e) {
        for (const ListFill& f : fills) {
            f.grid.set_rows(1);
            f.grid.set_visible(true);
        }
        report_read_failure(e);
    }
}

}  // namespace reports::broker
