#include "chart/notes/event_tags.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "chart/chart_state.h"
#include "chart/render/pane_paint.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/stock.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "ui/canvas.h"

namespace chart {

namespace {

// The notice flags of the div rows and what each notice says, in the
// panel's order.
constexpr std::pair<const char*, const char*> kNotices[] = {
    {"stop_ch", "停券"}, {"stop_ts", "停資"}, {"last_ch", "融券最後回補"}, {"recover_day", "恢復資券交易"}};

// A number as the panel prints it (its shortest decimal form).
std::string num_text(double v) { return common::number_text(v); }

// A tag of a text column equal to a code.
struct CodeTag {
    int item;
    const char* column;
    const char* code;
    const char* text;
};

// A tag of a numeric column against the item's own threshold, printed with
// the value between `before` and `after` (or `before` alone when `after` is
// null and the value is not printed).
enum class Cmp { ge, le, pos_le };
struct LimitTag {
    int item;
    const char* column;
    Cmp cmp;
    const char* before;
    const char* after;  // nullptr: the value is not printed
};

class Builder {
public:
    Builder(const ChartSettings& s, const TagColumn& col) : s_(s), col_(col) {}

    bool on(int item) const { return s_.info_switch[static_cast<std::size_t>(item)] == -1; }
    std::optional<std::string> text(const char* c) const {
        const db::Value v = col_(c);
        if (v.is_null()) return std::nullopt;
        return v.as_text();
    }
    std::optional<double> number(const char* c) const {
        const db::Value v = col_(c);
        if (v.is_null()) return std::nullopt;
        return v.as_real();
    }
    float limit(int item) const { return s_.info_limit[static_cast<std::size_t>(item)]; }

    void add(int item, std::string line) { lines.push_back({item, std::move(line)}); }
    void code(const CodeTag& t) {
        if (on(t.item) && text(t.column) == std::string(t.code)) add(t.item, t.text);
    }
    void codes(std::initializer_list<CodeTag> tags) {
        for (const CodeTag& t : tags) code(t);
    }
    void limits(std::initializer_list<LimitTag> tags) {
        for (const LimitTag& t : tags) {
            const std::optional<double> v = number(t.column);
            if (!on(t.item) || !v) continue;
            const double l = limit(t.item);
            const bool hit = t.cmp == Cmp::ge ? *v >= l : t.cmp == Cmp::le ? *v <= l : *v > 0 && *v <= l;
            if (hit) add(t.item, t.after ? t.before + num_text(*v) + t.after : std::string(t.before));
        }
    }

    std::vector<TagLine> lines;

private:
    const ChartSettings& s_;
    const TagColumn& col_;
};

}  // namespace

std::vector<TagLine> event_tag_lines(const ChartSettings& s, const TagColumn& col, const NoticeQuery& notices) {
    Builder b(s, col);
    b.codes({{0, "kd_mark", "T", "KD高檔交叉"},
             {1, "kd_mark", "B", "KD低檔交叉"},
             {2, "kd_mark", "H", "KD高檔轉折"},
             {3, "kd_mark", "L", "KD低檔轉折"},
             {4, "min_mark", "T", "60分KD高檔交叉"},
             {5, "min_mark", "B", "60分KD低檔交叉"},
             {100, "kdw_mark", "X", "週KD交叉"},
             {6, "macd_mark", "R", "MACD轉多"},
             {7, "macd_mark", "B", "MACD轉空"},
             {8, "macd_mark", "C", "DIF轉折"}});
    b.limits({{9, "rsi", Cmp::ge, "RSI偏高", nullptr},
              {10, "rsi", Cmp::le, "RSI偏低", nullptr},
              {11, "wr", Cmp::ge, "W%R高檔", nullptr},
              {12, "wr", Cmp::le, "W%R低檔", nullptr}});
    b.codes({{13, "bias_mark", "+", "正乖離偏大"},
             {14, "bias_mark", "-", "負乖離偏大"},
             {15, "ma_cross_mark", "G", "均線黃金交叉"},
             {16, "ma_cross_mark", "D", "均線死亡交叉"},
             {17, "allma1_mark", "U", "於所有均線之上"},
             {18, "allma1_mark", "D", "於所有均線之下"},
             {19, "allma2_mark", "U", "所有均線向上"},
             {20, "allma2_mark", "D", "所有均線向下"},
             {21, "big_qty_mark", "Y", "爆大量"},
             {22, "small_qty_mark", "Y", "量縮"},
             {23, "brk_mark", "H", "創新高"},
             {24, "brk_mark", "L", "破底"},
             {25, "withqty_mark", "U", "帶量上漲"},
             {26, "withqty_mark", "D", "帶量下跌"},
             {27, "cross_mark", "Y", "收十字線"},
             {28, "t_mark", "T", "T字線"},
             {29, "t_mark", "L", "倒T字線"},
             {30, "jump_mark", "U", "跳空向上"},
             {31, "jump_mark", "D", "跳空向下"}});

    // The open gaps, rising and falling, on one line in the doji item's colour.
    {
        std::string gaps;
        const std::optional<double> up = b.number("ju_spc"), down = b.number("jd_spc");
        if (b.on(30) && up && *up > 0) gaps = num_text(*up) + "個上升缺口";
        if (b.on(31) && down && *down > 0) {
            if (!gaps.empty())
                gaps = gaps.substr(0, gaps.size() - std::string("缺口").size()) + "," + num_text(*down) + "個下降缺口";
            else gaps = num_text(*down) + "個下降缺口";
        }
        if (!gaps.empty()) b.add(27, gaps);
    }

    b.codes({{32, "tail", "U", "拉尾盤"}, {33, "tail", "D", "殺尾盤"}});
    b.limits({{34, "cycle_rate", Cmp::ge, "週轉率過大", nullptr}});
    b.codes({{35, "opn", "U", "開盤強勢"}, {36, "opn", "D", "開盤弱勢"}});
    {
        const std::optional<double> qty = b.number("stk_qty"), last = b.number("last_one");
        if (qty && last && *qty > 2000) {
            if (b.on(37) && *last >= 0.07 * *qty) b.add(37, "最後一盤大單買" + num_text(*last) + "張");
            if (b.on(38) && *last <= -0.07 * *qty) b.add(38, "最後一盤大單賣" + num_text(std::fabs(*last)) + "張");
        }
    }
    b.codes({{39, "stk_ud", "4", "漲停板"},
             {40, "stk_ud", "5", "跌停板"},
             {41, "stk_ud", "1", "漲停打開"},
             {42, "stk_ud", "2", "跌停打開"}});
    if (b.on(43) && b.text("div_mark") == std::string("Y")) b.add(43, b.text("div_date").value_or("") + "除權息");
    if (b.on(44)) {
        const std::optional<std::string> stop = b.text("stop_mark");
        if (stop && !stop->empty()) {
            for (const auto& [flag, what] : kNotices)
                if (const std::optional<std::string> date = notices(flag)) b.add(44, *date + what);
        }
    }
    if (b.on(45) && b.text("comsale_mark") == std::string("Y"))
        b.add(45, "大股東申讓" + b.text("comsale").value_or("") + "張");
    if (const std::optional<std::string> meet = b.text("stk_meet"); b.on(46) && meet && !meet->empty())
        b.add(46, *meet + "股東會");
    const auto self_rank = [&](int high_item, int low_item, const char* column, const char* high, const char* low) {
        const std::optional<double> v = b.number(column);
        if (!v) return;
        if (b.on(high_item) && *v > 0 && *v <= 3) b.add(high_item, high + num_text(*v) + "高");
        if (b.on(low_item) && *v >= -3 && *v < 0) b.add(low_item, low + num_text(std::fabs(*v)) + "低");
    };
    self_rank(47, 48, "mon_self_arg", "營收創第", "營收第");
    b.limits({{49, "stk_brate", Cmp::ge, "本益比高", nullptr}, {50, "stk_brate", Cmp::pos_le, "本益比低", nullptr}});
    self_rank(51, 52, "mao_self_arg", "毛利率創第", "毛利率第");
    b.codes({{53, "ts", "H", "融資高檔"},
             {54, "ts", "L", "融資低檔"},
             {55, "ch", "H", "融券高檔"},
             {56, "ch", "L", "融券低檔"},
             {57, "tsch_mark", "H", "高券資比"},
             {58, "baln_mark", "Y", "當沖量大"},
             {59, "ts_big", "U", "融資爆增"},
             {60, "ts_big", "D", "融資爆減"},
             {61, "ch_big", "U", "融券爆增"},
             {62, "ch_big", "D", "融券爆減"},
             {63, "abs_f", "B", "外資絕對買超"},
             {64, "abs_f", "S", "外資絕對賣超"},
             {65, "abs_t", "B", "投信絕對買超"},
             {66, "abs_t", "S", "投信絕對賣超"},
             {67, "abs_s", "B", "自營商絕對買超"},
             {68, "abs_s", "S", "自營商絕對賣超"}});
    b.limits({{69, "m_buy_day", Cmp::ge, "主力連買", "日"}, {70, "m_sale_day", Cmp::ge, "主力連賣", "日"}});
    b.codes({{71, "abs_b", "B", "大單絕對買超"}, {72, "abs_b", "S", "大單絕對賣超"}});
    b.limits({{73, "f_buy_day", Cmp::ge, "外資連買", "日"},
              {74, "f_sale_day", Cmp::ge, "外資連賣", "日"},
              {75, "t_buy_day", Cmp::ge, "投信連買", "日"},
              {76, "t_sale_day", Cmp::ge, "投信連賣", "日"},
              {77, "s_buy_day", Cmp::ge, "自營商連買", "日"},
              {78, "s_sale_day", Cmp::ge, "自營商連賣", "日"},
              {79, "b_buy_day", Cmp::ge, "大單連買", "日"},
              {80, "b_sale_day", Cmp::ge, "大單連賣", "日"}});
    if (b.text("fbs_mark") == std::string("B") && b.on(81))
        b.add(81, "法人同步買進" + num_text(b.number("fbs").value_or(0)) + "張");
    if (b.text("fbs_mark") == std::string("S") && b.on(82))
        b.add(82, "法人同步賣出" + num_text(std::fabs(b.number("fbs").value_or(0))) + "張");
    b.limits({{83, "hus", Cmp::ge, "人質量大", nullptr},
              {84, "qty_arg", Cmp::pos_le, "成交量排行", "名"},
              {85, "amt_arg", Cmp::pos_le, "成交金額排行", "名"},
              {86, "fb_arg", Cmp::pos_le, "外資買超排行", "名"},
              {87, "fs_arg", Cmp::pos_le, "外資賣超排行", "名"},
              {88, "tb_arg", Cmp::pos_le, "投信買超排行", "名"},
              {89, "ts_arg", Cmp::pos_le, "投信賣超排行", "名"},
              {90, "sb_arg", Cmp::pos_le, "自營商買超排行", "名"},
              {91, "ss_arg", Cmp::pos_le, "自營商賣超排行", "名"},
              {92, "mb_arg", Cmp::pos_le, "主力買超排行", "名"},
              {93, "ms_arg", Cmp::pos_le, "主力賣超排行", "名"},
              {94, "f3b_arg", Cmp::pos_le, "三大法人買超排行", "名"},
              {95, "f3s_arg", Cmp::pos_le, "三大法人賣超排行", "名"},
              {96, "tsu_arg", Cmp::pos_le, "融資增加排行", "名"},
              {97, "tsd_arg", Cmp::pos_le, "融資減少排行", "名"},
              {98, "chu_arg", Cmp::pos_le, "融券增加排行", "名"},
              {99, "chd_arg", Cmp::pos_le, "融券減少排行", "名"}});
    return std::move(b.lines);
}

void add_info_line(f_pan& w, ChartWork& work, const ChartSettings& s, int item) {
    ++work.info_line_count;
    w.P_info.set_fore_color(static_cast<ui::Color>(s.info_colors[2]));
    w.P_info.pset(80, 30 + 220.0 * work.info_line_count);
    const int level = s.info_level[static_cast<std::size_t>(std::clamp(item, 0, 100))];
    w.P_info.set_fore_color(static_cast<ui::Color>(s.info_colors[static_cast<std::size_t>(std::clamp(level, 0, 6))]));
}

EventTagRows read_event_tags(const ChartShared& shared) {
    EventTagRows out;
    try {
        // Both connections open before anything is read: without comb.fan
        // the panel keeps what it showed.
        db::Connection day_db = db::open_db(db::Database::comb);
        db::Connection notice_db = db::open_db(db::Database::comb);
        out.opened = true;
        const std::string code = common::stock_code_of(shared.cur_stk);
        // The day's key; a seven-digit date (the commentary's form) is turned
        // back into it.
        std::string date = shared.last_data_date;
        if (date.size() == 7) date = common::picked_to_date_key(date).value_or(date);

        auto q = day_db.query(
            "select * from wise left join alldata on alldata.stk_no = wise.stk_no and alldata.stk_date = wise.stk_date "
            "where wise.stk_no = ? and wise.stk_date = ?",
            {code, date});
        if (!q.next()) return out;
        std::map<std::string, db::Value> row;
        for (int i = 0; i < q.column_count(); ++i) row.try_emplace(q.column_name(i), q.get(i));
        q.close();
        const auto stop = row.find("stop_mark");
        const bool notices = stop != row.end() && !stop->second.is_null() && !stop->second.as_text().empty();
        out.row = std::move(row);
        if (!notices) return out;
        for (const auto& notice : kNotices) {
            const std::string flag = notice.first;
            auto n = notice_db.query(
                "select div_date from div where stk_no = ? and div_date >= ? and " + flag + " = '1'", {code, date});
            out.notices[flag] = n.next() ? std::optional<std::string>(n.text(0)) : std::nullopt;
        }
    } catch (const std::exception& e) {
        out.failure = e.what();
    }
    return out;
}

void show_event_tags(f_pan& w, ChartWork& work, const ChartSettings& s, const EventTagRows& rows) {
    drawing_step("show_event_tags", [&] {
        if (!rows.opened) throw std::runtime_error(rows.failure);
        work.info_line_count = 0;
        ui::Canvas& p = w.P_info;
        p.set_back_color(static_cast<ui::Color>(s.info_colors[2]));
        p.cls();
        p.filled_box(0, 0, 2000, 240, static_cast<ui::Color>(s.info_colors[0]));
        p.print_at(80, 20, "重要資訊", static_cast<ui::Color>(s.info_colors[1]));

        if (!rows.row) {
            if (!rows.failure.empty()) throw std::runtime_error(rows.failure);
            return;
        }
        const TagColumn col = [&](const std::string& c) {
            const auto it = rows.row->find(c);
            return it == rows.row->end() ? db::Value{} : it->second;
        };
        // A notice not read is where the read stopped.
        const NoticeQuery notices = [&](const std::string& flag) -> std::optional<std::string> {
            const auto it = rows.notices.find(flag);
            if (it != rows.notices.end()) return it->second;
            if (!rows.failure.empty()) throw std::runtime_error(rows.failure);
            return std::nullopt;
        };
        for (const TagLine& line : event_tag_lines(s, col, notices)) {
            add_info_line(w, work, s, line.item);
            p.print(line.text);
        }
    });
}

}  // namespace chart
