#include "screens/solver/f_yellow_tape.h"

#include <exception>
#include <limits>

#include "app/f_save_stock.h"
#include "common/dates.h"
#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"
#include "platform/clock.h"
#include "screens/ai/pick_tables.h"
#include "ui/dialogs.h"
#include "ui/timer.h"

namespace screens::solver {

namespace {

constexpr const char* kNoStocks = "無任何股票!!";
constexpr const char* kNoResult = "無符合條件之股票，請重新設定條件!!";
constexpr std::size_t kMaxNumberChars = 10;

const std::vector<std::string> kRelations{"=", "約"};
const std::vector<std::string> kCandles{
    "",     "純陽線",       "純陰線",       "陽棒",   "陽棒無上引線", "陽棒無下引線",
    "陰棒", "陰棒無上引線", "陰棒無下引線", "十字線", "T字線",        "倒T字線"};

void fill(ui::ComboBox& box, const std::vector<std::string>& entries, const char* start = nullptr) {
    box.clear();
    for (const std::string& e : entries) box.add_item(e);
    if (start) box.set_text(start);
}

void warn(const std::string& text) { ui::message_box(text, ui::Buttons::ok, ui::Icon::exclamation, "注意"); }

}  // namespace

F_yellow_tape::F_yellow_tape() : ui::Form("F_yellow_tape", ui::FormKind::floating) {
    set_caption("rud股解碼器");
    set_border_style(ui::BorderStyle::sizable);
    set_client_size(11340, 9210);
    add_labels();
    T_b92.set_text("0");

    const ui::Color pink = ui::colors::light_pink, yellow = ui::colors::light_yellow;
    for (ui::CommandButton* b : {&C_cls_a, &C_cls_b, &C_del, &C_cls}) b->set_back_color(pink);
    for (ui::CommandButton* b : {&C_add_a, &C_add_b, &C_add_c, &C_b11, &C_c2}) b->set_back_color(yellow);
    C_start.set_back_color(ui::colors::mint);
    C_start.set_vertical_caption(true);
    // Captions wider than their narrow controls take a smaller font (as does
    // the one label that runs up to its text box).
    for (ui::Control* c : std::initializer_list<ui::Control*>{&C_del, &C_cls, &Cb_bh1}) c->set_font_size(7.5);
    C_del_ans.set_back_color(ui::colors::light_red);
    C_save_ans.set_back_color(ui::colors::light_green);
    C_stk_tmp.set_back_color(ui::colors::light_cyan);

    C_add_a.on_click = [this] { C_add_a_Click(); };
    C_add_b.on_click = [this] { C_add_b_Click(); };
    C_add_c.on_click = [this] { C_add_c_Click(); };
    C_del.on_click = [this] { C_del_Click(); };
    C_cls.on_click = [this] { C_cls_Click(); };
    C_cls_a.on_click = [this] { C_cls_a_Click(); };
    C_cls_b.on_click = [this] { C_cls_b_Click(); };
    C_b11.on_click = [this] { C_b11_Click(); };
    C_c2.on_click = [this] { C_c2_Click(); };
    C_start.on_click = [this] { C_start_Click(); };
    C_del_ans.on_click = [this] { C_del_ans_Click(); };
    C_save_ans.on_click = [this] { C_save_ans_Click(); };
    C_stk_tmp.on_click = [this] { C_stk_tmp_Click(); };
    List2.on_click = [this] { List2_Click(); };
}

ui::ComboBox F_yellow_tape::candle_row(int i) {
    return ui::ComboBox{
        Frame3, "Cb_c(" + std::to_string(i) + ")", {720, 240.0 + 360 * i, 1575, 300}, ui::ComboStyle::dropdown_list};
}

void F_yellow_tape::add_labels() {
    struct Text {
        ui::Container* in;
        const char* caption;
        double left, top, width;
    };
    const auto row = [](int r) { return 240.0 + 360 * (r - 1); };
    const Text texts[] = {
        // Frame "個股相關資訊".
        {&Frame1, "上市櫃:", 240, row(1), 840},
        {&Frame1, "資本額:", 240, row(2), 840},
        {&Frame1, "億", 2280, row(2), 375},
        {&Frame1, "類股:", 240, row(3), 840},
        {&Frame1, "本益比:", 240, row(4), 840},
        {&Frame1, "上月營收:", 240, row(5), 840},
        {&Frame1, "億", 2400, row(5), 315},
        {&Frame1, "月營收:", 240, row(6), 840},
        {&Frame1, "%", 2400, row(6), 315},
        {&Frame1, "去年同期:", 240, row(7), 840},
        {&Frame1, "%", 2400, row(7), 315},
        {&Frame1, "上月營收:", 240, row(8), 840},
        {&Frame1, "創歷年第", 1080, row(8), 735},
        {&Frame1, "毛利率:", 240, row(9), 840},
        {&Frame1, "創歷年第", 1080, row(9), 735},
        {&Frame1, "毛利率:", 240, row(10), 840},
        {&Frame1, "%", 2280, row(10), 375},
        {&Frame1, "每股盈餘:", 240, row(11), 840},
        {&Frame1, "元", 2280, row(11), 375},
        // Frame "單日資訊", left column.
        {&Frame2, "發生日期:", 120, row(1), 840},
        {&Frame2, "股價狀態:", 120, row(2), 840},
        {&Frame2, "開盤價:", 120, row(3), 840},
        {&Frame2, "最高價:", 120, row(4), 840},
        {&Frame2, "最低價:", 120, row(5), 840},
        {&Frame2, "收盤價:", 120, row(6), 840},
        {&Frame2, "股價漲跌:", 120, row(7), 840},
        {&Frame2, "成交量:", 120, row(8), 840},
        {&Frame2, "最後一單:", 120, row(9), 840},
        {&Frame2, "張", 1800, row(9), 375},
        {&Frame2, "融資張數:", 120, row(10), 840},
        {&Frame2, "融券張數:", 120, row(11), 840},
        // Frame "單日資訊", right column.
        {&Frame2, "融資買賣超:", 2280, row(1), 960},
        {&Frame2, "張", 5280, row(1), 255},
        {&Frame2, "融券買賣超:", 2280, row(2), 960},
        {&Frame2, "張", 5280, row(2), 255},
        {&Frame2, "法人買賣超:", 2280, row(3), 960},
        {&Frame2, "張", 4080, row(4), 375},
        {&Frame2, "今日最高/低價創", 2280, row(5), 1320},
        {&Frame2, "日", 3960, row(5), 240},
        {&Frame2, "成交量較前一日", 2280, row(6), 1320},
        {&Frame2, "於", 2280, row(7), 240},
        {&Frame2, "盤中差", 2280, row(8), 600},
        {&Frame2, "檔", 3600, row(8), 240},
        {&Frame2, "今日Ｋ線跳空", 2280, row(9), 1200},
        {&Frame2, "盤勢:", 2280, row(10), 480},
        {&Frame2, "Ｋ線描述:", 2280, row(11), 840},
        // Frame "連續線圖比對".
        {&Frame3, "最後一日日期", 120, 2400, 1095},
    };
    for (const Text& t : texts) {
        labels_.push_back(std::make_unique<ui::Label>(*t.in, "Label" + std::to_string(labels_.size() + 1), t.caption,
                                                      ui::Rect{t.left, t.top + 30, t.width, 255}));
        if (std::string_view(t.caption) == "今日最高/低價創") labels_.back()->set_font_size(7.5);
    }
    for (int i = 0; i < kSeqDays; ++i)
        labels_.push_back(std::make_unique<ui::Label>(Frame3, "Label_day" + std::to_string(i + 1),
                                                      "Day " + std::to_string(i + 1) + ":",
                                                      ui::Rect{120, row(i + 1) + 30, 600, 255}));
}

void F_yellow_tape::Form_Load() {
    center_on_screen();
    last_trade_date.clear();
    try {
        auto user = db::open_db(db::Database::user);
        last_trade_date = db::newest_day_table_date(user).value_or("");
    } catch (const std::exception&) {
        // Without a calendar the window still opens; the search refuses to run.
    }
    const std::string shown = screen_date(last_trade_date);
    const platform::LocalDateTime now = platform::clock().now();
    today_roc = common::picked_text({now.year(), now.month(), now.day()});
    C_b11.set_caption(shown);
    C_c2.set_caption(shown);
    fill_pick_lists();
    conditions = {};
    result_rows.clear();
    revenue_month = calc_report_periods(last_trade_date);
}

void F_yellow_tape::fill_pick_lists() {
    fill(Cb_a11, {"上市", "上櫃", "不確定"}, "不確定");
    for (ui::ComboBox* b : {&Cb_a21, &Cb_a41, &Cb_a51, &Cb_aa1, &Cb_ab1, &Cb_b31, &Cb_b41, &Cb_b51, &Cb_b61, &Cb_b71,
                            &Cb_b81, &Cb_ba1, &Cb_bb1, &Cb_bc3, &Cb_bd3, &Cb_be4})
        fill(*b, kRelations, "=");
    std::vector<std::string> sectors{"不確定"};
    for (std::string_view name : sector_names())
        if (name != "其他類") sectors.emplace_back(name);
    sectors.emplace_back("其他類");
    fill(Cb_a31, sectors, "不確定");
    fill(Cb_a61, {"成長", "衰退"}, "成長");
    fill(Cb_a71, {"成長", "衰退"}, "成長");
    fill(Cb_a82, {"高", "低"}, "高");
    fill(Cb_a92, {"高", "低"}, "高");
    fill(Cb_b21, {"", "漲停板", "跌停板", "漲停打開", "跌停打開"});
    fill(Cb_bc1, {"增加", "減少"}, "增加");
    fill(Cb_bd1, {"增加", "減少"}, "增加");
    fill(Cb_be1, {"外資", "投信", "自營"}, "外資");
    fill(Cb_be2, {"買超", "賣超"}, "買超");
    fill(Cb_bf2, {"新高", "新低"}, "新高");
    fill(Cb_bg1, {"", "高", "低", "大於2倍", "小於一半"});
    fill(Cb_bh1,
         {"09:00-09:30", "09:30-10:00", "10:00-10:30", "10:30-11:00", "11:00-11:30", "11:30-12:00", "12:00-12:30",
          "12:30-13:00", "13:00-13:30"},
         "12:00-12:30");
    fill(Cb_bh2, {"", "漲停板", "跌停板"});
    fill(Cb_bi1, {"", "1", "2", "3"});
    fill(Cb_bi2, {"漲停板", "跌停板"}, "漲停板");
    fill(Cb_bj1, {"", "向上", "向下"});
    fill(Cb_bk1, {"", "皆在平盤(含)之上", "皆在平盤(含)之下", "開盤下收盤上", "開盤上收盤下", "收在平盤"});
    fill(Cb_bl1, {"", "純陽線", "純陰線", "十字線", "T字線", "倒T字線", "陽棒", "陽棒無上引線", "陽棒無下引線", "陰棒",
                  "陰棒無上引線", "陰棒無下引線"});
    for (ui::ComboBox& b : Cb_c) fill(b, kCandles);
}

bool F_yellow_tape::number_ok(ui::TextBox& box) {
    const std::string t = box.text();
    if (!common::is_numeric(t)) {
        warn("必須為數字!!");
    } else if (common::char_count(t) > kMaxNumberChars) {
        warn("數字不可超過 10 個字!!");
    } else {
        return true;
    }
    box.set_focus();
    return false;
}

void F_yellow_tape::C_add_a_Click() {
    std::vector<SolverFact> facts;
    // A row with a number box is taken when the box holds text, which must be a number.
    const auto add = [&](int k, const std::string& value) { facts.push_back({k, "", value, ""}); };
    const auto number_row = [&](int k, ui::TextBox& box, const std::string& before, const std::string& after) {
        if (box.text().empty()) return true;
        if (!number_ok(box)) return false;
        add(k, before + box.text() + after);
        return true;
    };
    const std::string listing = Cb_a11.text();
    if (listing == "上市" || listing == "上櫃") add(kind::listing, listing);
    if (!number_row(kind::capital, T_a22, Cb_a21.text(), "")) return;
    if (!Cb_a31.text().empty() && Cb_a31.text() != "不確定") add(kind::sector, Cb_a31.text());
    if (!number_row(kind::pe_ratio, T_a42, Cb_a41.text(), "")) return;
    if (!number_row(kind::revenue, T_a52, Cb_a51.text(), "")) return;
    if (!number_row(kind::revenue_month_rate, T_a62, Cb_a61.text(), "")) return;
    if (!number_row(kind::revenue_year_rate, T_a72, Cb_a71.text(), "")) return;
    if (!number_row(kind::revenue_rank, T_a81, "", Cb_a82.text())) return;
    if (!number_row(kind::margin_rank, T_a91, "", Cb_a92.text())) return;
    if (!number_row(kind::gross_margin, T_aa2, Cb_aa1.text(), "")) return;
    if (!number_row(kind::eps, T_ab2, Cb_ab1.text(), "")) return;
    conditions.co_fact = std::move(facts);
    build_cond_text();
}

void F_yellow_tape::C_add_b_Click() {
    const std::string date = key_of_caption(C_b11.caption());
    std::vector<SolverFact> facts;
    const auto add = [&](int k, const std::string& value) { facts.push_back({k, date, value, ""}); };
    const auto number_row = [&](int k, ui::TextBox& box, const std::string& before) {
        if (box.text().empty()) return true;
        if (!number_ok(box)) return false;
        add(k, before + box.text());
        return true;
    };
    if (!Cb_b21.text().empty()) add(kind::price_state, Cb_b21.text());
    if (!number_row(kind::open, T_b32, Cb_b31.text())) return;
    if (!number_row(kind::high, T_b42, Cb_b41.text())) return;
    if (!number_row(kind::low, T_b52, Cb_b51.text())) return;
    if (!number_row(kind::close, T_b62, Cb_b61.text())) return;
    if (!number_row(kind::change, T_b72, Cb_b71.text())) return;
    if (!number_row(kind::volume, T_b82, Cb_b81.text())) return;
    // "0" is the box's start: no fact. An emptied box is a fact of its own.
    if (T_b92.text() != "0") {
        if (!T_b92.text().empty() && !number_ok(T_b92)) return;
        add(kind::last_trade, T_b92.text());
    }
    if (!number_row(kind::margin, T_ba2, Cb_ba1.text())) return;
    if (!number_row(kind::short_sale, T_bb2, Cb_bb1.text())) return;
    if (!number_row(kind::margin_change, T_bc2, Cb_bc1.text() + Cb_bc3.text())) return;
    if (!number_row(kind::short_change, T_bd2, Cb_bd1.text() + Cb_bd3.text())) return;
    if (!number_row(kind::institution, T_be3, Cb_be1.text() + Cb_be2.text() + Cb_be4.text())) return;
    if (!T_bf1.text().empty()) {
        if (!number_ok(T_bf1)) return;
        add(kind::new_extreme, T_bf1.text() + Cb_bf2.text());
    }
    if (!Cb_bg1.text().empty()) add(kind::volume_vs_prev, Cb_bg1.text());
    if (!Cb_bh2.text().empty()) add(kind::limit_in_slot, Cb_bh1.text() + Cb_bh2.text());
    if (!Cb_bi1.text().empty() && !Cb_bi2.text().empty()) add(kind::ticks_short, Cb_bi1.text() + Cb_bi2.text());
    if (!Cb_bj1.text().empty()) add(kind::gap, Cb_bj1.text());
    if (!Cb_bk1.text().empty()) add(kind::course, Cb_bk1.text());
    if (!Cb_bl1.text().empty()) add(kind::candle, Cb_bl1.text());
    if (conditions.day_fact.size() + facts.size() > static_cast<std::size_t>(kMaxDayFacts)) {
        warn("單日資訊最多 " + std::to_string(kMaxDayFacts) + " 筆條件，請先刪除部分條件!!");
        return;
    }
    conditions.day_fact.insert(conditions.day_fact.end(), facts.begin(), facts.end());
    build_cond_text();
}

void F_yellow_tape::C_add_c_Click() {
    const std::string date = key_of_caption(C_c2.caption());
    std::vector<SolverFact> seq;
    for (int i = 0; i < kSeqDays; ++i)
        if (!Cb_c[static_cast<std::size_t>(i)].text().empty())
            seq.push_back({kind::day1 + i, date, Cb_c[static_cast<std::size_t>(i)].text(), ""});
    if (!seq.empty()) {
        try {
            auto user = db::open_db(db::Database::user);
            date_sequence(seq, trading_days_back(user, date, static_cast<int>(seq.size())));
        } catch (const std::exception& e) {
            warn("無法讀取交易日曆，條件未新增：" + db::logged_message(e));
            return;
        }
    }
    conditions.seq_fact = std::move(seq);
    build_cond_text();
}

void F_yellow_tape::build_cond_text() {
    List1.clear();
    for (const std::string& line : solver::build_cond_text(conditions)) List1.add_item(line);
}

void F_yellow_tape::C_del_Click() {
    const std::string line = List1.text();
    if (line.empty()) return;
    delete_cond_line(conditions, line);
    build_cond_text();
}

void F_yellow_tape::C_cls_Click() {
    conditions = {};
    build_cond_text();
}

void F_yellow_tape::C_cls_a_Click() {
    Cb_a11.set_text("不確定");
    Cb_a31.set_text("不確定");
    for (ui::ComboBox* b : {&Cb_a21, &Cb_a41, &Cb_a51, &Cb_aa1, &Cb_ab1}) b->set_text("=");
    for (ui::ComboBox* b : {&Cb_a61, &Cb_a71}) b->set_text("成長");
    for (ui::ComboBox* b : {&Cb_a82, &Cb_a92}) b->set_text("高");
    for (ui::TextBox* t : {&T_a22, &T_a42, &T_a52, &T_a62, &T_a72, &T_a81, &T_a91, &T_aa2, &T_ab2}) t->set_text("");
}

void F_yellow_tape::C_cls_b_Click() {
    for (ui::ComboBox* b :
         {&Cb_b31, &Cb_b41, &Cb_b51, &Cb_b61, &Cb_b71, &Cb_b81, &Cb_ba1, &Cb_bb1, &Cb_bc3, &Cb_bd3, &Cb_be4})
        b->set_text("=");
    for (ui::TextBox* t :
         {&T_b32, &T_b42, &T_b52, &T_b62, &T_b72, &T_b82, &T_ba2, &T_bb2, &T_bc2, &T_bd2, &T_be3, &T_bf1})
        t->set_text("");
    T_b92.set_text("0");
    Cb_bf2.set_text("新高");
    Cb_bh1.set_text("12:00-12:30");
    Cb_bi2.set_text("漲停板");
}

void F_yellow_tape::C_b11_Click() { ai::pick_date_for(C_b11); }

void F_yellow_tape::C_c2_Click() { ai::pick_date_for(C_c2); }

void F_yellow_tape::C_start_Click() {
    C_start.set_enabled(false);
    if (conditions.empty()) {
        warn("無篩選條件!");
        C_start.set_enabled(true);
        return;
    }
    if (last_trade_date.empty()) {
        warn("查無最近交易日資料(2330 日線)，無法比對!!");
        C_start.set_enabled(true);
        return;
    }
    List2.clear();
    List2.add_item("搜尋比對中,請稍候...");
    ui::do_events();
    try {
        auto comb = db::open_db(db::Database::comb);
        auto minuate = db::open_db(db::Database::minuate);
        const db::DataFolders& f = db::folders();
        result_rows = run_solver_search(comb, minuate, conditions, {last_trade_date, revenue_month},
                                        {f.native_data_file("yellow.dat"), f.native_data_file("mech.dat")});
    } catch (const std::exception& e) {
        result_rows.clear();
        List2.clear();
        L_ans.set_caption("");
        C_start.set_enabled(true);
        ui::message_box("比對失敗：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation, "注意");
        return;
    }
    List2.clear();
    if (result_rows.empty()) List2.add_item(kNoResult);
    for (const ResultRow& row : result_rows) List2.add_item(row.text());
    L_ans.set_caption("共搜尋 " + std::to_string(result_count()) + "筆資料");
    C_start.set_enabled(true);
}

void F_yellow_tape::C_del_ans_Click() {
    result_rows.clear();
    List2.clear();
    L_ans.set_caption("");
}

void F_yellow_tape::C_save_ans_Click() {
    if (result_rows.empty()) {
        warn(kNoStocks);
        return;
    }
    const auto path = app::ask_list_file_to_save("*.sel", "篩選" + common::right_chars(today_roc, 4));
    if (!path || !path->ends_with("sel")) return;
    std::vector<std::string> stocks;
    for (const ResultRow& row : result_rows) stocks.push_back(row.stock());
    if (app::save_list_file(*path, stocks)) ui::message_box("存檔完畢", ui::Buttons::ok, ui::Icon::exclamation, "訊息");
}

void F_yellow_tape::C_stk_tmp_Click() {
    std::vector<std::string> stocks;
    for (const ResultRow& row : result_rows) stocks.push_back(row.stock());
    ai::export_stocks(stocks, std::numeric_limits<std::size_t>::max());
}

void F_yellow_tape::List2_Click() {
    common::DialogVars& dv = common::dialog_vars();
    if (!dv.quick_view_on) return;
    const int i = List2.list_index();
    // The message rows of a search are no stocks; the quick view shows shares only.
    if (i < 0 || i >= result_count()) return;
    const ResultRow& row = result_rows[static_cast<std::size_t>(i)];
    if (common::char_count(row.code) != 4) return;
    dv.quick_view_stk = row.stock();
    dv.quick_view_date = key_of_caption(C_b11.caption());
    if (ui::is_form_registered("F_fast_show")) ui::show_form("F_fast_show");
}

void register_yellow_tape() {
    if (!ui::is_form_registered("F_yellow_tape")) ui::register_form<F_yellow_tape>("F_yellow_tape");
}

}  // namespace screens::solver
