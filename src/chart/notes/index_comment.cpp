#include "chart/notes/index_comment.h"

#include <cmath>
#include <exception>

#include "chart/chart_state.h"
#include "chart/notes/comment_rules.h"
#include "chart/notes/f_000_ana.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "ui/form.h"
#include "ui/palette.h"

namespace chart {

namespace {

constexpr double kTwipsPerPixel = 15;

std::function<std::string(const std::string&)>& note_reader() {
    static std::function<std::string(const std::string&)> reader;
    return reader;
}

void show(ui::Label& l, const CommentCaption& c) {
    l.set_caption(c.text);
    l.set_fore_color(c.color);
}

std::string whole_text(float v) { return common::single_text(std::floor(v)); }

}  // namespace

IndexCommentState& index_comment_state() {
    static IndexCommentState state;
    return state;
}

std::string comment_screen_date(const std::string& key) { return common::date_key_to_picked(key).value_or(key); }

std::string comment_date_key(const std::string& date) { return common::picked_to_date_key(date).value_or(date); }

CommentRows read_comment_rows(db::Connection& user, const std::string& key, IndexCommentState& st) {
    CommentRows out;
    auto rows = user.query("select stk_date, stk_c, sugest from " + db::quote_name("000") +
                               " where stk_date <= ? order by stk_date desc limit 289",
                           {key});
    const int close_col = rows.column("stk_c"), sug_col = rows.column("sugest");
    float sum = 0;
    int n = 0;
    while (n < 289 && rows.next()) {
        ++n;
        const auto c = static_cast<float>(rows.real(close_col));
        const auto g = static_cast<float>(rows.real(sug_col));
        if (n <= 100) {
            st.ana_sugest[static_cast<std::size_t>(n)] = g;
            st.ana_close[static_cast<std::size_t>(n)] = c;
        }
        sum += c;
        if (n == 1) {
            out.s1 = g;
            out.c1 = c;
        } else if (n == 2) {
            out.s2 = g;
        } else if (n == 3) {
            out.s3 = g;
        }
        for (std::size_t i = 0; i < kCommentAverageDays.size(); ++i) {
            const int days = kCommentAverageDays[i];
            if (n == days) out.avg[i] = std::floor(sum / static_cast<float>(days));
            if (n == days + 1) out.prev_avg[i] = std::floor((sum - out.c1) / static_cast<float>(days));
        }
    }
    out.rows = n;
    return out;
}

std::pair<int, int> read_day_signal_counts(db::Connection& user, const std::string& key) {
    auto rows = user.query("select h1_u, h1_d from " + db::quote_name("000") + " where stk_date = ?", {key});
    if (!rows.next()) return {0, 0};
    return {static_cast<int>(rows.integer(0)), static_cast<int>(rows.integer(1))};
}

CommentCaption light_caption(int bull_line, int bear_line) {
    if (bear_line == -1 && bull_line == -1) return {"多、空頭監控線並存", ui::colors::purple};
    if (bear_line == -1) return {"空頭監控線", ui::colors::dark_green};
    if (bull_line == -1) return {"多頭監控線", ui::colors::maroon};
    return {"無", ui::colors::black};
}

CommentCaption cci_caption(int long_signal, int short_signal, int bull_line, int bear_line) {
    if (short_signal == -1 && long_signal == -1) return {"多、空訊同時出現", ui::colors::purple};
    if (short_signal == -1) return {bear_line == -1 ? "出現空訊 (積極做空訊號)" : "出現空訊", ui::colors::dark_green};
    if (long_signal == -1) return {bull_line == -1 ? "出現多訊 (積極做多訊號)" : "出現多訊", ui::colors::maroon};
    return {"無", ui::colors::black};
}

CommentCaption chip_caption(int level, int bull_line, int bear_line) {
    const bool bull = bull_line == -1, bear = bear_line == -1;
    switch (level) {
    case 1: return {bull ? "小進貨訊號 (積極做多訊號)" : "出現小進貨訊號", ui::colors::maroon};
    case 2: return {bull ? "持續進貨訊號 (積極做多訊號)" : "出現持續進貨訊號", ui::colors::maroon};
    case 3: return {"出現大進貨訊號", ui::colors::maroon};
    case -1: return {bear ? "小出貨訊號 (積極做空訊號)" : "出現小出貨訊號", ui::colors::dark_green};
    case -2: return {bear ? "持續出貨訊號 (積極做空訊號)" : "出現持續出貨訊號", ui::colors::dark_green};
    case -3: return {"出現大出貨訊號", ui::colors::dark_green};
    default: return {"無", ui::colors::black};
    }
}

std::string turning_caption(int force, int u, int d) {
    if (force == 1) return "出現多方轉折力道";
    if (force == -1) return "出現空方轉折力道";
    if (u == 0 && d == 0) return "無當日資料";
    return "";
}

CommentCaption average_caption(int i, float avg, float prev_avg, float c1) {
    static const char* const kPressure[] = {"   接近月線壓力", "   接近季線壓力", "   接近半年線壓力",
                                            "   接近年線壓力"};
    static const char* const kSupport[] = {"   接近月線支撐", "   接近季線支撐", "   接近半年線支撐",
                                           "   接近年線支撐"};
    const auto k = static_cast<std::size_t>(i);
    std::string text = common::single_text(avg);
    text += avg > prev_avg ? "  ↑" : avg == prev_avg ? "  　" : "  ↓";
    const float gap = avg - c1;
    if (avg >= c1) {
        text += "   差距 +" + whole_text(gap);
        if (gap <= 50) text += kPressure[k];
    } else {
        text += "   差距 " + whole_text(gap);
        if (c1 - avg <= 50) text += kSupport[k];
    }
    return {text, std::abs(gap) >= 100 ? ui::RGB(0, 0, 200) : ui::colors::maroon};
}

CommentCaption today_sug_caption(float s1, std::optional<float> s2, bool fall) {
    std::string text = common::single_text(s1);
    const float jump = s1 - s2.value_or(0);
    const char* surge = fall ? "   低檔指數暴增，可能反彈" : "   指數暴增，小心回檔";
    if (s1 == 0) return {text + "   尚無當日資料", ui::colors::red};
    if (s1 >= 40) return {text + "   嚴重投機行情，指數忌急跌", ui::colors::red};
    if (s1 >= 25) return {text + (jump >= 10 && s1 < 35 ? surge : "   投機行情，指數忌急跌"), ui::colors::purple};
    if (jump >= 8) return {text + surge, ui::colors::purple};
    return {text, ui::colors::dark_green};
}

CommentCaption yesterday_sug_caption(std::optional<float> s2) {
    std::string text = s2 ? common::single_text(*s2) : "";
    if (s2 && *s2 >= 40) return {text + "   嚴重投機行情，指數忌急跌", ui::colors::red};
    if (s2 && *s2 >= 25) return {text + "   投機行情，指數忌急跌", ui::colors::purple};
    return {text, ui::colors::dark_green};
}

void set_comment_note_reader(std::function<std::string(const std::string&)> reader) {
    note_reader() = std::move(reader);
}

IndexCommentRows read_index_comment(const ChartShared& s) {
    IndexCommentRows out;
    try {
        const std::string key = comment_date_key(s.ana_date);
        auto user = db::open_db(db::Database::user);
        out.rows = read_comment_rows(user, key, index_comment_state());
        out.counts = read_day_signal_counts(user, key);
        user.close();
    } catch (const std::exception&) {
        // The board is filled as far as the rows read reach.
    }
    return out;
}

void show_index_comment(f_pan&, const ChartShared& s, const IndexCommentRows& read) {
    F_000_ana* b = ui::find_form<F_000_ana>();
    if (!b) return;
    IndexCommentState& st = index_comment_state();
    drawing_step("show_index_comment", [&] {
        // The data server's note of the date on the board.
        const std::string date = common::trim(b->C_date.caption());
        std::string note;
        if (note_reader()) {
            try {
                note = note_reader()(date);
            } catch (const std::exception&) {
                note.clear();
            }
        }
        b->T_desc2.set_text(note);

        if (!read.rows) return;
        const CommentRows& r = *read.rows;
        show(b->L_light, light_caption(s.bull_line_flag, s.bear_line_flag));
        show(b->L_cci, cci_caption(s.ana_long_signal, s.ana_short_signal, s.bull_line_flag, s.bear_line_flag));
        show(b->L_signal, chip_caption(s.chip_signal_level, s.bull_line_flag, s.bear_line_flag));

        if (!read.counts) return;
        const auto [u, d] = *read.counts;
        b->L_h1.set_caption(std::to_string(u));
        b->L_h0.set_caption(std::to_string(d));
        b->L_h_ana.set_caption(turning_caption(turning_force(u, d), u, d));

        CommentInputs in;
        in.close = st.ana_close;
        in.sugest = st.ana_sugest;
        in.s1 = r.s1;
        in.s2 = r.s2;
        in.s3 = r.s3;
        in.u = u;
        in.d = d;
        in.long_signal = s.ana_long_signal;
        in.short_signal = s.ana_short_signal;
        in.chip = s.chip_signal_level;
        in.bull_line = s.bull_line_flag;
        in.bear_line = s.bear_line_flag;
        const CommentRule rule = choose_comment_rule(in);
        st.ana_rule_no = rule.number;
        b->T_desc.set_text(rule.text);

        b->L_cc.set_font_bold(true);
        b->L_cc.set_fore_color(ui::colors::rose);
        b->L_cc.set_caption(common::single_text(r.c1));
        ui::Label* const averages[] = {&b->L_ma24, &b->L_ma72, &b->L_ma144, &b->L_ma288};
        for (int i = 0; i < 4; ++i) {
            const auto k = static_cast<std::size_t>(i);
            show(*averages[k], average_caption(i, r.avg[k], r.prev_avg[k], r.c1));
        }
        show(b->L_sug0, today_sug_caption(r.s1, r.s2, comment_fall_test(in)));
        show(b->L_sug1, yesterday_sug_caption(r.s2));
    });
}

void toggle_index_board(f_pan& w, ChartState& s) {
    ChartShared& shared = s;
    ChartSettings& settings = s;
    ChartView& view = s;
    if (settings.ana_shown == -1) {
        settings.light_mode = 0;
        settings.light_on = -1;
        w.C_light_Click();
        ui::unload_form("F_000_ana");
        settings.ana_shown = 0;
        w.activate();
        return;
    }
    shared.cur_stk = "000  加權指數";
    view.keep_date = shared.last_data_date;
    shared.ana_date = comment_screen_date(shared.last_data_date);
    view.keep_blank = 4;
    view.keep_date_on = -1;
    // The board's rows are read after the load and before any drawing.
    std::optional<IndexCommentRows> rows;
    try {
        w.load_stk(f_pan::LoadDrawing::by_caller);
        rows = read_index_comment(shared);
        redraw_all(w, s);
    } catch (const std::exception&) {
        // load_stk has told the user; the board still opens on what shows.
    }
    if (!rows) rows = read_index_comment(shared);
    view.keep_date_on = 0;
    shared.ana_long_signal = shared.ana_short_signal = 0;
    shared.bear_line_flag = shared.bull_line_flag = 0;
    shared.chip_signal_level = 0;
    settings.light_on = 0;
    settings.light_mode = -1;
    w.C_light_Click();
    ui::Form& board = ui::show_form("F_000_ana");
    board.set_topmost(true);
    board.move(115 * kTwipsPerPixel, 95 * kTwipsPerPixel);
    show_index_comment(w, shared, *rows);
    settings.ana_shown = -1;
    w.activate();
}

}  // namespace chart
