#include "reports/chip/f_f_chip.h"

#include <QWidget>
#include <algorithm>

#include "app/f_save_stock.h"
#include "common/dates.h"
#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "platform/clock.h"
#include "reports/export/stock_list_export.h"
#include "ui/dialogs.h"

namespace reports::chip {

namespace {

constexpr int kNoTrack = -80;

void warn(const std::string& text, const char* title) {
    ui::message_box(text, ui::Buttons::ok, ui::Icon::exclamation, title);
}

// A text inside a LIKE pattern, its wildcards taken literally (escape '\').
std::string like_contains(const std::string& text) {
    std::string out = "%";
    for (char ch : text) {
        if (ch == '%' || ch == '_' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "%";
}

}  // namespace

F_f_chip::F_f_chip() : ui::Form("F_f_chip", ui::FormKind::document) {
    set_caption("法人籌碼估算");
    set_client_size(10230, 9405);
    for (auto [shape, colour] : {std::pair{&Shape_red, ui::colors::red}, std::pair{&Shape_white, ui::colors::white},
                                 std::pair{&Shape_cyan, ui::colors::light_cyan}}) {
        shape->set_fill_style(ui::FillStyle::solid);
        shape->set_fill_color(colour);
        shape->set_border_color(colour);
    }
    C_start.set_back_color(ui::colors::light_yellow);
    C_wise.set_back_color(ui::colors::light_green);
    C_save.set_back_color(ui::colors::light_red);
    C_stk_tmp.set_back_color(ui::colors::light_cyan);
    C_cls.set_back_color(ui::colors::lavender);
    C_find.set_back_color(ui::colors::yellow);
    C_stk.set_back_color(ui::colors::light_yellow);
    Label2.set_fore_color(ui::colors::white);
    Label2.set_transparent(true);
    L_stk_title.set_fore_color(ui::colors::magenta);
    L_stk_title.set_font_name("新細明體");
    L_stk_title.set_font_size(14.25);
    L_stk_title.set_font_bold(true);
    L_stk_title.set_transparent(true);
    Label4.set_transparent(true);
    Label5.set_transparent(true);
    Label3_4.set_fore_color(ui::colors::dark_gray);
    Label3_0.set_fore_color(ui::colors::red);
    Label3_1.set_fore_color(ui::colors::blue);
    Label3_2.set_fore_color(ui::colors::dark_green);
    Label3_3.set_fore_color(ui::colors::magenta);
    for (ui::Label* l : {&Label3_4, &Label3_0, &Label3_1, &Label3_2, &Label3_3}) l->set_transparent(true);
    L_now.set_fore_color(ui::colors::violet);
    L_now.set_word_wrap(true);
    // The label fills the gap between the list and the price scale: at its
    // design place it reaches 135 twips into the scale, over the first
    // figure of the prices beside it.
    const double gap_left = List1.left() + List1.width();
    L_now.move(gap_left, L_now.top(), P_price.left() - gap_left, L_now.height());
    Label6.set_fore_color(ui::colors::dark_red);
    P_price.set_back_color(ui::colors::periwinkle);
    P_price.set_fore_color(ui::colors::white);
    P_main.set_back_color(ui::colors::black);
    P_price.set_auto_redraw(true);
    P_main.set_auto_redraw(true);

    C_start.on_click = [this] { C_start_Click(); };
    C_wise.on_click = [this] { C_wise_Click(); };
    List1.on_click = [this] { List1_Click(); };
    C_stk.on_click = [this] { C_stk_Click(); };
    C_find.on_click = [this] { C_find_Click(); };
    C_save.on_click = [this] { C_save_Click(); };
    C_stk_tmp.on_click = [this] { C_stk_tmp_Click(); };
    C_cls.on_click = [this] { C_cls_Click(); };
    Text1.on_key_press = [this](int& key) {
        if (key == 13) C_stk_Click();
    };
    // The tracking line follows the pointer without a button held.
    P_main.widget()->setMouseTracking(true);
    P_main.on_mouse_move = [this](int, int, double, double y) { P_main_MouseMove(y); };
}

void F_f_chip::Form_Load() {
    const platform::LocalDateTime now = platform::clock().now();
    today_roc_ = common::picked_text({now.year(), now.month(), now.day()});
    try {
        auto user = db::open_db(db::Database::user);
        if (const auto newest = db::newest_day_table_date(user)) data_date_ = *newest;
    } catch (const std::exception&) {
        // Without the trading calendar every selection comes back empty.
    }
    for (const char* who : {"外資", "投信", "自營商", "外資&投信"}) Combo1.add_item(who);
    Combo1.set_list_index(0);
    for (const char* kind : {"多單籌碼進駐", "絕對買盤佈局"}) Combo2.add_item(kind);
    Combo2.set_list_index(0);
    track_y_ = kNoTrack;
    common::DialogVars& dv = common::dialog_vars();
    const std::string& first = common::stock_list().stk_list[0];
    if (!first.empty()) dv.picked_stk = common::trim(common::left_chars(first, 4));
    if (!dv.picked_stk.empty()) {
        Text1.set_text(common::left_chars(dv.picked_stk, 4));
        C_stk_Click();
    }
}

void F_f_chip::select(const std::string& condition) {
    sel_stks_.clear();
    List1.clear();
    bool over = false;
    try {
        auto comb = db::open_db(db::Database::comb);
        auto r = comb.query(
            "select w.stk_no, n.stk_name from wise w left join stkname n on n.stk_no = w.stk_no"
            " where w.stk_date = ? and " +
                condition + " order by w.stk_no limit ?",
            {data_date_, kMaxListed + 1});
        while (r.next()) {
            if (static_cast<int>(sel_stks_.size()) == kMaxListed) {
                over = true;
                break;
            }
            sel_stks_.push_back(r.text(0) + " " + r.text(1));
            List1.add_item(sel_stks_.back());
        }
    } catch (const std::exception&) {
        warn("無法讀取法人籌碼資料!", "錯誤訊息");
    }
    if (over) warn("符合的股票超過800檔，只列出前800檔!", "注意");
}

void F_f_chip::C_start_Click() {
    C_start.set_enabled(false);
    const int who = std::max(0, Combo1.list_index());
    const int kind = std::max(0, Combo2.list_index());
    select(chip_condition(static_cast<Institution>(who), static_cast<ChipKind>(kind)));
    C_start.set_enabled(true);
}

void F_f_chip::C_wise_Click() { select("w.wise_choice = 'Y'"); }

void F_f_chip::clear_chart() {
    P_main.cls();
    P_price.cls();
    track_y_ = kNoTrack;
}

void F_f_chip::List1_Click() {
    const int i = List1.list_index();
    if (sel_stks_.empty() || i < 0 || i >= static_cast<int>(sel_stks_.size())) return;
    const std::string& entry = sel_stks_[static_cast<std::size_t>(i)];
    chip_stk_no_ = common::left_chars(entry, 4);
    chip_stk_name_ = common::trim(common::mid_chars(entry, 6, 10));
    clear_chart();
    draw_chip_by_prc();
    common::DialogVars& dv = common::dialog_vars();
    if (!dv.quick_view_on || common::char_count(common::trim(common::left_chars(entry, 5))) != 4) return;
    dv.quick_view_stk = entry;
    dv.quick_view_date = data_date_;
    if (ui::is_form_registered("F_fast_show")) ui::show_form("F_fast_show");
}

void F_f_chip::C_stk_Click() {
    C_stk.set_enabled(false);
    const std::string text = Text1.text();
    bool found = false;
    if (common::char_count(text) >= 2) {
        try {
            auto user = db::open_db(db::Database::user);
            auto r = user.query(
                "select stk_no, stk_name from stkname where stk_no = ? or stk_name like ? escape '\\'"
                " limit 1",
                {text, like_contains(text)});
            if (r.next()) {
                found = true;
                chip_stk_no_ = r.text(0);
                if (common::char_count(chip_stk_no_) == 4) {
                    chip_stk_name_ = r.text(1);
                    clear_chart();
                    draw_chip_by_prc();
                }
                Text1.set_text("");
            }
        } catch (const std::exception&) {
            // An unreadable stock list finds nothing.
        }
    }
    if (!found) warn("股票代號錯誤!!", "錯誤訊息");
    if (common::dialog_vars().picked_stk.empty()) Text1.set_focus();
    C_stk.set_enabled(true);
}

void F_f_chip::C_find_Click() {
    common::DialogVars& dv = common::dialog_vars();
    dv.picked_stk.clear();
    ui::show_form_modal("F_sel_stock2");
    if (!dv.picked_stk.empty()) Text1.set_text(common::left_chars(dv.picked_stk, 4));
}

std::vector<std::string> F_f_chip::entries() const {
    std::vector<std::string> out;
    for (const std::string& s : sel_stks_) out.push_back(common::trim(common::left_chars(s, 10)));
    return out;
}

void F_f_chip::C_save_Click() {
    if (sel_stks_.empty()) {
        warn("無任何股票!!", "注意");
        return;
    }
    const std::string proposal = common::right_chars(today_roc_, 4) + Combo1.text() + Combo2.text();
    const auto path = app::ask_list_file_to_save("*.sel", proposal);
    if (!path || !path->ends_with("sel")) return;
    if (app::save_list_file(*path, entries())) warn("存檔完畢", "訊息");
}

void F_f_chip::C_stk_tmp_Click() {
    if (sel_stks_.empty()) {
        warn("無任何股票!!", "注意");
        return;
    }
    export_to_stk_list(entries());
    warn("匯出完成!", "訊息");
}

void F_f_chip::C_cls_Click() {
    sel_stks_.clear();
    List1.clear();
}

void F_f_chip::draw_chip_by_prc() {
    float close = 0;
    std::vector<Level> levels;
    try {
        auto comb = db::open_db(db::Database::comb);
        auto c = comb.query("select stk_c from alldata where stk_no = ? and stk_date = ?", {chip_stk_no_, data_date_});
        if (c.next()) close = static_cast<float>(c.real(0));
        auto r = comb.query(
            "select price, f_hold, t_hold, s_hold from pres where stk_no = ? and"
            " (f_hold >= 500 or t_hold >= 500 or s_hold >= 500) limit ?",
            {chip_stk_no_, kMaxLevels});
        while (r.next()) {
            Level l;
            l.price = static_cast<float>(r.real(0));
            for (int k = 0; k < 3; ++k) l.hold[static_cast<std::size_t>(k)] = static_cast<float>(r.real(k + 1));
            l.hold[3] = l.hold[1] + l.hold[0] + l.hold[2];
            levels.push_back(l);
        }
    } catch (const std::exception&) {
        warn("無法讀取籌碼分佈資料!", "錯誤訊息");
        return;
    }
    const ChartScale s = chart_scale(levels, close, P_main.scale_height());
    draw_chart(P_main, P_price, s, levels, close);
    L_now.move(L_now.left(), common::round_even(s.y(close)) - 65 + 1340);
    L_now.set_caption("目前-> 股價   " + common::single_text(close));
    // The wrapped price line stays inside the label.
    L_now.set_height(std::max(615.0, L_now.text_height()));
    L_stk_title.set_caption(chip_stk_no_ + " " + chip_stk_name_);
}

void F_f_chip::P_main_MouseMove(double y) {
    P_main.set_draw_mode(ui::DrawMode::xor_pen);
    const double width = P_main.scale_width();
    P_main.line(0, track_y_, width, track_y_, ui::colors::white);
    track_y_ = static_cast<int>(common::round_even(y));
    P_main.line(0, track_y_, width, track_y_, ui::colors::white);
    P_main.set_draw_mode(ui::DrawMode::copy_pen);
}

}  // namespace reports::chip
