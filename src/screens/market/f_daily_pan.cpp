#include "screens/market/f_daily_pan.h"

#include <exception>
#include <optional>

#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "screens/market/market_grid.h"
#include "screens/market/market_text.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace screens::market {

namespace {

constexpr double kMarginDivisor = 100000;
constexpr double kListedInstDivisor = 100000000;
constexpr double kOtcInstDivisor = 100000;
constexpr double kAmountDivisor = 100000000;

// narrow: a caption of two characters, one above the other.
enum class Look { caption, short_caption, unit, narrow };

struct Caption {
    const char* name;
    const char* text;
    double x, y, w;
    Look look;
    ui::Color fore = ui::colors::deep_blue;
};

// The fixed captions and units of the blocks.
const Caption kCaptions[] = {
    {"Label2", "加權指數", 6960, 1080, 900, Look::caption},
    {"Label47", "今日最高", 7080, 1680, 840, Look::caption, ui::colors::violet},
    {"Label48", "今日最低", 8040, 1680, 840, Look::caption, ui::market::fall_text},
    {"Label6", "不含金融", 7080, 2280, 840, Look::caption},
    {"Label8", "不含電子", 8040, 2280, 840, Look::caption},
    {"Label10", "成交金額", 6960, 2880, 720, Look::caption},
    {"Label12", "億", 8520, 2880, 480, Look::unit},
    {"Label13", "成交筆數", 6960, 3120, 720, Look::caption},
    {"Label15", "筆", 8520, 3120, 480, Look::unit},
    {"Label16", "成交張數", 6960, 3360, 720, Look::caption},
    {"Label18", "張", 8520, 3360, 480, Look::unit},
    {"Label19", "委買筆數", 6960, 3720, 720, Look::caption},
    {"Label21", "筆", 8520, 3720, 480, Look::unit},
    {"Label22", "委賣筆數", 6960, 3960, 720, Look::caption},
    {"Label24", "筆", 8520, 3960, 480, Look::unit},
    {"Label25", "差異筆數", 6960, 4200, 720, Look::caption},
    {"Label27", "筆", 8520, 4200, 480, Look::unit},
    {"Label28", "委買張數", 6960, 4560, 720, Look::caption},
    {"Label30", "張", 8520, 4560, 480, Look::unit},
    {"Label31", "委賣張數", 6960, 4800, 720, Look::caption},
    {"Label33", "張", 8520, 4800, 480, Look::unit},
    {"Label34", "差異張數", 6960, 5040, 720, Look::caption},
    {"Label36", "張", 8520, 5040, 480, Look::unit},
    {"Label37", "上漲家數", 6960, 5400, 720, Look::caption},
    {"Label51", "漲停", 8520, 5400, 480, Look::unit, ui::market::rise},
    {"Label38", "下跌家數", 6960, 5640, 720, Look::caption},
    {"Label52", "跌停", 8520, 5640, 480, Look::unit, ui::market::fall_text},
    {"Label39", "持平家數", 6960, 5880, 720, Look::caption},
    {"Label53", "未成交", 8520, 5880, 560, Look::unit, ui::colors::black},
    {"Label54", "融資餘額(今)", 360, 6600, 1060, Look::caption},
    {"Label57", "融資餘額(前)", 360, 6840, 1060, Look::caption},
    {"Label58", "融資增減", 600, 7080, 820, Look::caption},
    {"Label56", "融資買進", 600, 7320, 820, Look::caption},
    {"Label55", "融資賣出", 600, 7560, 820, Look::caption},
    {"Label64", "億", 2160, 6600, 240, Look::unit},
    {"Label65", "億", 2160, 6840, 240, Look::unit},
    {"Label66", "億", 2160, 7080, 240, Look::unit},
    {"Label67", "億", 2160, 7320, 240, Look::unit},
    {"Label68", "億", 2160, 7560, 240, Look::unit},
    {"Label69", "融券餘額(今)", 2400, 6600, 1060, Look::short_caption},
    {"Label72", "融券餘額(前)", 2400, 6840, 1060, Look::short_caption},
    {"Label73", "融券增減", 2640, 7080, 820, Look::short_caption},
    {"Label71", "融券增加", 2640, 7320, 820, Look::short_caption},
    {"Label70", "融券減少", 2640, 7560, 820, Look::short_caption},
    {"Label79", "張", 4250, 6600, 240, Look::unit},
    {"Label80", "張", 4250, 6840, 240, Look::unit},
    {"Label81", "張", 4250, 7080, 240, Look::unit},
    {"Label82", "張", 4250, 7320, 240, Look::unit},
    {"Label83", "張", 4250, 7560, 240, Look::unit},
    {"Label84", "外資買賣超", 4800, 6600, 1020, Look::caption},
    {"Label85", "投信買賣超", 5880, 6600, 1020, Look::caption},
    {"Label86", "自營買賣超", 6960, 6600, 1020, Look::caption},
    {"Label87", "合計買賣超", 8040, 6600, 1020, Look::caption},
    {"Label96", "買進", 4590, 7110, 210, Look::narrow, ui::market::rise},
    {"Label97", "賣出", 4590, 7515, 210, Look::narrow, ui::market::fall_text},
    {"Label89", "億", 5580, 6840, 240, Look::unit},
    {"Label91", "億", 6660, 6840, 240, Look::unit},
    {"Label93", "億", 7740, 6840, 240, Look::unit},
    {"Label95", "億", 8820, 6840, 240, Look::unit},
    {"Label99", "億", 5580, 7200, 240, Look::unit},
    {"Label103", "億", 6660, 7200, 240, Look::unit},
    {"Label107", "億", 7740, 7200, 240, Look::unit},
    {"Label111", "億", 8820, 7200, 240, Look::unit},
    {"Label101", "億", 5580, 7560, 240, Look::unit},
    {"Label105", "億", 6660, 7560, 240, Look::unit},
    {"Label109", "億", 7740, 7560, 240, Look::unit},
    {"Label113", "億", 8820, 7560, 240, Look::unit},
};

// A signed figure: red with "+" at 0 and above, green with its minus sign
// below.
void show_signed(ui::Label& l, double v, const std::string& text) {
    l.set_fore_color(v >= 0 ? ui::market::rise : ui::market::fall_text);
    l.set_caption(v >= 0 ? "+" + text : text);
}

}  // namespace

F_daily_pan::F_daily_pan() : ui::Form("F_daily_pan", ui::FormKind::document) {
    set_caption("大盤資訊");
    set_client_size(9360, 8070);
    set_back_color(ui::colors::peach);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Label1, &Frame1, &Option1, &Option2})
        c->set_back_color(ui::colors::peach);
    Frame1.set_border(false);
    C_date.set_back_color(ui::colors::light_yellow);
    C_start.set_back_color(ui::colors::light_cyan);
    L_band_title.set_back_color(ui::colors::deep_blue);
    L_band_info.set_back_color(ui::colors::dark_green);
    L_band_margin.set_back_color(ui::colors::violet);
    L_band_inst.set_back_color(ui::colors::dark_red);
    for (ui::Label* panel : {&L_panel_info, &L_panel_margin, &L_panel_inst}) panel->set_back_color(ui::colors::white);
    L_title.set_back_color(ui::colors::deep_blue);
    L_title.set_fore_color(ui::colors::white);
    L_title.set_font_name("新細明體");
    L_title.set_font_size(11.25);
    for (ui::Label* band : {&Label45, &Label43, &Label44}) {
        band->set_transparent(true);
        band->set_fore_color(ui::colors::white);
        band->set_alignment(ui::Align::center);
    }
    P_main.set_back_color(ui::colors::black);
    P_main.set_auto_redraw(true);
    L_lastc.set_back_color(ui::colors::black);
    L_lastc.set_fore_color(ui::colors::pale_cyan);
    Line1.set_border_color(ui::colors::gray);
    Line1.set_border_style(ui::DrawStyle::dot);
    Option1.set_value(true);

    L_point.set_fore_color(ui::colors::magenta);
    L_point.set_font_name("新細明體");
    L_point.set_font_size(11.25);
    L_point_rate.set_alignment(ui::Align::center);
    for (ui::Label* l : {&L_point_h, &L_point_l, &L_point_n8, &L_point_n3, &L_con_buy_num, &L_con_buy_qty, &L_up,
                         &L_ts_today, &L_ts_buy, &L_ch_today, &L_ch_buy, &L_f_buy, &L_t_buy, &L_s_buy, &L_all_buy})
        l->set_fore_color(ui::market::rise);
    for (ui::Label* l : {&L_con_sale_num, &L_con_sale_qty, &L_down, &L_ts_sale, &L_ch_sale, &L_f_sale, &L_t_sale,
                         &L_s_sale, &L_all_sale, &L_ok_num})
        l->set_fore_color(ui::market::fall_text);
    L_ok_amt.set_fore_color(ui::colors::magenta);
    L_ok_qty.set_fore_color(ui::colors::rust);
    L_evn.set_fore_color(ui::colors::black);
    L_ts_last.set_fore_color(ui::colors::teal);
    L_ch_last.set_fore_color(ui::colors::teal);
    for (ui::Label* l :
         {&L_point_diff,   &L_ok_amt,      &L_ok_num,       &L_ok_qty,       &L_con_buy_num, &L_con_sale_num,
          &L_con_num_diff, &L_con_buy_qty, &L_con_sale_qty, &L_con_qty_diff, &L_ts_today,    &L_ts_last,
          &L_ts_diff,      &L_ts_buy,      &L_ts_sale,      &L_ch_today,     &L_ch_last,     &L_ch_diff,
          &L_ch_buy,       &L_ch_sale,     &L_f_diff,       &L_t_diff,       &L_s_diff,      &L_all_diff,
          &L_f_buy,        &L_t_buy,       &L_s_buy,        &L_all_buy,      &L_f_sale,      &L_t_sale,
          &L_s_sale,       &L_all_sale})
        l->set_alignment(ui::Align::right);
    for (ui::Label* l :
         {&L_point,        &L_point_diff,  &L_point_rate,   &L_point_h,      &L_point_l,     &L_point_n8,
          &L_point_n3,     &L_ok_amt,      &L_ok_num,       &L_ok_qty,       &L_con_buy_num, &L_con_sale_num,
          &L_con_num_diff, &L_con_buy_qty, &L_con_sale_qty, &L_con_qty_diff, &L_up,          &L_down,
          &L_evn,          &L_ts_today,    &L_ts_last,      &L_ts_diff,      &L_ts_buy,      &L_ts_sale,
          &L_ch_today,     &L_ch_last,     &L_ch_diff,      &L_ch_buy,       &L_ch_sale,     &L_f_diff,
          &L_t_diff,       &L_s_diff,      &L_all_diff,     &L_f_buy,        &L_t_buy,       &L_s_buy,
          &L_all_buy,      &L_f_sale,      &L_t_sale,       &L_s_sale,       &L_all_sale})
        l->set_back_color(ui::colors::white);
    place_captions();

    C_date.on_click = [this] { C_date_Click(); };
    C_start.on_click = [this] { C_start_Click(); };
}

void F_daily_pan::place_captions() {
    for (const Caption& c : kCaptions) {
        const double h = c.look == Look::narrow ? 420 : 240;
        auto l = std::make_unique<ui::Label>(*this, c.name, c.text, ui::Rect{c.x, c.y, c.w, h});
        l->set_fore_color(c.fore);
        switch (c.look) {
        case Look::caption: l->set_back_color(ui::colors::pale_yellow); break;
        case Look::short_caption: l->set_back_color(ui::colors::light_cyan); break;
        case Look::unit: l->set_back_color(ui::colors::white); break;
        case Look::narrow:
            l->set_back_color(ui::colors::white);
            l->set_word_wrap(true);
            l->set_font_size(7.5);
            break;
        }
        captions_.push_back(std::move(l));
    }
}

void F_daily_pan::Form_Load() {
    try {
        db::Connection c = db::open_db(db::Database::user);
        if (const auto newest = db::newest_day_table_date(c)) mkt_date_key = *newest;
    } catch (const std::exception& e) {
        report_failure(e);
    }
    mkt_date_text = screen_date_of_key(mkt_date_key);
    C_date.set_caption(mkt_date_text);
    plot = plot_geometry(P_main.width(), P_main.height());
    draw_time_axis(P_main, plot);
    C_start_Click();
}

void F_daily_pan::C_date_Click() {
    ui::show_form_modal("F_monview");
    const std::string picked = common::dialog_vars().picked_date;
    if (!picked.empty()) {
        mkt_date_text = picked;
        mkt_date_key = key_of_screen_date(picked);
        C_date.set_caption(mkt_date_text);
    }
    C_start_Click();
}

void F_daily_pan::show_index_row(bool found, double close, double high, double low, double diff) {
    if (!found) {
        // The figures of an earlier day must not stand under this one.
        for (ui::Label* l : {&L_point, &L_point_diff, &L_point_rate, &L_point_h, &L_point_l}) l->set_caption("-");
        L_lastc.set_caption("");
        mkt_prev_close = mkt_max_dist = 0;
        return;
    }
    L_point.set_caption(common::number_text(close));
    L_point_h.set_caption(common::number_text(high));
    L_point_l.set_caption(common::number_text(low));
    const ui::Color colour = diff >= 0 ? ui::market::rise : ui::market::fall_text;
    L_point_diff.set_fore_color(colour);
    L_point_rate.set_fore_color(colour);
    L_point_diff.set_caption(diff >= 0 ? "+" + common::number_text(diff) : common::number_text(diff));
    mkt_prev_close = reference_price(close, diff);
    L_point_rate.set_caption(change_percent(diff, mkt_prev_close, "##0.00").value_or("-"));
    L_lastc.set_caption(mkt_prev_close >= 1000 ? common::number_text(common::int_floor(mkt_prev_close))
                                               : common::single_text(mkt_prev_close));
    mkt_max_dist = std::max(static_cast<float>(high) - mkt_prev_close, mkt_prev_close - static_cast<float>(low));
}

void F_daily_pan::C_start_Click() {
    C_start.set_enabled(false);
    const bool is_listed = listed();
    try {
        db::Connection comb = db::open_db(db::Database::comb);
        db::Rows d = comb.query(
            std::string("select * from ") + (is_listed ? "daily2" : "daily3") + " where stk_date = ?", {mkt_date_key});
        if (!d.next()) {
            ui::message_box(mkt_date_text + "無資料!", ui::Buttons::ok, ui::Icon::exclamation, "注意");
            C_start.set_enabled(true);
            return;
        }
        const auto v = [&](const char* col) { return d.real(col); };
        const auto text = [&](const char* col) { return d.text(col); };
        const auto one = [](double x) { return common::single(x); };

        L_ok_amt.set_caption(common::format_number(v("ms_amt") / kAmountDivisor, "###0.00"));
        L_ok_num.set_caption(text("ms_num"));
        L_ok_qty.set_caption(text("ms_qty"));
        L_con_buy_num.set_caption(text("con_buy_num"));
        L_con_sale_num.set_caption(text("con_sale_num"));
        const double num_diff = one(one(v("con_buy_num")) - one(v("con_sale_num")));
        show_signed(L_con_num_diff, num_diff, common::single_text(num_diff));
        L_con_buy_qty.set_caption(text("con_buy_qty"));
        L_con_sale_qty.set_caption(text("con_sale_qty"));
        const double qty_diff = one(one(v("con_buy_qty")) - one(v("con_sale_qty")));
        show_signed(L_con_qty_diff, qty_diff, common::single_text(qty_diff));
        L_up.set_caption(text("up_num") + " / " + text("hst_num"));
        L_down.set_caption(text("down_num") + " / " + text("lst_num"));
        L_evn.set_caption(text("mid_num") + " / " + text("un_num"));

        const auto margin = [&](const char* col) { return common::format_number(v(col) / kMarginDivisor, "###0.0"); };
        L_ts_today.set_caption(margin("ms_ts_today_amt"));
        L_ts_last.set_caption(margin("ms_ts_last_amt"));
        const double ts_diff = one((one(v("ms_ts_today_amt")) - one(v("ms_ts_last_amt"))) / kMarginDivisor);
        show_signed(L_ts_diff, ts_diff, common::format_number(ts_diff, "###0.0"));
        L_ts_buy.set_caption(margin("ms_ts_buy_amt"));
        L_ts_sale.set_caption(margin("ms_ts_sale_amt"));
        L_ch_today.set_caption(text("ms_ch_today_qty"));
        L_ch_last.set_caption(text("ms_ch_last_qty"));
        const double ch_diff = one(one(v("ms_ch_today_qty")) - one(v("ms_ch_last_qty")));
        show_signed(L_ch_diff, ch_diff, common::single_text(ch_diff));
        L_ch_buy.set_caption(text("ms_ch_buy"));
        L_ch_sale.set_caption(text("ms_ch_sale"));

        const double div = is_listed ? kListedInstDivisor : kOtcInstDivisor;
        struct Group {
            ui::Label &net, &buy, &sale;
            double b, s;
        };
        const double fb = v("f_buy_amt"), fs = v("f_sale_amt"), tb = v("t_buy_amt"), ts = v("t_sale_amt"),
                     sb = v("s_buy_amt"), ss = v("s_sale_amt");
        const Group groups[] = {{L_f_diff, L_f_buy, L_f_sale, fb, fs},
                                {L_t_diff, L_t_buy, L_t_sale, tb, ts},
                                {L_s_diff, L_s_buy, L_s_sale, sb, ss},
                                {L_all_diff, L_all_buy, L_all_sale, fb + tb + sb, fs + ts + ss}};
        for (const Group& g : groups) {
            const double net = one((one(g.b) - one(g.s)) / div);
            show_signed(g.net, net, common::format_number(net, "###0.0"));
            g.buy.set_caption(common::format_number(g.b / div, "##0.0"));
            g.sale.set_caption(common::format_number(g.s / div, "##0.0"));
        }
        L_title.set_caption(split_screen_date(mkt_date_text, "/") + "  " + (is_listed ? "集中市場" : "櫃檯市場"));

        db::Connection user = db::open_db(db::Database::user);
        const std::string index_table = is_listed ? "000" : "001";
        bool found = false;
        if (user.table_exists(index_table)) {
            db::Rows i = user.query("select * from \"" + index_table + "\" where stk_date = ?", {mkt_date_key});
            if (i.next()) {
                found = true;
                show_index_row(true, i.real("stk_c"), i.real("stk_h"), i.real("stk_l"), i.real("stk_diff"));
            }
        }
        if (!found) show_index_row(false, 0, 0, 0, 0);

        db::Rows s = comb.query(std::string("select * from ") + (is_listed ? "day_class" : "otc_class") +
                                    " where stk_date = ? and stk_hhmm = '1330'",
                                {mkt_date_key});
        const bool sub_found = s.next();
        L_point_n8.set_caption(sub_found ? s.text("cls_n8") : "-");
        L_point_n3.set_caption(sub_found && is_listed ? s.text("cls_n3") : "-");

        MarketChartDay day = read_market_chart_day(mkt_date_key, is_listed);
        day.prev_close = mkt_prev_close;
        day.max_dist = mkt_max_dist;
        draw_pan_chart(P_main, plot, day);
    } catch (const std::exception& e) {
        report_failure(e);
    }
    C_start.set_enabled(true);
}

}  // namespace screens::market
