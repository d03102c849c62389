#include "reports/backtest/f_check_after.h"

#include "app/f_monview.h"
#include "app/f_save_stock.h"
#include "common/dates.h"
#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/records.h"
#include "common/stock_list_file.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "platform/paths.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace reports::backtest {

namespace {

constexpr ui::Color kUpBack = ui::RGB(255, 200, 255);
constexpr ui::Color kDownBack = ui::RGB(208, 255, 233);
constexpr double kRowHeight = 300;

constexpr const char* kResultHeads[10] = {"股　票", "收盤價", "1日",      "3日",      "5日",
                                          "10日",   "20日",   "20日最高", "20日最低", "20日價格"};
constexpr double kResultWidths[10] = {1800, 750, 900, 900, 900, 900, 900, 900, 900, 900};
constexpr const char* kSummaryHeads[9] = {"", "1日", "3日", "5日", "10日", "20日", "小於7%", "7~14%", "大於14%"};
constexpr double kSummaryWidths[9] = {2450, 900, 900, 900, 900, 900, 900, 900, 1300};

void warn(const std::string& text, const char* title) {
    ui::message_box(text, ui::Buttons::ok, ui::Icon::exclamation, title);
}

// The stock's day rows on or after the date, at most the 21 of its window;
// none for a code without a day table.
std::vector<DayClose> day_closes(db::Connection& user, const std::string& code, const std::string& date) {
    std::vector<DayClose> rows;
    if (!user.table_exists(code)) return rows;
    auto r = user.query("select stk_date, stk_c from " + db::quote_name(code) +
                            " where stk_date >= ? order by stk_date limit " + std::to_string(kLastDay + 1),
                        {date});
    while (r.next()) rows.push_back({r.text(0), static_cast<float>(r.real(1))});
    return rows;
}

}  // namespace

F_check_after::F_check_after() : ui::Form("F_check_after", ui::FormKind::document) {
    set_caption("股票自動驗算");
    set_client_size(13785, 9735);
    C_recev.on_click = [this] { C_recev_Click(); };
    C_open1.on_click = [this] { C_open1_Click(); };
    C_cls1.on_click = [this] { C_cls1_Click(); };
    C_date.on_click = [this] { C_date_Click(); };
    C_start.on_click = [this] { C_start_Click(); };
    C_excel.on_click = [this] { C_excel_Click(); };
    List1.on_click = [this] { List1_Click(); };
    MSF1.on_click = [this] { MSF1_Click(); };
    L_num.set_fore_color(ui::colors::dark_red);
}

void F_check_after::Form_Load() {
    try {
        auto user = db::open_db(db::Database::user);
        if (const auto newest = db::newest_day_table_date(user)) {
            test_date_ = *newest;
            test_date_shown_ = common::date_key_to_picked(test_date_).value_or(test_date_);
            C_date.set_caption(test_date_shown_);
        }
    } catch (const std::exception&) {
        // Without user.fan the latest trading date stays empty.
    }
    C_date.set_enabled(false);
    sel_.clear();
    List1.clear();
    read_check_file(false);
    set_grid_head();
}

void F_check_after::set_grid_head() {
    MSF1.clear();
    MSF1.set_cols(10);
    MSF1.set_rows(26);
    MSF1.set_fixed_rows(1);
    MSF1.set_fixed_cols(1);
    MSF1.set_row_height(-1, kRowHeight);
    for (int c = 0; c < 10; ++c) {
        MSF1.set_col_width(c, kResultWidths[c]);
        MSF1.set_col_alignment(c, c == 0 ? ui::CellAlign::left_center : ui::CellAlign::right_center);
        MSF1.set_fixed_alignment(c, ui::CellAlign::center_center);
        MSF1.set_text_matrix(0, c, kResultHeads[c]);
    }
    MSF2.clear();
    MSF2.set_cols(9);
    MSF2.set_rows(3);
    MSF2.set_fixed_rows(1);
    MSF2.set_fixed_cols(1);
    MSF2.set_row_height(-1, kRowHeight);
    for (int c = 0; c < 9; ++c) {
        MSF2.set_col_width(c, kSummaryWidths[c]);
        MSF2.set_col_alignment(c, ui::CellAlign::right_center);
        MSF2.set_fixed_alignment(c, ui::CellAlign::center_center);
        MSF2.set_text_matrix(0, c, kSummaryHeads[c]);
    }
    MSF2.set_text_matrix(1, 0, "上漲家數比例");
    MSF2.set_text_matrix(2, 0, "下跌家數比例");
    for (int r = 1; r <= 2; ++r) {
        MSF2.set_cell_fore_color(r, 0, ui::colors::white);
        MSF2.set_cell_back_color(r, 0, r == 1 ? ui::colors::red : ui::colors::dark_green);
        MSF2.set_cell_alignment(r, 0, ui::CellAlign::center_center);
    }
}

void F_check_after::add_entry(const Entry& e, bool picked_form) {
    if (static_cast<int>(sel_.size()) >= kMaxEntries) {
        over_limit_ = true;
        return;
    }
    sel_.push_back(e);
    List1.add_item(entry_list_line(e, picked_form));
}

bool F_check_after::read_check_file(bool picked_form) {
    over_limit_ = false;
    bool ok = true;
    try {
        common::RecordReader r = common::RecordReader::from_file(db::folders().native_data_file("check.inf").string());
        while (!r.at_end() && !over_limit_) add_entry(check_record_entry(r.read_text()), picked_form);
    } catch (const std::exception&) {
        ok = false;
    }
    if (over_limit_) warn("選股超過3000筆，只取前3000筆!", "注意");
    return ok;
}

void F_check_after::C_recev_Click() {
    sel_.clear();
    List1.clear();
    if (!read_check_file(true)) {
        warn("無資料接收!", "注意");
        return;
    }
    C_date.set_enabled(false);
}

void F_check_after::C_open1_Click() {
    const auto path = app::ask_list_file_to_open("*.sel");
    if (!path) return;
    sel_.clear();
    List1.clear();
    over_limit_ = false;
    try {
        for (const std::string& record : common::read_stock_list(platform::native_path(*path).string())) {
            add_entry({"", record}, false);
            if (over_limit_) break;
        }
    } catch (const std::exception&) {
        warn("無此檔案!", "錯誤");
        return;
    }
    if (over_limit_) warn("選股超過3000筆，只取前3000筆!", "注意");
    C_date.set_enabled(true);
}

void F_check_after::C_cls1_Click() {
    sel_.clear();
    List1.clear();
}

void F_check_after::C_date_Click() {
    const auto day = app::pick_day();
    if (!day) return;
    C_date.set_caption(day->text);
    test_date_shown_ = day->text;
    test_date_ = day->key;
}

void F_check_after::run_stock(int row, const Entry& e, Tally& tally) {
    MSF1.set_text_matrix(row, 0, "[" + (e.date.empty() ? test_date_shown_ : e.date) + "] " + e.stock);
    const auto code = entry_code(e);
    if (!code) return;
    const std::string date = entry_query_date(e, test_date_);
    std::vector<DayClose> rows;
    try {
        auto user = db::open_db(db::Database::user);
        rows = day_closes(user, *code, date);
    } catch (const std::exception&) {
        return;  // an unreadable day table gives no result, as a missing one
    }
    const StockResult r = test_stock(rows, date);
    if (!r.has_base) return;
    MSF1.set_text_matrix(row, 1, common::single_text(r.base));
    for (std::size_t h = 0; h < 5; ++h) {
        if (!r.change[h]) continue;
        const int col = static_cast<int>(h) + 2;
        MSF1.set_text_matrix(row, col, percent_text(*r.change[h]));
        if (r.side[h] != Side::none) MSF1.set_cell_back_color(row, col, r.side[h] == Side::up ? kUpBack : kDownBack);
    }
    if (!r.complete) return;
    const auto put_extreme = [&](int col, float pct) {
        MSF1.set_text_matrix(row, col, percent_text(pct));
        if (pct > 0) MSF1.set_cell_fore_color(row, col, ui::colors::red);
        if (pct < 0) MSF1.set_cell_fore_color(row, col, ui::colors::dark_green);
    };
    put_extreme(7, r.high_pct);
    put_extreme(8, r.low_pct);
    MSF1.set_text_matrix(row, 9, common::single_text(r.last_close));
    tally.add(r);
}

void F_check_after::C_start_Click() {
    C_start.set_enabled(false);
    L_num.set_caption("");
    const int count = static_cast<int>(sel_.size());
    if (count == 0) warn("無任何股票!!", "注意");
    Tally tally;
    set_grid_head();
    MSF1.set_rows(count + 1);
    MSF1.set_row_height(-1, kRowHeight);
    MSF1.set_visible(false);
    for (int d = 0; d < count; ++d) run_stock(d + 1, sel_[static_cast<std::size_t>(d)], tally);
    MSF1.set_visible(true);
    L_num.set_caption(std::to_string(count));
    if (count > 0) {
        for (int side = 0; side < 2; ++side)
            for (int c = 1; c <= 8; ++c)
                MSF2.set_text_matrix(side + 1, c, percent_text(summary_share(tally.count[side][c - 1], count)));
        for (int c = 1; c <= 5; ++c) {
            const int up = tally.count[0][c - 1], down = tally.count[1][c - 1];
            if (up > down) MSF2.set_cell_back_color(1, c, kUpBack);
            if (down > up) MSF2.set_cell_back_color(2, c, kDownBack);
        }
    }
    C_start.set_enabled(true);
}

platform::Sheet back_test_sheet(const CellTexts& results, const CellTexts& summary) {
    platform::Sheet sheet;
    put_texts(sheet, results, 1);
    put_texts(sheet, summary, static_cast<int>(results.size()) + 3);
    return sheet;
}

void F_check_after::C_excel_Click() {
    export_workbook({back_test_sheet(grid_texts(MSF1), grid_texts(MSF2))}, "股票自動驗算");
}

void F_check_after::quick_view(const Entry& e) {
    common::DialogVars& dv = common::dialog_vars();
    if (!dv.quick_view_on || !entry_code(e)) return;
    dv.quick_view_stk = e.stock;
    dv.quick_view_date = entry_query_date(e, test_date_);
    if (ui::is_form_registered("F_fast_show")) ui::show_form("F_fast_show");
}

void F_check_after::List1_Click() {
    const int i = List1.list_index();
    if (i >= 0 && i < static_cast<int>(sel_.size())) quick_view(sel_[static_cast<std::size_t>(i)]);
}

void F_check_after::MSF1_Click() {
    const int r = MSF1.row();
    // Result rows follow the selection of the last run, which "接收" or
    // "開啟檔案" may have replaced since: the row's own text decides.
    if (r < 1 || MSF1.text_matrix(r, 0).empty()) return;
    const std::string cell = MSF1.text_matrix(r, 0);
    const auto close = cell.find("] ");
    if (cell.empty() || cell[0] != '[' || close == std::string::npos) return;
    Entry e{cell.substr(1, close - 1), cell.substr(close + 2)};
    quick_view(e);
}

}  // namespace reports::backtest
