#include "screens/system_lists/f_signal.h"

#include <exception>

#include "chart/chart_access.h"
#include "common/cp950.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "data/db/user_errors.h"
#include "screens/ai/pick_tables.h"
#include "ui/dialogs.h"
#include "ui/timer.h"
#include "ui/palette.h"

namespace screens::system_lists {

namespace {

constexpr const char* kCaption = "每日系統選股 (快按兩下個股可顯示K線圖)";

void header_bar(ui::Label& l, ui::Color back) {
    l.set_back_color(back);
    l.set_fore_color(ui::colors::white);
    l.set_alignment(ui::Align::center);
}

}  // namespace

F_signal::F_signal() : ui::Form("F_signal") {
    set_caption(kCaption);
    set_border_style(ui::BorderStyle::fixed_tool);
    set_client_size(13380, 6060);
    C_date.set_back_color(ui::colors::yellow);
    T_prc0.set_text("0");
    T_prc1.set_text("9999");
    T_qty.set_text("0");
    for (ui::Label* l : {&Label2, &Label6, &Label12}) header_bar(*l, ui::colors::maroon);
    for (ui::Label* l : {&Label3, &Label5, &Label13, &Label10}) header_bar(*l, ui::colors::dark_green);
    header_bar(Label20, ui::colors::brown);
    for (ui::Label* l : {&Label7, &Label8, &Label11, &Label9, &Label21}) l->set_alignment(ui::Align::center);
    for (ui::CommandButton& b : C_day) b.set_back_color(ui::colors::yellow);

    C_date.on_click = [this] { C_date_Click(); };
    C_flt.on_click = [this] { C_flt_Click(); };
    C_exp1.on_click = [this] { export_merged(true); };
    C_exp0.on_click = [this] { export_merged(false); };
    for (int i = 0; i < 3; ++i) {
        C_day[static_cast<std::size_t>(i)].on_click = [this, i] { C_day_Click(i); };
        C_week[static_cast<std::size_t>(i)].on_click = [this, i] { C_week_Click(i); };
    }
    for (int k = 1; k <= kSysLists; ++k) {
        ui::CommandButton& b = C_exp[static_cast<std::size_t>(k - 1)];
        b.set_tool_tip_text("匯出至暫存區");
        b.on_click = [this, k] { export_stk_list(k); };
        list_box(k).on_dbl_click = [this, k] { List_DblClick(k); };
    }
}

ui::ListBox& F_signal::list_box(int k) {
    ui::ListBox* boxes[] = {&List1, &List2, &List3, &List4, &List5, &List6, &List7, &List8};
    return *boxes[k - 1];
}

void F_signal::Form_Load() {
    std::string last;
    try {
        auto user = db::open_db(db::Database::user);
        auto rows = user.query("select stk_date from " + db::quote_name("000") + " order by stk_date desc limit 1");
        if (rows.next()) last = common::trim(rows.text(0));
    } catch (const std::exception& e) {
        set_caption(std::string(kCaption) + "  (無法讀取加權指數: " + db::logged_message(e) + ")");
    }
    if (!last.empty()) {
        chart::set_shown_date(last);
        C_date.set_caption(common::date_key_to_picked(last).value_or(last));
    }
    tw50_codes.clear();
    try {
        const auto file = db::folders().native_data_file("tw50.sel");
        // Only the codes at the lines' starts are used: stray bytes in the names
        // do not cost the file.
        if (common::file_exists(file.string()))
            tw50_codes = read_tw50_codes(common::cp950_to_utf8_lenient(common::read_file_bytes(file.string())));
    } catch (const std::exception&) {
        tw50_codes.clear();  // no "*" marks
    }
    filter_on = 0;
    load_sys_lists();
}

bool F_signal::filter_boxes_numeric() const {
    return common::is_numeric(T_prc0.text()) && common::is_numeric(T_prc1.text()) && common::is_numeric(T_qty.text());
}

void F_signal::reset_filter_boxes() {
    T_prc0.set_text("0");
    T_prc1.set_text("9999");
    T_qty.set_text("0");
}

SysListRequest F_signal::request() {
    SysListRequest r;
    const std::string caption = C_date.caption();
    r.key = common::picked_to_date_key(caption).value_or(caption);
    for (std::size_t g = 0; g < 3; ++g) r.daily[g] = C_day[g].back_color() == ui::colors::yellow;
    // The boxes are read again at every loading; text that is no number
    // switches the filter off.
    if (filter_on == -1 && !filter_boxes_numeric()) {
        reset_filter_boxes();
        filter_on = 0;
        C_flt.set_back_color(ui::colors::button_face);
    }
    r.filter.on = filter_on == -1;
    if (r.filter.on) {
        r.filter.prc0 = static_cast<float>(common::val(T_prc0.text()));
        r.filter.prc1 = static_cast<float>(common::val(T_prc1.text()));
        r.filter.qty = static_cast<float>(common::val(T_qty.text()));
        r.filter.trend = Chk1.value() == 1;
    }
    r.tw50_codes = tw50_codes;
    return r;
}

void F_signal::load_sys_lists() {
    const SysListRequest r = request();
    for (int k = 1; k <= kSysLists; ++k) {
        list_box(k).clear();
        list_lines[static_cast<std::size_t>(k - 1)].clear();
        list_counts[static_cast<std::size_t>(k - 1)] = 0;
    }
    try {
        auto comb = db::open_db(db::Database::comb);
        auto user = db::open_db(db::Database::user);
        for (int k = 1; k <= kSysLists; ++k) {
            auto& lines = list_lines[static_cast<std::size_t>(k - 1)];
            lines = load_sys_list(comb, user, k, r);
            for (const SysLine& l : lines) list_box(k).add_item(l.text);
            list_counts[static_cast<std::size_t>(k - 1)] = static_cast<int>(lines.size());
            ui::do_events();
        }
        set_caption(kCaption);
    } catch (const std::exception& e) {
        set_caption(std::string(kCaption) + "  (無法讀取選股資料: " + db::logged_message(e) + ")");
    }
    ai::activate_chart();
}

void F_signal::List_DblClick(int k) {
    const int row = list_box(k).list_index();
    const auto& lines = list_lines[static_cast<std::size_t>(k - 1)];
    if (row < 0 || row >= static_cast<int>(lines.size())) return;
    ai::hand_to_chart(chart_entry(lines[static_cast<std::size_t>(row)]));
}

void F_signal::C_date_Click() {
    const std::string shown = C_date.caption();
    ai::pick_date_for(C_date);
    if (C_date.caption() != shown) load_sys_lists();
}

void F_signal::C_flt_Click() {
    if (filter_on == -1) {
        filter_on = 0;
        C_flt.set_back_color(ui::colors::button_face);
        ui::do_events();
        load_sys_lists();
        return;
    }
    if (!filter_boxes_numeric()) {
        reset_filter_boxes();
        return;
    }
    filter_on = -1;
    C_flt.set_back_color(ui::colors::yellow);
    ui::do_events();
    load_sys_lists();
}

void F_signal::C_day_Click(int index) {
    C_day[static_cast<std::size_t>(index)].set_back_color(ui::colors::yellow);
    C_week[static_cast<std::size_t>(index)].set_back_color(ui::colors::button_face);
    load_sys_lists();
}

void F_signal::C_week_Click(int index) {
    C_week[static_cast<std::size_t>(index)].set_back_color(ui::colors::yellow);
    C_day[static_cast<std::size_t>(index)].set_back_color(ui::colors::button_face);
    load_sys_lists();
}

void F_signal::export_stk_list(int index) {
    std::vector<std::string> stocks;
    for (const SysLine& l : list_lines.at(static_cast<std::size_t>(index - 1))) stocks.push_back(export_entry(l));
    ai::export_stocks(stocks, kListExport);
}

void F_signal::export_merged(bool long_side) {
    const auto& L = list_lines;
    const std::vector<std::string> entries =
        long_side ? merged_entries(L[0], L[2], L[5]) : merged_entries(L[1], L[3], L[6]);
    // Three empty lists leave the shared list as it is.
    if (entries.empty()) {
        ui::message_box("無任何股票!!", ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return;
    }
    auto& list = common::stock_list().stk_list;
    for (std::size_t i = 0; i < entries.size(); ++i) list[i + 1] = entries[i];
    list[0] = list[1];
    for (std::size_t i = entries.size() + 1; i <= kMergedExport; ++i) list[i].clear();
    ui::message_box("匯出完成!");
}

}  // namespace screens::system_lists
