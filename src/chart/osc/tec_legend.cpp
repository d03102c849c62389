#include "chart/osc/tec_legend.h"

#include <array>
#include <cmath>
#include <exception>
#include <string>

#include "chart/chart_state.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/render/main_legend.h"
#include "chart/shell/f_pan.h"
#include "common/format.h"
#include "common/numbers.h"
#include "ui/palette.h"

namespace chart {

namespace {

constexpr int kLabels = 5;
constexpr ui::Color kOrange = ui::colors::orange;

std::string f2(double v) { return common::format_number(v, "###0.00"); }
std::string f3(double v) { return common::format_number(v, "###0.000"); }
std::string f4(double v) { return common::format_number(v, "#0.0000"); }
std::string whole(double v) { return std::to_string(static_cast<long long>(common::round_even(v))); }
std::string general(double v) { return common::single_text(v); }
std::string int_text(double v) { return common::single_text(std::floor(v)); }
std::string signed_whole(double v) { return (v >= 0 ? "+" : "") + whole(v); }

std::string arrow(float now, float before) {
    if (now > before) return "↑";
    if (now < before) return "↓";
    return {};
}

// One column of the pane at its cursor row.
class Column {
public:
    Column(const ChartState& s, int line) : s_(s), line_(line), r_(legend_row(s, s, tec_cell(s, kTecCountRow, line))) {}
    bool has_rows() const { return r_ > 0; }
    int row() const { return r_; }
    float at(int row) const { return row >= 0 ? tec_cell(s_, row, line_) : 0.0f; }
    float y() const { return at(r_); }
    float before() const { return at(r_ - 1); }
    // Pk as a whole number and as text.
    int param(int k) const { return static_cast<int>(common::round_even(tec_cell(s_, kTecCountRow + k, line_))); }
    std::string p(int k) const { return std::to_string(param(k)); }
    ui::Color colour(int k) const {
        return static_cast<ui::Color>(common::round_even(tec_cell(s_, kTecCountRow + k, line_)));
    }
    std::string arrow() const { return chart::arrow(y(), before()); }

private:
    const ChartState& s_;
    int line_;
    int r_;
};

struct Writer {
    Legend out;
    void put(std::optional<ui::Color> colour, std::string caption) {
        if (out.lines.size() < kLabels) out.lines.push_back({colour, std::move(caption)});
    }
};

const char* multi_line_file(int kind) {
    switch (kind) {
    case legend::rsi: return "rsi.inf";
    case legend::wrsi: return "wrsi.inf";
    case legend::wr: return "wr.inf";
    case legend::bias: return "bias.inf";
    case legend::psy: return "psy.inf";
    case legend::cci: return "cci.inf";
    default: return nullptr;
    }
}

const char* multi_line_name(int kind) {
    switch (kind) {
    case legend::rsi: return "RSI";
    case legend::wrsi: return "wRSI";
    case legend::wr: return "W%R";
    case legend::bias: return "BIAS";
    case legend::psy: return "PSY";
    default: return "CCI";
    }
}

void multi_line(const ChartState& s, int c0, int kind, Writer& w) {
    constexpr int kRecords = 3, kFields = 4;
    std::vector<std::string> f;
    try {
        f = read_settings_fields(multi_line_file(kind), kRecords * kFields, true);
    } catch (const std::exception&) {
        w.out.complete = false;
        return;
    }
    int j = 0;
    for (int e = 0; e < kRecords; ++e) {
        if (static_cast<int>(f.size()) < (e + 1) * kFields) {
            w.out.complete = false;
            return;
        }
        if (f[static_cast<std::size_t>(e * kFields)] != "1") continue;
        const Column c(s, c0 + j);
        ++j;
        if (!c.has_rows()) {
            w.put(std::nullopt, {});
            continue;
        }
        w.put(c.colour(2), multi_line_name(kind) + c.p(1) + ": " + f2(c.y()) + c.arrow());
    }
}

// Name of chip series `kind` (20..31) for the stock `stk` ("code name").
std::string chip_name(int kind, const std::string& stk) {
    static const std::array<const char*, 12> names = {
        "外資買賣超:", "投信買賣超:", "自營商買賣超:", "借還券差:", "融資餘額:", "融券餘額:",
        "當沖數量:",   "外資持股:",   "大單買賣:",     "散戶買賣:", "內/外盤:",  "三大法人買賣超:"};
    if (kind == 27) {
        std::string code = stk.substr(0, 4);
        while (!code.empty() && code.back() == ' ') code.pop_back();
        while (!code.empty() && code.front() == ' ') code.erase(code.begin());
        if (code.size() == 3 && code[0] >= '2' && code[0] <= '8') return "未平倉量:";
    }
    return names[static_cast<std::size_t>(kind - 20)];
}

void chip(const ChartState& s, const Column& c0, const Column& c1, const Column& c2, int kind, Writer& w) {
    // Minute periods other than five minutes have no chip rows.
    if (s.period_mode > 5) return;
    w.put(c0.colour(2), chip_name(kind, s.cur_stk));
    const float y0 = c0.y(), y1 = c1.at(c0.row());
    if (kind == 24 || kind == 25 || kind == 27) {
        w.put(c0.colour(2), whole(y0) + c0.arrow());
        w.put(c0.colour(2), signed_whole(static_cast<double>(y0) - c0.before()));
        if (kind == 24) w.put(c0.colour(2), "使用率:" + common::format_number(c2.at(c0.row()), "##0.00") + "%");
        return;
    }
    if (kind >= 28 && kind <= 30) {
        const float net = y0 + y1;
        w.put(net >= 0 ? c0.colour(3) : c0.colour(4), signed_whole(net));
        w.put(c0.colour(6), "買賣相抵:" + general(net >= 0 ? -y1 : y0));
        return;
    }
    w.put(y0 >= 0 ? c0.colour(3) : c0.colour(4), signed_whole(y0));
    if (s.chip_offset_on != -1 || kind == 31) return;
    const auto offset = [&](int col) { return s.chip_offset_buf[static_cast<std::size_t>(c0.row() * 4 + col)]; };
    if (kind <= 22) w.put(c0.colour(6), "買賣相抵:" + general(offset(kind - 20)));
    else if (kind == 23) w.put(c0.colour(6), "借券餘額:" + general(offset(3)));
    else if (kind == 26) w.put(c0.colour(6), {});
}

// |a - b| / (a + b), nothing when a + b is 0.
std::optional<float> dx_ratio(float a, float b) {
    const float sum = a + b;
    if (sum == 0) return std::nullopt;
    return std::fabs(a - b) / sum;
}

void layout(const ChartState& s, int p, int kind, Writer& w) {
    const int base = tec_base_line(p);
    if (multi_line_file(kind)) {
        multi_line(s, base, kind, w);
        return;
    }
    const Column c0(s, base), c1(s, base + 1), c2(s, base + 2);
    if (kind == legend::turn) {
        static const std::array<const char*, 3> names = {"短線 : ", "中線 : ", "長線 : "};
        for (int k = 0; k < 3; ++k) {
            const Column c(s, base + k);
            std::string caption = names[static_cast<std::size_t>(k)];
            std::optional<ui::Color> colour;
            const float v = c.has_rows() ? c.y() : 0.0f;
            if (v == 1) caption += "多", colour = ui::colors::red;
            else if (v == -1) caption += "空", colour = ui::colors::dark_green;
            w.put(colour, caption);
        }
        return;
    }
    if (!c0.has_rows()) return;
    const int r = c0.row();
    // The second and third lines at the first line's cursor row.
    const float y0 = c0.y(), y1 = c1.at(r), y2 = c2.at(r);
    const float b0 = c0.before(), b1 = c1.at(r - 1), b2 = c2.at(r - 1);
    switch (kind) {
    case legend::volume:
        w.put(c0.colour(3), "成交量: " + general(y0));
        if (c0.param(1) > 0) w.put(c0.colour(4), "Avg" + c0.p(1) + " : " + int_text(y1) + arrow(y1, b1));
        if (c0.param(2) >= 1) w.put(c0.colour(5), "Avg" + c0.p(2) + " : " + int_text(y2) + arrow(y2, b2));
        break;
    case legend::kd: {
        w.put(c0.colour(4), "RSV" + c0.p(1) + ": " + f2(y2) + arrow(y2, b2));
        w.put(c0.colour(5), "K" + c0.p(2) + ": " + f2(y0) + arrow(y0, b0));
        w.put(c0.colour(6), "D" + c0.p(3) + ": " + f2(y1) + arrow(y1, b1));
        const float j = 3 * y0 - 2 * y1, jb = 3 * b0 - 2 * b1;
        w.put(c0.colour(7), "J值: " + f2(j) + arrow(j, jb));
        break;
    }
    case legend::macd: {
        w.put(c0.colour(4), "MACD[" + c0.p(2) + "," + c0.p(3) + "]");
        w.put(c0.colour(4), "DIF: " + f2(y0) + arrow(y0, b0));
        w.put(c0.colour(5), "Macd" + c0.p(1) + ": " + f2(y1) + arrow(y1, b1));
        const float dm = y0 - y1, dmb = b0 - b1;
        w.put(dm < dmb ? c0.colour(7) : c0.colour(6), "D-M: " + f2(dm) + arrow(dm, dmb));
        break;
    }
    case legend::mtm: {
        w.put(c0.colour(3), "MTM" + c0.p(1) + ": " + f2(y0) + arrow(y0, b0));
        w.put(c0.colour(4), "Avg" + c0.p(2) + ": " + f2(y1) + arrow(y1, b1));
        const float ma = y0 - y1, mab = b0 - b1;
        w.put(c0.colour(3), "M-A: " + f2(ma) + arrow(ma, mab));
        break;
    }
    case legend::obv:
        w.put(c0.colour(1), "OBV:");
        w.put(c0.colour(1), whole(y0) + arrow(y0, b0));
        break;
    case legend::dmi: {
        w.put(c0.colour(2), "+DI" + c0.p(1) + ": " + f2(y0) + arrow(y0, b0));
        w.put(c0.colour(3), "-DI" + c0.p(1) + ": " + f2(y1) + arrow(y1, b1));
        w.put(c0.colour(4), "ADX" + c0.p(1) + ": " + f2(y2) + arrow(y2, b2));
        // With +DI + -DI = 0 the DX has no value: the caption shows none.
        const auto now = dx_ratio(y0, y1), before = dx_ratio(b0, b1);
        std::string caption = "DX" + c0.p(1) + ": ";
        if (now) caption += f2(*now * 100) + (before ? arrow(*now, *before) : std::string{});
        w.put(ui::colors::gray, caption);
        break;
    }
    case legend::vk:
        w.put(c0.colour(2), "VK" + c0.p(1) + ": " + f2(y0) + arrow(y0, b0));
        w.put(c0.colour(3), "VD" + c0.p(1) + ": " + f2(y1) + arrow(y1, b1));
        w.put(c0.colour(4), "J" + c0.p(1) + ": " + f2(y2) + arrow(y2, b2));
        break;
    case 15:
        if (s.period_mode != 1) break;
        w.put(c0.colour(1), "Val(" + std::to_string(s.inout_days) + "): " + whole(y0));
        w.put(c0.colour(1), signed_whole(static_cast<double>(y0) - b0));
        break;
    case 16: w.put(c0.colour(3), "成交筆數: " + general(y0)); break;
    case 17: w.put(c0.colour(3), "平均張數: " + general(y0)); break;
    case legend::mfi:
        w.put(c0.colour(2), "MFI(" + c0.p(1) + ")值: ");
        w.put(c0.colour(2), general(y0));
        break;
    case legend::mao:
    case legend::mao + 1:
    case legend::mao + 2:
        w.put(kOrange, "(" + c0.p(1) + "," + c0.p(2) + "):" + f3(y0) + arrow(y0, b0));
        w.put(ui::colors::red, "(" + c0.p(3) + "," + c0.p(4) + "):" + f3(y1) + arrow(y1, b1));
        w.put(ui::colors::dark_green, "(" + c0.p(5) + "," + c0.p(6) + "):" + f3(y2) + arrow(y2, b2));
        break;
    case 43:
        // The bar's colour compares rows r - 1 and r - 2; row 1 has no row
        // before its previous one, so its value is left empty.
        if (r < 2) w.put(std::nullopt, "數值 : ");
        else w.put(c0.at(r - 1) > c0.at(r - 2) ? ui::colors::dark_green : ui::colors::red, "數值 : " + f4(y0));
        break;
    default:
        if (kind >= 20 && kind <= 31) chip(s, c0, c1, c2, kind, w);
        break;
    }
}

}  // namespace

int legend_row(const ChartView& view, const ChartWork& work, float n) {
    if (!(n >= 1 && n <= kTecValueRows)) return 0;
    const int rows = static_cast<int>(common::round_even(n));
    int r = view.right_blank + rows - work.cursor_bar + 1;
    if (r > rows) r = rows;
    if (r < 1) r = 1;
    return r;
}

Legend tec_legend(const ChartState& s, int p, int entry) {
    Writer w;
    if (p < 1 || p > 4) return w.out;
    if (entry < 0 || entry > 50) {
        w.out.complete = false;
        return w.out;
    }
    if (s.tec_list_no[static_cast<std::size_t>(entry)] < 1) return w.out;
    const float kind = tec_cell(s, kTecKindRow, tec_base_line(p));
    if (kind >= 0 && kind <= 100) layout(s, p, static_cast<int>(common::round_even(kind)), w);
    return w.out;
}

void show_tec_legend(f_pan& w, const ChartState& s, int p) {
    if (p < 1 || p > 4) return;
    const Legend legend = tec_legend(s, p, w.VScroll1.value() + p - 1);
    const std::size_t first = static_cast<std::size_t>((p - 1) * kLabels);
    for (std::size_t i = 0; i < kLabels; ++i) {
        ui::Label& label = w.L_d_data[first + i];
        if (i < legend.lines.size()) {
            const LegendLine& line = legend.lines[i];
            show_legend_label(label, line.colour, line.caption);
        } else if (legend.complete) {
            show_legend_label(label, std::nullopt, std::string());
        }
    }
}

}  // namespace chart
